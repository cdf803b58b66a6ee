// Damaged metafiles: the player must never read outside the data, and draws
// what it can (a partial picture) instead of failing as a whole.
#include "report/EmfPlayer.h"
#include "report/EmfWriter.h"

#include "EmfTestTools.h"
#include "support/GuiApp.h"

#include <QPainter>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

using namespace emftest;

namespace
{

// The result of play() is dropped on purpose: these tests judge the player by the pixels it
// leaves, so a refused file simply comes back as an all-white image. The target rectangle is the
// whole image, so the image size alone sets the scale.
QImage render(const QByteArray &emf, const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    // A new QImage holds undefined pixels; without this fill the counts of dark pixels would mean
    // nothing.
    image.fill(Qt::white);
    QPainter painter(&image);
    EmfPlayer(emf).play(painter, QRectF(QPointF(0, 0), size));
    return image;
}

// 1000 x 1000 reference pixels on 100 x 100 mm; drawn onto 100 x 100 image
// pixels, one image pixel per ten device pixels.
const Header kHeader{QRect(0, 0, 1000, 1000), QRect(QPoint(0, 0), QPoint(9999, 9999)), QSize(1000, 1000),
                     QSize(100, 100), 2};

// Creates a black brush as object 1, selects it and the stock null pen, then draws a rectangle
// from 100 to 300. At ten device pixels per image pixel that covers image pixels 10 to 30. The
// brush and pen stay selected for whatever follows.
QList<QByteArray> before()
{
    return {record(39, {1, 0, 0x000000, 0}), record(37, {1}), record(37, {qint32(0x80000008)}),
            record(43, {100, 100, 300, 300})};
}

// Selects nothing itself: it relies on the brush and pen from before(). A broken object in the
// damage must therefore neither replace the black brush nor upset the mapping, or the square at
// image pixels 60 to 80 would not come out solid.
QByteArray after()
{
    return record(43, {600, 600, 800, 800});
}

// Lays out the values as consecutive 32-bit fields and then adds the tail as raw bytes, unpadded.
// The type and size fields are not included, so an offset counted from the start of the record is
// 8 more than the position in here.
QByteArray payload(std::initializer_list<qint32> values, const QByteArray &tail = {})
{
    QByteArray b;
    for (qint32 v : values)
        put32(b, quint32(v));
    return b + tail;
}

// A record whose Size field says something else than its length.
QByteArray withSize(quint32 type, quint32 size, const QByteArray &body)
{
    QByteArray r;
    put32(r, type);
    // Size is written exactly as given. With a body of four values the true length is 8 + 16 = 24
    // bytes, so the sizes 0, 4, 13 and 0x7FFFFFF0 used below all disagree with it.
    put32(r, size);
    return r + body;
}

// Builds a bitmap record whose claims (size, depth, colours, offset and length of the bits) are
// independent of the bitsPresent bytes that really follow. The picture goes to 400..500, which is
// image pixels 40 to 50, clear of both squares the test counts.
QByteArray dibRecord(qint32 width, qint32 height, quint16 bpp, quint32 clrUsed, quint32 offBits,
                     quint32 cbBits, int bitsPresent)
{
    // These 18 values take 72 bytes, so with the 8-byte record header the bitmap header starts at
    // 80. It is 40 bytes long, which puts the bits at 120: callers pass 120 for a correct offBits.
    // Adding a field here shifts all of these.
    QByteArray b = payload({0, 0, 0, 0, 400, 400, 0, 0, width, height, 80, 40, qint32(offBits),
                            qint32(cbBits), 0, 0x00CC0020, 100, 100});
    QByteArray bmi = payload({40, width, height});
    put16(bmi, 1);
    put16(bmi, bpp);
    bmi += payload({0, 0, 0, 0, qint32(clrUsed), 0});
    // No colour table is written, whatever clrUsed claims.
    return record(81, b + bmi + QByteArray(bitsPresent, '\x7f'));
}

// Gives the bit pattern of the float, so that a matrix element can travel through payload(), which
// takes integers. A plain cast would turn 0.0056 into 0.
qint32 floatBits(float f)
{
    qint32 bits;
    // memcpy is the defined way to reinterpret the bits; reading through a cast pointer would
    // break the aliasing rules.
    std::memcpy(&bits, &f, 4);
    return bits;
}

// The two zeros after the weight of 400 stand for eight one-byte fields. The face name is a fixed
// field of 64 bytes, hence the padding: "Calibri" fills only 14 of them. A negative height asks
// for the em height rather than the cell height.
QByteArray font(qint32 handle, qint32 height)
{
    return record(82,
                  payload({handle, height, 0, 0, 0, 400, 0, 0}, utf16("Calibri").leftJustified(64, '\0')));
}

// A well-formed text record: 17 values are 68 bytes, plus the 8-byte header gives the string
// offset 76. The character count is half the byte count because the text is UTF-16. The last
// value, the offset of the advances, is zero: none are supplied.
QByteArray textRecord(qint32 x, qint32 y, const QByteArray &utf16Text)
{
    return record(84, payload({0, 0, 0, 0, 1, 0, 0, x, y, qint32(utf16Text.size() / 2), 76, 0, 0, 0, 0, 0, 0},
                              utf16Text));
}

// One kind of damage: the bad records are placed between before() and after(), and the name
// identifies the case in a failure message.
struct Case {
    const char *name;
    QList<QByteArray> bad;
    bool afterDrawn; // the record after the damage is still played
};

// Many counts are chosen so that a careless bounds check would pass. For example 0x40000000 points
// of 8 bytes make 2^33 bytes, which wraps to 0 in 32 bits. The last two cases save the state first
// and restore it at the end, because their extreme mapping would otherwise also move the square
// from after().
QList<Case> cases()
{
    // Five characters, so a count of 5 in the text records below is truthful and only the field
    // named by the case is wrong.
    const QByteArray text = utf16("Tekst");
    return {
        // The walk stops: the damage is in the record structure itself.
        {"size zero", {withSize(43, 0, payload({1, 2, 3, 4}))}, false},
        {"size not a multiple of four", {withSize(43, 13, payload({1, 2, 3, 4}))}, false},
        {"size past the end", {withSize(43, 0x7FFFFFF0, payload({1, 2, 3, 4}))}, false},
        {"size below the record header", {withSize(43, 4, payload({1, 2, 3, 4}))}, false},
        // The record is skipped or drawn partly; the rest of the page plays.
        {"polygon with a huge count", {record(86, payload({0, 0, 0, 0, 0x7FFFFFFF}))}, true},
        {"polygon count just over the record", {record(86, payload({0, 0, 0, 0, 3, 0x00010001}))}, true},
        {"polypolygon with huge counts",
         {record(91, payload({0, 0, 0, 0, 0x40000000, 0x7FFFFFFF, 1, 2}))},
         true},
        {"polypolyline counts over the total",
         {record(90, payload({0, 0, 0, 0, 2, 2, 100, 100, 1, 2, 3, 4}))},
         true},
        {"polydraw with a huge count", {record(92, payload({0, 0, 0, 0, 0x7FFFFFFF, 1}))}, true},
        {"polyline 32 with a count of 2^30", {record(4, payload({0, 0, 0, 0, 0x40000000, 1, 2}))}, true},
        {"text with a huge character count",
         {record(84, payload({0, 0, 0, 0, 1, 0, 0, 10, 10, 0x7FFFFFFF, 76, 0, 0, 0, 100, 100, 0}, text))},
         true},
        {"text string past the end",
         {record(84,
                 payload({0, 0, 0, 0, 1, 0, 0, 10, 10, 5, qint32(0xFFFFFFF0), 0, 0, 0, 100, 100, 0}, text))},
         true},
        {"text advances past the end",
         {record(84,
                 payload({0, 0, 0, 0, 1, 0, 0, 10, 10, 5, 76, 0, 0, 0, 100, 100, qint32(0xFFFFFFFC)}, text))},
         true},
        {"text record cut before its rectangle",
         {record(84, payload({0, 0, 0, 0, 1, 0, 0, 10, 10, 5, 76}))},
         true},
        {"text without rectangle flag and no room",
         {record(84, payload({0, 0, 0, 0, 1, 0, 0, 10, 10, 5, 76, 0x100}))},
         true},
        {"polytext with a huge count",
         {record(97, payload({0, 0, 0, 0, 1, 0, 0, 0x7FFFFFFF, 1, 2, 3}))},
         true},
        {"font record too short", {record(82, payload({1, -400})), record(37, {1})}, true},
        {"font with the smallest height",
         {record(82, payload({3, INT_MIN, 0, 0, 0, 400, 0}, utf16("Calibri"))), record(37, {3}),
          record(84, payload({0, 0, 0, 0, 1, 0, 0, 10, 10, 5, 76, 0, 0, 0, 100, 100, 0}, text))},
         true},
        {"font with a huge height",
         {record(82, payload({3, -2000000000, 0, 0, 0, 400, 0}, utf16("Calibri"))), record(37, {3}),
          record(84, payload({0, 0, 0, 0, 1, 0, 0, 10, 10, 5, 76, 0, 0, 0, 100, 100, 0}, text))},
         true},
        {"bitmap bits past the end", {dibRecord(2, 2, 24, 0, 0x7FFFFFF0, 16, 16)}, true},
        {"bitmap bits larger than the record", {dibRecord(2, 2, 24, 0, 120, 0x7FFFFFFF, 16)}, true},
        {"bitmap claiming 2^31 pixels a side", {dibRecord(0x7FFFFFFF, 0x7FFFFFFF, 24, 0, 120, 64, 64)}, true},
        {"bitmap with the smallest height", {dibRecord(4, INT_MIN, 24, 0, 120, 64, 64)}, true},
        {"bitmap with fewer bits than rows", {dibRecord(100, 100, 24, 0, 120, 64, 64)}, true},
        {"palette bitmap with a huge colour count", {dibRecord(2, 2, 8, 0xFFFFFFFF, 120, 8, 8)}, true},
        {"bitmap header past the end",
         {record(81, payload({0, 0, 0, 0, 0, 0, 0, 0, 2, 2, qint32(0xFFFFFF00), 40, 80, 16, 0, 0x00CC0020, 10,
                              10}))},
         true},
        {"blit with a huge bitmap size",
         {record(76, payload({0, 0, 0, 0, 0, 0, 10, 10,  0x00CC0020,         0,   0, 0,
                              0, 0, 0, 0, 0, 0, 0,  100, qint32(0xFFFFFFF0), 100, 16}))},
         true},
        {"pattern brush with a broken bitmap",
         {record(94, payload({5, 0, 32, 0x7FFFFFFF, 40, 10})), record(37, {5})},
         true},
        {"clip region with a huge count",
         {record(75, payload({48, 1, 32, 1, 0x7FFFFFFF, 16, 0, 0, 1, 1}))},
         true},
        {"clip region larger than the record", {record(75, payload({0x7FFFFFF0, 1, 32, 1, 1, 16}))}, true},
        {"fill region with a huge count",
         {record(71, payload({0, 0, 0, 0, 48, 1, 32, 1, 0x7FFFFFFF, 16}))},
         true},
        {"pen with a huge style count",
         {record(95, payload({6, 0, 0, 0, 0, 7 | 0x10000, 10, 0, 0, 0, 0x7FFFFFFF, 1})), record(37, {6})},
         true},
        {"selecting handles that do not exist",
         {record(37, {0}), record(37, {0x7FFFFFFF}), record(37, {qint32(0xFFFFFFFF)}),
          record(37, {qint32(0x80001234)})},
         true},
        {"objects at impossible indexes",
         {record(38, {qint32(0xFFFFFFF0), 0, 10, 0, 0}), record(38, {0, 0, 10, 0, 0}),
          record(38, {65535, 0, 10, 0, 0}), record(40, {qint32(0xFFFFFFFF)})},
         true},
        {"restoring states never saved",
         {record(34, {-100000}), record(34, {5000}), record(34, {INT_MIN}), record(34, {0})},
         true},
        {"zero and extreme extents",
         {record(9, {0, 0}), record(11, {INT_MIN, INT_MIN}), record(32, {0, 0, 0, 0})},
         true},
        {"singular and non-finite world transforms",
         {record(35, payload({0, 0, 0, 0, 0, 0})),
          record(35, payload({0x7FC00000, 0x7F800000, 0, 0x3F800000, 0, 0})),
          record(36, payload({0x7F000000, 0, 0, 0x7F000000, 0, 0, 4}))},
         true},
        {"records shorter than their fields",
         {record(43, QByteArray()), record(27, QByteArray()), record(81, QByteArray()),
          record(76, QByteArray()), record(75, QByteArray()), record(84, QByteArray()),
          record(38, QByteArray())},
         true},
        {"comment claiming a huge size", {record(70, payload({0x7FFFFFFF, 0x2B464D45}))}, true},
        {"second header inside the file", {record(1, payload({0, 0, 0, 0}))}, true},
        // Text under extreme stretch or shear: the font engine cannot render
        // such glyph bitmaps (and Qt then crashes), so outlines are drawn.
        {"text stretched five thousand to one",
         {record(33, {}), record(17, {8}), record(9, {1000, 50000}), record(11, {105000, 1000}),
          font(7, -423), record(37, {7}), textRecord(0, 0, text), record(34, {-1})},
         true},
        {"text under a near-flat shear",
         {record(33, {}),
          record(35,
                 payload({floatBits(80.7f), floatBits(0.0056f), floatBits(-23.2f), floatBits(0.019f), 0, 0})),
          font(7, -423), record(37, {7}), textRecord(0, 0, text), record(34, {-1})},
         true},
    };
}

} // namespace

