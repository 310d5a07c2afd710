/*
 * Writes the cells' present values to one JSON file and publishes them from it again. save()
 * collects documents, images, rooms and the oldest energy date under a "saved" time; read()
 * accepts a file only if that time is valid, and restore() relies on this. Both directions walk
 * the same name lists, so a name added to documentNames() or imageNames() is saved and restored
 * alike. A file that is refused goes through setAside(), so the next start does not meet it again.
 * staleSince_ tells readers whether the figures are live.
 */
#include "data/kept_figures.h"

#include "app/app_context.h"
#include "data/data_set_table.h"
#include "state/cell_names.h"
#include "state/console_log.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <vector>

namespace {

// The documents and data sets kept, each a JSON value of a cell.
std::vector<QLatin1StringView> documentNames() {
    // The settings documents and the controller's description come first, then a name for each row
    // of the data set table, so a new row there is kept without a change here.
    std::vector<QLatin1StringView> names{CellName::layoutSettings, CellName::buildingSettings,
                                         CellName::energySettings, CellName::carbonSettings,
                                         CellName::waterSettings,  CellName::controllerInfo};
    for (const DataSetTable::DataSet& set : DataSetTable::rows) {
        names.push_back(set.cell);
    }
    return names;
}

std::vector<QLatin1StringView> imageNames() {
    std::vector<QLatin1StringView> names(CellName::certificates.begin(),
                                         CellName::certificates.end());
    names.push_back(CellName::logo);
    return names;
}

std::string key(QLatin1StringView name) {
    // The size is passed along because a view need not end in a zero byte.
    return std::string(name.data(), std::size_t(name.size()));
}

// The number of rooms restore() takes from a file; further entries are dropped and the rest of the
// file is still used.
constexpr qsizetype maxRooms = 4096;

} // namespace

KeptFigures::KeptFigures(AppContext& access, QObject* parent)
    : QObject(parent), access_(access), staleSince_(StateCell<QDateTime>::of(QDateTime())) {}

KeptFigures& KeptFigures::of(AppContext& access) {
    // The empty name matches a child of any name, so the type alone decides. Only direct children
    // count, and a new object is owned by the context, which is why nothing here deletes it.
    auto* kept = access.findChild<KeptFigures*>(QString(), Qt::FindDirectChildrenOnly);
    return kept ? *kept : *new KeptFigures(access, &access);
}

QString KeptFigures::filePath() const {
    return access_.dataDir() + QLatin1Char('/') + fileName;
}

void KeptFigures::markStale(const QDateTime& since) {
    staleSince_->set(since);
}

void KeptFigures::markLive() {
    staleSince_->set(QDateTime());
}

bool KeptFigures::save() {
    // Read once, so that the time in the file and savedAt_ come from the same moment.
    const QDateTime now = access_.cells().dateTimeInfo()->value();
    Json kept = Json::object();
    kept["saved"] = JsonValue::toStd(now.toString(Qt::ISODate));
    Json documents = Json::object();
    for (const QLatin1StringView name : documentNames()) {
        const auto cell = access_.cells().find<JsonSnapshot>(QString(name));
        // A cell that does not exist or holds no snapshot is left out of the file, and restore()
        // then leaves that cell alone.
        if (cell && cell->value()) {
            documents[key(name)] = *cell->value();
        }
    }
    kept["documents"] = std::move(documents);
    Json images = Json::object();
    for (const QLatin1StringView name : imageNames()) {
        const auto cell = access_.cells().find<QString>(QString(name));
        if (cell && !cell->value().isEmpty()) {
            images[key(name)] = JsonValue::toStd(cell->value());
        }
    }
    kept["images"] = std::move(images);
    if (const auto rooms = access_.cells().find<QStringList>(QString(CellName::airQualityRooms))) {
        Json list = Json::array();
        for (const QString& room : rooms->value()) {
            list.push_back(JsonValue::toStd(room));
        }
        kept["rooms"] = std::move(list);
    }
    if (const auto oldest = access_.cells().find<qint64>(QString(CellName::oldestEnergy))) {
        kept["oldest_energy"] = oldest->value();
    }
    const QByteArray bytes = QByteArray::fromStdString(JsonText::dump(kept));
    if (bytes.size() > maxFileBytes) {
        ConsoleLog::line(QStringLiteral("ERR: the figures were not kept: larger than %1 MiB")
                             .arg(maxFileBytes / (1024 * 1024)));
        return false;
    }
    QSaveFile file(filePath());
    // The tests run in order, so commit() is reached only after every byte was accepted. Without
    // it QSaveFile drops its temporary file and the copy saved before stays in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        ConsoleLog::line(QStringLiteral("ERR: the figures could not be kept in ") + filePath());
        return false;
    }
    // Set only after the commit; a failed save leaves the time of the last good one.
    savedAt_ = now;
    return true;
}

