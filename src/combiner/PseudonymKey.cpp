/*
 * Keeps the table that links children, schools and test leaders to their pseudonyms, and uses it
 * to strip combined data of names. load() and parse() build the table from a file and refuse it at
 * the first fault; pseudonymFor() looks an original up and adds a row only when there is none. The
 * lookup tables hold positions in m_entries, so rows are appended and must not be moved. An export
 * runs pseudonymisedDataSet() first, which may extend the key, and then writeWithKey(), which
 * stores the key ahead of the data.
 */
#include "combiner/PseudonymKey.h"

#include "shell/AtomicFile.h"
#include "shell/FileRead.h"
#include "shell/KspError.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <string_view>

namespace Combiner
{

// toCsv writes this header and parse compares against it to the letter, so changing it would make
// existing keys unreadable.
const QString PseudonymKey::Header = QStringLiteral("Soort,Pseudoniem,Origineel,Geboortedatum");
// Accepted on reading only: a key with three columns gets the fourth the next time it is written.
const QString PseudonymKey::HeaderWithoutBirthDate = QStringLiteral("Soort,Pseudoniem,Origineel");

namespace
{

using Kind = PseudonymKey::Kind;

constexpr Kind AllKinds[] = {Kind::Child, Kind::School, Kind::TestLeader};

// 32 letters and digits, without I, O, 0 and 1, which a reader confuses:
// five random bits give one character, so every character is equally likely.
constexpr char PseudonymAlphabet[] = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
// newPseudonym masks with 31 to pick a character, which needs exactly 32 of them; sizeof also
// counts the closing NUL, hence the minus one.
static_assert(sizeof PseudonymAlphabet - 1 == 32);
// Eight characters use 40 random bits, which gives about 1.1 million million different pseudonyms.
constexpr int PseudonymLength = 8;
// Numbered codes run far beyond any number of schools, short of overflowing.
constexpr int MaxNumberDigits = 6;

// The index into the arrays kept per kind: m_byPseudonym, m_byOriginal and m_lastNumber.
int slot(Kind kind)
{
    return int(kind);
}

// The first letter keeps the kinds apart: a child's pseudonym never equals the code of a school or
// a test leader.
QChar prefix(Kind kind)
{
    switch (kind) {
    case Kind::Child:
        return u'P';
    case Kind::School:
        return u'S';
    case Kind::TestLeader:
        break;
    }
    return u'T';
}

bool isPseudonymCharacter(QChar c)
{
    // The range is tested before the narrowing to char, which would otherwise turn U+0141 into
    // 0x41, the letter A.
    return c.unicode() < 0x80 &&
           std::string_view(PseudonymAlphabet).find(char(c.unicode())) != std::string_view::npos;
}

// The number of a school or test-leader code ("S12" gives 12); 0 when text is none.
int codeNumber(Kind kind, const QString &text)
{
    // At most six digits follow the letter, so the number fits an int. A leading zero is refused,
    // so S7 has no second spelling S07, and 0 stays free to mean "no code".
    if (text.size() < 2 || text.size() > 1 + MaxNumberDigits || text.at(0) != prefix(kind) ||
        text.at(1) == u'0')
        return 0;
    int n = 0;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c < u'0' || c > u'9')
            return 0;
        // For "S12" n becomes 1 and then 1 * 10 + 2 = 12.
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

bool isWellFormedPseudonym(Kind kind, const QString &text)
{
    if (kind != Kind::Child)
        return codeNumber(kind, text) > 0;
    // A child's pseudonym has nine characters: the letter P and eight from the alphabet.
    if (text.size() != 1 + PseudonymLength || text.at(0) != prefix(kind))
        return false;
    for (qsizetype i = 1; i < text.size(); ++i)
        if (!isPseudonymCharacter(text.at(i)))
            return false;
    return true;
}

QByteArray csvCell(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    // Line breaks need no quotes in a text that passed unsafeReason, which refuses control
    // characters.
    if (bytes.contains(',') || bytes.contains('"')) {
        bytes.replace("\"", "\"\"");
        bytes = '"' + bytes + '"';
    }
    return bytes;
}

// The cells of one row of a CSV text: quoted cells may hold commas and
// doubled quotes. Returns false on a quote out of place.
bool splitRow(QStringView line, QStringList *cells)
{
    // Most rows quote nothing.
    if (!line.contains(u'"')) {
        for (const QStringView cell : line.split(u','))
            cells->append(cell.toString());
        return true;
    }
    QString cell;
    // quoted means that the position lies between quotes; wasQuoted means that the cell's quotes
    // have closed, after which only a comma or the end of the row may follow.
    bool quoted = false, wasQuoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c != u'"') {
                cell += c;
            } else if (i + 1 < line.size() && line.at(i + 1) == u'"') {
                // Two quotes in a row inside a quoted cell stand for one, and the second is
                // skipped: "a""b",c gives the cells a"b and c.
                cell += u'"';
                ++i;
            } else {
                quoted = false;
                wasQuoted = true;
            }
        } else if (c == u',') {
            cells->append(cell);
            cell.clear();
            wasQuoted = false;
        } else if (c == u'"' && cell.isEmpty() && !wasQuoted) {
            quoted = true;
        } else if (c == u'"' || wasQuoted) {
            // Refuses both a quote in the middle of a bare cell, as in a"b, and text after a
            // closing quote, as in "a"x.
            return false;
        } else {
            cell += c;
        }
    }
    // No comma follows the last cell, so it is added here; a row that ends in a comma thus gets an
    // empty last cell.
    cells->append(cell);
    // No cell of a key holds a line break, so a quote still open is a fault.
    return !quoted;
}

