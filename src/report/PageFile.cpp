#include "report/PageFile.h"

#include "report/EmfPlayer.h"
#include "shell/AtomicFile.h"
#include "shell/FileRead.h"
#include "shell/KspError.h"

#include <QFile>
#include <QtEndian>

namespace
{

// Page files hold one report page (three in the viewer) of some tens of
// kilobytes; anything near these bounds is not one of ours and is refused
// before it claims memory: the bytes are read once and copied once into pages.
constexpr qint64 kMaxPageFileSize = 64LL * 1024 * 1024;
constexpr quint32 kMaxPages = 1000;
constexpr int kMaxPaperSize = 1000000; // 10 m in 0.01 mm

void putU32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

quint32 getU32(const QByteArray &data, qsizetype offset)
{
    return qFromLittleEndian<quint32>(data.constData() + offset);
}

[[noreturn]] void damaged(const QString &name, const QString &detail)
{
    throw KspError(QStringLiteral("Het paginabestand \"%1\" is beschadigd: %2.").arg(name, detail));
}

} // namespace

QByteArray PageDocument::toPageFile() const
{
    qint64 total = 0;
    for (const QByteArray &page : pages)
        total += page.size();
    if (total > qint64(UINT32_MAX))
        throw KspError(QStringLiteral("De pagina's zijn te groot voor een paginabestand."));

    QByteArray out;
    out.reserve(28 + 4 * pages.size() + total);
    putU32(out, HeaderMagic);
    putU32(out, quint32(orientation));
    putU32(out, quint32(paperType));
    putU32(out, quint32(paperWidth));
    putU32(out, quint32(paperHeight));
    putU32(out, PageListMagic);
    putU32(out, quint32(pages.size()));
    quint32 offset = 0;
    for (const QByteArray &page : pages) {
        putU32(out, offset);
        offset += quint32(page.size());
    }
    for (const QByteArray &page : pages)
        out.append(page);
    return out;
}

void PageDocument::readPageFile(const QByteArray &data, const QString &name)
{
    qsizetype pos = 0;

    // Step 1: the optional header with the paper.
    if (data.size() >= 4 && getU32(data, 0) == HeaderMagic) {
        if (data.size() < 20)
            damaged(name, QStringLiteral("de kop is onvolledig"));
        const int width = qint32(getU32(data, 12));
        const int height = qint32(getU32(data, 16));
        if (width <= 0 || height <= 0 || width > kMaxPaperSize || height > kMaxPaperSize)
            damaged(name, QStringLiteral("de papiermaten zijn ongeldig"));
        orientation = (getU32(data, 4) & 0xFF) ? Landscape : Portrait;
        paperType = int(getU32(data, 8) & 0xFF);
        paperWidth = width;
        paperHeight = height;
        pos = 20;
    }

    // Step 2: the page list mark. The paper read above stays applied.
    if (data.size() < pos + 4 || getU32(data, pos) != PageListMagic)
        throw KspError(QStringLiteral("The content is not Print Preview data"));
    pos += 4;

    // Step 3: page count and offsets, checked against the file before the
    // document is touched, so a damaged file leaves the pages as they were.
    if (data.size() < pos + 4)
        damaged(name, QStringLiteral("het aantal pagina's ontbreekt"));
    const quint32 count = getU32(data, pos);
    pos += 4;
    if (quint64(count) * 4 > quint64(data.size() - pos))
        damaged(name, QStringLiteral("de paginalijst is onvolledig"));
    if (count > kMaxPages)
        damaged(name, QStringLiteral(
                          "het bestand noemt %1 pagina's, meer dan de %2 die een paginabestand kan hebben")
                          .arg(count)
                          .arg(kMaxPages));
    QList<quint32> offsets;
    offsets.reserve(count);
    for (quint32 i = 0; i < count; ++i)
        offsets.append(getU32(data, pos + qsizetype(i) * 4));
    pos += qsizetype(count) * 4;
    const quint64 dataLength = quint64(data.size() - pos);
    for (quint32 i = 0; i < count; ++i) {
        const bool firstOk = i > 0 || offsets[0] == 0;
        const bool ordered = i == 0 || offsets[i] >= offsets[i - 1];
        if (!firstOk || !ordered || offsets[i] > dataLength)
            damaged(name, QStringLiteral("de verwijzingen naar de pagina's kloppen niet"));
    }

    // Step 4: the pages.
    QList<QByteArray> loaded;
    loaded.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        const quint64 begin = offsets[i];
        const quint64 end = i + 1 < count ? offsets[i + 1] : dataLength;
        loaded.append(data.mid(pos + qsizetype(begin), qsizetype(end - begin)));
    }
    pages = loaded;
}

void PageDocument::savePageFile(const QString &path) const
{
    AtomicFile::writeOrThrow(path, toPageFile());
}

void PageDocument::requirePagesWithinBounds(const QString &name) const
{
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QString error = EmfPlayer(pages.at(i)).budgetError();
        if (!error.isEmpty())
            damaged(name, QStringLiteral("pagina %1 is te zwaar om te tekenen (%2)").arg(i + 1).arg(error));
    }
}

void PageDocument::loadPageFile(const QString &path)
{
    readPageFile(FileRead::readAll(path, kMaxPageFileSize), path);
}
