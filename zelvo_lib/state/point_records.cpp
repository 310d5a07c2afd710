/*
 * Packs points into one block of bytes and finds them again by id. append() writes a record as two
 * length-prefixed texts, the id and its attributes as compact JSON. The constructor walks the
 * finished block once and builds a sorted index of hash and offset, which find() searches.
 * Attributes stay text until attributes() parses those of the one point asked for.
 */
#include "state/point_records.h"

#include "state/sip_hash.h"

#include <algorithm>
#include <array>

namespace {

using Hash = SipHash<1, 3>;

// The length goes first as four bytes, lowest first, so 300 is written as 44, 1, 0, 0. recordAt()
// reads it back the same way, so the two must change together.
void appendText(PointRecords::Bytes& records, std::string_view text) {
    const auto length = std::uint32_t(text.size());
    for (int shift = 0; shift < 32; shift += 8) {
        records.push_back(std::uint8_t(length >> shift));
    }
    records.insert(records.end(), text.begin(), text.end());
}

} // namespace

bool PointRecords::isStatusAttribute(std::string_view name) {
    static constexpr std::array<std::string_view, 42> names{
        "comm_stat", "error", "alert",       "bat",     "stat",    "sb_stat", "av",
        "rgbw",      "meter", "value",       "shutter", "lock",    "mstat",   "ch_master",
        "filter",    "foff",  "fthoff",      "defrost", "thermo",  "heater",  "fan",
        "mode",      "mode2", "actual_mode", "sp",      "csp",     "hsp",     "fanstep",
        "flap",      "flap2", "bvent",       "hum",     "pwfl",    "eco",     "stream",
        "msens",     "temp",  "ext_stat",    "vmode",   "vamount", "freshup", "hum_sp"};
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool PointRecords::isKept(std::string_view name) {
    static constexpr std::array<std::string_view, 5> what{"type", "name", "icon", "usage", "unit"};
    return isStatusAttribute(name) || std::find(what.begin(), what.end(), name) != what.end();
}

// Filters by itself because encode() passes attribute maps whole. Attributes that are not an
// object are stored as {}.
void PointRecords::append(Bytes& records, std::string_view id, const Json& attributes) {
    Json kept = Json::object();
    if (attributes.is_object()) {
        for (const auto& [name, value] : attributes.items()) {
            if (isKept(name)) {
                kept[name] = value;
            }
        }
    }
    appendText(records, id);
    appendText(records, JsonText::dump(kept));
}

PointRecords::Bytes PointRecords::encode(const Json& list) {
    Bytes records;
    if (!list.is_object()) {
        return records;
    }
    for (const auto& [id, attributes] : list.items()) {
        if (attributes.is_object()) {
            append(records, id, attributes);
        }
    }
    return records;
}

PointRecords::PointRecords(Bytes records) : records_(std::move(records)) {
    std::vector<std::pair<std::uint64_t, std::uint32_t>> index;
    for (std::size_t offset = 0; offset < records_.size(); offset = recordAt(offset).next) {
        // find() must use the same hash as here, or its searches would miss.
        index.emplace_back(Hash::processWide()(recordAt(offset).id), std::uint32_t(offset));
    }
    // Pairs sort by hash and then by offset, so of two records with one id the earlier comes first
    // and is the one kept.
    std::sort(index.begin(), index.end());
    // A repeated id keeps its first record.
    for (const auto& entry : index) {
        // The ids are compared as well, so different ids that share a hash both get an entry.
        if (!index_.empty() && index_.back().first == entry.first &&
            recordAt(index_.back().second).id == recordAt(entry.second).id) {
            continue;
        }
        index_.push_back(entry);
    }
}

// The views point into records_ and hold only while it is unchanged. For id "12" with attributes
// {} at offset 0, the id ends at 6 and the attributes at 12, which is next.
PointRecords::Record PointRecords::recordAt(std::size_t offset) const {
    // Records come only from append(), whole.
    const auto text = [this](std::size_t at) {
        std::uint32_t length = 0;
        for (int byte = 0; byte < 4; ++byte) {
            length |= std::uint32_t(records_[at + std::size_t(byte)]) << (8 * byte);
        }
        return std::pair{
            std::string_view(reinterpret_cast<const char*>(records_.data()) + at + 4, length),
            at + 4 + length};
    };
    const auto [id, afterId] = text(offset);
    const auto [attributes, next] = text(afterId);
    return {id, attributes, next};
}

std::optional<std::size_t> PointRecords::find(std::string_view id) const {
    const std::uint64_t hash = Hash::processWide()(id);
    // Offset 0 is the lowest possible, so the search lands on the first entry with this hash; the
    // loop then passes over other ids that share it.
    auto it = std::lower_bound(index_.begin(), index_.end(), std::pair{hash, std::uint32_t(0)});
    for (; it != index_.end() && it->first == hash; ++it) {
        if (recordAt(it->second).id == id) {
            return it->second;
        }
    }
    return std::nullopt;
}

QStringList PointRecords::ids() const {
    QStringList ids;
    ids.reserve(qsizetype(index_.size()));
    // Walks the block and not the index, which is in hash order. Only the first record of an id is
    // found at its own offset, so a, b, a gives a, b.
    for (std::size_t offset = 0; offset < records_.size();) {
        const Record record = recordAt(offset);
        if (find(record.id) == offset) {
            ids.append(QString::fromUtf8(record.id.data(), qsizetype(record.id.size())));
        }
        offset = record.next;
    }
    return ids;
}

std::optional<Json> PointRecords::attributes(std::string_view id) const {
    const std::optional<std::size_t> offset = find(id);
    if (!offset) {
        return std::nullopt;
    }
    const std::string_view text = recordAt(*offset).attributes;
    // A listed point whose text doesn't parse gives an empty object, which keeps it distinct from
    // an id not listed.
    return JsonText::parse(QByteArray(text.data(), qsizetype(text.size())))
        .value_or(Json::object());
}
