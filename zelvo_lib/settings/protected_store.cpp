#include "settings/protected_store.h"

#include "state/console_log.h"

#include <QCoro/QCoroSignal>
#include <QPointer>
#include <qt6keychain/keychain.h>

#include <memory>

namespace {

struct JobDeleter {
    void operator()(QKeychain::Job* job) const { job->deleteLater(); }
};
template <typename T> using JobPtr = std::unique_ptr<T, JobDeleter>;

bool serviceMissing(QKeychain::Error error) {
    return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented ||
           error == QKeychain::OtherError;
}

} // namespace

ProtectedStore::ProtectedStore(QString service, QString fallbackDirectory, Backend backend,
                               QObject* parent)
    : QObject(parent), service_(std::move(service)), file_(std::move(fallbackDirectory)),
      backend_(backend) {}

QCoro::Task<std::optional<QString>> ProtectedStore::read(QString key) {
    if (backend_ != Backend::File) {
        QPointer<ProtectedStore> self(this);
        auto value = co_await keychainRead(key);
        if (!self) {
            co_return std::nullopt;
        }
        if (backend_ != Backend::File) {
            co_return value;
        }
    }
    co_return file_.read(key);
}

QCoro::Task<bool> ProtectedStore::write(QString key, QString value) {
    if (backend_ != Backend::File) {
        QPointer<ProtectedStore> self(this);
        const bool written = co_await keychainWrite(key, value);
        if (!self) {
            co_return false;
        }
        if (backend_ != Backend::File) {
            co_return written;
        }
    }
    co_return file_.write(key, value);
}

QCoro::Task<std::optional<QString>> ProtectedStore::keychainRead(QString key) {
    JobPtr<QKeychain::ReadPasswordJob> job(new QKeychain::ReadPasswordJob(service_));
    job->setAutoDelete(false);
    job->setKey(key);
    job->start();
    const auto finished = co_await qCoro(job.get(), &QKeychain::Job::finished, keychainTimeout);
    if (!finished) {
        fallBackToFile(QStringLiteral("no answer"));
        co_return std::nullopt;
    }
    if (job->error() == QKeychain::NoError) {
        co_return job->textData();
    }
    if (job->error() != QKeychain::EntryNotFound && serviceMissing(job->error())) {
        fallBackToFile(job->errorString());
    }
    co_return std::nullopt;
}

QCoro::Task<bool> ProtectedStore::keychainWrite(QString key, QString value) {
    JobPtr<QKeychain::WritePasswordJob> job(new QKeychain::WritePasswordJob(service_));
    job->setAutoDelete(false);
    job->setKey(key);
    job->setTextData(value);
    job->start();
    const auto finished = co_await qCoro(job.get(), &QKeychain::Job::finished, keychainTimeout);
    if (!finished) {
        fallBackToFile(QStringLiteral("no answer"));
        co_return false;
    }
    if (job->error() == QKeychain::NoError) {
        co_return true;
    }
    if (serviceMissing(job->error())) {
        fallBackToFile(job->errorString());
    }
    co_return false;
}

void ProtectedStore::fallBackToFile(const QString& reason) {
    if (backend_ != Backend::Automatic) {
        return;
    }
    backend_ = Backend::File;
    ConsoleLog::line(QStringLiteral("No keychain service (") + reason +
                     QStringLiteral("); secrets are kept in ") + file_.filePath());
}
