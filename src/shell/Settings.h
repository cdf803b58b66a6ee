#pragma once
// Read-only access to the two folder settings. The programs never write them:
// the installer does. On Windows they live in the registry key that existing
// installations use (HKLM, else HKCU for an installation without
// administrator rights); elsewhere in the INI file ORT/KSP.conf, group [SETTINGS],
// found in the user's config folder and then the system ones.
#include <QString>

namespace Settings
{

// The settings file that would be read now, or empty when none exists (not used on Windows).
QString settingsFilePath();

// The text value `name`; empty when the key or value is missing. A value of
// another kind than text throws KspError("Invalid data type for 'name'").
QString readValue(const QString &name);

} // namespace Settings

QString readDataPath();
QString readReportPath();