// The rows of a CSV text, each ended by CR LF or LF (the last one may lack
// it). Returns false, with the 1-based row in *badRow, on a quote out of place.
bool splitCsv(const QString &text, QList<QStringList> *rows, qsizetype *badRow)
{
    // Only one line end is dropped, since it closes the last row. A further empty line stays a
    // row, which parse refuses.
    QStringView rest(text);
    if (rest.endsWith(u'\n'))
        rest.chop(1);
    if (rest.isEmpty())
        return true;
    // Rows are cut at each LF before quotes are looked at, so a quoted cell cannot run on into the
    // next line.
    for (QStringView line : rest.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        QStringList cells;
        if (!splitRow(line, &cells)) {
            *badRow = rows->size() + 1;
            return false;
        }
        rows->append(cells);
    }
    return true;
}

// An absolute path with every link and ".." resolved as far as the path
// exists; the part that does not exist yet is added as written.
QString resolvedPath(const QString &path)
{
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QStringList rest;
    // Climbs until something exists, and stops at the root, whose parent is itself. If only "/a"
    // exists, "/a/b/k.csv" leaves "b" and "k.csv" in rest; they are met from last to first, hence
    // the prepend.
    while (!QFileInfo::exists(existing)) {
        const QFileInfo info(existing);
        const QString parent = info.path();
        if (parent == existing)
            break;
        rest.prepend(info.fileName());
        existing = parent;
    }
    // canonicalFilePath gives an empty text for a path that does not exist; the cleaned path then
    // stands in.
    QString resolved = QFileInfo(existing).canonicalFilePath();
    if (resolved.isEmpty())
        resolved = existing;
    for (const QString &part : rest)
        resolved = QDir::cleanPath(resolved + u'/' + part);
    return resolved;
}

} // namespace

// These words also form the first column of the key file, so changing one makes parse refuse the
// keys already written.
QString PseudonymKey::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Child:
        return QStringLiteral("Naam");
    case Kind::School:
        return QStringLiteral("School");
    case Kind::TestLeader:
        break;
    }
    return QStringLiteral("Testleider");
}

// Returns the reason as a clause that callers fit into their own sentence, or an empty text when
// there is nothing against it. Only the first character decides about a formula: "-5" is refused
// and "3-5" is not.
QString PseudonymKey::unsafeReason(const QString &text)
{
    if (!text.isEmpty()) {
        const QChar first = text.at(0);
        if (first == u'\t')
            return QStringLiteral("begint met een tab");
        if (QStringLiteral("=+-@").contains(first))
            return QStringLiteral("begint met \"%1\"").arg(first);
    }
    // A space passes; tabs, line breaks, DEL and the control range up to 0x9F do not, wherever
    // they stand. A line break inside a cell would also split its row when the key is read back.
    for (const QChar c : text)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F))
            return QStringLiteral("bevat een stuurteken");
    return {};
}

