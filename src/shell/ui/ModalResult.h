#pragma once

// How a screen's modal showing ended: None while it still shows, Ok when the
// screen's purpose was fulfilled, Cancel when it was left or closed, Abort when
// the program dropped it (an administration given up from the main menu).
enum class ModalResult { None = 0, Ok = 1, Cancel = 2, Abort = 3 };
