#pragma once
// What the two follow-on prompts share: the question, "Ja" and "Nee" as
// buttons and as captions, and the two menu pictures shown for orientation
// only. The prompts act at once, without latency: the answer is said through
// answered().
#include "shell/ui/KspScreen.h"

class ClickLabel;
class ImageButton;

class FollowOnPrompt : public KspScreen
{
    Q_OBJECT
public:
    void acceptFollowOn();
    void declineFollowOn();

signals:
    // "Ja": the other subtest follows; "Nee": the administration is complete.
    void answered(bool another);

protected:
    // otherSubtest is the subtest the prompt offers; yesLeft and trLeft are
    // where the two prompts differ by a few pixels.
    FollowOnPrompt(const QString &name, const QString &otherSubtest, int yesLeft, int trLeft);

private:
    // The question on two lines.
    QLabel *m_questionTop, *m_questionBottom;
    ClickLabel *m_yesCaption, *m_noCaption;
    ImageButton *m_yesButton, *m_noButton;
    // The main menu's two pictures, for orientation only: never usable here.
    ImageButton *m_mainMenuButton, *m_reportButton;
};
