#pragma once
// How an image button looks: one picture per look, the table of their files
// in Graphics/Buttons (Folders::Buttons) kept in ButtonLooks.cpp. A button
// that stands for an action has an idle look, a pressed look shown from the
// click until its action has run, and for some a highlighted (red) look that
// points the test leader at it.
#include <QString>

enum class ButtonLook {
    None, // nothing loaded yet
    NewAdministration,
    NewAdministrationPressed,
    Resume,
    ResumePressed,
    ResumeHighlighted,
    StoredReport,
    StoredReportPressed,
    Report,
    ReportPressed,
    MainMenu,
    MainMenuPressed,
    Start,
    StartPressed,
    StartHighlighted,
    SkipIntroduction,
    SkipIntroductionPressed,
    Interrupt,
    InterruptPressed,
    Finish,
    FinishPressed,
    FinishHighlighted,
    Stopwatch,
    StopwatchRunning,
    StopwatchStopped,
    Speaker,
    SpeakerPlaying,
    Print,
    PrintPressed,
    Open,
    OpenPressed,
    Correction,
    CorrectionPressed,
    PhonemeExchange,
    PhonemeExchangePressed,
    PhonemeDeletion,
    PhonemeDeletionPressed,
    Exit,
    About,
    Back,
    Save,
    Correct,
    Wrong,
};

// Wrong stays the last look: tests walk the looks up to it.

// The picture file of look, in the program folder's Graphics/Buttons; empty for None.
QString buttonPictureFile(ButtonLook look);
