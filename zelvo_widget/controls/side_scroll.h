#pragma once

#include <QScrollArea>

// A row that scrolls sideways when its content is wider than the room it
// gets, by wheel or by drag, without scroll bars.
class SideScroll : public QScrollArea {
    Q_OBJECT
public:
    explicit SideScroll(QWidget* content, QWidget* parent = nullptr);

    // The leading part of list rows: an optional 20 px icon, then the label,
    // scrolling sideways when long; rightGap keeps room before what follows.
    static SideScroll* iconLabel(const QString& iconPath, QWidget* label, int rightGap);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void wheelEvent(QWheelEvent* event) override;
};