PseudonymKey PseudonymKey::load(const QString &path)
{
    const QFileInfo info(path);
    // No file means an empty key, from which the first export starts. exists() looks through a
    // link at its target, so a link that leads nowhere is caught by isSymLink and read like a file
    // rather than taken for a new key.
    if (!info.exists() && !info.isSymLink())
        return {};
    return parse(FileRead::readAll(path, FileRead::CombinedLimit), path);
}

PseudonymKey PseudonymKey::parse(const QByteArray &bytes, const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    // This function and refuseRow always throw; the return type only lets each check below end in
    // a return statement.
    auto refuse = [&shown](const QString &why) -> PseudonymKey {
        throw KspError(QStringLiteral("Het sleutelbestand \"%1\" wordt niet gebruikt: %2 Herstel het bestand "
                                      "(bijvoorbeeld uit een reservekopie) of kies een ander sleutelbestand.")
                           .arg(shown, why));
    };
    auto refuseRow = [&refuse](qsizetype row, const QString &why) {
        return refuse(QStringLiteral("regel %1 %2.").arg(row).arg(why));
    };

    QByteArray content = bytes;
    // A spreadsheet that saved the key as UTF-8 puts a byte-order mark in front.
    if (content.startsWith("\xEF\xBB\xBF"))
        content.remove(0, 3);
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(content);
    if (decoder.hasError())
        return refuse(QStringLiteral("het is geen UTF-8-tekst."));

    QList<QStringList> rows;
    qsizetype badRow = 0;
    if (!splitCsv(text, &rows, &badRow))
        return refuseRow(badRow, QStringLiteral("heeft een aanhalingsteken op een verkeerde plaats"));
    // The cells are compared after splitting, so a header whose cells were put in quotes by a
    // spreadsheet is still recognised.
    const QString header = rows.isEmpty() ? QString() : rows.first().join(u',');
    if (header != Header && header != HeaderWithoutBirthDate)
        return refuse(
            QStringLiteral("het is geen sleutelbestand van Setbouwer; de eerste regel moet \"%1\" zijn.")
                .arg(Header));
    const qsizetype columns = header == Header ? 4 : 3;

    PseudonymKey key;
    key.m_path = path;
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const QStringList &row = rows.at(r);
        // The row number as an editor shows it: the header is row 1, so the first entry, at r = 1,
        // is row 2.
        const qsizetype number = r + 1;
        // An empty line splits into one empty cell; it is caught here so the message does not
        // speak of a wrong number of fields.
        if (row.size() == 1 && row.first().isEmpty())
            return refuseRow(number, QStringLiteral("is leeg"));
        if (row.size() != columns)
            return refuseRow(number,
                             QStringLiteral("heeft %1 velden in plaats van %2").arg(row.size()).arg(columns));
        std::optional<Kind> kind;
        for (Kind k : AllKinds)
            if (row.at(0) == kindName(k))
                kind = k;
        if (!kind)
            return refuseRow(
                number, QStringLiteral("heeft als soort \"%1\"; dat moet Naam, School of Testleider zijn")
                            .arg(row.at(0)));
        const QString &pseudonym = row.at(1), &original = row.at(2);
        if (!isWellFormedPseudonym(*kind, pseudonym))
            return refuseRow(
                number, QStringLiteral("heeft \"%1\", wat geen pseudoniem van Setbouwer is").arg(pseudonym));
        if (original.isEmpty())
            return refuseRow(number, QStringLiteral("heeft geen origineel"));
        if (const QString why = unsafeReason(original); !why.isEmpty())
            return refuseRow(number,
                             QStringLiteral("heeft een origineel dat %1; zo'n cel voert een rekenblad als "
                                            "formule uit")
                                 .arg(why));
        // In a key with three columns there is no fourth cell, and value() then gives an empty
        // text.
        const QString birthDate = row.value(3);
        if (*kind != Kind::Child && !birthDate.isEmpty())
            return refuseRow(number, QStringLiteral("heeft een geboortedatum bij een %1")
                                         .arg(*kind == Kind::School ? QStringLiteral("school")
                                                                    : QStringLiteral("testleider")));
        if (const QString why = unsafeReason(birthDate); !why.isEmpty())
            return refuseRow(number,
                             QStringLiteral("heeft een geboortedatum die %1; zo'n cel voert een rekenblad "
                                            "als formule uit")
                                 .arg(why));
        // One pseudonym for two originals would make originalOf ambiguous. The position in
        // m_entries plus 2 is the row number, as each row after the header adds exactly one entry.
        if (key.m_byPseudonym[slot(*kind)].contains(pseudonym))
            return refuseRow(number, QStringLiteral("heeft het pseudoniem %1, dat al op regel %2 staat")
                                         .arg(pseudonym)
                                         .arg(key.m_byPseudonym[slot(*kind)].value(pseudonym) + 2));
        const auto twice = [&](qsizetype earlier, const QString &what) {
            return refuseRow(number, QStringLiteral("heeft %1, dat al op regel %2 een pseudoniem heeft")
                                         .arg(what)
                                         .arg(earlier + 2));
        };
        // A school or test leader may occur once. A child's code may return with another birth
        // date, but the same code and date may not, nor may a code have two rows without a date.
        if (*kind != Kind::Child && key.m_byOriginal[slot(*kind)].contains(original))
            return twice(key.m_byOriginal[slot(*kind)].value(original),
                         QStringLiteral("\"%1\" als %2").arg(original, kindName(*kind)));
        if (*kind == Kind::Child && birthDate.isEmpty() && key.m_withoutBirthDate.contains(original))
            return twice(key.m_withoutBirthDate.value(original),
                         QStringLiteral("\"%1\" als %2").arg(original, kindName(*kind)));
        const Participant::ChildIdentity child{original, birthDate};
        if (*kind == Kind::Child && !birthDate.isEmpty() && key.m_byChild.contains(child))
            return twice(key.m_byChild.value(child), QStringLiteral("het kind %1").arg(child.text()));
        // add() does no checking of its own, so it comes after every test on the row.
        key.add(*kind, pseudonym, original, birthDate);
    }
    // add() counted the rows just read as new; from here on the counter covers only what is added
    // to the file's contents.
    key.m_added = 0;
    return key;
}

