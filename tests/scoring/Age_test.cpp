#include "scoring/Age.h"
#include "shell/KspError.h"

#include <gtest/gtest.h>

using namespace Scoring;

namespace
{

QDate dmy(const char *text)
{
    return QDate::fromString(QString::fromLatin1(text), QStringLiteral("dd-MM-yyyy"));
}

struct AgeCase {
    const char *birth;
    const char *on;
    const char *text;
    int ageMonths;
};

// Worked out by stepping the calendar by hand (and checked with a separate
// python3 model of the stepping rule): a step lands on the same day number or
// on the month's last day, and the next step starts from there.
const AgeCase ageCases[] = {
    {"15-03-2003", "10-05-2011", "8;1", 97},
    {"31-01-2003", "28-02-2011", "8;0", 96}, // 28 Feb back one month is 28 Jan, before 31 Jan
    {"31-03-2011", "31-05-2011", "0;1", 1},  // 30 Apr, then 30 Mar: before 31 Mar
    {"10-05-2003", "10-05-2011", "8;0", 96}, // birthday itself counts
    {"11-05-2003", "10-05-2011", "7;11", 95},
    {"29-02-2004", "28-02-2005", "0;11", 11},
    {"29-02-2004", "01-03-2005", "1;0", 12},
    {"29-02-2004", "29-02-2012", "7;11", 95}, // the first step lands on 28 Feb and stays there
    {"28-02-2003", "29-02-2012", "9;0", 108},
    {"31-08-2003", "30-09-2011", "8;0", 96},
    {"30-09-2003", "31-08-2011", "7;10", 94},
    {"31-12-2002", "01-01-2011", "8;0", 96},
    {"10-05-2011", "10-05-2011", "0;0", 0},
    {"11-05-2011", "10-05-2011", "0;0", 0}, // born after the administration
    {"01-01-2020", "10-05-2011", "0;0", 0},
};

TEST(Age, BerekenLeeftijdTable)
{
    for (const AgeCase &c : ageCases) {
        SCOPED_TRACE(std::string(c.birth) + " on " + c.on);
        const Age age = computeAge(dmy(c.on), dmy(c.birth));
        EXPECT_EQ(age.text, QString::fromLatin1(c.text));
        EXPECT_EQ(age.ageMonths, c.ageMonths);
    }
}

TEST(Age, InvalidDateThrows)
{
    EXPECT_THROW(computeAge(dmy("10-05-2011"), dmy("31-02-2010")), KspError);
    EXPECT_THROW(computeAge(QDate(), dmy("15-03-2003")), KspError);
}

} // namespace
