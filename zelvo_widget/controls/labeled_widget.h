#pragma once

#include "style/zelvo_style.h"

#include <QMargins>
#include <QWidget>

#include <optional>

class QLabel;

// A setting row: the label part (optional icon and the word for a key,
// scrolling sideways when too long) taking the room left, and a control at
// the right end.
class LabeledWidget : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString icon;
        std::optional<ZelvoStyle::TextStyle> style;
        QMargins padding;
    };

    LabeledWidget(QString labelKey, QWidget* control, Options options, QWidget* parent = nullptr);
    LabeledWidget(QString labelKey, QWidget* control, QWidget* parent = nullptr)
        : LabeledWidget(std::move(labelKey), control, Options{}, parent) {}

    QLabel* label() const { return label_; }
    QWidget* control() const { return control_; }

private:
    QLabel* label_;
    QWidget* control_;
};
