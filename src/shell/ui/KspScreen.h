#pragma once
// The frame every screen shares: a borderless 800 x 600 black area with one
// background picture, shown modally on top of the others by the screen stack.
// Hiding and closing differ, so a screen can step aside for a moment without
// ending the flow that waits on it: closeScreen() of a screen
// that is showing modally gives it the modal result "cancel"; hideScreen() only
// makes it invisible and its showing goes on.
#include "shell/ui/ModalResult.h"
#include "shell/ui/PictureLabel.h"

#include <QLabel>
#include <QWidget>
#include <functional>

class FadeEffect;

class KspScreen : public QWidget
{
    Q_OBJECT
public:
    explicit KspScreen(const QString &name, QWidget *parent = nullptr, QSize size = {800, 600});

    // Shows this screen modally on top; then runs when its showing has ended.
    void showModal(std::function<void(ModalResult)> then = {});
    void showScreen();
    void hideScreen();
    void closeScreen();

    ModalResult modalResult() const { return m_modalResult; }
    // Ends the modal showing once every screen shown above it has ended.
    void setModalResult(ModalResult result);
    bool isShowingModal() const { return m_showingModal; }

    FadeEffect *fade() const { return m_fade; }
    QLabel *background() const { return m_background; }
    // Loads a picture from the program's Graphics folder into the background.
    void loadBackground(const QString &name);

    // Called by the stack; screens override the ones they need.
    virtual void onShow() {}
    virtual void onActivate() {}
    virtual void onHide() {}
    virtual void onClose() {}

    // Used by the screen stack only.
    void stackShow();
    void stackActivate();
    void stackHide();
    void stackBeginModal()
    {
        m_modalResult = ModalResult::None;
        m_showingModal = true;
    }
    void stackEndModal() { m_showingModal = false; }

private:
    FadeEffect *m_fade;
    PictureLabel *m_background;
    ModalResult m_modalResult = ModalResult::None;
    bool m_showingModal = false;
};
