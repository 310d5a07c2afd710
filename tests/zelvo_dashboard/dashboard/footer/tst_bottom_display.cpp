#include "app_context_fixture.h"
#include "dashboard/footer/bottom_display.h"
#include "dashboard/footer/display_logo.h"
#include "dashboard/footer/display_tips.h"
#include "dashboard/unlock/maker_logo_button.h"
#include "state/cell_names.h"
#include "widget_fixture.h"

#include <QCoro/QCoroTask>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace {

QRect placed(const QWidget* widget, const QWidget* in) {
    return QRect(widget->mapTo(in, QPoint()), widget->size());
}

} // namespace

class TestBottomDisplay : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QCoro::waitFor(testContext().load()); }
    void cleanup() { testContext().cells().clear(); }

    void proportions_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("ownerLogo");
        for (const QSize screen : {QSize(1920, 1080), QSize(1024, 720)}) {
            const QByteArray size =
                QByteArray::number(screen.width()) + 'x' + QByteArray::number(screen.height());
            QTest::newRow(QByteArray(size + ", maker's logo").constData()) << screen << false;
            QTest::newRow(QByteArray(size + ", both logos").constData()) << screen << true;
        }
    }
    // A block 28 % of the height + 110 high inside its margins (14 left, 14
    // top, 6 right, 20 bottom): the tips on top, the logo row at the foot.
    // The maker's logo alone is 6 % of the height high; beside the owner's,
    // both are 8 % of the width by 6 % of the height, the owner's first.
    void proportions() {
        QFETCH(QSize, screen);
        QFETCH(bool, ownerLogo);
        if (ownerLogo) {
            testContext().cells().publishText(CellName::logo, pngBase64(QSize(60, 30)));
        }
        BottomDisplay footer(testContext(), screen);
        footer.resize(screen.width() / 4, footer.height());
        footer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&footer));
        QVERIFY(footer.height() >= int(screen.height() * 0.45));

        const QRect tips = placed(footer.tips(), &footer);
        const QRect logo = placed(footer.logo(), &footer);
        const int block = int(screen.height() * 0.28) + 110;
        QVERIFY(qAbs(logo.bottom() - tips.top() + 1 - block) <= 1);
        QCOMPARE(tips.left(), 14);
        QCOMPARE(footer.width() - 1 - tips.right(), 6);
        QCOMPARE(footer.height() - 1 - logo.bottom(), 20);
        QVERIFY(tips.bottom() < logo.top());

        const int logoHeight = int(screen.height() * 0.06);
        const QRect maker = placed(footer.logo()->makerButton(), &footer);
        QCOMPARE(maker.height(), logoHeight);
        QCOMPARE(footer.logo()->hasOwnerLogo(), ownerLogo);
        if (ownerLogo) {
            QCOMPARE(maker.width(), int(screen.width() * 0.08));
            QVERIFY(maker.left() > logo.center().x());
        }
    }

    // The glow drawn from its narrow piece is the glow of the whole panel,
    // bottom corners included, at both screen sizes.
    void glowAsAWhole() {
        for (const QSize screen : {QSize(1920, 1080), QSize(1024, 720)}) {
            BottomDisplay footer(testContext(), screen);
            footer.resize(screen.width() / 4, footer.height());
            QImage shown(footer.size(), QImage::Format_ARGB32_Premultiplied);
            shown.fill(Qt::transparent);
            footer.render(&shown, QPoint(), QRegion(), {});
            QImage whole(footer.size(), QImage::Format_ARGB32_Premultiplied);
            whole.fill(Qt::transparent);
            QPainter painter(&whole);
            BottomDisplay::paintGlow(painter, footer.size());
            painter.end();
            int differ = 0;
            for (int y = 0; y < whole.height(); ++y) {
                for (int x = 0; x < whole.width(); ++x) {
                    differ += !near(shown.pixel(x, y), whole.pixel(x, y), 1);
                }
            }
            QCOMPARE(differ, 0);
            // Not blank: white at the foot's middle, rounded off at its corner.
            QVERIFY(qAlpha(shown.pixel(shown.width() / 2, shown.height() - 2)) >= 250);
            QCOMPARE(qAlpha(shown.pixel(0, shown.height() - 1)), 0);
        }
    }

    // The owner's logo shows beside the maker's only when it decodes.
    void ownerLogoOnlyWhenItDecodes() {
        testContext().cells().publishText(CellName::logo, QStringLiteral("bm90IGFuIGltYWdl"));
        DisplayLogo logo(testContext(), QSize(1920, 1080));
        QVERIFY(!logo.hasOwnerLogo());
        testContext().cells().publishText(CellName::logo, pngBase64(QSize(30, 20)));
        QVERIFY(logo.hasOwnerLogo());
    }
};

QTEST_MAIN(TestBottomDisplay)
#include "tst_bottom_display.moc"
