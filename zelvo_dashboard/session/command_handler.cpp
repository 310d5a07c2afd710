#include "session/command_handler.h"

#include "app/app_context.h"
#include "crypto/packet_codec.h"
#include "session/state_loggingin.h"
#include "session/state_logout.h"
#include "session/state_preparing.h"
#include "session/state_ready.h"
#include "session/time_watchdog.h"
#include "session/user_documents.h"
#include "session/zelvo_controller.h"
#include "state/point_list_builder.h"

#include "state/session_timings.h"
#include <algorithm>
#include <iterator>

CommandHandler::CommandHandler(AppContext& access, QString loginName,
                               LoginErrorHandler showLoginError, QObject* parent)
    : ConnectionProcess(parent), access_(access), loginName_(std::move(loginName)),
      showLoginError_(std::move(showLoginError)), watchdog_(access) {}

void CommandHandler::publish(QLatin1StringView name, const Json& data) {
    const auto document = data.is_object() ? data.find("data") : data.end();
    Json value = document != data.end() ? *document : Json::object();
    // Into the cell that is there: a tile open since an earlier login watches it.
    access_.cells().publish(name, std::move(value));
}

bool CommandHandler::isAccountError(const QString& result) {
    static const QStringList accountErrors{
        QStringLiteral("wrong_passwd"), QStringLiteral("no_acname"), QStringLiteral("access_limit"),
        QStringLiteral("block_period")};
    return accountErrors.contains(result);
}

void CommandHandler::requestDocument(ZelvoController& controller,
                                     const UserDocument& document) const {
    const QString name = UserDocuments::storedName(loginName_, document);
    controller.send(Json::array({"read_json", {{"name", JsonValue::toStd(name)}}}));
}

CommandHandler::Next CommandHandler::login(ZelvoController& controller,
                                           const StateLoggingin& attempt, const Json& packet) {
    const QString result =
        JsonValue::text(PacketCodec::commandData(packet), "result").value_or(QString());
    if (result == QLatin1StringView("OK")) {
        controller.loggedin(packet);
        controller.send(Json::array({PointListBuilder::word}));
        return std::make_unique<StatePreparing>(controller, attempt.retryLimit(),
                                                attempt.failures());
    }
    if (isAccountError(result)) {
        if (showLoginError_) {
            showLoginError_(result);
        }
        controller.closeConnection(result);
        return std::make_unique<StateLogout>(controller);
    }
    auto next = std::make_unique<StateLoggingin>(controller, 5);
    next->delayLogin(SessionTimings::reconnectAfterClose());
    return next;
}

CommandHandler::Next CommandHandler::dispatchPreparing(ZelvoController& controller, Json packet) {
    const QString word = PacketCodec::commandWord(packet);
    const Json& data = PacketCodec::commandData(packet);
    if (word == QLatin1StringView("connection_closed")) {
        auto next = std::make_unique<StateLoggingin>(controller, 5);
        next->delayLogin(SessionTimings::reconnectAfterDrop());
        return next;
    }
    const auto& documents = UserDocuments::settings;
    if (word == QLatin1StringView(PointListBuilder::word)) {
        controller.createPointList(data);
        requestDocument(controller, documents.front());
    } else if (word == QLatin1StringView("read_json")) {
        const QString name = JsonValue::text(data, "name").value_or(QString());
        const auto read =
            std::find_if(documents.begin(), documents.end(), [&](const auto& document) {
                return UserDocuments::storedName(loginName_, document) == name;
            });
        if (read == documents.end()) {
            return nullptr;
        }
        // A layout the controller cannot read is left unpublished.
        if (read->cell != UserDocuments::layout.cell ||
            JsonValue::text(data, "result") == QLatin1StringView("OK")) {
            publish(read->cell, data);
        }
        if (std::next(read) != documents.end()) {
            requestDocument(controller, *std::next(read));
        } else {
            watchdog_.start(controller);
            return std::make_unique<StateReady>(controller);
        }
    } else if (word == QLatin1StringView("cos")) {
        controller.cos(data);
    }
    return nullptr;
}

CommandHandler::Next CommandHandler::dispatchReady(ZelvoController& controller, Json packet) {
    if (PacketCodec::commandWord(packet) == QLatin1StringView("time")) {
        controller.dateTimeInfo().set(PacketCodec::commandData(packet));
        watchdog_.start(controller);
        return nullptr;
    }
    return ConnectionProcess::dispatchReady(controller, std::move(packet));
}
