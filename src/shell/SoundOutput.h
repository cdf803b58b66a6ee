#pragma once
// Whether the computer can make the recordings heard. A child who hears
// nothing cannot be tested, so the test leader is told before an
// administration starts; the program does not stop him, he may know better
// (a loudspeaker that is about to be plugged in).
#include "shell/RecordingNotHeard.h"

#include <QString>

namespace SoundOutput
{

inline const QString MissingMessage = QStringLiteral(
    "Geen geluidsweergave gevonden! Deze computer heeft op dit moment geen werkende luidspreker of "
    "hoofdtelefoon, zodat het kind de opnames niet hoort en niet getest kan worden. Sluit een luidspreker "
    "of hoofdtelefoon aan en controleer het geluid voordat u met de testafname begint.");

// Said the moment the output a recording was playing on goes away (a
// headphone plug pulled, a USB speaker unplugged) or stops taking sound: the
// child has not heard it all, so nothing of it may count, and the leader
// plays it again once the sound is back.
inline const QString LostMessage = QStringLiteral(
    "Geluidsweergave weggevallen! De luidspreker of hoofdtelefoon werkt niet meer, zodat het kind de opname "
    "niet helemaal gehoord heeft. Er is niets van bewaard. Sluit een luidspreker of hoofdtelefoon aan, "
    "controleer het geluid en speel de opname opnieuw af.");

// Said when a recording is played while the computer has no output at all
// (a laptop whose only speaker was switched off between two items).
inline const QString NoOutputMessage = QStringLiteral(
    "Geen geluidsweergave! Deze computer heeft op dit moment geen werkende luidspreker of hoofdtelefoon, "
    "zodat het kind de opname niet hoort. Er is niets van bewaard. Sluit een luidspreker of hoofdtelefoon "
    "aan, controleer het geluid en speel de opname opnieuw af.");

// What the sound seam says now; true when no seam is installed.
bool present();

// Shows MissingMessage as a warning when there is no sound output.
void warnIfMissing();

} // namespace SoundOutput

// Thrown by a player whose recording could not be heard to its end because
// the sound output went away or stopped taking sound while it played.
class SoundOutputLost : public RecordingNotHeard
{
public:
    explicit SoundOutputLost(const QString &message = SoundOutput::LostMessage) : RecordingNotHeard(message)
    {
    }
};
