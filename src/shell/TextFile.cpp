/*
 * Reads and writes text files in Windows-1252. Reading takes the whole file, decodes it and splits
 * it into lines; writing encodes each line, joins them with CR LF and hands the bytes to
 * AtomicFile in one piece. Both conversions first look for anything in 0x80-0x9F and use Qt's
 * Latin-1 conversion when there is none. Encoding and decoding share the table kHigh, so a change
 * there affects both directions.
 */
#include "shell/TextFile.h"

#include "shell/AtomicFile.h"
#include "shell/FileRead.h"
#include "shell/KspError.h"

#include <QFile>
#include <array>

namespace
{
// 0x80..0x9F of Windows-1252; 0 marks the five unassigned bytes, which we
// keep as the C1 control of the same value so nothing is lost in a round trip.
constexpr std::array<char16_t, 32> kHigh = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
} // namespace

namespace TextFile
{

QByteArray encode1252(const QString &text)
{
    // Windows-1252 and Latin-1 differ only in 0x80-0x9F: text without those
    // (nearly every line) converts in one pass.
    bool latin1 = true;
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        // Controls U+0080 to U+009F must not take the quick way: toLatin1 would write U+0080 as
        // byte 0x80, which reads back as the euro sign.
        if (u > 0xFF || (u >= 0x80 && u < 0xA0)) {
            latin1 = false;
            break;
        }
    }
    if (latin1)
        return text.toLatin1();
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(char(u));
            continue;
        }
        // Stays when no slot matches. The loop goes by UTF-16 unit, so a character stored as a
        // surrogate pair becomes two question marks.
        char byte = '?';
        for (int i = 0; i < 32; ++i) {
            // The euro sign U+20AC is found in slot 0 and becomes 0x80. U+0081 matches the
            // unassigned slot 1 and stays 0x81, but U+0085 becomes '?', because slot 5 belongs to
            // another character.
            if (kHigh[i] == u || (kHigh[i] == 0 && u == 0x80 + i)) {
                byte = char(0x80 + i);
                break;
            }
        }
        out.append(byte);
    }
    return out;
}

QString decode1252(const QByteArray &bytes)
{
    bool latin1 = true;
    for (char c : bytes) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b < 0xA0) {
            latin1 = false;
            break;
        }
    }
    if (latin1)
        return QString::fromLatin1(bytes);
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b < 0xA0)
            out.append(QChar(kHigh[b - 0x80] ? kHigh[b - 0x80] : char16_t(b)));
        else
            out.append(QChar(char16_t(b)));
    }
    return out;
}

QStringList splitLines(const QString &text)
{
    QStringList lines;
    QString current;
    // True while current holds characters that no line break has closed yet. It keeps a final line
    // break from adding an empty line: "a\n\nb\n" gives "a", "" and "b".
    bool pending = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines.append(current);
            current.clear();
            pending = false;
            // CR LF is one break, so its LF is skipped; a lone CR or LF also ends a line.
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else {
            current.append(c);
            pending = true;
        }
    }
    if (pending)
        lines.append(current);
    return lines;
}

QStringList readLines(const QString &path, qint64 maxBytes)
{
    return splitLines(decode1252(FileRead::readAll(path, maxBytes)));
}

// The last line gets its CR LF too, so trailing empty lines survive splitLines(). A line that
// itself contains a break comes back as two.
QByteArray encodeLines(const QStringList &lines)
{
    QByteArray data;
    for (const QString &line : lines) {
        data.append(encode1252(line));
        data.append("\r\n");
    }
    return data;
}

bool tryWriteLines(const QString &path, const QStringList &lines, QString *error)
{
    return AtomicFile::write(path, encodeLines(lines), error);
}

void writeLines(const QString &path, const QStringList &lines)
{
    QString error;
    if (!tryWriteLines(path, lines, &error))
        throw KspError(error);
}

} // namespace TextFile
