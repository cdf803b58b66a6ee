#pragma once
// The platform seams in one place: the programs install the real ones at
// start-up, tests install fakes before they build a screen.
#include "shell/MediaPlayer.h"

class Clock;
class Prompts;

struct Services {
    Clock *clock = nullptr;
    Prompts *prompts = nullptr;
    MediaPlayerFactory makePlayer;
    // Whether a sound output (loudspeaker, headphones) is there to play on.
    std::function<bool()> soundOutputPresent;
};

Services &services();
Clock &kspClock();
Prompts &prompts();
std::unique_ptr<MediaPlayer> makePlayer();
