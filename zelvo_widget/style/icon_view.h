#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

// One of the kit's icons as a widget, at a height and/or width, optionally
// tinted with one colour.
class IconView : public QWidget {
    Q_OBJECT
public:
    explicit IconView(QString assetPath, std::optional<QColor> colour = {},
                      std::optional<qreal> height = {}, std::optional<qreal> width = {},
                      QWidget* parent = nullptr);

    void setIcon(const QString& assetPath);
    void setColour(std::optional<QColor> colour);
    const QString& assetPath() const { return assetPath_; }
    std::optional<QColor> colour() const { return colour_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString assetPath_;
    std::optional<QColor> colour_;
    std::optional<qreal> height_;
    std::optional<qreal> width_;
};
