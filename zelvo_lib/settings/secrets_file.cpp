#include "settings/secrets_file.h"

#include "state/json.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// Bigger files are not ours; refusing them keeps a stray file from filling memory.
constexpr qint64 maxFileBytes = 4 * 1024 * 1024;

Json readObject(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxFileBytes) {
        return Json::object();
    }
    auto parsed = JsonText::parse(file.readAll());
    return parsed && parsed->is_object() ? std::move(*parsed) : Json::object();
}

} // namespace

SecretsFile::SecretsFile(QString directory) : directory_(std::move(directory)) {}

QString SecretsFile::filePath() const {
    return directory_ + QStringLiteral("/secrets.json");
}

std::optional<QString> SecretsFile::read(const QString& key) const {
    return JsonValue::text(readObject(filePath()), JsonValue::toStd(key));
}

bool SecretsFile::write(const QString& key, const QString& value) {
    if (!ensureDirectory()) {
        return false;
    }
    Json secrets = readObject(filePath());
    secrets[JsonValue::toStd(key)] = JsonValue::toStd(value);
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
    file.write(QByteArray::fromStdString(JsonText::dump(secrets)));
    return file.commit();
}

bool SecretsFile::ensureDirectory() const {
    if (!QDir().mkpath(directory_)) {
        return false;
    }
    return QFile::setPermissions(directory_,
                                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
