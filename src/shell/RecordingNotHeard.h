#pragma once
// A recording the child did not hear to its end, whatever the cause: the
// sound output went away, or the file could not be played at all. Every
// screen that times or counts on a recording treats the two alike: nothing
// of it counts, the leader is told, and it can be played again.
#include "shell/KspError.h"

class RecordingNotHeard : public KspError
{
public:
    using KspError::KspError;
    // What the leader is told where the recording counted: that nothing of
    // it was kept, and what to do.
    virtual QString unheardMessage() const { return message(); }
};
