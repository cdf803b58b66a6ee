#pragma once
// The document of the print-preview component: the paper it was composed for
// and its pages, each an enhanced metafile drawn in 0.01 mm. It is stored as a
// page file (.krp):
//
//   offset  size  field (little-endian)
//   0       4     header magic 0x13490208 (bytes 08 02 49 13)
//   4       4     orientation: 0 portrait, 1 landscape (readers use the low byte)
//   8       4     paper type code, see PaperType (readers use the low byte)
//   12      4     paper width in 0.01 mm
//   16      4     paper height in 0.01 mm
//   20      4     "X-PP"
//   24      4     N, the number of pages
//   28      4N    offset of each page within the page data; the first is 0
//   28+4N   ...   the pages back to back, the last running to the end of the file
//
// Files without the 20-byte header (starting at "X-PP") are read too.
#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>

class PageDocument
{
public:
    enum Orientation { Portrait = 0, Landscape = 1 };

    static constexpr quint32 HeaderMagic = 0x13490208;
    static constexpr quint32 PageListMagic = 0x50502D58; // "X-PP"

    Orientation orientation = Portrait;
    int paperType = 8;      // A4, see PaperType
    int paperWidth = 21000; // 0.01 mm, as the page is drawn (width across the page)
    int paperHeight = 29700;
    QList<QByteArray> pages;

    QSize paperSize() const { return QSize(paperWidth, paperHeight); }

    // The file's bytes for this document.
    QByteArray toPageFile() const;

    // Reads a page file's bytes into this document, with the steps of
    // loadPageFile; name is used in messages.
    void readPageFile(const QByteArray &data, const QString &name);

    // Creates or overwrites path atomically: the old file or the new one
    // survives a failure, never a torn one. Throws KspError.
    void savePageFile(const QString &path) const;

    // Replaces the document from the file:
    // 1. A file that starts with the header magic sets the paper (orientation,
    //    type, width, height); a file without it keeps the paper as it was.
    // 2. Without "X-PP" next: KspError "The content is not Print Preview data";
    //    the pages stay as they were, the paper read in step 1 stays applied.
    // 3. The page count and offsets must describe the rest of the file; a
    //    truncated or damaged file is a KspError that leaves the pages as they were.
    // 4. The pages replace the document's pages.
    void loadPageFile(const QString &path);

    // Plays every page once, unseen: a page that crosses a bound of the
    // player's work (EmfPlayer::budgetError) is a KspError naming the file and
    // the page. Readers call it before they show or export a loaded page.
    void requirePagesWithinBounds(const QString &name) const;
};
