#pragma once
// What both report windows' toolbars must show whole: the "Zoom:" caption at
// its place and clear of the list, a list whose field holds "Paginabreedte",
// and the PDF-information caption wrapped inside its 110 x 50 button.
#include "shell/ui/ScreenStyle.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

inline void checkReportToolbar(QWidget *toolbar, const QPoint &zoomCaptionAt)
{
    auto *zoom = toolbar->findChild<QLabel *>(QStringLiteral("zoomCaption"));
    auto *list = toolbar->findChild<QComboBox *>(QStringLiteral("zoomList"));
    auto *info = toolbar->findChild<QPushButton *>(QStringLiteral("pdfInfoButton"));
    QVERIFY(zoom && list && info);

    QCOMPARE(zoom->text(), QStringLiteral("Zoom:"));
    QCOMPARE(zoom->pos(), zoomCaptionAt);
    const QFontMetrics zoomMetrics(zoom->font());
    QVERIFY(zoom->width() >= zoomMetrics.horizontalAdvance(zoom->text()));
    QVERIFY2(zoom->geometry().right() < list->x(), "the caption runs into the list");

    QStyleOptionComboBox option;
    option.initFrom(list);
    option.editable = false;
    const QRect field =
        list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
    QVERIFY2(field.width() >= QFontMetrics(list->font()).horizontalAdvance(QStringLiteral("Paginabreedte")),
             "the list is too narrow for its longest entry");
    QVERIFY2(list->geometry().right() < info->x(), "the list runs into the information button");

    QCOMPARE(info->geometry(), QRect(616, 11, 110, 50));
    QCOMPARE(info->accessibleName(), QStringLiteral("NIEUW: Testrapport.PDF  Klik hier voor info!"));
    auto *caption = info->findChild<QLabel *>(QStringLiteral("caption"));
    QVERIFY2(caption, "the caption does not wrap");
    QCOMPARE(caption->text(), info->accessibleName());
    QVERIFY(info->text().isEmpty()); // no second, clipped copy of the caption
    QVERIFY(info->rect().contains(caption->geometry()));
    QVERIFY2(ScreenStyle::fitsWrapped(caption), "the caption is cut off");
}
