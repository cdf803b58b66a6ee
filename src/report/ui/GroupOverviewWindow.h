#pragma once
// The group overview in a window of its own: its pages in the print preview,
// printed on a printer the leader chooses, or saved as a PDF.
#include "report/GroupOverview.h"

#include <QDialog>
#include <QStringList>

class PrintPreview;
class QComboBox;
class QPushButton;

class GroupOverviewWindow : public QDialog
{
    Q_OBJECT
public:
    explicit GroupOverviewWindow(QWidget *parent = nullptr);

    // Reads the result files and shows their overview. What was left out is
    // said in one message; false, after saying so, when no administration was
    // found (then nothing is shown). Throws KspError when the report's
    // pictures are missing.
    bool load(const QStringList &files);

    const Report::GroupOverview &overview() const { return m_overview; }
    PrintPreview *preview() const { return m_preview; }

    // The toolbar's handlers.
    void print();
    void saveAsPdf();
    void zoomChosen(int index);

private:
    Report::GroupOverview m_overview;
    PrintPreview *m_preview;
    QPushButton *m_printButton;
    QPushButton *m_pdfButton;
    QPushButton *m_closeButton;
    QComboBox *m_zoomList;
};

// Opens the overview of files modally; what Setbouwer's "Groepsoverzicht" leads to.
void showGroupOverview(QWidget *parent, const QStringList &files);