void PseudonymKey::add(Kind kind, const QString &pseudonym, const QString &original, const QString &birthDate)
{
    // The size of m_entries before the append is the position this row will get, so all lookups
    // are filled first.
    m_byPseudonym[slot(kind)].insert(pseudonym, m_entries.size());
    // Of a code with several children the first row stands for it: the
    // lookup only keeps a new pseudonym from equalling a code.
    if (!m_byOriginal[slot(kind)].contains(original))
        m_byOriginal[slot(kind)].insert(original, m_entries.size());
    // A child's row is in exactly one of these two tables; settleRowsWithoutBirthDate moves it
    // from the first to the second.
    if (kind == Kind::Child && birthDate.isEmpty())
        m_withoutBirthDate.insert(original, m_entries.size());
    else if (kind == Kind::Child)
        m_byChild.insert({original, birthDate}, m_entries.size());
    m_entries.append({kind, pseudonym, original, birthDate});
    // Keeps the highest number in use, whatever order the rows have: after S10 and S3 the next
    // search starts at S11.
    if (kind != Kind::Child)
        m_lastNumber[slot(kind)] = qMax(m_lastNumber[slot(kind)], codeNumber(kind, pseudonym));
    ++m_added;
}

// Only proposes a value that is free now; the caller must add() it before asking again, or a code
// could be given out twice.
QString PseudonymKey::newPseudonym(Kind kind) const
{
    const QHash<QString, qsizetype> &taken = m_byPseudonym[slot(kind)];
    const QHash<QString, qsizetype> &originals = m_byOriginal[slot(kind)];
    // A pseudonym that equals somebody's real code or name would carry that
    // code into the data after all.
    if (kind != Kind::Child) {
        // Counting starts above the highest number, so gaps are not filled. If the last code is
        // S12 and a school is really called S13, the result is S14.
        for (int n = m_lastNumber[slot(kind)] + 1;; ++n) {
            const QString code = prefix(kind) + QString::number(n);
            if (QString::number(n).size() > MaxNumberDigits)
                throw KspError(
                    QStringLiteral("Het sleutelbestand heeft geen vrije %1codes meer.")
                        .arg(kind == Kind::School ? QStringLiteral("school") : QStringLiteral("testleider")));
            if (!taken.contains(code) && !originals.contains(code))
                return code;
        }
    }
    for (;;) {
        // The operating system's cryptographic source: a pseudonym must not
        // be guessable from the order or the time the children were added.
        quint32 bits[2];
        QRandomGenerator::system()->fillRange(bits);
        const quint64 random = (quint64(bits[0]) << 32) | bits[1];
        QString pseudonym(prefix(kind));
        // Each character takes its own five bits, from bit 0 up to bit 39. The value 0 gives "2",
        // 8 gives "A" and 31 gives "Z".
        for (int i = 0; i < PseudonymLength; ++i)
            pseudonym += QChar(PseudonymAlphabet[(random >> (5 * i)) & 31]);
        if (!taken.contains(pseudonym) && !originals.contains(pseudonym))
            return pseudonym;
    }
}

