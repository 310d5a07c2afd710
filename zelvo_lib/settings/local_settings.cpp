/*
 * Holds the program's settings in memory and writes changes through to two stores: plain
 * preferences for language, selection and formats, and the protected store for the private key,
 * the controller records and the unlock password. init has to run first; it loads the values and
 * moves secrets found in the preferences into the protected store. Throughout, a secret that could
 * not be read is kept apart from one that is absent, so that a failed read does not lead to an
 * overwrite. Coroutines check a QPointer to this object before they touch members after a wait.
 */
#include "settings/local_settings.h"

#include "crypto/openssl_thread_state.h"
#include "crypto/rsa_key.h"
#include "settings/controller_texts.h"
#include "state/console_log.h"

#include <QCoro/QCoroFuture>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <array>

namespace {

// Stored values are found by these names; a changed name would leave what is already stored
// behind.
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
    // The object may be destroyed while a load is suspended; from then on no member may be
    // touched.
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

// Looks in the protected store first and then in the preferences. After a failed read the older
// copy is neither used nor removed, because a newer protected value may exist.
QCoro::Task<ProtectedStore::Entry> LocalSettings::readSecret(QString key) {
    QPointer<LocalSettings> self(this);
    auto entry = co_await secrets_->read(key);
    if (!self) {
        co_return ProtectedStore::Entry{ProtectedStore::Entry::State::Failed, {}};
    }
    const auto legacy = preferences_->text(key);
    if (!legacy || entry.state == ProtectedStore::Entry::State::Failed) {
        co_return entry;
    }
    if (entry.found()) {
        // The protected copy is the one this program wrote; the older one goes.
        preferences_->remove(key);
        co_return entry;
    }
    // The older copy is removed only after the write has succeeded, or the sole copy could be
    // lost. If the write fails, the value is still returned for this run and the next read tries
    // the move again.
    const bool moved = co_await secrets_->write(key, *legacy);
    if (self && moved && preferences_->remove(key)) {
        ConsoleLog::line(QStringLiteral("The stored ") + key +
                         QStringLiteral(" moved from the preferences into the protected store"));
    }
    co_return ProtectedStore::Entry{ProtectedStore::Entry::State::Found, *legacy};
}

// Leads to one of three results: the stored key if it parses; a new stored pair if there was none
// or it was invalid; or, after a failed read, a new pair held in memory only. If no pair can be
// generated, pem_ stays unset by this call.
QCoro::Task<> LocalSettings::loadPrivateKey() {
    QPointer<LocalSettings> self(this);
    const auto stored = co_await readSecret(keyPem);
    if (!self) {
        co_return;
    }
    if (stored.found()) {
        if (RsaKey::fromPrivatePem(stored.value.toUtf8())) {
            pem_ = stored.value;
            co_return;
        }
        // Awaited before the new pair is made, because setPrivateKey writes over the same entry.
        co_await keepUnreadable(
            keyPem, stored.value,
            QStringLiteral("is not a valid private key; a new key pair is made"));
        if (!self) {
            co_return;
        }
    }
    // The stored key may well be intact: one for this run only, nothing written over it.
    const bool storeKey = stored.state != ProtectedStore::Entry::State::Failed;
    if (!storeKey) {
        ConsoleLog::line(QStringLiteral(
            "ERR: the stored PEM could not be read; a key pair for this run only is made"));
    }
    // Generating takes a noticeable moment; keep it off the UI thread.
    const auto key = co_await QtConcurrent::run([] {
        std::optional<RsaKey> made = RsaKey::generate(keyBits, keyExponent);
        // OpenSSL keeps state per thread, so this has to run on the worker thread that generated
        // the key.
        releaseOpenSslThreadState();
        return made;
    });
    if (!self) {
        co_return;
    }
    if (!key) {
        ConsoleLog::line(QStringLiteral("ERR: the RSA key pair could not be generated"));
        co_return;
    }
    if (!storeKey) {
        pem_ = key->privateKeyPem();
        co_return;
    }
    co_await setPrivateKey(key->privateKeyPem());
}

QCoro::Task<> LocalSettings::loadControllers() {
    QPointer<LocalSettings> self(this);
    controllers_ = Json::object();
    controllersRead_ = true;
    const auto stored = co_await readSecret(keyCtrl);
    if (!self) {
        co_return;
    }
    if (stored.state == ProtectedStore::Entry::State::Failed) {
        // This makes writeControllers refuse, so that the empty list in memory does not replace
        // records that may still be intact. An absent entry leaves the flag true and can be
        // written.
        controllersRead_ = false;
        ConsoleLog::line(QStringLiteral("ERR: the stored CTRL could not be read; no controller is "
                                        "known and none is stored until the next start"));
        co_return;
    }
    if (!stored.found()) {
        co_return;
    }
    auto decoded = JsonText::parse(stored.value);
    if (decoded && decoded->is_object()) {
        controllers_ = std::move(*decoded);
        co_return;
    }
    co_await keepUnreadable(keyCtrl, stored.value,
                            QStringLiteral("is not a JSON object; no controller is known"));
}

QCoro::Task<> LocalSettings::keepUnreadable(QString key, QString value, QString what) {
    const QString copyKey = key + QStringLiteral(".unreadable");
    ConsoleLog::line(QStringLiteral("ERR: the stored ") + key + QLatin1Char(' ') + what +
                     QStringLiteral(" (the old value is kept as ") + copyKey + QLatin1Char(')'));
    co_await secrets_->write(copyKey, value);
}

// Anything but "F", also a unit that was never stored, reads as "C".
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
    // The language changes in memory only if it could be stored; the unit and the time format
    // below change in any case.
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
    // Only 12 is kept as it is; any other number, such as 13, becomes 24.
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

// Answers whether there is something to write. A known record is merged field by field, so its
// user and passwd survive and an empty text does not erase a stored one. An unknown one is taken
// whole. The answer is true as soon as a field is given, even if its value is the same. Texts are
// cut first, so both ways store cut texts.
bool LocalSettings::mergeControllerInfo(const std::string& mac, Json record) {
    record = ControllerTexts::cut(std::move(record));
    auto stored = controllers_.find(mac);
    if (stored == controllers_.end() || !stored->is_object()) {
        controllers_[mac] = std::move(record);
        return true;
    }
    bool changed = false;
    for (const char* field : {"name", "ipaddr", "model", "version", "url"}) {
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
    return changed;
}

QCoro::Task<> LocalSettings::updateControllerInfo(Json record) {
    const auto mac = JsonValue::text(record, "macaddr");
    if (!mac || !mergeControllerInfo(JsonValue::toStd(*mac), std::move(record))) {
        co_return;
    }
    QPointer<LocalSettings> self(this);
    // The records are written before the selection, so that the selected controller is normally
    // one already in the store.
    co_await writeControllers();
    if (!self) {
        co_return;
    }
    co_await setCurrentController(*mac);
}

QCoro::Task<bool> LocalSettings::storeController(Json record, QString user, QString passwd) {
    const auto mac = JsonValue::text(record, "macaddr");
    if (!mac || mac->isEmpty()) {
        co_return false;
    }
    // The key is taken before the record is moved into the merge, and the merge comes before the
    // login data because it creates the record if there is none.
    const std::string key = JsonValue::toStd(*mac);
    mergeControllerInfo(key, std::move(record));
    controllers_[key]["user"] = JsonValue::toStd(user);
    controllers_[key]["passwd"] = JsonValue::toStd(passwd);
    QPointer<LocalSettings> self(this);
    const bool written = co_await writeControllers();
    if (!self) {
        co_return false;
    }
    selected_ = *mac;
    const bool selected = preferences_->setText(keySelected, *mac);
    // True only if both stores took their part; the selection changes in memory either way.
    const bool stored = written && selected;
    co_return stored;
}

QCoro::Task<bool> LocalSettings::restoreControllers(Json controllers,
                                                    std::optional<QString> selected) {
    // Replaces all the records instead of merging, and anything but an object leaves an empty
    // list. No selection removes the stored one, so an old choice does not return at the next
    // start.
    controllers_ = controllers.is_object() ? std::move(controllers) : Json::object();
    selected_ = std::move(selected);
    if (selected_) {
        preferences_->setText(keySelected, *selected_);
    } else {
        preferences_->remove(keySelected);
    }
    co_return co_await writeControllers();
}

// Changes the login of the selected controller only; without a selection or a record for it
// nothing is written.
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

// All records are stored as one JSON text, so each change writes the whole list.
QCoro::Task<bool> LocalSettings::writeControllers() {
    if (!controllersRead_) {
        co_return false;
    }
    co_return co_await secrets_->write(keyCtrl, JsonText::dumpText(controllers_));
}

// The password is kept as a JSON string, quotes included: abc is stored as "abc". No value comes
// back if the entry is absent, could not be read or is not such a string.
QCoro::Task<std::optional<QString>> LocalSettings::unlockPassword() {
    const auto stored = co_await readSecret(keyUnlock);
    if (!stored.found()) {
        co_return std::nullopt;
    }
    const auto decoded = JsonText::parse(stored.value);
    if (!decoded || !decoded->is_string()) {
        co_return std::nullopt;
    }
    co_return JsonValue::fromStd(decoded->get<std::string>());
}

QCoro::Task<bool> LocalSettings::initUnlockPassword(QString password) {
    const auto stored = co_await readSecret(keyUnlock);
    // Only a definite absence lets the initial password in; after a failed read there may be a
    // password already, and it must not be replaced.
    if (stored.state != ProtectedStore::Entry::State::Absent) {
        co_return false;
    }
    co_return co_await setUnlockPassword(password);
}

QCoro::Task<bool> LocalSettings::setUnlockPassword(QString password) {
    co_return co_await secrets_->write(keyUnlock,
                                       JsonText::dumpText(Json(JsonValue::toStd(password))));
}
