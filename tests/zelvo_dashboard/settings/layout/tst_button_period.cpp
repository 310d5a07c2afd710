/*
 * Checks the period button in two ways: first the options it computes from a width factor and the
 * screen width, without creating a widget, then two real buttons laid out in one row. The two
 * tests share no state.
 */
#include "app_context_fixture.h"
#include "settings/layout/button_period.h"
#include "style/zelvo_colors.h"

#include "screen_test_fixture.h"

#include <QHBoxLayout>
#include <QTest>

class TestButtonPeriod : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initScreenTests(); }

    // A flat blue pill with a white label; its font, padding and fixed width
    // follow the screen width.
    void followsTheScreen_data() {
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<int>("fontSize");
        QTest::addColumn<int>("padding");
        QTest::addColumn<int>("width");
        // The sizes do not shrink in step with the screen: 1920 / 1024 is about 1.88, while the
        // fonts 19 / 12 give about 1.58 and the widths 126 / 81 about 1.56.
        QTest::newRow("1920") << 1920 << 19 << 8 << 126;
        QTest::newRow("1024") << 1024 << 12 << 5 << 81;
    }
    void followsTheScreen() {
        QFETCH(int, screenWidth);
        QFETCH(int, fontSize);
        QFETCH(int, padding);
        QFETCH(int, width);
        const ZelvoButton::Options options = ButtonPeriod::options(100, screenWidth);
        QCOMPARE(options.color, std::optional<QRgb>(ZelvoColors::active));
        QVERIFY(!options.elevation);
        QVERIFY(options.labelStyle);
        QCOMPARE(options.labelStyle->pixelSize, fontSize);
        QCOMPARE(options.labelStyle->colour, ZelvoColors::white);
        QCOMPARE(options.margin, QMargins(3, 8, 3, 0));
        QCOMPARE(options.padding, QMargins(padding, padding, padding, padding));
        QCOMPARE(options.width, std::optional<int>(width));
        // Without a factor no width is set at all, which is what leaves the size to the layout in
        // the next test.
        QVERIFY(!ButtonPeriod::options(std::nullopt, screenWidth).width);
    }

    // Without a width factor the buttons of a row share it equally.
    void sharesItsRow() {
        QWidget row;
        auto* layout = new QHBoxLayout(&row);
        // Margins and spacing are zero so that the buttons have the full 600 pixels to share.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* first = new ButtonPeriod(
            QStringLiteral("24_hours"), std::nullopt, [] {}, 1920);
        auto* second = new ButtonPeriod(
            QStringLiteral("7_days"), std::nullopt, [] {}, 1920);
        layout->addWidget(first);
        layout->addWidget(second);
        row.resize(600, 80);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        QVERIFY(qAbs(first->width() - second->width()) <= 1);
        // With 600 pixels to share, the sum may fall short by two and the halves may differ by
        // one, for rounding.
        QVERIFY(first->width() + second->width() >= 598);
    }
};

QTEST_MAIN(TestButtonPeriod)
#include "tst_button_period.moc"
