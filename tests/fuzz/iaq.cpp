// {"points": a point list, "rooms": an air-quality document, "cos": a
// change event}: the rooms stay within their bounds and each is rated.
#include "fuzz_input.h"

#include "session/controller_api.h"
#include "state/shown_limits.h"
#include "tiles/air_quality/air_quality_rating.h"

namespace {

const Json& part(const Json& document, const char* key) {
    // Static, so that the reference returned for a missing member stays valid after the call.
    static const Json none;
    const Json* found = JsonValue::member(document, key);
    return found ? *found : none;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto document = fuzzDocument(data, size);
    if (!document) {
        return 0;
    }
    PointStatusTable points;
    // The list goes in before the change event, so that the event meets a table that already holds
    // the points it may name.
    points.createPointList(part(*document, "points"));
    points.cos(part(*document, "cos"));
    const Json rooms = ControllerApi::iaqRooms(part(*document, "rooms"), points);
    fuzzRequire(rooms.size() <= std::size_t(ShownLimits::rooms));
    // Looks points up in the table by reference, so ratings see the state after the change event.
    const auto pointOf = [&points](const QString& id) { return points.pointData(id); };
    for (const auto& [key, room] : rooms.items()) {
        fuzzRequire(part(room, "data").size() <= std::size_t(ShownLimits::roomPoints));
        for (const char* unit : {"C", "F"}) {
            const AirQualityRating::Reading reading = AirQualityRating::rate(
                room, pointOf, QString::fromLatin1(unit), QStringLiteral("°"));
            // A room must get a status in both units, even when its data is missing or names
            // points that the table lacks.
            fuzzRequire(!reading.status.isEmpty());
        }
    }
    return 0;
}
