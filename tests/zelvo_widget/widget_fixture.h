#pragma once

#include <QImage>
#include <QRectF>
#include <QWidget>

#include <functional>

// The words of the widget tests from the string table, the kit's fonts
// loaded. Call from initTestCase.
void initWidgetTests();

// Paints with a painter function onto a transparent image of that size.
QImage paintImage(QSize size, const std::function<void(QPainter&, const QRectF&)>& paint,
                  QColor background = Qt::transparent);

// A plain picture of that size as base64 PNG, as the controller sends images.
QString pngBase64(QSize size);

// Whether two colours differ by at most tolerance in every component.
bool near(QRgb actual, QRgb expected, int tolerance = 2);

// A top-level screen of the given size, shown, for pages, dialogs and sheets.
class TestScreen : public QWidget {
public:
    explicit TestScreen(QSize size = QSize(800, 600));
};