QString PseudonymKey::pseudonymFor(Kind kind, const QString &original)
{
    // A child's code alone does not say which child is meant; children go through the overload
    // that also takes the birth date.
    Q_ASSERT(kind != Kind::Child);
    if (const auto found = m_byOriginal[slot(kind)].constFind(original);
        found != m_byOriginal[slot(kind)].cend())
        return m_entries.at(*found).pseudonym;
    const QString pseudonym = newPseudonym(kind);
    add(kind, pseudonym, original);
    return pseudonym;
}

QString PseudonymKey::pseudonymFor(const Participant::ChildIdentity &child)
{
    Q_ASSERT(!child.code.isEmpty() && !child.birthDate.isEmpty());
    // The same child on several lines gets one pseudonym. Call settleRowsWithoutBirthDate first,
    // or a child whose row still lacks its birth date would get a second one here.
    if (const auto found = m_byChild.constFind(child); found != m_byChild.cend())
        return m_entries.at(*found).pseudonym;
    // A row without a birth date that settleRowsWithoutBirthDate left alone
    // belongs to none of the children being exported.
    const QString pseudonym = newPseudonym(Kind::Child);
    add(Kind::Child, pseudonym, child.code, child.birthDate);
    return pseudonym;
}

// Gives rows without a birth date to the child they must belong to. If one child with the code has
// no row of its own, it takes the row and its pseudonym; with two or more the choice is open and
// KspError is thrown; with none the row stays as it is.
void PseudonymKey::settleRowsWithoutBirthDate(const QList<Participant::ChildIdentity> &children)
{
    if (m_withoutBirthDate.isEmpty())
        return;
    // The children of each such code that have no row of their own, in the order met.
    QHash<QString, QList<Participant::ChildIdentity>> unclaimed;
    for (const Participant::ChildIdentity &child : children) {
        if (child.code.isEmpty() || !m_withoutBirthDate.contains(child.code) || m_byChild.contains(child))
            continue;
        QList<Participant::ChildIdentity> &list = unclaimed[child.code];
        // A child on several lines counts once, or it would look like two children with one code.
        if (!list.contains(child))
            list.append(child);
    }
    // Every code is judged before any row changes.
    for (auto it = unclaimed.cbegin(); it != unclaimed.cend(); ++it) {
        if (it.value().size() < 2)
            continue;
        // Sorted so that the message does not depend on the order of the lines.
        QList<Participant::ChildIdentity> sorted = it.value();
        std::sort(sorted.begin(), sorted.end(), Participant::childBefore);
        QStringList births;
        for (const Participant::ChildIdentity &child : sorted)
            births << child.birthDate;
        // The last date is set apart for the word "en": three dates read as "a, b en c".
        const QString last = births.takeLast();
        const Entry &row = m_entries.at(m_withoutBirthDate.value(it.key()));
        throw KspError(
            QStringLiteral(
                "Het sleutelbestand \"%1\" geeft de code \"%2\" het pseudoniem %3 zonder geboortedatum, "
                "maar in deze gegevens zijn er %4 kinderen met die code, geboren op %5 en %6. Het "
                "sleutelbestand zegt niet van welk kind dat pseudoniem is, dus is er niets geschreven. "
                "Vul in het sleutelbestand bij %3 de geboortedatum van het juiste kind in (kolom "
                "Geboortedatum, dd-mm-jjjj), of kies een ander sleutelbestand.")
                .arg(QDir::toNativeSeparators(m_path), it.key(), row.pseudonym)
                .arg(sorted.size())
                .arg(births.join(QStringLiteral(", ")), last));
    }
    for (auto it = unclaimed.cbegin(); it != unclaimed.cend(); ++it) {
        // take() removes the code from the open rows and gives the position of its entry. The
        // entry keeps its place and pseudonym, gains the birth date and is found through m_byChild
        // from now on.
        const qsizetype at = m_withoutBirthDate.take(it.key());
        m_entries[at].birthDate = it.value().first().birthDate;
        m_byChild.insert(it.value().first(), at);
        ++m_settled;
    }
}

