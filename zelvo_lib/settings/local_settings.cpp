#include "settings/local_settings.h"

#include "state/console_log.h"
#include "crypto/rsa_key.h"

#include <QCoro/QCoroFuture>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <array>

namespace {

const QString keyLang = QStringLiteral("LANG");
const QString keyPem = QStringLiteral("PEM");
const QString keyCtrl = QStringLiteral("CTRL");
const QString keySelected = QStringLiteral("SELECTED");
const QString keyUuid = QStringLiteral("UUID");
const QString keyTempUnit = QStringLiteral("TEMPUNIT");
const QString keyTimeFormat = QStringLiteral("TIMEFORMAT");
const QString keyUnlock = QStringLiteral("unlock_passwd");

constexpr int keyBits = 2048;
constexpr unsigned keyExponent = 4097;

} // namespace

LocalSettings::LocalSettings(std::unique_ptr<PreferencesStore> preferences,
                             std::unique_ptr<ProtectedStore> secrets, QObject* parent)
    : QObject(parent), preferences_(std::move(preferences)), secrets_(std::move(secrets)) {}

LocalSettings::~LocalSettings() = default;

QCoro::Task<> LocalSettings::init() {
    if (loaded_) {
        co_return;
    }
    QPointer<LocalSettings> self(this);
    lang_ = preferences_->text(keyLang);
    co_await loadPrivateKey();
    if (!self) {
        co_return;
    }
    co_await loadControllers();
    if (!self) {
        co_return;
    }
    selected_ = preferences_->text(keySelected);
    uuid_ = preferences_->text(keyUuid);
    tempUnit_ = preferences_->text(keyTempUnit);
    timeFormat_ = preferences_->integer(keyTimeFormat).value_or(24);
    loaded_ = true;
}

QCoro::Task<std::optional<QString>> LocalSettings::readSecret(QString key) {
    QPointer<LocalSettings> self(this);
    auto value = co_await secrets_->read(key);
    if (!self) {
        co_return std::nullopt;
    }
    if (value) {
        co_return value;
    }
    co_return preferences_->text(key);
}

QCoro::Task<> LocalSettings::loadPrivateKey() {
    QPointer<LocalSettings> self(this);
    const auto stored = co_await readSecret(keyPem);
    if (!self) {
        co_return;
    }
    if (stored) {
        if (RsaKey::fromPrivatePem(stored->toUtf8())) {
            pem_ = *stored;
            co_return;
        }
        co_await keepUnreadable(
            keyPem, *stored, QStringLiteral("is not a valid private key; a new key pair is made"));
        if (!self) {
            co_return;
        }
    }
    // Generating takes a noticeable moment; keep it off the UI thread.
    const auto key =
        co_await QtConcurrent::run([] { return RsaKey::generate(keyBits, keyExponent); });
    if (!self) {
        co_return;
    }
    if (!key) {
        ConsoleLog::line(QStringLiteral("ERR: the RSA key pair could not be generated"));
        co_return;
    }
    co_await setPrivateKey(key->privateKeyPem());
}

QCoro::Task<> LocalSettings::loadControllers() {
    QPointer<LocalSettings> self(this);
    const auto stored = co_await readSecret(keyCtrl);
    if (!self || !stored) {
        co_return;
    }
    auto decoded = JsonText::parse(*stored);
    if (decoded && decoded->is_object()) {
        controllers_ = std::move(*decoded);
        co_return;
    }
    co_await keepUnreadable(keyCtrl, *stored,
                            QStringLiteral("is not a JSON object; no controller is known"));
}

QCoro::Task<> LocalSettings::keepUnreadable(QString key, QString value, QString what) {
    const QString copyKey = key + QStringLiteral(".unreadable");
    ConsoleLog::line(QStringLiteral("ERR: the stored ") + key + QLatin1Char(' ') + what +
                     QStringLiteral(" (the old value is kept as ") + copyKey + QLatin1Char(')'));
    co_await secrets_->write(copyKey, value);
}

