/*
 * Builds each legal page in a small host and checks its title, optional heading, section
 * numbering, the bold type of a defined term and that the body scrolls. One test body serves both
 * pages: the data rows supply a factory and the expected texts, and labels are found by object
 * name below the page's body part.
 */
#include "app_context_fixture.h"
#include "page/app_bar.h"
#include "page_host_fixture.h"
#include "screen_test_fixture.h"
#include "settings/legal/privacy_policy_page.h"
#include "settings/legal/terms_condition_page.h"
#include "style/words.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <functional>

using MakePage = std::function<ZelvoPage*()>;
// Lets the test table store the factory as a column and QFETCH read it back.
Q_DECLARE_METATYPE(MakePage)

class TestLegalPages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initScreenTests(); }

    // Both texts come from the legal texts file: seven numbered sections,
    // defined terms quoted in bold before a plain meaning, and a body that
    // scrolls on a small screen.
    void rendersTheSections_data() {
        // The column holds a factory because the table is filled before any row runs; the page
        // itself is created only in its own row. An empty heading means that no heading label may
        // exist.
        QTest::addColumn<MakePage>("make");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("heading");
        QTest::newRow("privacy policy") << MakePage([] { return new PrivacyPolicyPage; })
                                        << "Privacy Policy for Zelvo Solution" << QString();
        QTest::newRow("terms of use")
            << MakePage([] { return new TermsConditionPage; }) << word(QStringLiteral("term_cond"))
            << "Terms of Use for Hemlar Zelvo Solution";
    }
    void rendersTheSections() {
        QFETCH(MakePage, make);
        QFETCH(QString, title);
        QFETCH(QString, heading);
        PageHost host(QSize(1024, 720));
        ZelvoPage* page = make();
        QVERIFY(host.show(page));
        QCOMPARE(page->appBar()->title(), title);

        auto* headingLabel = page->bodyPart()->findChild<QLabel*>(QStringLiteral("heading"));
        // Compares presence both ways: a missing label fails where a heading is expected, and an
        // extra one fails where none is.
        QCOMPARE(headingLabel != nullptr, !heading.isEmpty());
        if (headingLabel) {
            QCOMPARE(headingLabel->text(), heading);
            QVERIFY(headingLabel->font().bold());
            QVERIFY(headingLabel->alignment() & Qt::AlignHCenter);
        }

        const QList<QLabel*> sections =
            page->bodyPart()->findChildren<QLabel*>(QStringLiteral("sectionHeading"));
        QCOMPARE(sections.size(), 7);
        for (int index = 0; index < sections.size(); ++index) {
            // Depends on the labels being found in reading order: index 0 must start with "1. "
            // and index 6 with "7. ".
            QVERIFY(sections.at(index)->text().startsWith(QStringLiteral("%1. ").arg(index + 1)));
            QVERIFY(sections.at(index)->font().bold());
        }

        const auto* term = page->bodyPart()->findChild<QLabel*>(QStringLiteral("definedTerm"));
        QVERIFY(term);
        // The label's text is markup, so it is parsed into a document where the weight of single
        // characters can be read.
        QTextDocument document;
        document.setHtml(term->text());
        const QTextBlock block = document.firstBlock();
        QVERIFY(block.text().startsWith(QChar(0x201C)));
        // Fragment positions count from the start of the document, so the block's start is
        // subtracted to compare them with an index into the block's text. A position outside every
        // fragment gives -1.
        const auto weightAt = [&block](int position) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (position >= fragment.position() - block.position() &&
                    position < fragment.position() - block.position() + fragment.length()) {
                    return fragment.charFormat().fontWeight();
                }
            }
            return -1;
        };
        const int closing = block.text().indexOf(QChar(0x201D));
        // The opening quote is at 0, so a closing quote above 1 means the term has at least one
        // character; a missing one gives -1 and fails too.
        QVERIFY(closing > 1);
        QCOMPARE(weightAt(1), int(QFont::Bold));
        // Skips the closing quote and the character after it. In “Data” means, the quote is at 5
        // and position 7 is the m.
        QVERIFY(weightAt(closing + 2) < QFont::Bold);

        QScrollArea* scroll = nullptr;
        for (QScrollArea* area : page->findChildren<QScrollArea*>()) {
            // A page may hold several scroll areas; the one wanted is that whose content contains
            // the body part.
            if (area->widget()->isAncestorOf(page->bodyPart())) {
                scroll = area;
            }
        }
        QVERIFY(scroll);
        // The maximum stays 0 while the content fits, and layout may set it only after the page is
        // shown, hence the wait.
        QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
    }
};

QTEST_MAIN(TestLegalPages)
#include "tst_legal_pages.moc"
