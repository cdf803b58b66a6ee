#pragma once
// Research data without names. A data set handed on for research carries no
// code, name, school, test leader or birth date of a child: each child's code
// becomes a random pseudonym, each school and test leader a numbered code,
// and the dates give way to the age in months and the year of administration.
// What links them back stays with the user in a key file, apart from the data.
//
// The key file is a CSV file (UTF-8, comma, CR LF) of three columns:
//   Soort,Pseudoniem,Origineel
//   Naam,PK7M2QX9D,Jan
//   School,S1,De Linde
//   Testleider,T1,Mevr. Bakker
// "Soort" names the variable of the data file the pseudonym stands in.
// An existing key is read and extended, never rebuilt, so a child keeps its
// pseudonym across exports and across both subtests.
#include "combiner/SpssDataSet.h"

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
    };

    // The header row of every key file.
    static const QString Header;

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

    // The pseudonym of original, drawn or numbered now when it has none yet.
    // original must not be empty and must pass unsafeReason.
    QString pseudonymFor(Kind kind, const QString &original);
    // The real name, school or test leader behind a pseudonym; empty when the key has none.
    QString originalOf(Kind kind, const QString &pseudonym) const;

    const QList<Entry> &entries() const { return m_entries; }
    // Whether entries were added since the key was read.
    bool changed() const { return m_added > 0; }

    // The key file's bytes.
    QByteArray toCsv() const;

    // Why text cannot stand in a key file, in Dutch ("begint met \"=\"");
    // empty when it can. A cell starting with = + - @ or a tab is run as a
    // formula by spreadsheets, so such a cell is refused on both sides.
    static QString unsafeReason(const QString &text);

    // The word the key file uses for a kind, which is also the variable's name.
    static QString kindName(Kind kind);

private:
    void add(Kind kind, const QString &pseudonym, const QString &original);
    QString newPseudonym(Kind kind) const;

    QList<Entry> m_entries;
    QHash<QString, qsizetype> m_byOriginal[3];
    QHash<QString, qsizetype> m_byPseudonym[3];
    int m_lastNumber[3] = {0, 0, 0};
    qsizetype m_added = 0;
};

// The data set of makeDataSet with every child's code, school and test leader
// replaced through the key (empty fields stay empty), GebDatum and
// AfnameDatum left out and AfnameJaar, the year of administration, in their
// place beside Leeftijd. Every other variable, label and value is that of
// makeDataSet. The originals are taken whole from the lines, not cut to the
// variable's width, so two names that differ only past it stay apart.
// Throws KspError as makeDataSet does, and for a code, school or test leader
// that unsafeReason refuses, naming the line.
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
