/*
 * Builds the particulars controls from one table, screens what is typed or pasted into them, and
 * moves text from a record into the edits. build comes first: it fills the lists that tie an edit
 * to its filter and to its particular, and it creates the radio buttons the sex and focus methods
 * use. Keys are then judged in the event filter before an edit sees them, while pasted text is
 * cleaned after it has arrived. Focus moves on only once setTabOrder has stored an order.
 */
#include "participant/ui/ParticularsFields.h"

#include "shell/Prompts.h"
#include "shell/Services.h"
#include "shell/ui/ScreenStyle.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>

using namespace Participant;

namespace
{

using Controls = ParticularsFields::Controls;

// The two member pointers tie a row of the table to a string in the record and to a slot in
// Controls, so one loop can build or fill every edit without code per field.
struct Field {
    QLatin1StringView name;
    int maxLength;
    FieldFilter filter;
    bool typed; // false: the administration date, set by the program only
    QString Particulars::*particular;
    QLineEdit *Controls::*control;
    int row;   // the sex is row 1
    int left;  // from the code field's left edge
    int width; // 0: the layout's wide width
};

// Edits 30 high in rows of 38 leave a gap of 8. With the code field at y 99, row 2 stands at 99 +
// 2 * 38 = 175.
constexpr int RowHeight = 38;
constexpr int EditHeight = 30;

// In the order of the record, which is the order the fields are shown in.
const Field fields[] = {
    {QLatin1StringView("codeEdit"), 30, FieldFilter::Code, true, &Particulars::code, &Controls::code, 0, 0,
     0},
    {QLatin1StringView("birthDayEdit"), 2, FieldFilter::Digits, true, &Particulars::birthDay,
     &Controls::birthDay, 2, 0, 40},
    {QLatin1StringView("birthMonthEdit"), 2, FieldFilter::Digits, true, &Particulars::birthMonth,
     &Controls::birthMonth, 2, 50, 40},
    {QLatin1StringView("birthYearEdit"), 4, FieldFilter::Digits, true, &Particulars::birthYear,
     &Controls::birthYear, 2, 100, 61},
    {QLatin1StringView("testDayEdit"), 2, FieldFilter::None, false, &Particulars::testDay, &Controls::testDay,
     3, 0, 40},
    {QLatin1StringView("testMonthEdit"), 2, FieldFilter::None, false, &Particulars::testMonth,
     &Controls::testMonth, 3, 50, 40},
    {QLatin1StringView("testYearEdit"), 4, FieldFilter::None, false, &Particulars::testYear,
     &Controls::testYear, 3, 100, 61},
    {QLatin1StringView("schoolEdit"), 30, FieldFilter::FreeText, true, &Particulars::school,
     &Controls::school, 4, 0, 0},
    {QLatin1StringView("groupEdit"), 2, FieldFilter::FreeText, true, &Particulars::group, &Controls::group, 5,
     0, 40},
    {QLatin1StringView("testLeaderEdit"), 30, FieldFilter::FreeText, true, &Particulars::testLeader,
     &Controls::testLeader, 6, 0, 0},
};

} // namespace

ParticularsFields::ParticularsFields(QWidget *screen) : QObject(screen), m_screen(screen) {}

// A caption's index is its row in the table above; index 1 is the sex, which has no entry there.
QStringList ParticularsFields::captions()
{
    return {QStringLiteral("Naam proefpersoon"), QStringLiteral("Geslacht"), QStringLiteral("Geboortedatum"),
            QStringLiteral("Afnamedatum"),       QStringLiteral("School"),   QStringLiteral("Groep"),
            QStringLiteral("Testleider")};
}

