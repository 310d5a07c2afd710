/*
 * Keeps named secrets in the platform keychain through QtKeychain jobs, or in a SecretsFile when
 * no keychain answers. With an Automatic backend the first read or write runs decide(), while
 * calls that arrive meanwhile wait in awaitDecision() for the backendDecided signal; afterwards
 * backend_ stays as it is. An entry the keychain does not have is looked up in the file and moved
 * over. The calls are coroutines that may outlive the store, so after a co_await members are
 * touched only once a QPointer has shown that the store still lives.
 */
#include "settings/protected_store.h"

#include "state/console_log.h"

#include <QCoro/QCoroSignal>
#include <QPointer>
#include <qt6keychain/keychain.h>

namespace {

using Answer = ProtectedStore::Keychain::Answer;
using Status = ProtectedStore::Keychain::Status;
using Entry = ProtectedStore::Entry;

struct JobDeleter {
    // A job may still be inside its own finished signal when the coroutine resumes, so the event
    // loop deletes it later, not on the spot.
    void operator()(QKeychain::Job* job) const { job->deleteLater(); }
};
template <typename T> using JobPtr = std::unique_ptr<T, JobDeleter>;

// The platform keychain through QtKeychain.
class PlatformKeychain : public ProtectedStore::Keychain {
public:
    explicit PlatformKeychain(QString service) : service_(std::move(service)) {}

    QCoro::Task<Answer> read(QString key, std::chrono::milliseconds wait) override {
        JobPtr<QKeychain::ReadPasswordJob> job(new QKeychain::ReadPasswordJob(service_));
        job->setKey(key);
        co_return co_await run(job.get(), wait);
    }

    QCoro::Task<Answer> write(QString key, QString value, std::chrono::milliseconds wait) override {
        JobPtr<QKeychain::WritePasswordJob> job(new QKeychain::WritePasswordJob(service_));
        job->setKey(key);
        job->setTextData(value);
        co_return co_await run(job.get(), wait);
    }

private:
    static QCoro::Task<Answer> run(QKeychain::Job* job, std::chrono::milliseconds wait) {
        // The caller's JobPtr owns the job; one that deleted itself after finishing could be gone
        // before its error and text are read.
        job->setAutoDelete(false);
        job->start();
        const auto finished = co_await qCoro(job, &QKeychain::Job::finished, wait);
        // An empty result means that wait ran out. The job is then let go, and a later answer from
        // it reaches nobody.
        if (!finished) {
            co_return Answer{Status::NoAnswer, {}, QStringLiteral("no answer")};
        }
        switch (job->error()) {
        case QKeychain::NoError: {
            const auto* reader = qobject_cast<QKeychain::ReadPasswordJob*>(job);
            co_return Answer{Status::Done, reader ? reader->textData() : QString(), {}};
        }
        case QKeychain::EntryNotFound:
            co_return Answer{Status::NotFound, {}, {}};
        // No service, or one this build of the keychain library cannot
        // use: either way there is no keychain on this host.
        case QKeychain::NoBackendAvailable:
        case QKeychain::NotImplemented:
        case QKeychain::OtherError:
            co_return Answer{Status::NoService, {}, job->errorString()};
        // Such as a refused access: a keychain is there, so decide() still settles on it and the
        // caller sees a failed call.
        default:
            co_return Answer{Status::Failed, {}, job->errorString()};
        }
    }

    QString service_;
};

Entry fileEntry(std::optional<QString> value) {
    return value ? Entry{Entry::State::Found, std::move(*value)} : Entry{};
}

} // namespace

ProtectedStore::ProtectedStore(QString service, QString fallbackDirectory, Backend backend,
                               QObject* parent)
    : ProtectedStore(std::make_unique<PlatformKeychain>(std::move(service)),
                     std::move(fallbackDirectory), backend, parent) {}

ProtectedStore::ProtectedStore(std::unique_ptr<Keychain> keychain, QString fallbackDirectory,
                               Backend backend, QObject* parent)
    : QObject(parent), keychain_(std::move(keychain)), file_(std::move(fallbackDirectory)),
      backend_(backend) {}

ProtectedStore::~ProtectedStore() = default;