// The parameter is an index into cases(), so the number in a test's name is the position in that
// list and shifts when a case is inserted.
class EmfDamageTest : public ::testing::TestWithParam<int>
{
protected:
    // Qt needs a GUI application object before fonts can be used, and several cases draw text.
    // This runs before each test.
    void SetUp() override { ensureGuiApp(); }
};

// Each page is a good square, the damage, then a second good square. The first must always be
// complete; the second tells whether the player went on after the damage or stopped there.
TEST_P(EmfDamageTest, DrawsWhatItCanAndNoMore)
{
    // Must be a copy: cases() returns a temporary list, and a reference from at() would dangle
    // after this statement.
    const Case c = cases().at(GetParam());
    SCOPED_TRACE(c.name);
    const QByteArray emf = metafile(kHeader, before() + c.bad + QList<QByteArray>{after()});
    // At 100 x 100 pixels the squares cover 10..30 and 60..80. The checks use 18 x 18 pixels from
    // 11 and 61, one pixel inside the edges, so rounding at the border does not matter.
    const QImage image = render(emf, QSize(100, 100));
    // What came before the damage is on the page.
    EXPECT_EQ(darkPixels(image, QRect(11, 11, 18, 18)), 18 * 18);
    // Where the walk must stop, the second square has to be absent altogether: finding it would
    // mean the player had resumed at a guessed position.
    if (c.afterDrawn)
        EXPECT_EQ(darkPixels(image, QRect(61, 61, 18, 18)), 18 * 18);
    else
        EXPECT_EQ(darkPixels(image, QRect(61, 61, 18, 18)), 0);
}

