#pragma once
// GoogleTest binaries that need timers, fonts or widgets make one offscreen
// application, once, before their first test needs it.
void ensureTestApp();
