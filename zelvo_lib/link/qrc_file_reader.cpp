/*
 * Turns Base64-wrapped JSON registration files into controller records keyed by MAC address.
 * getList() walks the folder in name order and filters by name, kind and size before it opens a
 * file; decode() then checks the content and renames its members. The three outcomes of decode()
 * steer the loop: nothing means a console line and a skip, null a silent skip, and an object an
 * entry in the result.
 */
#include "link/qrc_file_reader.h"

#include "crypto/rsa_key.h"
#include "link/address_literal.h"
#include "state/console_log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Registration file member → controller record key.
constexpr std::pair<const char*, const char*> textMembers[] = {
    {"model", "model"}, {"version", "version"}, {"mac_addr", "macaddr"},
    {"name", "name"},   {"ip_addr", "ipaddr"},  {"nbx_url", "url"}};

} // namespace

QrcFileReader::QrcFileReader(QStringList targetModels, QString folder)
    : targetModels_(std::move(targetModels)), folder_(std::move(folder)) {}

// Empty when the platform can name no such folder; getList() then finds nothing.
QString QrcFileReader::defaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}

QCoro::Task<Json> QrcFileReader::getList() const {
    Json found = Json::object();
    // QDir takes an empty path as the working directory, which must not be searched instead.
    if (folder_.isEmpty()) {
        co_return found;
    }
    const QFileInfoList entries =
        QDir(folder_).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        // The match is case-sensitive and starts at the last dot: "a.b.qrc" passes, "a.QRC" does
        // not.
        if (dot < 0 || name.mid(dot) != QLatin1StringView(".qrc")) {
            continue;
        }
        // A link could point anywhere on the machine; only plain files count.
        if (entry.isSymLink() || !entry.isFile() || entry.size() > maxFileBytes) {
            ConsoleLog::line(QStringLiteral("ERR: registration file skipped: ") + name);
            continue;
        }
        QFile file(entry.filePath());
        if (!file.open(QIODevice::ReadOnly)) {
            ConsoleLog::line(QStringLiteral("ERR: registration file skipped: ") + name);
            continue;
        }
        // Bounded again, as the file may have grown since its size was looked up.
        const auto record = decode(file.read(maxFileBytes + 1));
        if (!record) {
            ConsoleLog::line(QStringLiteral("ERR: registration file skipped: ") + name);
            continue;
        }
        if (record->is_null()) {
            continue;
        }
        // decode() gives an object only when mac_addr is there, so macaddr is too. If two files
        // name the same MAC address, the later one in name order replaces the earlier.
        found[(*record)["macaddr"].get<std::string>()] = *record;
    }
    co_return found;
}

std::optional<Json> QrcFileReader::decode(const QByteArray& content) const {
    const auto bytes = Base64Text::decodeStrict(content);
    if (!bytes) {
        return std::nullopt;
    }
    const auto object = JsonText::parse(*bytes);
    if (!object || !object->is_object()) {
        return std::nullopt;
    }
    const auto model = JsonValue::text(*object, "model");
    // Decided before the address is looked at, so another model's file with a bad ip_addr is
    // passed over silently rather than reported.
    const bool target = targetModels_.isEmpty() || (model && targetModels_.contains(*model));
    if (!target || !JsonValue::text(*object, "mac_addr")) {
        // Readable, but not a controller for this program: skipped silently.
        return Json(nullptr);
    }
    // The address goes into the connection's URL: only an address will do.
    const auto address = JsonValue::text(*object, "ip_addr");
    if (address && !AddressLiteral::ip(*address)) {
        return std::nullopt;
    }
    Json record = Json::object();
    for (const auto& [member, key] : textMembers) {
        // A member without a text value leaves its key out of the record; nbx_url, when present,
        // arrives as url.
        if (const auto value = JsonValue::text(*object, member)) {
            record[key] = JsonValue::toStd(*value);
        }
    }
    if (const auto cloud = JsonValue::boolean(*object, "nbx_connect")) {
        record["cloud"] = *cloud;
    }
    return record;
}
