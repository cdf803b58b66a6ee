#pragma once
// Research data without names. A data set handed on for research carries no
// code, name, school, test leader or birth date of a child: each child's code
// becomes a random pseudonym, each school and test leader a numbered code,
// and the dates give way to the age in months and the year of administration.
// What links them back stays with the user in a key file, apart from the data.
//
// The key file is a CSV file (UTF-8, comma, CR LF) of four columns:
//   Soort,Pseudoniem,Origineel,Geboortedatum
//   Naam,PK7M2QX9D,Jan,15-03-2003
//   School,S1,De Linde,
//   Testleider,T1,Mevr. Bakker,
// "Soort" names the variable of the data file the pseudonym stands in. A
// child is its code with its birth date (ChildIdentity), so two children
// sharing a code get two pseudonyms and one child tested at two schools one.
// An existing key is read and extended, never rebuilt, so a child keeps its
// pseudonym across exports and across both subtests.
//
// Keys written before the birth date was kept have three columns (no
// Geboortedatum) and are read as well; their children's rows, and rows with
// an empty Geboortedatum, name a code only. Such a row is taken for the one
// child with that code in the data being exported and gets its birth date
// from it; when the data hold two or more children with that code the export
// is refused, as the key cannot say whose pseudonym it is.
#include "combiner/SpssDataSet.h"
#include "participant/ChildIdentity.h"

#include <QHash>
#include <QList>
#include <QString>

namespace Combiner
{

class PseudonymKey
{
public:
    enum class Kind { Child, School, TestLeader };

    struct Entry {
        Kind kind;
        QString pseudonym;
        QString original;
        // A child's birth date as ChildIdentity has it; empty for a school or
        // test leader, and for a child's row from before birth dates were kept.
        QString birthDate;
    };

    // The header row of every key file written, and that of keys written
    // before the birth date was kept, which are still read.
    static const QString Header;
    static const QString HeaderWithoutBirthDate;

    // An empty key.
    PseudonymKey() = default;

    // Reads the key file at path; a path where no file is yet gives an empty
    // key. Throws KspError with a Dutch message naming the file when it is
    // no key file, or one that was damaged or tampered with: a wrong header,
    // a malformed row, a pseudonym or an original that occurs twice, or a
    // cell that a spreadsheet would run as a formula. Nothing is repaired.
    static PseudonymKey load(const QString &path);
    // The same from the file's bytes; path only names the file in messages.
    static PseudonymKey parse(const QByteArray &bytes, const QString &path);

    // The pseudonym of a school or test leader, numbered now when it has none
    // yet. original must not be empty and must pass unsafeReason.
    QString pseudonymFor(Kind kind, const QString &original);
    // The pseudonym of a child, drawn now when it has none yet. The code must
    // not be empty, code and birth date must pass unsafeReason, and rows
    // without a birth date must have been settled first (settleRowsWithoutBirthDate).
    QString pseudonymFor(const Participant::ChildIdentity &child);

    // Gives each child row without a birth date the birth date of the one
    // child in children with its code that has no row of its own yet. Throws
    // KspError, naming the code and every birth date, when there are two or
    // more such children, and then changes nothing.
    void settleRowsWithoutBirthDate(const QList<Participant::ChildIdentity> &children);

    // The real name, school or test leader behind a pseudonym; empty when the key has none.
    QString originalOf(Kind kind, const QString &pseudonym) const;

    const QList<Entry> &entries() const { return m_entries; }
    // Whether entries were added or given a birth date since the key was read.
    bool changed() const { return m_added > 0 || m_settled > 0; }

    // The key file's bytes.
    QByteArray toCsv() const;

    // Why text cannot stand in a key file, in Dutch ("begint met \"=\"");
    // empty when it can. A cell starting with = + - @ or a tab is run as a
    // formula by spreadsheets, so such a cell is refused on both sides.
    static QString unsafeReason(const QString &text);

    // The word the key file uses for a kind, which is also the variable's name.
    static QString kindName(Kind kind);

private:
    void add(Kind kind, const QString &pseudonym, const QString &original, const QString &birthDate = {});
    QString newPseudonym(Kind kind) const;

    QList<Entry> m_entries;
    QString m_path;
    // Schools and test leaders by their original; children by code (for a
    // pseudonym never to equal a code).
    QHash<QString, qsizetype> m_byOriginal[3];
    QHash<QString, qsizetype> m_byPseudonym[3];
    QHash<Participant::ChildIdentity, qsizetype> m_byChild;
    // Child rows without a birth date, by code.
    QHash<QString, qsizetype> m_withoutBirthDate;
    int m_lastNumber[3] = {0, 0, 0};
    qsizetype m_added = 0;
    qsizetype m_settled = 0;
};

// The data set of makeDataSet with every child (code and birth date), school
// and test leader replaced through the key (empty fields stay empty), GebDatum and
// AfnameDatum left out and AfnameJaar, the year of administration, in their
// place beside Leeftijd. Every other variable, label and value is that of
// makeDataSet. The originals are taken whole from the lines, not cut to the
// variable's width, so two names that differ only past it stay apart.
// Throws KspError as makeDataSet does, for a code, birth date, school or test
// leader that unsafeReason refuses, naming the line, and where a key row
// without a birth date would stand for two children
// (settleRowsWithoutBirthDate); the key is then unchanged.
DataSet pseudonymisedDataSet(Participant::Subtest subtest, const QStringList &lines, PseudonymKey &key,
                             int currentYear = QDate::currentDate().year());

// Why the key file may not be written at keyPath while the data file goes to
// dataPath, in Dutch; empty when it may. A key inside the folder the data go
// to (or in a folder below it) would be passed on with them.
QString keyLocationRefusal(const QString &keyPath, const QString &dataPath);

// Writes the key, when it changed, and then the data file, each whole or not
// at all: a data file never lies on disk with pseudonyms that its key lacks.
// Refuses (KspError) a key that keyLocationRefusal refuses, writing nothing;
// when the key cannot be written, neither is the data file.
void writeWithKey(const QString &dataPath, const QByteArray &data, const QString &keyPath,
                  const PseudonymKey &key);

} // namespace Combiner
