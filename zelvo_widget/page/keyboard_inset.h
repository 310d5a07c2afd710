#pragma once

#include <QObject>

#include <optional>

// Height of the on-screen keyboard over the bottom of the screen, in logical
// pixels; 0 while none is open.
class KeyboardInset : public QObject {
    Q_OBJECT
public:
    static KeyboardInset& instance();

    int height() const;
    // A height that replaces the platform's report; nothing: the platform's again.
    void setOverride(std::optional<int> height);

Q_SIGNALS:
    void changed();

private:
    KeyboardInset();

    std::optional<int> override_;
};
