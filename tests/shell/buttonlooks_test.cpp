// Every look names a button picture that the program folder really has, and
// no two looks share a picture: a look whose file is missing would only show
// as an error box in front of the test leader.
#include "shell/ButtonLooks.h"

#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>

TEST(ButtonLooks, everyLookHasItsOwnPictureInTheProgramFolder)
{
    QSet<QString> files;
    for (int i = int(ButtonLook::None) + 1; i <= int(ButtonLook::Wrong); ++i) {
        const QString file = buttonPictureFile(ButtonLook(i));
        ASSERT_FALSE(file.isEmpty()) << "look " << i;
        EXPECT_TRUE(QFileInfo::exists(QStringLiteral(KSP_SOURCE_DIR "/assets/Graphics/Buttons/") + file))
            << file.toStdString();
        EXPECT_FALSE(files.contains(file)) << file.toStdString();
        files.insert(file);
    }
    EXPECT_TRUE(buttonPictureFile(ButtonLook::None).isEmpty());
}
