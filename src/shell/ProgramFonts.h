#pragma once
// The free faces the screens and report pages are drawn in travel with the
// program on systems that lack them (Windows has neither the rounded caption
// face nor, without an office suite, the report face): every font file in the
// folder "fonts" beside the program is made known to the application.
#include <QString>

namespace ProgramFonts
{

// Registers each .ttf and .otf file in `folder` (default: "fonts" beside the
// program) and returns how many were taken. Needs a QGuiApplication. A
// folder that does not exist registers nothing, as on a system that brings
// its own fonts.
int registerBundled(const QString &folder = QString());

} // namespace ProgramFonts
