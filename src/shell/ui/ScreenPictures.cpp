#include "shell/ui/ScreenPictures.h"

#include "shell/KspError.h"
#include "shell/Paths.h"
#include "shell/ProgramFiles.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImageReader>

namespace ScreenPictures
{

struct Picture::Data {
    QDateTime modified;
    qint64 size = -1;
    QByteArray bytes; // the file as read; dropped once decoded
    QPixmap pixmap;
    qreal scale = 1.0; // 2 for the double-size file
    bool decoded = false;
};

namespace
{

bool requireBothSizes = false;

// The scale the pictures are drawn at: the highest of the screens', so a
// window moved to the sharper screen stays sharp.
bool wantsDoubleSize()
{
    return qGuiApp && qGuiApp->devicePixelRatio() > 1.0;
}

// Held weakly: a picture that no screen shows any more (the splash, a
// background replaced) is freed and read again when it is next loaded.
QHash<QString, std::weak_ptr<Picture::Data>> &cache()
{
    static QHash<QString, std::weak_ptr<Picture::Data>> entries;
    return entries;
}

// Pictures decoded ahead of their first load, held until that load.
QHash<QString, Picture> &prepared()
{
    static QHash<QString, Picture> entries;
    return entries;
}

// The cached picture for the file as it is now, read when it is new or has
// changed; none when it cannot be read or holds no picture.
std::shared_ptr<Picture::Data> lookUp(const QString &path, qreal scale)
{
    const QFileInfo file(path);
    const QString key = file.absoluteFilePath();
    const QDateTime modified = file.lastModified();
    const qint64 size = file.size();
    if (std::shared_ptr<Picture::Data> known = cache().value(key).lock();
        known && known->modified == modified && known->size == size)
        return known;
    QFile in(key);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    auto data = std::make_shared<Picture::Data>();
    data->modified = modified;
    data->size = size;
    data->scale = scale;
    data->bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return {};
    // The header is read now; the pixels when the picture is first drawn.
    QBuffer buffer(&data->bytes);
    QImageReader reader(&buffer);
    if (!reader.canRead() || !reader.size().isValid())
        return {};
    cache().insert(key, data);
    return data;
}

} // namespace

QPixmap Picture::pixmap() const
{
    if (!d)
        return {};
    if (!d->decoded) {
        d->decoded = true;
        QBuffer buffer(&d->bytes);
        QImageReader reader(&buffer);
        d->pixmap = QPixmap::fromImage(reader.read());
        d->pixmap.setDevicePixelRatio(d->scale);
        d->bytes.clear();
    }
    return d->pixmap;
}

QString doubleSizeName(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name + QStringLiteral("@2x") : name.left(dot) + QStringLiteral("@2x") + name.mid(dot);
}

void setRequireBothSizes(bool required)
{
    requireBothSizes = required;
}

Picture load(const QString &sub, const QString &name)
{
    const QString path = ProgramFiles::existingFile(sub, name);
    const QString doublePath = Paths::join(ProgramFiles::programFolder(), {sub, doubleSizeName(name)});
    if (requireBothSizes)
        ProgramFiles::existingFile(sub, doubleSizeName(name));
    // Without the double-size file the picture is still shown, only softer:
    // a screen that works at 100 % keeps working when scaled.
    std::shared_ptr<Picture::Data> data;
    if (wantsDoubleSize() && QFileInfo::exists(doublePath))
        data = lookUp(doublePath, 2.0);
    if (!data)
        data = lookUp(path, 1.0);
    if (!data)
        throw KspError(ProgramFiles::cannotOpenMessage(path));
    prepared().remove(sub + u'/' + name);
    return Picture(std::move(data));
}

void prepare(const QString &sub, const QString &name)
{
    try {
        const Picture picture = load(sub, name);
        picture.pixmap();
        prepared().insert(sub + u'/' + name, picture);
    } catch (const KspError &) {
        // The screen that loads it reports it.
    }
}

} // namespace ScreenPictures
