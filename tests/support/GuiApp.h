#pragma once
// Fonts and paint devices need a QGuiApplication. GoogleTest binaries have no
// main of their own, so tests that draw call ensureGuiApp() first; it makes one
// headless application for the whole run.
void ensureGuiApp();