QCoro::Task<ProtectedStore::Entry> ProtectedStore::read(QString key) {
    QPointer<ProtectedStore> self(this);
    std::optional<Keychain::Answer> first;
    // Only the call that finds the choice open and nobody making it decides; its answer is used
    // again below, so the first read asks the keychain once. With a fixed backend awaitDecision()
    // returns at once.
    if (backend_ == Backend::Automatic && !deciding_) {
        first = co_await decide(key);
    } else {
        co_await awaitDecision();
    }
    if (!self) {
        co_return Entry{Entry::State::Failed, {}};
    }
    if (backend_ == Backend::File) {
        co_return fileEntry(file_.read(key));
    }
    Keychain::Answer answer;
    if (first) {
        answer = std::move(*first);
    } else {
        answer = co_await keychain_->read(key, callTimeout);
    }
    if (!self) {
        co_return Entry{Entry::State::Failed, {}};
    }
    co_return co_await keychainRead(key, answer);
}

// Maps a keychain answer to an Entry: Done is Found, NotFound falls back to the file, and the rest
// is Failed, so that a silent keychain is not taken for an absent secret.
QCoro::Task<ProtectedStore::Entry> ProtectedStore::keychainRead(QString key,
                                                                Keychain::Answer answer) {
    if (answer.status == Keychain::Status::Done) {
        co_return Entry{Entry::State::Found, std::move(answer.value)};
    }
    if (answer.status != Keychain::Status::NotFound) {
        ConsoleLog::line(QStringLiteral("ERR: the keychain could not read ") + key +
                         QStringLiteral(" (") + answer.reason + QLatin1Char(')'));
        co_return Entry{Entry::State::Failed, {}};
    }
    // Kept in the file while no keychain answered; it belongs in the keychain now.
    auto stored = file_.read(key);
    if (!stored) {
        co_return Entry{};
    }
    QPointer<ProtectedStore> self(this);
    const auto moved = co_await keychain_->write(key, *stored, callTimeout);
    // The file copy goes only after the keychain has confirmed its own, so a failed move loses
    // nothing and can be tried again at a later read. The value is returned either way.
    if (self && moved.status == Keychain::Status::Done && file_.remove(key)) {
        ConsoleLog::line(QStringLiteral("The stored ") + key + QStringLiteral(" moved from ") +
                         file_.filePath() + QStringLiteral(" into the keychain"));
    }
    co_return Entry{Entry::State::Found, std::move(*stored)};
}

QCoro::Task<bool> ProtectedStore::write(QString key, QString value) {
    QPointer<ProtectedStore> self(this);
    if (backend_ == Backend::Automatic && !deciding_) {
        co_await decide(key);
    } else {
        co_await awaitDecision();
    }
    if (!self) {
        co_return false;
    }
    if (backend_ == Backend::File) {
        co_return file_.write(key, value);
    }
    const auto answer = co_await keychain_->write(key, value, callTimeout);
    if (!self) {
        co_return false;
    }
    if (answer.status != Keychain::Status::Done) {
        ConsoleLog::line(QStringLiteral("ERR: the keychain could not store ") + key +
                         QStringLiteral(" (") + answer.reason + QLatin1Char(')'));
        co_return false;
    }
    // An older copy in the file would outlive the one in the keychain.
    file_.remove(key);
    co_return true;
}

QCoro::Task<ProtectedStore::Keychain::Answer> ProtectedStore::decide(QString key) {
    // Set before the first co_await, so that a second call made during the wait does not start its
    // own probe.
    deciding_ = true;
    QPointer<ProtectedStore> self(this);
    auto answer = co_await keychain_->read(key, startupTimeout);
    if (!self) {
        co_return answer;
    }
    // NotFound and Failed also show that a keychain is present; only no service, or no answer
    // within startupTimeout, chooses the file.
    if (answer.status == Keychain::Status::NoService ||
        answer.status == Keychain::Status::NoAnswer) {
        backend_ = Backend::File;
        ConsoleLog::line(QStringLiteral("No keychain service (") + answer.reason +
                         QStringLiteral("); secrets are kept in ") + file_.filePath());
    } else {
        backend_ = Backend::Keychain;
    }
    // Cleared before the signal, since the woken calls test it again and would otherwise go back
    // to waiting.
    deciding_ = false;
    Q_EMIT backendDecided();
    co_return answer;
}

QCoro::Task<> ProtectedStore::awaitDecision() {
    QPointer<ProtectedStore> self(this);
    while (self && deciding_) {
        co_await qCoro(this, &ProtectedStore::backendDecided);
    }
}
