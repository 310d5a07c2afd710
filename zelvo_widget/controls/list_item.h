#pragma once

#include <QColor>
#include <QMargins>
#include <QWidget>

class QLabel;

// A row: on the left an optional icon and the word for a key (scrolling
// sideways when too long); on the right an optional icon and the word for a
// value key.
class ListItem : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString icon;
        QString iconValue;
        QMargins padding{5, 5, 5, 5};
        QColor textColor = QColor::fromRgba(0xFF131314);
        QString value;
    };

    explicit ListItem(QString labelKey, Options options, QWidget* parent = nullptr);
    explicit ListItem(QString labelKey, QWidget* parent = nullptr)
        : ListItem(std::move(labelKey), Options{}, parent) {}

    QString labelText() const;
    QString valueText() const;
    QLabel* label() const { return label_; }

private:
    QLabel* label_;
    QLabel* value_ = nullptr;
};
