#pragma once

namespace Participant
{

// The two subtests: phoneme exchange (FV, "foneemverwisseling") and phoneme
// deletion (FW, "foneemweglating").
enum class Subtest { FV, FW };

} // namespace Participant
