#pragma once
// Whether the computer can make the recordings heard. A child who hears
// nothing cannot be tested, so the test leader is told before an
// administration starts; the program does not stop him, he may know better
// (a loudspeaker that is about to be plugged in).
#include <QString>

namespace SoundOutput
{

inline const QString MissingMessage = QStringLiteral(
    "Geen geluidsweergave gevonden! Deze computer heeft op dit moment geen werkende luidspreker of "
    "hoofdtelefoon, zodat het kind de opnames niet hoort en niet getest kan worden. Sluit een luidspreker "
    "of hoofdtelefoon aan en controleer het geluid voordat u met de testafname begint.");

// What the sound seam says now; true when no seam is installed.
bool present();

// Shows MissingMessage as a warning when there is no sound output.
void warnIfMissing();

} // namespace SoundOutput
