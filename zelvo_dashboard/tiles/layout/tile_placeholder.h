#pragma once

#include <QWidget>

// A numbered box standing for one tile of a pattern.
class TilePlaceholder : public QWidget {
    Q_OBJECT
public:
    explicit TilePlaceholder(int position, QWidget* parent = nullptr);

    int position() const { return position_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int position_;
};
