#pragma once
// The parts both report windows put on their toolbar in the same way: the
// zoom list and the PDF-information button.
#include <QPoint>
#include <QString>

class PrintPreview;
class QComboBox;
class QPushButton;
class QWidget;

namespace ReportToolbar
{

// The zoom list "zoomList" with its six zooms, at topLeft, wide enough for
// its longest entry.
QComboBox *zoomList(QWidget *toolbar, const QPoint &topLeft);
// Shows preview at the zoom of the list's entry index ("Hele pagina" is the
// page's whole height).
void applyZoom(PrintPreview *preview, int index);

// The 110 x 50 button "pdfInfoButton" with its caption wrapped inside, in the
// window's own look (styleSheet).
QPushButton *pdfInfoButton(QWidget *toolbar, const QString &caption, const QString &styleSheet);

} // namespace ReportToolbar
