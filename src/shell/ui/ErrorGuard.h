#pragma once
// Every event handler runs through here: an error shows its text in a
// message box, the handler stops, and the program goes on. No exception ever
// crosses the Qt event loop.
#include <QString>
#include <functional>

void guarded(const std::function<void()> &handler);
// Shows text as the default error handler does.
void showError(const QString &text);
