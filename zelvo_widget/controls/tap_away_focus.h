#pragma once

#include <QObject>

class QWidget;

// Takes the keyboard focus from an editor when the user taps anywhere
// outside the input around it, which also closes an on-screen keyboard.
// Belongs to the input; watches the whole application only while the editor
// has the focus.
class TapAwayFocus : public QObject {
    Q_OBJECT
public:
    // input is the area that counts as inside; editor sits in it.
    TapAwayFocus(QWidget* input, QWidget* editor);
    ~TapAwayFocus() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchTaps(bool watch);

    QWidget* input_;
    QWidget* editor_;
    bool watchingTaps_ = false;
};
