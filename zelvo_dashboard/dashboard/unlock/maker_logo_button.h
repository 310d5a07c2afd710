#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>

// The maker's logo in the side panel. Holding it down opens the way into the
// settings; a short tap does nothing, so passers-by do not stumble into it.
class MakerLogoButton : public QWidget {
    Q_OBJECT
public:
    static constexpr QLatin1StringView asset{":/assets/images/HemlarLogo.png"};

    explicit MakerLogoButton(QWidget* parent = nullptr);

Q_SIGNALS:
    void longPressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage logo_;
    QSize logoFor_;
    QTimer hold_;
};
