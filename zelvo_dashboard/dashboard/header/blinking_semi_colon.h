#pragma once

#include <QLabel>

// The colon between the clock's hours and minutes. It keeps still: a colon
// that blinks on an unattended lobby screen reads as a fault.
class BlinkingSemiColon : public QLabel {
    Q_OBJECT
public:
    explicit BlinkingSemiColon(int fontSize, QWidget* parent = nullptr);

    int fontSize() const { return fontSize_; }
    void setFontSize(int fontSize);

private:
    int fontSize_ = 0;
};
