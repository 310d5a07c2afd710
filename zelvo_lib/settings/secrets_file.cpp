/*
 * Keeps secrets as the members of one JSON object in secrets.json. A change loads the whole
 * object, alters one entry and saves all of it, with no copy held between calls, so each call sees
 * the file as it stands. A missing file counts as empty, and an unusable one is moved away by
 * setAside(); when that fails too, load() gives nothing, and write() and remove() give up before
 * anything is replaced.
 */
#include "settings/secrets_file.h"

#include "state/console_log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// Bigger files are not ours; refusing them keeps a stray file from filling memory.
constexpr qint64 maxFileBytes = 4 * 1024 * 1024;
// Names tried for a file set aside before giving up.
constexpr int maxAsideNames = 100;

} // namespace

SecretsFile::SecretsFile(QString directory) : directory_(std::move(directory)) {}

QString SecretsFile::filePath() const {
    return directory_ + QStringLiteral("/secrets.json");
}

std::optional<QString> SecretsFile::read(const QString& key) {
    const auto secrets = load();
    return secrets ? JsonValue::text(*secrets, JsonValue::toStd(key)) : std::nullopt;
}

bool SecretsFile::write(const QString& key, const QString& value) {
    // Comes first, so that the owner-only directory exists when save() opens the file in it.
    if (!ensureDirectory()) {
        return false;
    }
    auto secrets = load();
    if (!secrets) {
        return false;
    }
    (*secrets)[JsonValue::toStd(key)] = JsonValue::toStd(value);
    return save(*secrets);
}

bool SecretsFile::remove(const QString& key) {
    if (!QFileInfo::exists(filePath())) {
        return true;
    }
    auto secrets = load();
    if (!secrets) {
        return false;
    }
    if (!secrets->contains(JsonValue::toStd(key))) {
        return true;
    }
    secrets->erase(JsonValue::toStd(key));
    return secrets->empty() ? QFile::remove(filePath()) : save(*secrets);
}

std::optional<Json> SecretsFile::load() {
    QFile file(filePath());
    if (!file.exists()) {
        return Json::object();
    }
    QString problem;
    if (!file.open(QIODevice::ReadOnly)) {
        problem = file.errorString();
    } else if (file.size() > maxFileBytes) {
        problem = QStringLiteral("larger than 4 MiB");
    } else {
        auto parsed = JsonText::parse(file.readAll());
        if (parsed && parsed->is_object()) {
            return parsed;
        }
        problem = QStringLiteral("not a JSON object");
    }
    // Windows does not rename a file that is still open.
    file.close();
    if (!setAside(problem)) {
        return std::nullopt;
    }
    return Json::object();
}

bool SecretsFile::setAside(const QString& problem) {
    const QString path = filePath();
    QString aside = path + QStringLiteral(".unreadable");
    // Tries the plain name, then .unreadable.2 up to .unreadable.100. With the plain name and .2
    // taken, number 3 gives a free name and the loop ends. It can also end with all names taken,
    // hence the test below.
    for (int number = 2; QFileInfo::exists(aside) && number <= maxAsideNames; ++number) {
        aside = path + QStringLiteral(".unreadable.") + QString::number(number);
    }
    if (QFileInfo::exists(aside) || !QDir().rename(path, aside)) {
        ConsoleLog::line(QStringLiteral("ERR: the secrets file ") + path +
                         QStringLiteral(" cannot be read (") + problem +
                         QStringLiteral(") nor set aside; no secret is written to it"));
        return false;
    }
    ConsoleLog::line(QStringLiteral("ERR: the secrets file ") + path +
                     QStringLiteral(" cannot be read (") + problem +
                     QStringLiteral("); it is kept as ") + aside +
                     QStringLiteral(" and a new one is begun"));
    return true;
}

bool SecretsFile::save(const Json& secrets) {
    // A file that the next read would set aside takes every secret with it.
    const QByteArray bytes = QByteArray::fromStdString(JsonText::dump(secrets));
    if (bytes.size() > maxFileBytes || !JsonText::parse(bytes)) {
        ConsoleLog::line(QStringLiteral("ERR: a secret was not written: the secrets file ") +
                         filePath() + QStringLiteral(" could not be read back"));
        return false;
    }
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
#ifdef Q_OS_UNIX
    // Before any secret is written, not after.
    if (::fchmod(file.handle(), S_IRUSR | S_IWUSR) != 0) {
        file.cancelWriting();
        return false;
    }
#endif
    // QSaveFile remembers a failed write and makes commit() return false, so the result is not
    // tested here. Until commit() renames the new file into place, the old one stays whole.
    file.write(bytes);
    return file.commit();
}

bool SecretsFile::ensureDirectory() const {
    if (!QDir().mkpath(directory_)) {
        return false;
    }
    // Set at every write, so a directory that already existed with wider permissions is narrowed
    // too; the execute bit is what lets the owner enter it.
    return QFile::setPermissions(directory_,
                                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
