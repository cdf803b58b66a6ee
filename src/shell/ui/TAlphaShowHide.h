#pragma once
// Fades its screen in each time the screen comes to the top, and out when it
// is hidden. The screen stays usable only once the fade has run to its end.
#include <QList>
#include <QObject>

class KspScreen;
class QGraphicsOpacityEffect;

class TAlphaShowHide : public QObject
{
    Q_OBJECT
public:
    explicit TAlphaShowHide(KspScreen *owner);
    ~TAlphaShowHide() override;

    bool Active() const { return m_active; }
    void setActive(bool active);
    int DeltaAlpha = 25;
    int MaxAlpha = 255;

    void HookCreate();
    void HookActivate();
    void HookHide();

    int alpha() const { return m_alpha; }
    // Every alpha value set since the last clearLog(), in order (tests read it).
    const QList<int> &alphaLog() const { return m_log; }
    void clearLog() { m_log.clear(); }

private:
    void setAlpha(int alpha);

    KspScreen *OwnerForm;
    bool m_active = false;
    int m_alpha = 255;
    QList<int> m_log;
    QGraphicsOpacityEffect *m_effect = nullptr;
};
