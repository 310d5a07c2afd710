/*
 * Drives the language page inside a test page host and checks the list, the stored choice and the
 * formats that follow a choice. The tests share the app context and Qt's default QLocale, both
 * process-wide, so init() puts them back to English before each test and cleanupTestCase() returns
 * the locale to C. A simulated tap goes through a list row into the string table, the local
 * settings and the refresh cell, and the tests read the outcome there.
 */
#include "app_context_fixture.h"
#include "controls/selectable_list.h"
#include "page/app_bar.h"
#include "page_host_fixture.h"
#include "screen_test_fixture.h"
#include "settings/hub/language_page.h"
#include "style/words.h"

#include <QCoro/QCoroTask>
#include <QLocale>
#include <QTest>

class TestLanguagePage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initScreenTests(); }
    // QTest calls this before each data row as well, so the language one row chose is not the
    // starting point of the next.
    void init() {
        QCoro::waitFor(testContext().setLang(QStringLiteral("EN")));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    // Every supported language in the table's order, by its own name; the
    // stored one is selected.
    void listsTheLanguages() {
        QCoro::waitFor(testContext().setLang(QStringLiteral("VN")));
        PageHost host;
        auto* page = new LanguagePage(testContext(), host.host()->refreshCell());
        QVERIFY(host.show(page));
        const auto& languages = StringTable::languageNames();
        // A size mismatch ends the test here, which keeps at(index) below within both lists.
        QCOMPARE(page->list()->rows().size(), languages.size());
        for (int index = 0; index < languages.size(); ++index) {
            const SelectableListItem* row = page->list()->rows().at(index);
            QCOMPARE(row->key(), languages.at(index).first);
            QCOMPARE(row->isSelected(), row->key() == QLatin1String("VN"));
        }
    }

    // A tap switches and stores the language, relabels this page and redraws
    // the hub at once, and numbers and dates take the language's formats.
    void choosingRelabelsAndFormats_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("march");
        QTest::addColumn<QString>("number");
        QTest::newRow("Spanish") << "ES"
                                 << "Seleccionar Idioma"
                                 << "marzo"
                                 << "2,5";
        QTest::newRow("Japanese") << "JP"
                                  << "言語の選択"
                                  << "3月"
                                  << "2.5";
        QTest::newRow("Brazilian") << "BR"
                                   << "Selecionar Idioma"
                                   << "março"
                                   << "2,5";
    }
    void choosingRelabelsAndFormats() {
        QFETCH(QString, code);
        QFETCH(QString, title);
        QFETCH(QString, march);
        QFETCH(QString, number);
        PageHost host;
        auto* page = new LanguagePage(testContext(), host.host()->refreshCell());
        QVERIFY(host.show(page));
        QCOMPARE(page->appBar()->title(), QStringLiteral("Select Language"));
        // Compared for change alone, so the test does not depend on how far one choice moves the
        // value.
        const qint64 hubBefore = host.host()->refreshCell()->value();

        QTest::mouseClick(page->list()->row(code), Qt::LeftButton);

        QCOMPARE(testContext().stringTable().lang(), code);
        QCOMPARE(testContext().localSettings().lang(), std::optional<QString>(code));
        QVERIFY(host.host()->refreshCell()->value() != hubBefore);
        // The title may follow through the event loop, hence the polling; the checks above it need
        // their state updated by the time mouseClick() returns.
        QTRY_COMPARE(page->appBar()->title(), title);
        QVERIFY(page->list()->row(code)->isSelected());
        QVERIFY(!page->list()->row(QStringLiteral("EN"))->isSelected());
        // A QLocale built without arguments copies the default one, so these lines read what the
        // choice installed: for "ES", month 3 is "marzo" and 2.5 is "2,5".
        QCOMPARE(QLocale().monthName(3), march);
        QCOMPARE(QLocale().toString(2.5, 'f', 1), number);
    }
};

QTEST_MAIN(TestLanguagePage)
#include "tst_language_page.moc"
