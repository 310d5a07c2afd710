// The stored controllers (the "CTRL" secret) as the program reads them at
// start: the selected record is found whatever else the text holds, and an
// address learned later is merged into it and stored.
#include "fuzz_input.h"

#include "crypto/rsa_key.h"
#include "link/address_literal.h"
#include "settings/local_settings.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

const QString selectedMac = QStringLiteral("02:00:00:00:01:02");
const QString learnedAddress = QStringLiteral("192.168.1.21");

// A keychain that answers at once from memory.
class MemoryKeychain : public ProtectedStore::Keychain {
public:
    explicit MemoryKeychain(QHash<QString, QString>& entries) : entries_(entries) {}

    QCoro::Task<Answer> read(QString key, std::chrono::milliseconds) override {
        const auto entry = entries_.constFind(key);
        if (entry == entries_.cend()) {
            co_return Answer{Status::NotFound, {}, {}};
        }
        co_return Answer{Status::Done, *entry, {}};
    }

    QCoro::Task<Answer> write(QString key, QString value, std::chrono::milliseconds) override {
        entries_.insert(key, value);
        co_return Answer{Status::Done, {}, {}};
    }

private:
    QHash<QString, QString>& entries_;
};

QCoreApplication* application = nullptr;
QTemporaryDir* folder = nullptr;
QHash<QString, QString>* entries = nullptr;
LocalSettings* settings = nullptr;

} // namespace

// The settings start once: checking the stored key pair costs far more than
// the record, and the record is read again for each input.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    application = new QCoreApplication(*argc, *argv);
    folder = new QTemporaryDir;
    const auto key = RsaKey::generate();
    if (!folder->isValid() || !key) {
        std::abort();
    }
    entries = new QHash<QString, QString>{{QStringLiteral("PEM"), key->privateKeyPem()}};
    PreferencesStore(folder->filePath(QStringLiteral("preferences.ini")))
        .setText(QStringLiteral("SELECTED"), selectedMac);
    settings = new LocalSettings(
        std::make_unique<PreferencesStore>(folder->filePath(QStringLiteral("preferences.ini"))),
        std::make_unique<ProtectedStore>(std::make_unique<MemoryKeychain>(*entries), folder->path(),
                                         ProtectedStore::Backend::Keychain));
    QCoro::waitFor(settings->init());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    entries->insert(QStringLiteral("CTRL"), QString::fromUtf8(fuzzBytes(data, size)));
    QCoro::waitFor(settings->loadControllers());
    fuzzRequire(settings->controllers().is_object());
    const auto record = settings->selectedControllerInfo();
    if (!record) {
        return 0;
    }
    if (const auto address = JsonValue::text(*record, "ipaddr")) {
        AddressLiteral::ip(*address);
    }
    Json learned = *record;
    learned["macaddr"] = JsonValue::toStd(selectedMac);
    learned["ipaddr"] = JsonValue::toStd(learnedAddress);
    QCoro::waitFor(settings->updateControllerInfo(learned));
    const auto stored = JsonText::parse(entries->value(QStringLiteral("CTRL")));
    fuzzRequire(stored.has_value());
    const Json* merged = JsonValue::member(*stored, JsonValue::toStd(selectedMac));
    fuzzRequire(merged && JsonValue::text(*merged, "ipaddr") == learnedAddress);
    return 0;
}
