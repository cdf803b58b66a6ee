// Setbouwer's help ships twice: as a web archive (help.mht) and, for desktops
// without a program for those, as a plain web page (help.html). Both must say
// the same.
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace
{

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QByteArray decodeQuotedPrintable(const QByteArray &in)
{
    QByteArray out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] != '=') {
            out += in[i];
        } else if (in.mid(i + 1, 2) == "\r\n") {
            i += 2; // soft line break
        } else if (in.mid(i + 1, 1) == "\n") {
            i += 1;
        } else {
            out += char(in.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        }
    }
    return out;
}

} // namespace

TEST(HelpFiles, thePlainWebPageIsTheWebArchivesPage)
{
    const QByteArray mht = readAll(QStringLiteral(KSP_SOURCE_DIR "/assets/help.mht"));
    const QByteArray html = readAll(QStringLiteral(KSP_SOURCE_DIR "/assets/help.html"));
    ASSERT_FALSE(mht.isEmpty());
    ASSERT_FALSE(html.isEmpty());
    // The archive's one HTML part: after its headers, up to the closing boundary.
    const qsizetype part = mht.indexOf("Content-Type: text/html");
    ASSERT_GE(part, 0);
    const qsizetype body = mht.indexOf("\r\n\r\n", part);
    ASSERT_GE(body, 0);
    const qsizetype end = mht.indexOf("\r\n------=_KSP_Setbouwer_Help--", body);
    ASSERT_GE(end, 0);
    EXPECT_EQ(decodeQuotedPrintable(mht.mid(body + 4, end - body - 4)), html);
}
