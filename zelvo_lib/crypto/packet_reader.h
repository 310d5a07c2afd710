#pragma once

#include "state/bounded_json_builder.h"
#include "state/json.h"
#include "state/point_list_builder.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// Parser events of an incoming packet, [flag, route, [word, data, ...]]: all
// goes to a BoundedJsonBuilder, except the data element of a "zip" packet,
// whose byte numbers go straight into bytes (a compressed byte then takes one
// byte, not a Json value; the element itself is left null in the packet),
// and the data element of a point list, which a PointListBuilder reads.
class PacketReader {
public:
    PacketReader(std::size_t maxDepth, std::size_t budget);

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

    // The packet built; whole only when the parse ended with success.
    Json take() { return builder_.take(); }
    // The data element of a "zip" packet as its bytes: nothing when the
    // packet has no such element or it is not an array of integers 0..255.
    const std::optional<QByteArray>& zipData() const { return zipData_; }
    // What is left of the budget, with the packet and its bytes held.
    std::size_t remaining() const { return builder_.remaining(); }
    // Whether the parse stopped because the budget was spent.
    bool overBudget() const;

private:
    // The places in the envelope that matter here.
    enum class Place { Other, Flag, Message, Word, Data };

    // The place of the value that starts now.
    Place nextPlace();
    bool opened(Place place, bool array);
    bool closed();
    // An item of the data element: a byte, or anything else, which spoils it.
    bool dataItem(std::optional<std::uint64_t> byte);
    bool openInData();
    bool closeInData();
    // Hands an event to the point list's builder, and its value to the
    // packet once the list is read.
    bool toPointList(bool handled);

    BoundedJsonBuilder builder_;
    std::size_t maxDepth_;
    std::size_t depth_ = 0;
    bool rootArray_ = false;
    std::size_t rootItems_ = 0;
    // The array at depth 2 is the message, [2].
    bool inMessage_ = false;
    std::size_t messageItems_ = 0;
    bool zip_ = false;
    bool pointList_ = false;
    std::optional<PointListBuilder> points_;
    bool overBudget_ = false;
    bool inData_ = false;
    bool dataSpoiled_ = false;
    // Arrays and objects open inside a spoiled data element.
    std::size_t skipped_ = 0;
    QByteArray bytes_;
    std::optional<QByteArray> zipData_;
};
