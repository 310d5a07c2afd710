#pragma once

#include <QImage>
#include <QWidget>

// A certificate of the tips slideshow: the picture as large as fits, kept
// clear of the sides.
class CertificateSlide : public QWidget {
    Q_OBJECT
public:
    static constexpr int sideSpace = 8;

    explicit CertificateSlide(QImage image, QWidget* parent = nullptr);
    const QImage& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
};
