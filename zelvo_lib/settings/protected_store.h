#pragma once

#include "settings/secrets_file.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

// The store for secrets: the platform keychain, or the owner-only secrets
// file when no keychain service answers on this host. The choice is made by
// the first call and kept for the life of the store (one per process), so a
// keychain that stumbles later never sends one entry to the file and the
// next one to the keychain.
class ProtectedStore : public QObject {
    Q_OBJECT
public:
    enum class Backend { Automatic, Keychain, File };

    // What a read found. Failed: the store did not answer, so the entry may
    // well exist; nothing may be written over it on that account.
    struct Entry {
        enum class State { Found, Absent, Failed };
        State state = State::Absent;
        QString value;

        bool found() const { return state == State::Found; }
    };

    // The platform keychain as the store uses it; tests put a fake in its place.
    class Keychain {
    public:
        enum class Status { Done, NotFound, NoService, NoAnswer, Failed };
        struct Answer {
            Status status = Status::Failed;
            QString value;  // what a read found
            QString reason; // the keychain's own words when it failed
        };

        virtual ~Keychain() = default;
        // Both answer NoAnswer when the keychain did not answer within wait.
        virtual QCoro::Task<Answer> read(QString key, std::chrono::milliseconds wait) = 0;
        virtual QCoro::Task<Answer> write(QString key, QString value,
                                          std::chrono::milliseconds wait) = 0;
    };

    // The first call decides between keychain and file. A keychain service
    // can take long to come up while the PC boots; that call is made once,
    // before the dashboard needs its secrets, so it may wait long.
    static constexpr std::chrono::milliseconds startupTimeout{std::chrono::seconds(60)};
    // Every later call; one that gets no answer in time fails on its own.
    static constexpr std::chrono::milliseconds callTimeout{std::chrono::seconds(30)};

    // The platform keychain under the service name.
    ProtectedStore(QString service, QString fallbackDirectory, Backend backend,
                   QObject* parent = nullptr);
    ProtectedStore(std::unique_ptr<Keychain> keychain, QString fallbackDirectory, Backend backend,
                   QObject* parent = nullptr);
    ~ProtectedStore() override;

    QCoro::Task<Entry> read(QString key);
    QCoro::Task<bool> write(QString key, QString value);

    // Automatic until the first call has decided.
    Backend backend() const { return backend_; }

Q_SIGNALS:
    void backendDecided();

private:
    QCoro::Task<Entry> keychainRead(QString key, Keychain::Answer answer);
    // Reads key from the keychain to learn whether one answers; the answer
    // serves the caller's own read.
    QCoro::Task<Keychain::Answer> decide(QString key);
    QCoro::Task<> awaitDecision();

    std::unique_ptr<Keychain> keychain_;
    SecretsFile file_;
    Backend backend_;
    bool deciding_ = false;
};
