/*
 * Checks the look shared by the widgets: fonts and text colours from ZelvoStyle, and icon lookup,
 * tinting and sizing from ZelvoIcons. Icon names go through resolve(), which turns the forms
 * tested here into one resource path and answers with the question icon when nothing matches.
 * Because of that fallback a wrong name still draws something, so the tests use exists() to tell a
 * real icon from a substitute. The fixed counts tie the tests to the shipped icon folder and to
 * the three lookup tables, and have to change along with them.
 */
#include "style/zelvo_colors.h"
#include "style/zelvo_icons.h"
#include "style/zelvo_style.h"
#include "widget_fixture.h"

#include <QDirIterator>
#include <QFontInfo>
#include <QPainter>
#include <QSet>
#include <QTest>

class TestZelvoStyle : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initWidgetTests(); }

    void stylesUseTheFamilyAtTheirWeight_data() {
        QTest::addColumn<int>("weight");
        QTest::addColumn<QString>("styleName");
        QTest::newRow("std") << ZelvoStyle::std.weight << "Regular";
        QTest::newRow("tileTitle") << ZelvoStyle::tileTitle.weight << "Medium";
        QTest::newRow("pageTitle") << ZelvoStyle::pageTitle.weight << "SemiBold";
        QTest::newRow("bold") << 700 << "Bold";
        QTest::newRow("thin") << 100 << "Thin";
    }
    void stylesUseTheFamilyAtTheirWeight() {
        QFETCH(int, weight);
        QFETCH(QString, styleName);
        // Only the weight is replaced, so the size stays that of std and 14 pixels is expected in
        // each row, also for the weights taken from tileTitle and pageTitle.
        const QFont font = ZelvoStyle::font(ZelvoStyle::std.withWeight(weight));
        // QFontInfo describes the font that was really matched, while QFont only repeats the
        // request; a missing family or weight would show up here as a substitute.
        const QFontInfo info(font);
        QCOMPARE(info.family(), QStringLiteral("Poppins"));
        QCOMPARE(info.styleName(), styleName);
        QCOMPARE(info.pixelSize(), 14);
    }

    void buttonLabelIsWhiteOthersTakeTheThemeColour() {
        QCOMPARE(ZelvoStyle::colour(ZelvoStyle::buttonLabel).rgba(), ZelvoColors::white);
        QCOMPARE(ZelvoStyle::colour(ZelvoStyle::std).rgba(), ZelvoStyle::themeTextColour);
    }

    void everyIconIsShippedAndDrawable() {
        QStringList names;
        // The iterator does not enter subfolders, so the count covers just the direct entries of
        // the icon folder.
        QDirIterator it(QStringLiteral(":/") + ZelvoIcons::folder);
        while (it.hasNext()) {
            names.append(it.next());
        }
        // Besides noticing an added or lost file, the count keeps the loop below from passing on
        // an empty list.
        QCOMPARE(names.size(), 92);
        for (const QString& name : std::as_const(names)) {
            const QPixmap pixmap = ZelvoIcons::icon(name, {}, 24);
            QVERIFY2(!pixmap.isNull(), qPrintable(name));
            QCOMPARE(pixmap.height(), 24);
        }
    }

    void unknownAndEmptyNamesFallBackToQuestion_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("empty") << QString();
        QTest::newRow("unknown") << ZelvoIcons::path(QStringLiteral("no_such_icon.svg"));
        QTest::newRow("bare unknown") << QStringLiteral("nothing.svg");
    }
    void unknownAndEmptyNamesFallBackToQuestion() {
        QFETCH(QString, path);
        QCOMPARE(ZelvoIcons::resolve(path),
                 QStringLiteral(":/packages/zelvo_widget/assets/icons/question.svg"));
        // resolve() hides the miss by returning a usable path, so exists() has to report it for
        // the path as it was given.
        QVERIFY(!ZelvoIcons::exists(path));
        // Drawn like the question icon itself.
        const QImage fallback = ZelvoIcons::icon(path, Qt::black, 24).toImage();
        const QImage question =
            ZelvoIcons::icon(ZelvoIcons::path(QStringLiteral("question.svg")), Qt::black, 24)
                .toImage();
        QCOMPARE(fallback, question);
    }

    // A bare file name, a path built by path() and a finished resource path must all give the same
    // result. The last case means that resolving twice does no harm.
    void knownPathsResolveInEveryForm() {
        const QString resource = QStringLiteral(":/packages/zelvo_widget/assets/icons/cross.svg");
        QCOMPARE(ZelvoIcons::resolve(QStringLiteral("cross.svg")), resource);
        QCOMPARE(ZelvoIcons::resolve(ZelvoIcons::path(QStringLiteral("cross.svg"))), resource);
        QCOMPARE(ZelvoIcons::resolve(resource), resource);
    }

    void tintPaintsTheWholeShapeInOneColour() {
        const QRgb tint = ZelvoColors::alert;
        const QImage image = ZelvoIcons::icon(ZelvoIcons::path(QStringLiteral("building.svg")),
                                              QColor::fromRgba(tint), 48)
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32);
        int covered = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                // Pixels on the edge of the shape can be partly covered, with alpha below 255, and
                // their colour may be rounded; only fully opaque ones must match the tint exactly.
                if (qAlpha(pixel) == 255) {
                    ++covered;
                    QCOMPARE(pixel, tint);
                }
            }
        }
        // Without this, an icon that came out empty would pass, since the loop would have compared
        // nothing.
        QVERIFY(covered > 100);
    }

    void sizeKeepsTheAspect() {
        // The drawings are square; a width alone or a height alone gives both.
        const QString path = ZelvoIcons::path(QStringLiteral("check.svg"));
        QCOMPARE(ZelvoIcons::size(path, 20), QSizeF(20, 20));
        QCOMPARE(ZelvoIcons::size(path, {}, 14), QSizeF(14, 14));
        // Given both sides, the square is not stretched to 10 by 30; it keeps its shape and stays
        // within the two limits.
        QCOMPARE(ZelvoIcons::size(path, 10, 30), QSizeF(10, 10));
    }

    void iconTablesHaveTheirKeysAndSharedIcons() {
        const IconTable& points = ZelvoIcons::pointIconMap();
        const IconTable& scenes = ZelvoIcons::sceneIconMap();
        const IconTable& categories = ZelvoIcons::categoryIconMap();
        QCOMPARE(points.size(), 51);
        QCOMPARE(scenes.size(), 15);
        QCOMPARE(categories.size(), 4);
        QCOMPARE(points.value(QStringLiteral("Dry.png")),
                 points.value(QStringLiteral("Humid.png")));

        // Every other point key has an icon of its own.
        QSet<QString> distinct;
        for (const QString& key : points.keys()) {
            // Dry.png and Humid.png share an icon, so leaving out one of them drops 51 keys to 50,
            // and a set of 50 values then proves that no other icon is used twice.
            if (key != QLatin1StringView("Dry.png")) {
                distinct.insert(points.value(key));
            }
        }
        QCOMPARE(distinct.size(), 50);

        // Each category shows the same icon as its matching scene, so changing one of the pair
        // means changing the other.
        QCOMPARE(categories.value(QStringLiteral("energy_ef")),
                 scenes.value(QStringLiteral("Electric.png")));
        QCOMPARE(categories.value(QStringLiteral("water_ef")),
                 scenes.value(QStringLiteral("Water.png")));
        QCOMPARE(categories.value(QStringLiteral("carbon_fp")),
                 scenes.value(QStringLiteral("Green.png")));
        QCOMPARE(categories.value(QStringLiteral("health_wb")),
                 scenes.value(QStringLiteral("Health.png")));

        // An entry that names a missing file would still draw, as the question icon, so each value
        // is checked with exists(); the key is printed on failure.
        for (const IconTable* table : {&points, &scenes, &categories}) {
            for (const QString& key : table->keys()) {
                QVERIFY2(ZelvoIcons::exists(table->value(key)), qPrintable(key));
            }
        }
        // A key that is not in the table gives the path of the question icon, not an empty string,
        // so callers can draw the value directly.
        QCOMPARE(points.value(QStringLiteral("Unknown.png")),
                 ZelvoIcons::path(QStringLiteral("question.svg")));
    }
};

// The icons are QPixmaps, which need a GUI application, so the variant of this macro without a GUI
// would not do.
QTEST_MAIN(TestZelvoStyle)
#include "tst_zelvo_style.moc"
