#pragma once

#include <QRectF>

class QPainter;

// The "count/maximum" note at the lower right of a text input: the count in
// the active colour, the rest in grey.
class InputCounter {
public:
    // Room the text keeps free at its right for the note.
    static constexpr int reserved = 35;

    int count = 0;
    int maximum = 0;

    void paint(QPainter& painter, const QRectF& rect) const;
    QString text() const;
};
