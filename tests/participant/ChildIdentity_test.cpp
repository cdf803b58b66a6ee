// One child is one code with one birth date, however the date was typed.
#include "participant/ChildIdentity.h"

#include <gtest/gtest.h>

// Reads children out of semicolon-separated result lines and then compares ready-made ones,
// covering how a birth date is normalised, how children are ordered and how one is shown as text.
TEST(ChildIdentity, TheBirthDateIsReadAsADayWhenItIsOne)
{
    struct Case {
        QString day, month, year, birthDate;
    };
    // Spaces are trimmed and a real date is padded to dd-mm-yyyy. Anything else is joined as
    // typed, so an empty day and month give "--2003"; only three empty parts give NoBirthDate.
    const Case cases[] = {
        {"15", "03", "2003", "15-03-2003"},   {"5", "3", "2003", "05-03-2003"},
        {" 05", "03 ", "2003", "05-03-2003"}, {"", "", "", Participant::NoBirthDate},
        {"", "", "2003", "--2003"},           {"x", "03", "2003", "x-03-2003"},
    };
    for (const Case &c : cases) {
        const QString line = QStringLiteral("Sam;FV;jongen;%1;%2;%3;10;05;2011").arg(c.day, c.month, c.year);
        const Participant::ChildIdentity child = Participant::childOfLine(line);
        EXPECT_EQ(child.code, QStringLiteral("Sam"));
        EXPECT_EQ(child.birthDate, c.birthDate) << line.toStdString();
    }
}

TEST(ChildIdentity, ChildrenGoByCodeThenBirthDayWithUnreadableDatesLast)
{
    using Participant::ChildIdentity;
    // As text "14-02-2003" would come before "15-03-2002", so the order must follow the date
    // itself.
    const ChildIdentity older{QStringLiteral("Sam"), QStringLiteral("15-03-2002")};
    const ChildIdentity younger{QStringLiteral("Sam"), QStringLiteral("14-02-2003")};
    const ChildIdentity unknown{QStringLiteral("Sam"), Participant::NoBirthDate};
    // "ab" goes before "Sam" although a capital S has the lower character code, so case does not
    // decide.
    const ChildIdentity other{QStringLiteral("ab"), QStringLiteral("01-01-2005")};
    EXPECT_TRUE(Participant::childBefore(older, younger));
    EXPECT_FALSE(Participant::childBefore(younger, older));
    EXPECT_TRUE(Participant::childBefore(younger, unknown));
    EXPECT_TRUE(Participant::childBefore(other, older));
    EXPECT_FALSE(Participant::childBefore(older, older));
    EXPECT_NE(older, younger);
    EXPECT_EQ(younger.text(), QStringLiteral("Sam (geboren 14-02-2003)"));
}
