#pragma once
// Fades its owner in each time it comes to the front, and out when it is
// hidden. A screen on the backdrop is driven by the screen stack and stays
// usable only once the fade has run to its end. Any other widget (Setbouwer's
// framed windows) is driven by its own show and close events while the
// component is active, and fades through its window opacity when it is a
// top-level window.
#include <QList>
#include <QObject>

class QGraphicsOpacityEffect;
class QWidget;

class FadeEffect : public QObject
{
    Q_OBJECT
public:
    explicit FadeEffect(QWidget *owner);
    ~FadeEffect() override;

    bool isActive() const { return m_active; }
    void setActive(bool active);
    int alphaStep = 25;
    int maxAlpha = 255;

    void prepareFade();
    void fadeIn();
    void fadeOut();

    int alpha() const { return m_alpha; }
    // Every alpha value set since the last clearLog(), in order (tests read it).
    const QList<int> &alphaLog() const { return m_log; }
    void clearLog() { m_log.clear(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setAlpha(int alpha);

    QWidget *m_owner;
    // True when the owner's own events drive the hooks (not a screen on the stack).
    bool m_ownEvents;
    bool m_active = false;
    int m_alpha = 255;
    QList<int> m_log;
    QGraphicsOpacityEffect *m_effect = nullptr;
};
