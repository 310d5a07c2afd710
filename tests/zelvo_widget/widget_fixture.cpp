/*
 * Sets up the words, fonts and theme that widget tests draw with, and gives the tests an
 * off-screen image to paint on, a pixel comparison, a PNG picture and a shown window.
 */
#include "widget_fixture.h"

#include "state/string_table.h"
#include "style/words.h"
#include "style/zelvo_style.h"

#include <QBuffer>
#include <QCoro/QCoroTask>
#include <QPainter>
#include <QTest>

void initWidgetTests() {
    // Static because the word source set below captures nothing and goes on reading the table
    // after this function returns.
    static StringTable table;
    QVERIFY(QCoro::waitFor(table.loadStringTable()));
    setWordSource([](const QString& key) { return table.get(key); });
    QVERIFY(ZelvoStyle::loadFonts());
    ZelvoStyle::applyTheme();
}

QImage paintImage(QSize size, const std::function<void(QPainter&, const QRectF&)>& paint,
                  QColor background) {
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels, so whatever the paint function leaves untouched
    // needs this fill.
    image.fill(background);
    QPainter painter(&image);
    paint(painter, QRectF(QPointF(), QSizeF(size)));
    return image;
}

bool near(QRgb actual, QRgb expected, int tolerance) {
    return qAbs(qRed(actual) - qRed(expected)) <= tolerance &&
           qAbs(qGreen(actual) - qGreen(expected)) <= tolerance &&
           qAbs(qBlue(actual) - qBlue(expected)) <= tolerance &&
           qAbs(qAlpha(actual) - qAlpha(expected)) <= tolerance;
}

TestScreen::TestScreen(QSize size) {
    resize(size);
    show();
    activateWindow();
    // On a timeout QVERIFY records the failure and returns from the constructor alone; the test
    // function goes on.
    QVERIFY(QTest::qWaitForWindowActive(this));
}

QString pngBase64(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}
