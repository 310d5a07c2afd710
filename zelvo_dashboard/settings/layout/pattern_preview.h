#pragma once

#include <QAbstractButton>

class LayoutPatternMaker;

// A card on the layout selection page showing one pattern as numbered boxes;
// tinted while the pointer is over it and more strongly, with a border, while
// its pattern is the selected one.
class PatternPreview : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr qreal selectedFill = 0.3;
    static constexpr qreal hoverFill = 0.2;
    static constexpr qreal hoverBorder = 0.4;
    static constexpr int borderWidth = 4;

    // width: the card's width; it is two thirds as high.
    PatternPreview(QString pattern, int width, QWidget* parent = nullptr);

    const QString& pattern() const { return pattern_; }
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    LayoutPatternMaker* maker() const { return maker_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString pattern_;
    bool selected_ = false;
    LayoutPatternMaker* maker_;
};