QString LocalSettings::tempUnit() const {
    return tempUnit_ == QLatin1StringView("F") ? QStringLiteral("F") : QStringLiteral("C");
}

std::optional<Json> LocalSettings::selectedControllerInfo() const {
    if (!selected_) {
        return std::nullopt;
    }
    const auto it = controllers_.find(JsonValue::toStd(*selected_));
    if (it == controllers_.end() || !it->is_object()) {
        return std::nullopt;
    }
    return *it;
}

QCoro::Task<> LocalSettings::setLang(QString code) {
    if (preferences_->setText(keyLang, code)) {
        lang_ = code;
    }
    co_return;
}

QCoro::Task<> LocalSettings::setPrivateKey(QString pem) {
    pem_ = pem;
    co_await secrets_->write(keyPem, pem);
}

QCoro::Task<> LocalSettings::setTempUnit(QString unit) {
    const QString kept = unit == QLatin1StringView("F") ? QStringLiteral("F") : QStringLiteral("C");
    tempUnit_ = kept;
    preferences_->setText(keyTempUnit, kept);
    co_return;
}

QCoro::Task<> LocalSettings::setTimeFormat(int value) {
    timeFormat_ = value == 12 ? 12 : 24;
    preferences_->setInteger(keyTimeFormat, timeFormat_);
    co_return;
}

QCoro::Task<bool> LocalSettings::setCurrentController(QString mac) {
    const bool changed = selected_ != mac;
    selected_ = mac;
    preferences_->setText(keySelected, mac);
    co_return changed;
}

QCoro::Task<> LocalSettings::updateControllerInfo(Json record) {
    const auto mac = JsonValue::text(record, "macaddr");
    if (!mac) {
        co_return;
    }
    const std::string key = JsonValue::toStd(*mac);
    auto stored = controllers_.find(key);
    if (stored == controllers_.end() || !stored->is_object()) {
        controllers_[key] = std::move(record);
    } else {
        bool changed = false;
        for (const char* field : {"name", "ipaddr", "model", "version"}) {
            const auto value = JsonValue::text(record, field);
            if (value && !value->isEmpty()) {
                (*stored)[field] = record[field];
                changed = true;
            }
        }
        if (JsonValue::boolean(record, "cloud")) {
            (*stored)["cloud"] = record["cloud"];
            changed = true;
        }
        const auto url = JsonValue::text(record, "url");
        const bool urlCopied = url && !url->isEmpty();
        if (urlCopied) {
            (*stored)["url"] = record["url"];
        }
        if (!changed && !urlCopied) {
            co_return;
        }
    }
    QPointer<LocalSettings> self(this);
    co_await writeControllers();
    if (!self) {
        co_return;
    }
    co_await setCurrentController(*mac);
}

QCoro::Task<> LocalSettings::updateLoginInfo(QString user, QString passwd) {
    if (!selected_) {
        co_return;
    }
    const auto record = controllers_.find(JsonValue::toStd(*selected_));
    if (record == controllers_.end() || !record->is_object()) {
        co_return;
    }
    (*record)["user"] = JsonValue::toStd(user);
    (*record)["passwd"] = JsonValue::toStd(passwd);
    co_await writeControllers();
}

QCoro::Task<> LocalSettings::writeControllers() {
    co_await secrets_->write(keyCtrl, JsonText::dumpText(controllers_));
}

QCoro::Task<std::optional<QString>> LocalSettings::unlockPassword() {
    const auto stored = co_await readSecret(keyUnlock);
    if (!stored) {
        co_return std::nullopt;
    }
    const auto decoded = JsonText::parse(*stored);
    if (!decoded || !decoded->is_string()) {
        co_return std::nullopt;
    }
    co_return JsonValue::fromStd(decoded->get<std::string>());
}

QCoro::Task<bool> LocalSettings::setUnlockPassword(QString password) {
    co_return co_await secrets_->write(keyUnlock,
                                       JsonText::dumpText(Json(JsonValue::toStd(password))));
}
