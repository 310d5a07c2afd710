/*
 * Builds PNG data of chosen dimensions, passes it to BoundedImage as raw bytes or base64 text, and
 * checks which pictures decode, at what size, and which are refused. A refusal shows as a null
 * QImage, whichever entry point was used. Qt Test calls a _data() function first, then runs the
 * function of the same name once per row, with QFETCH reading that row's columns.
 */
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
        // The limit is inclusive: a side of exactly maxSide decodes, and one pixel more, in width
        // or in height, is refused.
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
        // A default QSize() is -1 by -1 and so invalid, which lets a row mark a refusal: the image
        // must be null exactly when no valid size is expected.
        QCOMPARE(image.isNull(), !expected.isValid());
        if (expected.isValid()) {
            QCOMPARE(image.size(), expected);
        }
    }

    // Decoded at the size drawn: down or up, keeping the shape. Only a file
    // the user chose may claim more than maxSide; it is always made smaller.
    void decodesAtTheSizeDrawn_data() {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("fit");
        QTest::addColumn<QSize>("decoded");
        QTest::addColumn<QSize>("anySize");
        QTest::newRow("larger") << QSize(400, 200) << QSize(100, 100) << QSize(100, 50)
                                << QSize(100, 50);
        // decode() doubles 8x8 to 16x16, as far as the fit's height allows; decodeAnySize() does
        // not enlarge, so it keeps 8x8.
        QTest::newRow("smaller") << QSize(8, 8) << QSize(32, 16) << QSize(16, 16) << QSize(8, 8);
        QTest::newRow("no fit") << QSize(30, 20) << QSize() << QSize(30, 20) << QSize(30, 20);
        QTest::newRow("a line stays a pixel high")
            << QSize(4000, 2) << QSize(100, 100) << QSize(100, 1) << QSize(100, 1);
        // A null image reports its size as 0 by 0, so a refusal by decode() is written that way
        // here and not as the invalid QSize().
        QTest::newRow("past maxSide") << QSize(BoundedImage::maxSide + 808, 4) << QSize(1920, 1920)
                                      << QSize(0, 0) << QSize(1920, 1);
    }
    void decodesAtTheSizeDrawn() {
        QFETCH(QSize, picture);
        QFETCH(QSize, fit);
        QFETCH(QSize, decoded);
        QFETCH(QSize, anySize);
        const QByteArray bytes = QByteArray::fromBase64(pngBase64(picture).toLatin1());
        QCOMPARE(BoundedImage::decode(bytes, fit).size(), decoded);
        // For the row without a fit, the picture's own size is passed, so nothing needs to shrink.
        QCOMPARE(BoundedImage::decodeAnySize(bytes, fit.isValid() ? fit : picture).size(), anySize);
    }

    void refusesLargeData() {
        QByteArray big(BoundedImage::maxBytes + 1, 'A');
        QVERIFY(BoundedImage::decode(big).isNull());
        QVERIFY(BoundedImage::fromBase64(QString::fromLatin1(big)).isNull());
    }
};

QTEST_GUILESS_MAIN(TestBoundedImage)
#include "tst_bounded_image.moc"
