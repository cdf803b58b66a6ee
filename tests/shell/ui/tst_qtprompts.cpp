// The real question boxes, once: what Esc, the close box and the buttons
// answer. The scripted prompts of the other tests answer only these.
#include "shell/ui/QtPrompts.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

// Drives QtPrompts through the message boxes it really opens. Each test hands withBox an action
// and a question; the question blocks in the box's own event loop, the action closes the box from
// a timer in that loop, and the answer comes back through withBox to be compared.
class TestQtPrompts : public QObject
{
    Q_OBJECT

    // Runs act on the message box once it is shown, while ask() waits in it.
    template <typename Ask> auto withBox(std::function<void(QMessageBox *)> act, Ask ask)
    {
        QTimer timer;
        timer.setInterval(10);
        bool done = false;
        connect(&timer, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // Early ticks can find no box, or one not yet visible; they do nothing and the next
            // tick, 10 ms later, looks again.
            if (!box || !box->isVisible() || done)
                return;
            // Set before act, since the timer keeps ticking until ask returns and act must not run
            // twice.
            done = true;
            act(box);
        });
        // Started before ask, which does not return until the box is closed.
        timer.start();
        return ask();
    }

    QtPrompts prompts;
    const QString question =
        QStringLiteral("Er bestaat al een testafname van vandaag voor deze proefpersoon.");

private slots:
    void escapeOrTheCloseBoxIsNoAnswer()
    {
        for (const auto &close : std::initializer_list<std::function<void(QMessageBox *)>>{
                 [](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); },
                 [](QMessageBox *box) { box->close(); }}) {
            // The default is No, so NoAnswer shows that closing the box does not fall back on the
            // default button.
            const Answer answer = withBox(
                close, [&] { return prompts.askYesNo(question, QStringLiteral("Vraag"), Answer::No); });
            QCOMPARE(answer, Answer::NoAnswer);
        }
    }

    void theButtonsAnswerJaAndNeeAndEnterTakesTheDefault()
    {
        QString shown;
        const Answer ja = withBox(
            [&](QMessageBox *box) {
                for (QAbstractButton *b : box->buttons())
                    if (b->isVisible())
                        shown += b->text() + u' ';
                // A second loop, because the click closes the box, and buttons hidden by then
                // would be missing from shown.
                for (QAbstractButton *b : box->buttons())
                    if (b->text() == QStringLiteral("Ja"))
                        b->click();
            },
            [&] { return prompts.askYesNo(question, QStringLiteral("Vraag"), Answer::No); });
        QCOMPARE(ja, Answer::Yes);
        QCOMPARE(shown, QStringLiteral("Ja Nee "));
        // Ja comes first but No is the default, so Answer::No shows that Enter follows the
        // argument and not the button order.
        const Answer enter =
            withBox([](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Return); },
                    [&] { return prompts.askYesNo(question, QStringLiteral("Vraag"), Answer::No); });
        QCOMPARE(enter, Answer::No);
    }

    void escapeCancelsAnOkCancelBox()
    {
        const Answer answer = withBox([](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); },
                                      [&] { return prompts.confirmOkCancel(QStringLiteral("Doorgaan?")); });
        QCOMPARE(answer, Answer::Cancel);
    }
};

QTEST_MAIN(TestQtPrompts)
#include "tst_qtprompts.moc"
