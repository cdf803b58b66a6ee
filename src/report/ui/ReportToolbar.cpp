/*
 * Builds the zoom list and the PDF-information button as children of the toolbar, which then owns
 * them, and turns a list index into a zoom of the preview. applyZoom relies on the order in which
 * zoomList adds its entries, so the two must change together.
 */
#include "report/ui/ReportToolbar.h"

#include "report/ui/PrintPreview.h"
#include "shell/ui/ScreenStyle.h"

#include <QComboBox>
#include <QPushButton>

namespace ReportToolbar
{

QComboBox *zoomList(QWidget *toolbar, const QPoint &topLeft)
{
    auto *list = new QComboBox(toolbar);
    list->setObjectName(QStringLiteral("zoomList"));
    list->addItems({QStringLiteral("50%"), QStringLiteral("100%"), QStringLiteral("150%"),
                    QStringLiteral("200%"), QStringLiteral("Paginabreedte"), QStringLiteral("Hele pagina")});
    ScreenStyle::fitZoomList(list, topLeft, 97);
    return list;
}

void applyZoom(PrintPreview *preview, int index)
{
    // Entry 2 gives 150; entries 4 and 5 are fitted states without a number, and another index,
    // such as -1, leaves the preview alone.
    static const int zooms[] = {50, 100, 150, 200};
    if (index >= 0 && index < 4)
        preview->setZoom(zooms[index]);
    else if (index == 4)
        preview->setZoomState(PrintPreview::ZoomState::FitWidth);
    else if (index == 5)
        preview->setZoomState(PrintPreview::ZoomState::FitHeight);
}

QPushButton *pdfInfoButton(QWidget *toolbar, const QString &caption, const QString &styleSheet)
{
    auto *button = new QPushButton(toolbar);
    button->setObjectName(QStringLiteral("pdfInfoButton"));
    button->setGeometry(616, 11, 110, 50);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(styleSheet);
    ScreenStyle::wrappedCaption(button, caption);
    return button;
}

} // namespace ReportToolbar
