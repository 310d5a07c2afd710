#include "style/bounded_image.h"
#include "widget_fixture.h"

#include <QTest>

class TestBoundedImage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decodes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("plain") << pngBase64({40, 20}) << QSize(40, 20);
        QTest::newRow("data URL") << QStringLiteral("data:image/png;base64,") + pngBase64({8, 8})
                                  << QSize(8, 8);
        QTest::newRow("largest side")
            << pngBase64({BoundedImage::maxSide, 1}) << QSize(BoundedImage::maxSide, 1);
        // A tiny file can claim a huge picture: refused before decoding.
        QTest::newRow("too wide") << pngBase64({BoundedImage::maxSide + 1, 1}) << QSize();
        QTest::newRow("too high") << pngBase64({1, BoundedImage::maxSide + 1}) << QSize();
        QTest::newRow("empty") << QString() << QSize();
        QTest::newRow("not an image") << QStringLiteral("aGVsbG8gd29ybGQ=") << QSize();
        QTest::newRow("not base64") << QStringLiteral("%%%%") << QSize();
    }
    void decodes() {
        QFETCH(QString, text);
        QFETCH(QSize, expected);
        const QImage image = BoundedImage::fromBase64(text);
        QCOMPARE(image.isNull(), !expected.isValid());
        if (expected.isValid()) {
            QCOMPARE(image.size(), expected);
        }
    }

    void refusesLargeData() {
        QByteArray big(BoundedImage::maxBytes + 1, 'A');
        QVERIFY(BoundedImage::decode(big).isNull());
        QVERIFY(BoundedImage::fromBase64(QString::fromLatin1(big)).isNull());
    }
};

QTEST_GUILESS_MAIN(TestBoundedImage)
#include "tst_bounded_image.moc"