// Range leaves out its end, so the last index is size - 1 and a new case is picked up by itself.
// cases() is called here while tests are being registered, before SetUp, so building the list must
// not depend on it.
INSTANTIATE_TEST_SUITE_P(Records, EmfDamageTest, ::testing::Range(0, int(cases().size())));

// Damages the bytes of a finished page instead of single records. At 42 x 60 pixels one pixel is
// 500 units wide and 495 high, so the first fill covers about pixels 2 to 10 both ways, and the
// last about 30 to 38 across and 51 to 58 down.
class EmfDamageWholeFile : public ::testing::Test
{
protected:
    void SetUp() override { ensureGuiApp(); }

    // The order matters to the tests: the first fill must come before all other drawing and the
    // last fill after it, as they mark how far the player got. Nothing in between may darken the
    // pixels counted for either.
    static QByteArray richPage()
    {
        EmfWriter w(QSize(21000, 29700));
        w.setNoPen();
        w.fillRect(QRect(1000, 1000, 4000, 4000), Qt::black);
        w.setPen(Qt::black, 30);
        w.setFont("Calibri", 12);
        w.textOut(QPoint(6000, 1000), "Code / Naam");
        w.pushClip(QRect(1000, 6000, 3000, 3000));
        w.setBackgroundColor(Qt::gray);
        w.textRect(QRect(1000, 6000, 3000, 700), QPoint(1000, 6000), " Deeltest", true);
        // Has to come before the last fill, which lies wholly outside this clip and would
        // otherwise never appear.
        w.popClip();
        QImage logo(5, 3, QImage::Format_RGB32);
        logo.fill(Qt::blue);
        w.drawImage(QRect(1000, 10000, 5000, 3000), logo);
        w.polygon(QPolygon({QPoint(100, 100), QPoint(200, 300), QPoint(300, 100)}));
        w.fillRect(QRect(15000, 25000, 4000, 4000), Qt::black);
        return w.finish();
    }
};