ParticularsFields::Controls ParticularsFields::build(QWidget *parent, const Layout &layout)
{
    Controls controls{};
    for (const Field &field : fields) {
        // The layout's width for the test day overrides the 40 in the table. Of the others, the
        // birth year keeps its 61 and the school, with 0, takes wideWidth.
        const int width = field.particular == &Particulars::testDay ? layout.testDayWidth
                          : field.width                             ? field.width
                                                                    : layout.wideWidth;
        const QPoint topLeft = layout.topLeft + QPoint(field.left, RowHeight * field.row);
        auto *e = new QLineEdit(parent);
        e->setObjectName(field.name);
        e->setGeometry(QRect(topLeft, QSize(width, EditHeight)));
        e->setMaxLength(field.maxLength);
        e->setFont(ScreenStyle::captionFont(19));
        e->installEventFilter(this);
        if (!field.typed) {
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
        }
        // The event filter receives only the watched object, so the filter of each edit is looked
        // up by its pointer.
        m_filters.insert(e, field.filter);
        m_edits.append({e, field.particular});
        // The key filter below sees typing only; pasted or dropped text is cleaned
        // here, before any change handler reads it (textEdited comes first).
        if (field.typed)
            connect(e, &QLineEdit::textEdited, this,
                    [e, filter = field.filter] { keepOnlyAllowed(e, filter); });
        controls.*field.control = e;
        if (field.particular == &Particulars::code)
            controls.sexBox = sexGroup(parent, layout.sexBox, layout.sexButtonTop);
    }
    return controls;
}

// setText emits textChanged but not textEdited, so putting the clean text back does not call this
// again.
void ParticularsFields::keepOnlyAllowed(QLineEdit *edit, FieldFilter filter)
{
    QString refusal;
    const QString text = edit->text();
    const QString kept = keepAllowed(filter, text, &refusal);
    if (kept == text)
        return;
    // Taken before setText, which moves the cursor to the end. With the cursor at 5 and two
    // characters dropped it returns to 3; drops behind the cursor count too, hence the floor of 0
    // below.
    const int cursor = edit->cursorPosition() - int(text.size() - kept.size());
    edit->setText(kept);
    edit->setCursorPosition(qMax(0, cursor));
    prompts().message(refusal);
}

