/*
 * Picks font faces from those installed and builds labels and zoom controls sized to their text.
 * Each font function looks through the installed families once and keeps the name it found for the
 * rest of the run. wrappedCaption shrinks its type a pixel at a time and asks fitsWrapped after
 * each step, so its label needs its final geometry before the first test. New labels belong to the
 * widget passed in, which deletes them.
 */
#include "shell/ui/ScreenStyle.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>

#include <algorithm>

namespace ScreenStyle
{

QFont captionFont(int pixelSize, bool bold)
{
    // Runs on the first call only, so the application object must exist by then, and a font
    // installed later goes unnoticed. An empty name leaves QFont's default family in place.
    static const QString family = [] {
        const QStringList families = QFontDatabase::families();
        for (const QString &candidate : {QStringLiteral("Arial Rounded MT Bold"), QStringLiteral("Comfortaa"),
                                         QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}) {
            if (families.contains(candidate))
                return candidate;
        }
        return QString();
    }();
    QFont font;
    if (!family.isEmpty())
        font.setFamily(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QFont tahomaFont(int pixelSize, bool bold)
{
    static const QString family = [] {
        const QStringList families = QFontDatabase::families();
        for (const QString &candidate :
             {QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}) {
            if (families.contains(candidate))
                return candidate;
        }
        return QString();
    }();
    QFont font;
    if (!family.isEmpty())
        font.setFamily(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QLabel *caption(QWidget *parent, const QString &name, const QString &text, const QRect &geometry,
                int pixelSize, const QColor &colour, Qt::Alignment align, bool bold)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setFont(captionFont(pixelSize, bold));
    label->setAlignment(align);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

bool fitsWrapped(const QLabel *label)
{
    const QFontMetrics fm(label->font());
    const QRect room = label->contentsRect();
    // A word wider than the room would be cut, not wrapped.
    for (const QString &word : label->text().split(u' ', Qt::SkipEmptyParts)) {
        if (fm.horizontalAdvance(word) > room.width())
            return false;
    }
    // Wrapped text grows in height, so this catches too many lines: three lines of 15 px need 45
    // px and fail in a room 38 px high.
    const QRect needed = fm.boundingRect(room, Qt::TextWordWrap | label->alignment(), label->text());
    return room.contains(needed);
}

QLabel *wrappedCaption(QPushButton *button, const QString &text, int maxPixelSize)
{
    button->setText(QString());
    button->setAccessibleName(text);
    auto *label = new QLabel(text, button);
    label->setObjectName(QStringLiteral("caption"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    // Clicks on the words must reach the button underneath.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QHBoxLayout(button);
    layout->setContentsMargins(2, 1, 2, 1);
    layout->addWidget(label);
    // The layout places the label only once it is activated, too late for the size search below,
    // so its margins are applied by hand: a 100 x 40 button gives a 96 x 38 label.
    label->setGeometry(button->rect().adjusted(2, 1, -2, -1));
    label->ensurePolished();
    QFont font = label->font();
    font.setBold(true);
    // From 12 this tries 12, 11, 10, 9 and 8; when none fits, 8 stays.
    for (int size = maxPixelSize; size >= 8; --size) {
        font.setPixelSize(size);
        label->setFont(font);
        if (fitsWrapped(label))
            break;
    }
    return label;
}

QLabel *zoomCaption(QWidget *toolbar, const QPoint &topLeft)
{
    auto *label = new QLabel(QStringLiteral("Zoom:"), toolbar);
    label->setObjectName(QStringLiteral("zoomCaption"));
    QFont font = label->font();
    font.setBold(true);
    font.setPixelSize(11);
    label->setFont(font);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, QColor(227, 227, 227)); // the light 3-D colour
    label->setPalette(pal);
    label->setAttribute(Qt::WA_TranslucentBackground);
    const QFontMetrics fm(font);
    label->setGeometry(QRect(topLeft, QSize(fm.horizontalAdvance(label->text()) + 1, fm.height())));
    return label;
}

void fitZoomList(QComboBox *list, const QPoint &topLeft, int minWidth)
{
    QFont font = list->font();
    font.setPixelSize(11);
    list->setFont(font);
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Measured once, so the entries must be in the list before this call.
    list->setGeometry(QRect(topLeft, QSize(std::max(minWidth, list->sizeHint().width()), 24)));
}

} // namespace ScreenStyle
