#pragma once
// Who a result line is about. A code alone does not name a child: two
// children of one school may well have the same code, so a child is the code
// together with the birth date. Everything that follows a child from one
// administration to the next (the group overview's change, the child's other
// reports, pseudonyms) goes by this and nothing less.
#include <QHash>
#include <QString>
#include <QStringList>

namespace Participant
{

struct Particulars;

struct ChildIdentity {
    // The code exactly as the line stores it.
    QString code;
    // The birth date as dd-mm-jjjj when the three fields are numbers (so "5"
    // and "05" are one day), else the three fields as stored, joined by "-";
    // NoBirthDate when all three are empty.
    QString birthDate;

    bool operator==(const ChildIdentity &) const = default;

    // "Sam (geboren 15-03-2003)", for messages.
    QString text() const;
};

inline const QString NoBirthDate = QStringLiteral("onbekend");

// The identity of a line split into its fields (see splitFields).
ChildIdentity childOfFields(const QStringList &fields);
ChildIdentity childOfLine(const QString &line);
ChildIdentity childOf(const Particulars &particulars);

// The birth date text of ChildIdentity from the three stored fields.
QString birthDateText(const QString &day, const QString &month, const QString &year);

// Orders children by code (case ignored first), then birth date: a day
// before a later day, an unreadable date after every readable one.
bool childBefore(const ChildIdentity &a, const ChildIdentity &b);

inline size_t qHash(const ChildIdentity &child, size_t hashStart = 0)
{
    return qHashMulti(hashStart, child.code, child.birthDate);
}

} // namespace Participant
