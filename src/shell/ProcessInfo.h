#pragma once
// Whether a process of this computer still runs, for the files that name
// their writer (an administration's lock): a crashed writer must not block
// the next one.
#include <QtGlobal>

// True when a process with that id runs on this computer. An id that the
// system gave again to another program also counts as running: callers must
// not rely on this alone.
bool isProcessRunning(qint64 pid);
