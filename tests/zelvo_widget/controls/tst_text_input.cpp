/*
 * Types into the one-line and the multi-line text inputs and checks the length limits, the
 * counter, the bound cell, password hiding, digit filtering and focus. Keystrokes go to the inner
 * editor, and the result is read back from the input, its cell and its counter text, which have to
 * agree. Tests about focus or geometry place the input on a shown screen, while those about text
 * alone use an input that is not shown.
 */
#include "controls/std_icon_button.h"
#include "controls/zelvo_free_form_input.h"
#include "controls/zelvo_text_input.h"
#include "style/zelvo_colors.h"
#include "style/zelvo_icons.h"
#include "widget_fixture.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

class TestTextInput : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initWidgetTests(); }

    void thirtyCharactersAndNoMore() {
        auto cell = StateCell<QString>::of(QString());
        ZelvoTextInput::Options options;
        options.counter = true;
        TestScreen screen(QSize(400, 100));
        auto* input = new ZelvoTextInput(cell, options, &screen);
        input->show();
        input->lineEdit()->setFocus();
        QTest::keyClicks(input->lineEdit(), QString(31, QLatin1Char('a')));
        // One character more than the limit is typed: the 31st is dropped, and the field, the cell
        // and the counter all stop at 30.
        QCOMPARE(input->text().size(), 30);
        QCOMPARE(cell->value(), QString(30, QLatin1Char('a')));
        QCOMPARE(input->counterText(), QStringLiteral("30/30"));
        // The text keeps room for the counter at its right.
        QVERIFY(input->lineEdit()->geometry().right() <= input->width() - 35);
    }

    void everyChangeGoesToTheCell() {
        auto cell = StateCell<QString>::of(QStringLiteral("old"));
        ZelvoTextInput::Options options;
        // The initial text wins over what the cell already holds: "old" is gone, and the cursor
        // stands at 5, after "Lobby". Typed letters are therefore appended.
        options.init = QStringLiteral("Lobby");
        ZelvoTextInput input(cell, options);
        QCOMPARE(input.lineEdit()->cursorPosition(), 5); // the cursor starts at the end
        QStringList seen;
        QObject context;
        // The watch starts after the input is built, so writing the initial text is not recorded.
        // Two keystrokes then give two notifications with the full text, not one joined change.
        cell->watch(&context, [&seen, cell] { seen.append(cell->value()); });
        QTest::keyClicks(input.lineEdit(), QStringLiteral("AB"));
        QCOMPARE(seen, (QStringList{QStringLiteral("LobbyA"), QStringLiteral("LobbyAB")}));
        QVERIFY(input.counterText().isEmpty()); // no counter unless asked for
    }

    void withoutACellItMakesItsOwn() {
        ZelvoTextInput::Options options;
        options.init = QStringLiteral("start");
        // A null cell is allowed: the input creates one and fills it with the initial text, or
        // with an empty string when no options are given.
        ZelvoTextInput input(nullptr, options);
        QCOMPARE(input.cell()->value(), QStringLiteral("start"));
        ZelvoTextInput empty;
        QCOMPARE(empty.cell()->value(), QString());
    }

    void passwordStartsHiddenAndTheEyeToggles() {
        ZelvoTextInput::Options options;
        options.password = true;
        options.init = QStringLiteral("tulip");
        TestScreen screen(QSize(400, 100));
        auto* input = new ZelvoTextInput(nullptr, options, &screen);
        input->show();
        QLineEdit* edit = input->lineEdit();
        StdIconButton* eye = input->eyeButton();
        QVERIFY(eye);
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        // The mask has one bullet for each of the five letters of "tulip". The display text is
        // compared, not the stored text, because hiding changes only what is shown.
        QCOMPARE(edit->displayText(), QString(5, QChar(0x2022)));
        QCOMPARE(eye->iconPath(), ZelvoIcons::path(QStringLiteral("eyes_hidden.svg")));
        QCOMPARE(eye->width(), 20);
        // QRect::right() is the last column inside the rectangle, hence the extra 1. An editor at
        // x = 10 with width 100 has right() = 109; an eye button at 115 then gives 115 - 109 - 1 =
        // 5 free pixels.
        QCOMPARE(eye->x() - edit->geometry().right() - 1, 5);

        QTest::mouseClick(eye, Qt::LeftButton, {}, eye->rect().center());
        QVERIFY(input->visibleCell()->value());
        QCOMPARE(edit->displayText(), QStringLiteral("tulip"));
        QCOMPARE(eye->iconPath(), ZelvoIcons::path(QStringLiteral("eyes_visible.svg")));

        QTest::mouseClick(eye, Qt::LeftButton, {}, eye->rect().center());
        QVERIFY(!input->visibleCell()->value());
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        QCOMPARE(eye->iconPath(), ZelvoIcons::path(QStringLiteral("eyes_hidden.svg")));
    }

    void aTapElsewhereTakesTheFocusAway_data() {
        QTest::addColumn<bool>("freeForm");
        QTest::newRow("one line") << false;
        QTest::newRow("free form") << true;
    }
    void aTapElsewhereTakesTheFocusAway() {
        QFETCH(bool, freeForm);
        TestScreen screen(QSize(400, 200));
        auto* layout = new QVBoxLayout(&screen);
        // Both kinds run through the same steps: input is the outer control and editor the inner
        // widget that takes the keys. Neither gets a parent here; adding them to the layout gives
        // them to the screen, which deletes them.
        QWidget* input = nullptr;
        QWidget* editor = nullptr;
        if (freeForm) {
            auto* area = new ZelvoFreeFormInput(QString(), QString(), nullptr);
            input = area;
            editor = area->editor();
        } else {
            auto* line = new ZelvoTextInput;
            input = line;
            editor = line->lineEdit();
        }
        // A plain QWidget does not accept focus by clicking, so a tap on it would normally leave
        // the focus in the editor. Losing it shows that the input reacts to taps outside itself.
        auto* elsewhere = new QWidget;
        elsewhere->setFixedHeight(80);
        layout->addWidget(input);
        layout->addWidget(elsewhere);
        input->show();
        elsewhere->show();
        // Focus needs an active window, so the clicks wait until the screen is really exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_VERIFY(editor->hasFocus());
        // A tap on the input's own surface, beside the editor, keeps it.
        QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(editor->hasFocus());
        QTest::mouseClick(elsewhere, Qt::LeftButton, {}, elsewhere->rect().center());
        QVERIFY(!editor->hasFocus());
        // Given back, the focus goes again on the next tap elsewhere.
        editor->setFocus();
        // The second round shows that the input still watches for taps after it has given up the
        // focus once.
        QTRY_VERIFY(editor->hasFocus());
        QTest::mouseClick(elsewhere, Qt::LeftButton, {}, elsewhere->rect().center());
        QVERIFY(!editor->hasFocus());
    }

    void autoFocusTakesTheFocusWhenShown() {
        TestScreen screen(QSize(400, 200));
        ZelvoTextInput::Options options;
        options.autoFocus = true;
        auto* input = new ZelvoTextInput(nullptr, options, &screen);
        input->show();
        // The focus may arrive some events after show(), so the check retries instead of looking
        // once.
        QTRY_VERIFY(input->lineEdit()->hasFocus());
    }

    void numberFieldsTakeDigitsOnly() {
        ZelvoTextInput::Options options;
        options.keyboardType = ZelvoTextInput::KeyboardType::Number;
        ZelvoTextInput input(nullptr, options);
        QTest::keyClicks(input.lineEdit(), QStringLiteral("1a2.3"));
        // Unwanted characters are refused one by one and do not stop the typing: of "1a2.3" the
        // letter and the point are dropped, leaving 123. Decimals cannot be entered this way.
        QCOMPARE(input.text(), QStringLiteral("123"));
    }

    void freeFormStopsAt150WithItsCounter() {
        auto cell = StateCell<QString>::of(QString());
        ZelvoFreeFormInput input(QStringLiteral("input_text"), QString(140, QLatin1Char('x')),
                                 cell);
        QCOMPARE(input.height(), 80);
        QCOMPARE(input.counterText(), QStringLiteral("140/150"));
        QCOMPARE(input.editor()->placeholderText(), QStringLiteral("Enter text"));
        // The cursor goes to the end first, so that the new text follows the old. Of the 20
        // letters typed, 150 - 140 = 10 fit and the rest are dropped.
        input.editor()->moveCursor(QTextCursor::End);
        QTest::keyClicks(input.editor(), QString(20, QLatin1Char('y')));
        QCOMPARE(input.text().size(), 150);
        QCOMPARE(input.text(), QString(140, QLatin1Char('x')) + QString(10, QLatin1Char('y')));
        QCOMPARE(cell->value(), input.text());
        QCOMPARE(input.counterText(), QStringLiteral("150/150"));
    }
};

QTEST_MAIN(TestTextInput)
#include "tst_text_input.moc"
