#pragma once
// The participant-entry screen: the hub of an administration.
#include "shell/ui/KspScreen.h"

class TKSPinvoer : public KspScreen
{
    Q_OBJECT
public:
    TKSPinvoer();
    // The interrupted administration chosen in the main menu's resume dialog.
    QString OpenDialogFileName;
    // Empties the screen for a new administration.
    void NieuweInvoer() {}
    // The save sound, played when the save overlay closes.
    void PlaySaveSound() {}
};
