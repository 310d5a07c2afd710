#pragma once

#include "settings/protected_store.h"

#include <QCoro/QCoroTimer>
#include <QHash>

#include <memory>
#include <optional>

// What a fake keychain holds and how it behaves. The test keeps it while the
// store owns the keychain, and may change it between calls.
struct FakeKeychainState {
    using Status = ProtectedStore::Keychain::Status;

    QHash<QString, QString> entries;
    // How long the keychain takes to answer; a call that waits less gets no answer.
    std::chrono::milliseconds answerTime{0};
    // What every read or write answers instead, when set.
    std::optional<Status> readFailure;
    std::optional<Status> writeFailure;
    int calls = 0;
};

// A keychain in memory; it answers from the event loop, as a real one does,
// so that calls can overlap.
class FakeKeychain : public ProtectedStore::Keychain {
public:
    explicit FakeKeychain(std::shared_ptr<FakeKeychainState> state) : state_(std::move(state)) {}

    static std::unique_ptr<ProtectedStore::Keychain>
    over(std::shared_ptr<FakeKeychainState> state) {
        return std::make_unique<FakeKeychain>(std::move(state));
    }

    QCoro::Task<Answer> read(QString key, std::chrono::milliseconds wait) override {
        const auto state = state_;
        const auto failure = co_await outcome(state, wait, state->readFailure);
        if (failure) {
            co_return Answer{*failure, {}, QStringLiteral("fake keychain")};
        }
        const auto entry = state->entries.constFind(key);
        if (entry == state->entries.cend()) {
            co_return Answer{Status::NotFound, {}, {}};
        }
        co_return Answer{Status::Done, *entry, {}};
    }

    QCoro::Task<Answer> write(QString key, QString value, std::chrono::milliseconds wait) override {
        const auto state = state_;
        const auto failure = co_await outcome(state, wait, state->writeFailure);
        if (failure) {
            co_return Answer{*failure, {}, QStringLiteral("fake keychain")};
        }
        state->entries.insert(key, value);
        co_return Answer{Status::Done, {}, {}};
    }

private:
    // Nothing when the call goes through.
    static QCoro::Task<std::optional<Status>> outcome(std::shared_ptr<FakeKeychainState> state,
                                                      std::chrono::milliseconds wait,
                                                      std::optional<Status> failure) {
        ++state->calls;
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        if (state->answerTime > wait) {
            co_return Status::NoAnswer;
        }
        co_return failure;
    }

    std::shared_ptr<FakeKeychainState> state_;
};