// The header is left as it was, so a cut page still announces its full length. Each cut must leave
// out the last fill, and some cuts must still show the first.
TEST_F(EmfDamageWholeFile, TruncatedAnywhereGivesAPartialPicture)
{
    const QByteArray page = richPage();
    // Counts the cuts that still show the complete first fill. Without it, a player that refused
    // every truncated file would pass.
    int withFirstFill = 0;
    // The last fill is the last drawing record, followed only by the 20-byte
    // EOF: a page cut anywhere before that never shows it.
    for (qsizetype length = 0; length < page.size() - 20; length += 3) {
        const QImage image = render(page.left(length), QSize(42, 60));
        EXPECT_EQ(darkPixels(image, QRect(31, 51, 6, 6)), 0) << length;
        if (darkPixels(image, QRect(3, 3, 5, 5)) == 25)
            ++withFirstFill;
    }
    EXPECT_GT(withFirstFill, 0);
    // The uncut page has to show the last fill; otherwise the zeros counted in the loop would
    // prove nothing.
    const QImage whole = render(page, QSize(42, 60));
    EXPECT_EQ(darkPixels(whole, QRect(31, 51, 6, 6)), 36);
}

TEST_F(EmfDamageWholeFile, HeaderLiesAreSurvived)
{
    const QByteArray page = richPage();
    // One 32-bit header field to overwrite, with its offset from the start of the file.
    struct Lie {
        qsizetype offset;
        quint32 value;
    };
    const QList<Lie> lies = {
        {4, 0x7FFFFFF0},           // header size past the end
        {4, 12},                   // header size below the fixed header
        {48, 16},                  // nBytes shorter than the header
        {48, 0xFFFFFFFF}, {52, 0}, // nRecords
        {56, 0xFFFF},              // nHandles
        {64, 0xFFFFFFF0},          // offDescription
        {60, 0xFFFFFFF0},          // nDescription
        {72, 0},                   // szlDevice zero: no division by zero
        {80, 0x80000000},          // szlMillimeters negative
        {100, 0},                  // szlMicrometers
        {24, 0x7FFFFFFF},          // frame left past right
        {32, 0x80000000},
    };
    // Each lie goes into a fresh copy, so one is tested at a time. The non-const data() detaches
    // that copy from the shared bytes, which keeps page intact.
    for (const Lie &lie : lies) {
        QByteArray damaged = page;
        qToLittleEndian(lie.value, damaged.data() + lie.offset);
        render(damaged, QSize(42, 60)); // must come back, whatever it drew
    }
    // nBytes shorter than the data: the walk ends there.
    QByteArray shortened = page;
    // Half the size leaves the first fill inside the announced length and the last one beyond it,
    // although the bytes of both are still there.
    qToLittleEndian(quint32(page.size() / 2), shortened.data() + 48);
    const QImage image = render(shortened, QSize(42, 60));
    EXPECT_EQ(darkPixels(image, QRect(31, 51, 6, 6)), 0);
    EXPECT_EQ(darkPixels(image, QRect(3, 3, 5, 5)), 25);
}

