#pragma once

#include <QScrollArea>

// A row that scrolls sideways when its content is wider than the room it
// gets, without scroll bars.
class SideScroll : public QScrollArea {
    Q_OBJECT
public:
    explicit SideScroll(QWidget* content, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void wheelEvent(QWheelEvent* event) override;
};
