#pragma once
// The sound player every screen uses. Playing returns at once; screens learn
// that a recording has ended by polling isStopped(), and that the sound output
// went away while it played by the SoundOutputLost that the poll then throws.
// A recording that cannot be played at all is refused when it is opened.
#include <QString>
#include <functional>
#include <memory>

class MediaPlayer
{
public:
    virtual ~MediaPlayer() = default;
    virtual void setFileName(const QString &path) = 0;
    virtual QString fileName() const = 0;
    // Closes an open file first. A file that is missing, unreadable or no
    // recording we can play throws RecordingUnplayable, and nothing is open.
    virtual void open() = 0;
    // Starts playing the open file and returns at once.
    virtual void play() = 0;
    // A player that is not open reports stopped. One whose sound output went
    // away while it played closes itself and throws SoundOutputLost, once.
    virtual bool isStopped() = 0;
    virtual bool isOpen() const = 0;
    virtual void close() = 0;
};

using MediaPlayerFactory = std::function<std::unique_ptr<MediaPlayer>()>;