// An unknown pseudonym gives an empty text, which cannot be mistaken for an original, since parse
// refuses rows without one.
QString PseudonymKey::originalOf(Kind kind, const QString &pseudonym) const
{
    const auto found = m_byPseudonym[slot(kind)].constFind(pseudonym);
    return found == m_byPseudonym[slot(kind)].cend() ? QString() : m_entries.at(*found).original;
}

// Rows keep their order, with new ones at the end. Kind and pseudonym consist of letters and
// digits and need no quotes; a school row looks like School,S12,"De Bron, Oost", with an empty
// last cell.
QByteArray PseudonymKey::toCsv() const
{
    QByteArray out = Header.toUtf8() + "\r\n";
    for (const Entry &e : m_entries)
        out += kindName(e.kind).toUtf8() + ',' + e.pseudonym.toUtf8() + ',' + csvCell(e.original) + ',' +
               csvCell(e.birthDate) + "\r\n";
    return out;
}

// Builds the ordinary data set and then replaces the identifying columns. One pass over the lines
// checks them and a second one replaces, so a refused line leaves the key as it was.
DataSet pseudonymisedDataSet(Participant::Subtest subtest, const QStringList &lines, PseudonymKey &key,
                             int currentYear)
{
    DataSet set = makeDataSet(subtest, lines, currentYear);
    // Columns are looked up by variable name, so a different order of variables does no harm; a
    // missing one stops the export instead of leaving names in the data.
    auto column = [&set](const QString &name) {
        for (size_t i = 0; i < set.variables.size(); ++i)
            if (set.variables[i].name == name)
                return i;
        throw KspError(QStringLiteral("Variabele %1 ontbreekt in de gegevens.").arg(name));
    };
    struct Replaced {
        Kind kind;
        size_t column;
        int field; // in the result line
        QString what;
        QString label;
    };
    const Replaced replaced[] = {
        {Kind::Child, column(QStringLiteral("Naam")), 0, QStringLiteral("de code"),
         QStringLiteral("Pseudoniem van de leerling (zie het sleutelbestand)")},
        {Kind::School, column(QStringLiteral("School")), 9, QStringLiteral("de school"),
         QStringLiteral("Code van de school (zie het sleutelbestand)")},
        {Kind::TestLeader, column(QStringLiteral("Testleider")), 11, QStringLiteral("de testleider"),
         QStringLiteral("Code van de testleider (zie het sleutelbestand)")},
    };
    // Both positions count from the unchanged layout, so they may be used on a case or on the
    // variables only before the erase there.
    const size_t birth = column(QStringLiteral("GebDatum"));
    const size_t administered = column(QStringLiteral("AfnameDatum"));

    // Every line is checked before the key gains anything from this data.
    std::vector<std::array<QString, 3>> originals(size_t(lines.size()));
    QList<Participant::ChildIdentity> children(lines.size());
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QStringList fields = lines.at(n).split(u';');
        const auto refuse = [n](const QString &what, const QString &original, const QString &why) {
            throw KspError(QStringLiteral("Regel %1 van het combinatiebestand: %2 \"%3\" %4; in een "
                                          "sleutelbestand zou een rekenblad dat als formule uitvoeren. "
                                          "Pas de regel aan.")
                               .arg(n + 1)
                               .arg(what, original.left(40), why));
        };
        for (size_t k = 0; k < std::size(replaced); ++k) {
            const Replaced &r = replaced[k];
            // value() gives an empty text when the line has too few fields, and an empty original
            // later stays an empty cell.
            const QString original = fields.value(r.field);
            if (const QString why = PseudonymKey::unsafeReason(original); !why.isEmpty())
                refuse(r.what, original, why);
            originals[size_t(n)][k] = original;
        }
        children[n] = Participant::childOfFields(fields);
        if (const QString why = PseudonymKey::unsafeReason(children[n].birthDate); !why.isEmpty())
            refuse(QStringLiteral("de geboortedatum"), children[n].birthDate, why);
    }
    // Comes before the first pseudonymFor call: it can still throw without having changed the key,
    // and it decides which children already have a pseudonym.
    key.settleRowsWithoutBirthDate(children);

    for (qsizetype n = 0; n < lines.size(); ++n) {
        // Relies on makeDataSet giving one case per line, in the same order.
        std::vector<DataValue> &values = set.cases[size_t(n)];
        for (size_t k = 0; k < std::size(replaced); ++k) {
            const QString &original = originals[size_t(n)][k];
            // Without this test an empty school or test leader would be given a code of its own
            // and look like a known one.
            if (original.isEmpty())
                values[replaced[k].column].text = QByteArray();
            else if (replaced[k].kind == Kind::Child)
                values[replaced[k].column].text = key.pseudonymFor(children.at(n)).toUtf8();
            else
                values[replaced[k].column].text = key.pseudonymFor(replaced[k].kind, original).toUtf8();
        }
        // The date is read before its column goes. The birth date's column takes only the year, so
        // 14-12-2010 becomes 2010, and a missing date stays missing.
        const std::optional<double> date = values[administered].number;
        values[birth] = {date ? std::optional<double>(Spss::toDate(*date).year()) : std::nullopt, {}};
        values.erase(values.begin() + qsizetype(administered));
    }
    for (const Replaced &r : replaced)
        set.variables[r.column].label = r.label;
    DataVariable year;
    year.name = QStringLiteral("AfnameJaar");
    year.label = QStringLiteral("Jaar van afname");
    year.format = QStringLiteral("F4.0");
    // The new variable is placed before the erase, which would shift this position if the erased
    // column lay in front of it. The same column left every case above, so variables and values
    // still match by index.
    set.variables[birth] = year;
    set.variables.erase(set.variables.begin() + qsizetype(administered));
    return set;
}

