#include "app_context_fixture.h"
#include "controls/scrollable_display.h"
#include "dashboard/footer/certificate_slide.h"
#include "dashboard/footer/display_tips.h"
#include "dashboard/footer/tip_box.h"
#include "startup/tips_download.h"
#include "state/cell_names.h"
#include "style/zelvo_icons.h"
#include "style/zelvo_style.h"
#include "test_data_fixture.h"
#include "widget_fixture.h"

#include <QCoro/QCoroTask>
#include <QFontMetricsF>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Slide = DisplayTips::Slide;

Slide tip(const char* title) {
    return {TipBox::Tip{QStringLiteral("Electric.png"), QString::fromLatin1(title),
                        QStringLiteral("m")},
            -1};
}

Slide cert(int index) {
    return {{}, index};
}

Json building(std::initializer_list<const char*> titles) {
    Json tips = Json::object();
    int key = 0;
    for (const char* title : titles) {
        tips[std::to_string(key++)] =
            Json{{"icon", "Electric.png"}, {"title", title}, {"message", "m"}};
    }
    return Json{{"name", "Hall"}, {"tips", tips}};
}

} // namespace

class TestDisplayTips : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        QCoro::waitFor(testContext().load());
        QCoro::waitFor(testContext().setLang(QStringLiteral("EN")));
    }
    void cleanup() {
        testContext().cells().clear();
        testContext().setTipslist(JsonValue::snapshot(Json::object()));
    }

    // The message takes the largest size from 22 down to 12 at which it fits
    // the card in at most twelve lines; past that it stays at 12 and is cut
    // after the twelfth line with an ellipsis.
    void tipMessageSizeAndLines_data() {
        QTest::addColumn<int>("words");
        QTest::addColumn<bool>("largest");
        QTest::addColumn<bool>("smallest");
        QTest::newRow("a sentence") << 6 << true << false;
        QTest::newRow("a paragraph") << 60 << false << false;
        QTest::newRow("a page") << 2000 << false << true;
    }
    void tipMessageSizeAndLines() {
        QFETCH(int, words);
        QFETCH(bool, largest);
        QFETCH(bool, smallest);
        QStringList text;
        for (int index = 0; index < words; ++index) {
            text.append(QStringLiteral("energy"));
        }
        const QString message = text.join(QLatin1Char(' '));
        const QSizeF area(420, 300);
        const int size = TipBox::messageFontSize(message, area);
        QCOMPARE(size == TipBox::messageSize, largest);
        QCOMPARE(size == TipBox::smallestSize, smallest);
        QVERIFY(size >= TipBox::smallestSize && size <= TipBox::messageSize);
        const QString shown = TipBox::shownMessage(message, area);
        QCOMPARE(shown == message, !smallest);
        QFont font = ZelvoStyle::font(ZelvoStyle::dlgMessage.withSize(size));
        const QFontMetricsF metrics(font);
        const QRectF needed = metrics.boundingRect(QRectF(QPointF(), area),
                                                   Qt::AlignCenter | Qt::TextWordWrap, shown);
        QVERIFY(needed.height() <= metrics.lineSpacing() * TipBox::messageLines + 1);
        if (smallest) {
            QVERIFY(shown.endsWith(QChar(0x2026)));
        }
    }

    void slideOrder_data() {
        QTest::addColumn<Json>("buildingDoc");
        QTest::addColumn<Json>("store");
        QTest::addColumn<int>("certificates");
        QTest::addColumn<QList<Slide>>("expected");
        const Json store = parsed(R"({"version": 3,
            "EN": [{"icon": "Water.png", "title": "d1", "message": "m"}, {},
                   {"icon": "Water.png", "title": "d2", "message": "m"}],
            "JP": [{"icon": "Water.png", "title": "j1", "message": "m"}]})");
        Slide d1{
            TipBox::Tip{QStringLiteral("Water.png"), QStringLiteral("d1"), QStringLiteral("m")},
            -1};
        Slide d2{
            TipBox::Tip{QStringLiteral("Water.png"), QStringLiteral("d2"), QStringLiteral("m")},
            -1};
        QTest::newRow("building tips, then downloaded, each with every certificate")
            << building({"t1", "t2"}) << store << 2
            << QList<Slide>{tip("t1"), cert(0), cert(1), tip("t2"), cert(0), cert(1),
                            d1,        cert(0), cert(1), d2,        cert(0), cert(1)};
        QTest::newRow("no certificates")
            << building({"t1"}) << store << 0 << QList<Slide>{tip("t1"), d1, d2};
        QTest::newRow("no tips: no certificates either")
            << Json{{"name", "Hall"}} << Json{{"version", 1}} << 4 << QList<Slide>{};
        QTest::newRow("tips of another language only")
            << Json::object() << parsed(R"({"version": 1, "BR": [{"title": "b"}]})") << 1
            << QList<Slide>{};
        QTest::newRow("tips of the wrong type are skipped")
            << parsed(R"({"tips": {"0": "text", "1": 5, "2": {}}})")
            << parsed(R"({"EN": "not a list"})") << 1 << QList<Slide>{};
    }
    void slideOrder() {
        QFETCH(Json, buildingDoc);
        QFETCH(Json, store);
        QFETCH(int, certificates);
        QFETCH(QList<Slide>, expected);
        QVERIFY(DisplayTips::slides(buildingDoc, store, QStringLiteral("EN"), certificates) ==
                expected);
    }

    // The slideshow follows the cells; a certificate that does not decode
    // shows nothing, and a rebuild with the same content keeps the slides.
    void showsTheCellsAndKeepsItsSlides() {
        AppContext& access = testContext();
        access.cells().publish(QString(CellName::buildingSettings), building({"t1", "t2"}));
        access.cells().publishText(CellName::certificates.at(0), pngBase64(QSize(16, 8)));
        access.cells().publishText(CellName::certificates.at(1),
                                   QStringLiteral("bm90IGFuIGltYWdl"));
        access.cells().publishText(CellName::certificates.at(2),
                                   QStringLiteral("data:image/png;base64,") +
                                       pngBase64(QSize(16, 8)));
        DisplayTips tips(access);
        tips.resize(400, 300);
        tips.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tips));
        const QList<QWidget*>& slides = tips.slideshow()->slides();
        QCOMPARE(slides.size(), 6);
        QVERIFY(qobject_cast<TipBox*>(slides.at(0)));
        QVERIFY(qobject_cast<CertificateSlide*>(slides.at(1)));
        // Decoded at the size drawn: as wide as the slide clear of its sides.
        const int across = 400 - 2 * CertificateSlide::sideSpace;
        QCOMPARE(qobject_cast<CertificateSlide*>(slides.at(2))->image().size(),
                 QSize(across, across / 2));
        QVERIFY(qobject_cast<TipBox*>(slides.at(3)));

        const QList<QWidget*> before = slides;
        access.cells().publish(QString(CellName::buildingSettings), building({"t1", "t2"}));
        QVERIFY(tips.slideshow()->slides() == before);

        access.cells().publish(QString(CellName::buildingSettings), building({"t1"}));
        QCOMPARE(tips.slideshow()->slides().size(), 3);
    }

    // A newer tips store rebuilds the slideshow with the display's language.
    void followsTheTipsStore() {
        AppContext& access = testContext();
        DisplayTips tips(access);
        QVERIFY(tips.shownSlides().isEmpty());
        access.setTipslist(JsonValue::snapshot(parsed(
            R"({"version": 2, "EN": [{"icon": "Nope.png", "title": "a", "message": "b"}]})")));
        TipsDownload::of(testContext())
            .changed()
            ->set(TipsDownload::of(testContext()).changed()->value() + 1);
        QCOMPARE(tips.shownSlides().size(), 1);
        QCOMPARE(TipBox::iconPath(tips.shownSlides().at(0).tip.icon),
                 ZelvoIcons::path(QStringLiteral("default_scene.svg")));
    }
};

QTEST_MAIN(TestDisplayTips)
#include "tst_display_tips.moc"
