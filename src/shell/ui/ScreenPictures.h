#pragma once
// The pictures the screens show, read once per file, decoded once when they
// are first drawn, and shared: the same button picture on thirteen buttons, or
// the same background on several screens, is one decoded pixmap, the
// backgrounds of screens that have not been shown yet take no memory, and a
// picture no screen holds any more (the splash) is freed.
// Every load still looks at the file, so a picture that is missing or not a
// picture raises its error where it is loaded, as before; a file that was
// replaced is read again.
// Each picture also exists drawn at twice its size (name@2x.ext). On a display
// scaled above 100 % that one is loaded and drawn at its logical size, so
// pictures stay as sharp as the text beside them; QImageReader, which reads
// them here, does not look for it by itself.
#include <QPixmap>
#include <QString>

#include <memory>

namespace ScreenPictures
{

class Picture
{
public:
    Picture() = default;
    bool isNull() const { return !d; }
    // The decoded picture; decoded on the first call and shared by every holder.
    QPixmap pixmap() const;

    struct Data;

private:
    friend Picture load(const QString &sub, const QString &name);
    explicit Picture(std::shared_ptr<Data> data) : d(std::move(data)) {}
    std::shared_ptr<Data> d;
};

// The picture sub/name below the program folder; throws KspError when it is
// missing, unreadable or not a picture (the message of ProgramFiles::loadImage).
Picture load(const QString &sub, const QString &name);

// The name of the picture drawn at twice the size: "Btn@2x.gif" for "Btn.gif".
QString doubleSizeName(const QString &name);

// With true, every load also requires the other size of the picture to exist
// (the check run: a program folder missing either is found on any display).
void setRequireBothSizes(bool required);

// Reads and decodes sub/name ahead of its first load, and keeps it until then,
// so the screen that loads it later finds it ready; a file that is missing or unreadable is left for
// that load to report.
void prepare(const QString &sub, const QString &name);

} // namespace ScreenPictures
