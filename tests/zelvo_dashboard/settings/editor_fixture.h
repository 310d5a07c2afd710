#pragma once

#include "controls/multi_selection.h"
#include "controls/zelvo_text_input.h"
#include "dialogs/modal_overlay.h"
#include "dialogs/zelvo_dialog.h"
#include "document_store.h"
#include "page/zelvo_page_controller.h"
#include "session_fixture.h"
#include "sim_app.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>

// A settings editor's world: the demo controller logged in, its stored
// documents at hand, and the dialogs and sheets the editor opens.
class EditorFixture {
public:
    // The text of the error or message dialog that shows the word for key.
    static QString errorText(const char* key) {
        return ZelvoDialog::text(ZelvoDialog::Kind::Error, QString::fromLatin1(key));
    }
    static QString messageText(const char* key) {
        return ZelvoDialog::text(ZelvoDialog::Kind::Message, QString::fromLatin1(key));
    }
    // Types text into the input in place of what it holds.
    static void type(ZelvoTextInput* input, const QString& text) {
        input->lineEdit()->clear();
        QTest::keyClicks(input->lineEdit(), text);
    }

    // The demo user's documents an editor may change; put back after each test.
    static inline const QStringList documents{QStringLiteral("demo_db_energy.json"),
                                              QStringLiteral("demo_db_water.json"),
                                              QStringLiteral("demo_db_carbonfp.json")};

    bool start() {
        if (!session_.startSim()) {
            return false;
        }
        store_ = std::make_unique<DocumentStore>(session_.sim().stateDir());
        for (const QString& name : documents) {
            saved_.append(store_->readDocument(name).value_or(Json::object()));
        }
        return true;
    }

    // Logs in anew: the documents as stored now become the session's cells.
    bool login() {
        const auto controller = session_.controller();
        return controller && SessionFixture::login(*controller);
    }

    // Ends the session, puts the demo documents back and switches faults off.
    void reset() {
        SessionFixture::endSession();
        ZelvoPageController::clearPages();
        session_.command(QStringLiteral("ng-clear"));
        for (qsizetype index = 0; index < documents.size(); ++index) {
            store_->saveDocument(documents.at(index), saved_.at(index));
        }
    }

    SessionFixture& session() { return session_; }
    Json stored(const QString& name) const { return store_->readDocument(name).value_or(Json()); }
    bool store(const QString& name, const Json& document) {
        return store_->saveDocument(name, document);
    }

    // The text of the message or error dialog open over the screen; empty
    // when none is.
    static QString dialogText(QWidget* screen) {
        for (ModalOverlay* overlay : ModalOverlay::openOn(screen)) {
            if (auto* text = overlay->panel()->findChild<QLabel*>(QStringLiteral("text"))) {
                return text->text();
            }
        }
        return QString();
    }

    // Waits for a message or error dialog over the screen and answers it
    // with "ok"; its text, or empty when none came.
    static QString answer(QWidget* screen) {
        if (!QTest::qWaitFor([screen] { return !dialogText(screen).isEmpty(); })) {
            return QString();
        }
        const QString text = dialogText(screen);
        for (ModalOverlay* overlay : ModalOverlay::openOn(screen)) {
            if (overlay->panel()->findChild<QLabel*>(QStringLiteral("text"))) {
                overlay->finish(true);
            }
        }
        return text;
    }

    // The sheet open over the screen, if any.
    static ModalOverlay* sheet(QWidget* screen) {
        for (ModalOverlay* overlay : ModalOverlay::openOn(screen)) {
            if (overlay->panel()->findChild<QWidget*>(QStringLiteral("ZelvoBottomSheet"))) {
                return overlay;
            }
        }
        return nullptr;
    }
    static QString sheetTitle(ModalOverlay* sheet) {
        const auto* title = sheet->panel()->findChild<QLabel*>(QStringLiteral("title"));
        return title ? title->text() : QString();
    }
    // The keys the sheet's list offers, in order.
    static QStringList offered(ModalOverlay* sheet) {
        QStringList keys;
        if (const auto* list = sheet->panel()->findChild<MultiSelection*>()) {
            for (const MultiSelectionItem* row : list->rows()) {
                keys.append(row->key());
            }
        }
        return keys;
    }
    // Taps the row of key in the sheet's list.
    static bool tapRow(ModalOverlay* sheet, const QString& key) {
        if (const auto* list = sheet->panel()->findChild<MultiSelection*>()) {
            for (MultiSelectionItem* row : list->rows()) {
                if (row->key() == key) {
                    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
                    return true;
                }
            }
        }
        return false;
    }

private:
    SessionFixture session_;
    std::unique_ptr<DocumentStore> store_;
    QList<Json> saved_;
};
