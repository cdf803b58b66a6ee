#pragma once
// The particulars controls as the entry screen and the correction screen both
// show them: the edits with their limits, typing filters and places, the sex
// radio group, and the focus passing on when a field is full. Each screen
// chooses where the block stands, the tab order and what a change means.
#include "participant/ResultLine.h"
#include "participant/TypingFilter.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QStringList>

class QButtonGroup;
class QLineEdit;
class QRadioButton;
class QWidget;

class ParticularsFields : public QObject
{
    Q_OBJECT
public:
    // The edits and the radio buttons take the screen's fonts.
    explicit ParticularsFields(QWidget *screen);

    // The captions of the rows, from the code down to the test leader.
    static QStringList captions();

    // Where a screen puts the block of fields. The rows stand 38 pixels apart
    // from the code field down; the parts of a date 50 pixels apart.
    struct Layout {
        QPoint topLeft; // of the code field
        int wideWidth;  // code, school and test leader
        QRect sexBox;
        int sexButtonTop; // within the sex box
        int testDayWidth = 40;
    };
    struct Controls {
        QLineEdit *code, *birthDay, *birthMonth, *birthYear, *testDay, *testMonth, *testYear, *school, *group,
            *testLeader;
        QWidget *sexBox;
    };
    // Creates every field on parent, in the order of the record with the sex
    // group after the code: the edits "codeEdit" ... "testLeaderEdit" with their
    // limits and typing filters (the administration date is shown, never typed),
    // and the radio group sexBox with "Meisje" (id 0) and "Jongen" (id 1) side by side.
    Controls build(QWidget *parent, const Layout &layout);

    QRadioButton *girl() const { return m_girl; }
    QRadioButton *boy() const { return m_boy; }
    QButtonGroup *sexButtons() const { return m_sexButtons; }
    int sex() const;
    // -1 chooses neither; choosing runs no click handler.
    void setSex(int index);

    // The screen's tab order; the radio group stands in it as its "Meisje" button.
    void setTabOrder(const QList<QWidget *> &order);
    // A field whose text has reached its limit passes the focus on in that order.
    void moveOnWhenFull(QLineEdit *edit);

    // After a refused birth date: the month when it is empty or above 12, else
    // the day when the month is complete, else the month.
    void focusBirthDate();

    // The stored particular an edit shows, or nullptr for another control.
    QString *particular(QLineEdit *edit, Participant::Particulars &p) const;
    // Sets every edit whose text differs, in the order of the record: only a
    // text that really changes runs its change handler. Taken as a copy, since
    // those handlers write into the record being shown.
    void show(Participant::Particulars p);

    // Pasted text bypasses the typing filter: a ";" would shift the stored fields.
    // Puts the clean text in (which runs the change handler again) and says so.
    static bool dropPastedSeparators(QLineEdit *edit);
    // Whatever the test leader put in (a paste, a drop) keeps only what the
    // field's typing filter allows; a dropped character is told in the filter's words.
    static void keepOnlyAllowed(QLineEdit *edit, Participant::FieldFilter filter);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *sexGroup(QWidget *parent, const QRect &geometry, int buttonTop);
    QWidget *nextInTabOrder(QWidget *after) const;
    QLineEdit *editOf(QString Participant::Particulars::*particular) const;

    QWidget *m_screen;
    QHash<QObject *, Participant::FieldFilter> m_filters;
    QList<QPair<QLineEdit *, QString Participant::Particulars::*>> m_edits;
    QButtonGroup *m_sexButtons = nullptr;
    QRadioButton *m_girl = nullptr;
    QRadioButton *m_boy = nullptr;
    QList<QWidget *> m_tabOrder;
};
