/*
 * Opens a file, has WavFile::read find its layout and returns the playing time; failure at either
 * step, or a length above LongestMs, gives no value.
 */
#include "shell/RecordingLength.h"

#include "shell/WavFile.h"

#include <QFile>

namespace RecordingLength
{

std::optional<qint64> ofFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<WavFile::Layout> layout = WavFile::read(file).layout;
    if (!layout)
        return std::nullopt;
    const qint64 ms = layout->lengthMs();
    if (ms > LongestMs)
        return std::nullopt;
    return ms;
}

} // namespace RecordingLength