bool ParticularsFields::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const QString text = key->text();
    // Navigation, editing keys and shortcuts carry no printable character.
    if (text.isEmpty() || text.at(0).category() == QChar::Other_Control ||
        (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    const QString refusal = typingRefusal(m_filters.value(watched, FieldFilter::None), text);
    if (refusal.isEmpty())
        return false;
    prompts().message(refusal);
    // Returning true swallows the key, so the edit's text does not change and no change handler
    // runs.
    return true;
}

QWidget *ParticularsFields::sexGroup(QWidget *parent, const QRect &geometry, int buttonTop)
{
    auto *group = new QWidget(parent);
    group->setObjectName(QStringLiteral("sexBox"));
    group->setGeometry(geometry);
    m_girl = new QRadioButton(QStringLiteral("Meisje"), group);
    m_boy = new QRadioButton(QStringLiteral("Jongen"), group);
    m_girl->setObjectName(QStringLiteral("girlButton"));
    m_boy->setObjectName(QStringLiteral("boyButton"));
    // Drawn straight on the screen's picture in the captions' type and size,
    // like the fields beside it, not as a box of its own.
    for (QRadioButton *rb : {m_girl, m_boy}) {
        rb->setFont(ScreenStyle::captionFont(19, false));
        QPalette pal = rb->palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        rb->setPalette(pal);
    }
    // Places are relative to the group: 112 wide and starting at 124, the second button ends at
    // 236, so a narrower sex box would clip it.
    m_girl->setGeometry(0, buttonTop, 112, 26);
    m_boy->setGeometry(124, buttonTop, 112, 26);
    m_sexButtons = new QButtonGroup(this);
    m_sexButtons->addButton(m_girl, 0);
    m_sexButtons->addButton(m_boy, 1);
    return group;
}

int ParticularsFields::sex() const
{
    // Gives -1 while neither button is chosen, the same value setSex takes to clear the choice.
    return m_sexButtons->checkedId();
}

void ParticularsFields::setSex(int index)
{
    if (index < 0) {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted while both are cleared.
        m_sexButtons->setExclusive(false);
        m_girl->setChecked(false);
        m_boy->setChecked(false);
        m_sexButtons->setExclusive(true);
    } else {
        // Only 0 and 1 are valid here; for another id the group returns a null button.
        m_sexButtons->button(index)->setChecked(true);
    }
}

void ParticularsFields::setTabOrder(const QList<QWidget *> &order)
{
    m_tabOrder = order;
    // The stored order keeps one entry for the radio group, but Qt's chain needs both buttons:
    // code, girl, birth day becomes code, girl, boy, birth day. The girl button must exist by now,
    // or it cannot be recognised.
    QList<QWidget *> chain;
    for (QWidget *w : order) {
        chain.append(w);
        if (w == m_girl)
            chain.append(m_boy);
    }
    for (int i = 0; i + 1 < chain.size(); ++i)
        QWidget::setTabOrder(chain[i], chain[i + 1]);
}

QWidget *ParticularsFields::nextInTabOrder(QWidget *after) const
{
    const int i = m_tabOrder.indexOf(after);
    if (i < 0)
        return nullptr;
    // The order wraps round: after index 7 of 8 comes (7 + 1) % 8 = 0, the first control.
    QWidget *next = m_tabOrder[(i + 1) % m_tabOrder.size()];
    // The radio group takes the focus on its chosen button.
    if (next == m_girl && m_boy->isChecked())
        next = m_boy;
    return next;
}

void ParticularsFields::moveOnWhenFull(QLineEdit *edit)
{
    // With a limit of 2, "4" keeps the focus and "12" passes it on; an edit outside the stored
    // order keeps it even when full.
    if (edit->text().size() < edit->maxLength())
        return;
    if (QWidget *next = nextInTabOrder(edit))
        next->setFocus();
}

void ParticularsFields::focusBirthDate()
{
    // A month of "13" or "2" gets the focus itself, while "02" sends it to the day. Two characters
    // that are no number also lead to the day.
    QLineEdit *day = editOf(&Particulars::birthDay);
    QLineEdit *month = editOf(&Particulars::birthMonth);
    int number = 0;
    const bool monthNumber = isInteger(month->text(), &number);
    if (month->text().isEmpty() || (monthNumber && number > 12))
        month->setFocus();
    else if (month->text().size() == 2)
        day->setFocus();
    else
        month->setFocus();
}

QLineEdit *ParticularsFields::editOf(QString Particulars::*particular) const
{
    for (const auto &[e, member] : m_edits) {
        if (member == particular)
            return e;
    }
    // Where asserts are compiled out the null is returned, and callers use the result unchecked,
    // so build must have run.
    Q_ASSERT_X(false, "ParticularsFields::editOf", "the screen has no such edit");
    return nullptr;
}

// The pointer leads into the p passed in, so writing through it changes the caller's record, and
// it is valid only as long as that record.
QString *ParticularsFields::particular(QLineEdit *edit, Particulars &p) const
{
    for (const auto &[e, member] : m_edits) {
        if (e == edit)
            return &(p.*member);
    }
    return nullptr;
}

void ParticularsFields::show(Particulars p)
{
    for (const Field &field : fields) {
        QLineEdit *e = editOf(field.particular);
        // setText also fills the read-only date edits and passes by both typing checks; a text
        // longer than the edit's limit is cut to it.
        if (e->text() != p.*field.particular)
            e->setText(p.*field.particular);
    }
}

bool ParticularsFields::dropPastedSeparators(QLineEdit *edit)
{
    if (!edit->text().contains(u';'))
        return false;
    // The change handler runs again inside this call, so on true the caller's own text is outdated
    // and it should stop there. The nested run ends at the test above once no ";" is left.
    edit->setText(withoutSeparators(edit->text()));
    return true;
}