// An empty result means the location is accepted. Both paths are resolved first, so a link to the
// data folder or a detour through ".." is recognised as that folder.
QString keyLocationRefusal(const QString &keyPath, const QString &dataPath)
{
    const QString keyFolder = QFileInfo(resolvedPath(keyPath)).path();
    const QString dataFolder = QFileInfo(resolvedPath(dataPath)).path();
    // Windows and macOS name one folder in any mix of cases.
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    const Qt::CaseSensitivity cs = Qt::CaseInsensitive;
#else
    const Qt::CaseSensitivity cs = Qt::CaseSensitive;
#endif
    // The closing slash makes the comparison stop at a folder boundary: "/a/uitvoer" is not inside
    // "/a/uit". The root already ends in one.
    const QString below = dataFolder.endsWith(u'/') ? dataFolder : dataFolder + u'/';
    if (keyFolder.compare(dataFolder, cs) != 0 && !keyFolder.startsWith(below, cs))
        return {};
    return QStringLiteral(
        "Het sleutelbestand mag niet in de map van het databestand staan, en ook niet in een "
        "map daarbinnen: wie de gegevens krijgt, zou de sleutel erbij krijgen. Kies voor het "
        "sleutelbestand een andere map.");
}

void writeWithKey(const QString &dataPath, const QByteArray &data, const QString &keyPath,
                  const PseudonymKey &key)
{
    // Checked before anything is written, so a refused location leaves neither file behind.
    if (const QString refusal = keyLocationRefusal(keyPath, dataPath); !refusal.isEmpty())
        throw KspError(refusal);
    // The key is on the disk, folder synced, before the data file is begun: a
    // power cut in between leaves at most a key with pseudonyms of children
    // whose data were not handed on yet, which the next export reuses.
    if (key.changed())
        AtomicFile::writeOrThrow(keyPath, key.toCsv());
    // Reached only when the key was written or had not changed, since a failed key write throws
    // first.
    AtomicFile::writeOrThrow(dataPath, data);
}

} // namespace Combiner
