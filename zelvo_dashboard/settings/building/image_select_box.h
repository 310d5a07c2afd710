#pragma once

#include "state/state_cell.h"

#include <QByteArray>
#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>

// A box of the building page that shows a picture held as bytes in a cell,
// or the word for a key inviting a tap when there is none. A tap calls back.
class ImageSelectBox : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal radius = 5;

    ImageSelectBox(std::shared_ptr<StateCell<QByteArray>> image, QString placeholderKey, QSize size,
                   std::function<void()> onTap, QWidget* parent = nullptr);

    // The picture shown; a null image while the placeholder is shown.
    const QImage& shownImage() const { return shown_; }
    QString placeholder() const;

    QSize sizeHint() const override { return size_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void decode();

    std::shared_ptr<StateCell<QByteArray>> image_;
    QString placeholderKey_;
    QSize size_;
    std::function<void()> onTap_;
    QImage shown_;
};
