#pragma once

#include <QImage>
#include <QWidget>

// A certificate of the tips slideshow: the picture, decoded as large as fits
// the slide clear of its sides, drawn as it is in the middle.
class CertificateSlide : public QWidget {
    Q_OBJECT
public:
    static constexpr int sideSpace = 8;

    explicit CertificateSlide(QImage image, QWidget* parent = nullptr);
    const QImage& image() const { return image_; }
    void setImage(QImage image);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
};
