#pragma once

#include "state/bounded_json_builder.h"
#include "state/json.h"
#include "state/point_records.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

// Builds a point list (point id → attribute map) from the parser's events
// (nlohmann's SAX interface) straight into PointRecords' bytes: one point at
// a time is a Json object, with only the attributes kept, and the budget
// counts what is kept, not the whole document. The value taken is those
// bytes as a Json binary; a list without points is an object of the
// members that are not objects (a refusal: {"result": "NG"}), empty when the
// text is not an object.
class PointListBuilder {
public:
    // The word of the message whose data element is the point list.
    static constexpr char word[] = "mplist";

    PointListBuilder(std::size_t maxDepth, std::size_t budget);

    bool null();
    bool boolean(bool value);
    bool number_integer(Json::number_integer_t value);
    bool number_unsigned(Json::number_unsigned_t value);
    bool number_float(Json::number_float_t value, const std::string& text);
    bool string(std::string& value);
    bool binary(Json::binary_t& value);
    bool start_object(std::size_t elements);
    bool key(std::string& name);
    bool end_object();
    bool start_array(std::size_t elements);
    bool end_array();
    bool parse_error(std::size_t position, const std::string& lastToken,
                     const Json::exception& error);

    // Whether the whole value has been read (its last container closed).
    bool finished() const { return finished_; }
    // Whether the parse stopped because the budget was spent.
    bool overBudget() const { return overBudget_; }
    Json take();

    // Parses a whole text; nothing on malformed text or past the budget
    // (overBudget, when given, says which).
    static std::optional<Json> parse(const QByteArray& text, std::size_t budget,
                                     bool* overBudget = nullptr);

private:
    // Where the next value goes.
    enum class Place { Root, Point, Attribute, Inside, Skipped };

    Place place() const;
    // A scalar at the current place.
    bool scalar(const std::function<bool(BoundedJsonBuilder&)>& add);
    bool open(bool object);
    bool end(bool object);
    // Counts the bytes reserved for the records against the budget.
    bool reserve();

    std::size_t maxDepth_;
    std::size_t budget_;
    std::size_t depth_ = 0;
    bool finished_ = false;
    bool overBudget_ = false;
    PointRecords::Bytes records_;
    std::string id_;
    // The members of the list that are texts, numbers, true, false or null.
    BoundedJsonBuilder others_;
    // The point being read, while its object is open.
    std::optional<BoundedJsonBuilder> point_;
    // The next value of the point is an attribute that is not kept.
    bool dropNext_ = false;
    // Containers open inside a value that is left out: the list when it is
    // not an object, a point that is not one, an attribute not kept.
    std::size_t skipped_ = 0;
};
