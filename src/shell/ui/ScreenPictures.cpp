#include "shell/ui/ScreenPictures.h"

#include "shell/KspError.h"
#include "shell/Paths.h"
#include "shell/ProgramFiles.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QPainter>

namespace ScreenPictures
{

struct Picture::Data {
    QDateTime modified;
    qint64 size = -1;
    QByteArray bytes; // the file as read; dropped once decoded
    QPixmap pixmap;
    bool decoded = false;
};

namespace
{

QHash<QString, std::shared_ptr<Picture::Data>> &cache()
{
    static QHash<QString, std::shared_ptr<Picture::Data>> entries;
    return entries;
}

// The cached picture for the file as it is now, read when it is new or has
// changed; none when it cannot be read or holds no picture.
std::shared_ptr<Picture::Data> lookUp(const QString &path)
{
    const QFileInfo file(path);
    const QString key = file.absoluteFilePath();
    const QDateTime modified = file.lastModified();
    const qint64 size = file.size();
    auto it = cache().find(key);
    if (it != cache().end() && (*it)->modified == modified && (*it)->size == size)
        return *it;
    QFile in(key);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    auto data = std::make_shared<Picture::Data>();
    data->modified = modified;
    data->size = size;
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
        d->bytes.clear();
    }
    return d->pixmap;
}

Picture load(const QString &sub, const QString &name)
{
    const QString path = ProgramFiles::existingFile(sub, name);
    std::shared_ptr<Picture::Data> data = lookUp(path);
    if (!data)
        throw KspError(ProgramFiles::cannotOpenMessage(path));
    return Picture(std::move(data));
}

void prepare(const QString &sub, const QString &name)
{
    try {
        load(sub, name).pixmap();
    } catch (const KspError &) {
        // The screen that loads it reports it.
    }
}

} // namespace ScreenPictures

void PictureLabel::setPicture(const ScreenPictures::Picture &picture)
{
    m_picture = picture;
    m_pixmap = QPixmap();
    update();
}

void PictureLabel::paintEvent(QPaintEvent *event)
{
    if (m_pixmap.isNull())
        m_pixmap = m_picture.pixmap();
    if (m_pixmap.isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(contentsRect(), m_pixmap);
}
