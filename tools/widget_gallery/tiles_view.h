#pragma once

#include <QString>
#include <QWidget>

// One layout pattern as the dashboard lays it out, every place an energy
// tile filled with the simulator's demo data, on a screen of a given size.
class TilesView : public QWidget {
    Q_OBJECT
public:
    TilesView(const QString& pattern, QSize screen, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