// Apart from coming back from every round, the player only has to keep the first fill in enough of
// them. The rest of the picture is not checked, since a changed value may legitimately draw
// something else.
TEST_F(EmfDamageWholeFile, RandomCorruptionNeverCrashes)
{
    const QByteArray page = richPage();
    // The fixed seed makes a failing round repeatable. All rounds share this generator, so adding,
    // removing or reordering a call changes every corruption after it.
    QRandomGenerator random(20110305);
    int partial = 0;
    for (int round = 0; round < 400; ++round) {
        QByteArray damaged = page;
        // bounded(8) gives 0 to 7, so 1 to 8 places are hit; the same place may be hit twice.
        const int flips = 1 + int(random.bounded(8));
        for (int i = 0; i < flips; ++i) {
            const qsizetype at = random.bounded(int(damaged.size()));
            // Mostly field-sized damage: a whole 32-bit value, sometimes one byte.
            if (random.bounded(2) && at + 4 <= damaged.size()) {
                // Extremes for counts, sizes and offsets: zero, the limits of signed and unsigned
                // values, and -4, which is a multiple of four and so passes an alignment check.
                // The bounded(7) below must match the number of entries.
                static const quint32 nasty[] = {0,       0xFFFFFFFF, 0x7FFFFFFF, 0x80000000,
                                                0x10000, 4,          0xFFFFFFFC};
                // Rounds down to the start of a field: 103 becomes 100. The write still fits,
                // because at + 4 was checked and rounding only lowers it.
                qToLittleEndian(nasty[random.bounded(7)], damaged.data() + (at & ~qsizetype(3)));
            } else {
                // Also taken when fewer than four bytes remain after the chosen position.
                damaged[at] = char(random.bounded(256));
            }
        }
        const QImage image = render(damaged, QSize(42, 60));
        if (darkPixels(image, QRect(3, 3, 5, 5)) == 25)
            ++partial;
    }
    // Damage behind the first fill leaves it on the page.
    EXPECT_GT(partial, 100);
}
