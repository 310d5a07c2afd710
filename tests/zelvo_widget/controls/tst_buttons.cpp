/*
 * Checks the kit's buttons, frames and list item as live widgets: a slot builds a control, reads
 * back sizes, texts and colours or samples painted pixels, and sends synthetic mouse events to
 * count how often the action ran. Several clicks and samples are placed by faceRect(), which
 * leaves out the margins around the face. One painter is also run without a widget, through
 * paintImage(). The slots share no state beyond the set-up in initTestCase(), so they can run in
 * any order.
 */
#include "controls/list_item.h"
#include "controls/std_icon_button.h"
#include "controls/zelvo_button.h"
#include "controls/zelvo_icon_button.h"
#include "controls/zelvo_text_button.h"
#include "style/frame.h"
#include "style/frame_circle.h"
#include "style/zelvo_colors.h"
#include "style/zelvo_icons.h"
#include "widget_fixture.h"

#include <QLabel>
#include <QTest>

class TestButtons : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once before the other slots, so the shared set-up is in place before a
    // widget is built.
    void initTestCase() { initWidgetTests(); }

    void buttonWithoutActionIsInactiveAndIgnoresTaps() {
        ZelvoButton::Options options;
        options.color = ZelvoColors::active;
        ZelvoButton idle(QStringLiteral("save"), nullptr, options);
        idle.show();
        // The null action decides the colour here: options.color asks for active, yet the face is
        // inactive.
        QCOMPARE(idle.faceColour(), ZelvoColors::inactive);
        const QImage picture = idle.grab().toImage();
        // Sampled at the centre column, three pixels below the top edge, so the pixel lies on the
        // face and not in the margin.
        QCOMPARE(picture.pixel(idle.faceRect().center().x(), idle.faceRect().top() + 3),
                 ZelvoColors::inactive);
        int clicks = 0;
        // With no action there is nothing to count runs with, so the signal itself is watched.
        connect(&idle, &QAbstractButton::clicked, this, [&clicks] { ++clicks; });
        QTest::mouseClick(&idle, Qt::LeftButton, {}, idle.faceRect().center().toPoint());
        QCOMPARE(clicks, 0);

        int runs = 0;
        // The same widget becomes active as soon as it has an action, and takes the colour from
        // its options without being built again.
        idle.setAction([&runs] { ++runs; });
        QCOMPARE(idle.faceColour(), ZelvoColors::active);
        QTest::mouseClick(&idle, Qt::LeftButton, {}, idle.faceRect().center().toPoint());
        QCOMPARE(runs, 1);
        // The margin around the pill is not the button.
        QTest::mouseClick(&idle, Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(runs, 1);
    }

    void buttonSizeIsFacePlusMargin() {
        ZelvoButton::Options options;
        options.width = 100;
        options.height = 40;
        options.margin = QMargins(64, 4, 64, 0);
        ZelvoButton button(
            QStringLiteral("ok"), [] {}, options);
        // Margins add to the face: 64 + 100 + 64 = 228 wide and 4 + 40 + 0 = 44 high.
        QCOMPARE(button.size(), QSize(228, 44));
        QCOMPARE(button.faceRect(), QRectF(64, 4, 100, 40));
        // text() gives the shown form, not the string passed in.
        QCOMPARE(button.text(), QStringLiteral("OK"));
    }

    void elevationOffLeavesTheShadowsOut() {
        const QRgb page = ZelvoColors::background;
        auto painted = [page](bool elevation) {
            ZelvoButtonPainter face;
            face.face = ZelvoColors::active;
            face.elevation = elevation;
            return paintImage(
                QSize(140, 60),
                [&face](QPainter& painter, const QRectF&) {
                    face.paint(painter, QRectF(20, 10, 100, 40));
                },
                QColor::fromRgba(page));
        };
        // The face spans y 10 to 50, so y 52 is just below it, and only a shadow can change the
        // page colour there.
        const QPoint belowFace(70, 52);
        QVERIFY(painted(true).pixel(belowFace) != page);
        QCOMPARE(painted(false).pixel(belowFace), page);
    }

    void iconButtonHoverFace() {
        int runs = 0;
        TestScreen screen(QSize(100, 100));
        ZelvoIconButton button(
            ZelvoIcons::path(QStringLiteral("cross.svg")), [&runs] { ++runs; }, {}, &screen);
        button.show();
        QCOMPARE(button.faceRect().size(), QSizeF(30, 30));
        // Puts the button in its unhovered state wherever the real pointer happens to be.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&button, &leave);
        QCOMPARE(button.faceColour().rgba(), ZelvoColors::background);
        QEnterEvent enter(QPointF(21, 21), QPointF(21, 21), QPointF(21, 21));
        QCoreApplication::sendEvent(&button, &enter);
        // An alpha of 77 out of 255 is about 30 percent, so the hover face is translucent; the
        // tolerance of 1 absorbs rounding.
        QVERIFY(near(button.faceColour().rgba(), qRgba(0xAE, 0xB7, 0xBC, 77), 1));
        QTest::mouseClick(&button, Qt::LeftButton, {}, button.faceRect().center().toPoint());
        QCOMPARE(runs, 1);
        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(1, 1)); // outside the circle
        QCOMPARE(runs, 1);
    }

    void frameCircleKeepsSpaceBelow() {
        FrameCircle circle(
            new ZelvoIconButton(ZelvoIcons::path(QStringLiteral("cross.svg")), [] {}));
        QCOMPARE(circle.circleRect().size(), QSizeF(30, 30));
        // QRectF::bottom() is top plus height, without the off-by-one of QRect, so the difference
        // is exactly the space below.
        QCOMPARE(circle.height() - circle.circleRect().bottom(), 8.0);
        circle.show();
        // faceRect() is in the button's own coordinates, so it is shifted by the button's position
        // before it is compared with the circle.
        const QRectF face = static_cast<ZelvoIconButton*>(circle.control())
                                ->faceRect()
                                .translated(circle.control()->pos());
        QCOMPARE(face.center(), circle.circleRect().center());
    }

    void textButtonCutsLongLabels() {
        int runs = 0;
        ZelvoTextButton::Options options;
        options.chevron = true;
        options.leading = new QLabel(QStringLiteral("*"));
        ZelvoTextButton button(
            QStringLiteral("eui_hint"), [&runs] { ++runs; }, options);
        button.resize(220, 40);
        button.show();
        QVERIFY(button.hasChevron());
        // The shown label ends in an ellipsis (U+2026), while text() keeps the full wording, which
        // is why the two lengths differ.
        QVERIFY(button.shownLabel().endsWith(QChar(0x2026)));
        QVERIFY(button.shownLabel().size() < button.text().size());
        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(100, 20));
        QCOMPARE(runs, 1);
    }

    void stdIconButtonTintsItsIcon() {
        StdIconButton::Options options;
        options.width = 24;
        options.colour = QColor::fromRgba(ZelvoColors::alert);
        // Without padding the widget is exactly as large as the icon, 24 by 24.
        options.padding = QMargins();
        StdIconButton button(
            ZelvoIcons::path(QStringLiteral("check.svg")), [] {}, options);
        QCOMPARE(button.size(), QSize(24, 24));
        const QImage image = button.grab().toImage();
        // One exact match is enough, since antialiased edge pixels are blends and would not equal
        // the tint.
        bool tinted = false;
        for (int x = 0; x < 24 && !tinted; ++x) {
            for (int y = 0; y < 24 && !tinted; ++y) {
                tinted = image.pixel(x, y) == ZelvoColors::alert;
            }
        }
        QVERIFY(tinted);
    }

    void frameTakesNinetyPercentOfTheScreen() {
        TestScreen screen(QSize(500, 300));
        Frame::Options options;
        options.margin = QMargins(8, 8, 8, 8);
        auto* frame = new Frame({new QLabel(QStringLiteral("x"))}, options, &screen);
        frame->show();
        // 90 percent of 500 is 450, and the left and right margins add 8 + 8.
        QCOMPARE(frame->sizeHint().width(), 450 + 16);
        Frame::Options fixed;
        // A set width replaces the share of the screen, and the cleared margins add nothing to it.
        fixed.width = 200;
        fixed.margin = QMargins();
        auto* narrow = new Frame({}, fixed, &screen);
        QCOMPARE(narrow->width(), 200);
    }

    void listItemShowsWordsOfItsKeys() {
        ListItem::Options options;
        options.value = QStringLiteral("sqm");
        ListItem item(QStringLiteral("floor_size"), options);
        QCOMPARE(item.valueText(), QStringLiteral("sqm"));
        // Only checks that some wording was found, so a changed text does not break the test.
        QVERIFY(!item.labelText().isEmpty());
        QCOMPARE(item.label()->palette().color(QPalette::WindowText).rgba(), 0xFF131314);
    }
};

// The class is declared in a .cpp file, so its moc output is included below; without it the
// Q_OBJECT code would be missing at link time.
QTEST_MAIN(TestButtons)
#include "tst_buttons.moc"
