#include "shell/ui/ScreenStyle.h"

#include <QFontDatabase>

namespace ScreenStyle {

QFont captionFont(int pixelSize, bool bold)
{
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

QLabel *caption(QWidget *parent, const QString &name, const QString &text, const QRect &geometry, int pixelSize,
                const QColor &colour, Qt::Alignment align, bool bold)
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

} // namespace ScreenStyle
