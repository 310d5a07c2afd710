#pragma once

#include <QMargins>
#include <QWidget>

#include <optional>

class QVBoxLayout;

// A raised (convex) or sunken (concave) panel with rounded corners holding
// its children one under the other. Without a width it takes 90 % of the
// screen's width.
class Frame : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal radius = 5;

    struct Options {
        bool concave = false;
        QMargins margin{8, 8, 8, 8};
        QMargins padding;
        std::optional<int> width;
    };

    explicit Frame(QList<QWidget*> children, Options options, QWidget* parent = nullptr);
    explicit Frame(QList<QWidget*> children, QWidget* parent = nullptr)
        : Frame(std::move(children), Options{}, parent) {}

    void addChild(QWidget* child);
    bool isConcave() const { return options_.concave; }
    QRectF panelRect() const;
    // Paints the panel alone, as the frame does behind its children.
    static void paintPanel(QPainter& painter, const QRectF& panel, bool concave);

    // The given width, else 90 % of the screen's; a narrower place shrinks it.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followScreenWidth();

    Options options_;
    QVBoxLayout* layout_;
    QWidget* screen_ = nullptr;
    int screenWidth_ = 0;
};
