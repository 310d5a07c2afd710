#pragma once

#include "state/json.h"

#include <QStringList>

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

// A controller's point list as the dashboard keeps it: per point its id and
// the attributes anything reads (what it is and its status), one record after
// another in a single block of bytes, with an index of keyed hashes. A
// campus controller lists well over 100,000 points; as Json objects each
// would take a kilobyte.
class PointRecords {
public:
    using Bytes = Json::binary_t;

    // The attributes that make up a point's status.
    static bool isStatusAttribute(std::string_view name);
    // Those and the ones that say what the point is.
    static bool isKept(std::string_view name);
    // Appends a point's record: its id and its kept attributes.
    static void append(Bytes& records, std::string_view id, const Json& attributes);
    // The records of a point list (point id → attribute map); entries that
    // are not objects are left out.
    static Bytes encode(const Json& list);

    explicit PointRecords(Bytes records = Bytes());

    std::size_t size() const { return index_.size(); }
    // The ids in list order; a repeated id counts once, at its first place.
    QStringList ids() const;
    bool contains(std::string_view id) const { return find(id).has_value(); }
    // The kept attributes of a point; nothing for an id not listed.
    std::optional<Json> attributes(std::string_view id) const;

private:
    struct Record {
        std::string_view id;
        std::string_view attributes;
        std::size_t next;
    };

    Record recordAt(std::size_t offset) const;
    std::optional<std::size_t> find(std::string_view id) const;

    Bytes records_;
    // (hash of the id, offset of the first record with that id), sorted.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> index_;
};
