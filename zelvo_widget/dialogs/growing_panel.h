#pragma once

#include <QWidget>

// A dialog's panel in the dialogs' background colour, with rounded corners,
// that opens by growing about its centre from 80 % over growMs. It keeps its
// place and size; only its drawing grows.
class GrowingPanel : public QWidget {
public:
    static constexpr int growMs = 150;

    explicit GrowingPanel(qreal radius, QWidget* parent = nullptr);

    // Starts the growth; the panel is then drawn smaller until it ends.
    void growIn();
    qreal scale() const { return scale_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal radius_;
    qreal scale_ = 1;
};