std::optional<Json> KeptFigures::read() {
    QFile file(filePath());
    // No file is the normal state before a first save, so it is neither logged nor set aside.
    if (!file.exists()) {
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        setAside(file.errorString());
        return std::nullopt;
    }
    // Checked before readAll(), so an oversized file is never loaded into memory. The file is
    // closed before it is set aside because Windows does not rename a file that is held open.
    if (file.size() > maxFileBytes) {
        file.close();
        setAside(QStringLiteral("too large"));
        return std::nullopt;
    }
    std::optional<Json> kept = JsonText::parse(file.readAll());
    file.close();
    const auto saved = kept ? JsonValue::text(*kept, "saved") : std::nullopt;
    // Text that is no JSON, a missing time and an unreadable time all end here. restore()
    // dereferences the same field without a test of its own.
    if (!saved || !QDateTime::fromString(*saved, Qt::ISODate).isValid()) {
        setAside(QStringLiteral("not a copy of figures"));
        return std::nullopt;
    }
    return kept;
}

bool KeptFigures::restore() {
    const std::optional<Json> kept = read();
    if (!kept) {
        return false;
    }
    // Only the names this program keeps, each of the type its readers expect.
    const Json* documents = JsonValue::member(*kept, "documents");
    for (const QLatin1StringView name : documentNames()) {
        // A file without "documents" gives null for each name and publishes none; the other
        // sections are still restored.
        const Json* value = documents ? JsonValue::member(*documents, key(name)) : nullptr;
        if (value != nullptr) {
            access_.cells().publish(QString(name), *value);
        }
    }
    const Json* images = JsonValue::member(*kept, "images");
    for (const QLatin1StringView name : imageNames()) {
        if (const auto text = images ? JsonValue::text(*images, key(name)) : std::nullopt) {
            access_.cells().publishText(QString(name), *text);
        }
    }
    if (const Json* rooms = JsonValue::member(*kept, "rooms"); rooms && rooms->is_array()) {
        QStringList keys;
        for (const Json& room : *rooms) {
            // Entries that are not texts are skipped, not turned into empty keys.
            if (room.is_string() && keys.size() < maxRooms) {
                keys.append(JsonValue::fromStd(room.get<std::string>()));
            }
        }
        access_.cells().publishValue(QString(CellName::airQualityRooms), keys);
    }
    if (const auto oldest = JsonValue::integer(*kept, "oldest_energy")) {
        access_.cells().publishValue(QString(CellName::oldestEnergy), *oldest);
    }
    QDateTime saved = QDateTime::fromString(*JsonValue::text(*kept, "saved"), Qt::ISODate);
    // Changes the zone but not the clock fields: 08:30:00 without a zone is parsed as local time
    // and becomes 08:30:00 UTC, not a converted hour.
    saved.setTimeSpec(Qt::UTC);
    access_.cells().dateTimeInfo()->setKept(saved);
    markStale(saved);
    return true;
}

void KeptFigures::setAside(const QString& problem) {
    const QString aside = filePath() + QStringLiteral(".unreadable");
    // Qt's rename does not replace an existing file, so an earlier one is removed first; at most
    // one is kept aside.
    QFile::remove(aside);
    // If the file cannot be moved it is deleted, so that it is not read again at the next start.
    if (!QDir().rename(filePath(), aside)) {
        QFile::remove(filePath());
    }
    ConsoleLog::line(QStringLiteral("ERR: the kept figures cannot be read (") + problem +
                     QStringLiteral("); they are not shown"));
}
