/*
 * Sorts the parser's events among three receivers while a packet is read. By default they go to
 * the packet's builder, and nextPlace follows the position in the envelope to notice the flag, the
 * word and the data element. Once the data element of a point list has started, points_ takes the
 * events until it is finished; inside a zip element, dataItem collects bytes. Each handler
 * therefore asks points_ first, then inData_, and only then the builder. Returning false from a
 * handler stops the parse.
 */
#include "crypto/packet_reader.h"

#include <utility>

namespace {

constexpr std::uint64_t maxByte = 255;

} // namespace

PacketReader::PacketReader(std::size_t maxDepth, std::size_t budget)
    : builder_(maxDepth, budget), maxDepth_(maxDepth) {}

bool PacketReader::null() {
    if (points_) {
        return toPointList(points_->null());
    }
    if (inData_) {
        return dataItem(std::nullopt);
    }
    // The call counts the item, so it is needed even where the place is not used. Without it, a
    // null route would leave the message counted as item 1, and its word and data would go
    // unnoticed.
    nextPlace();
    return builder_.null();
}

bool PacketReader::boolean(bool value) {
    if (points_) {
        return toPointList(points_->boolean(value));
    }
    if (inData_) {
        return dataItem(std::nullopt);
    }
    nextPlace();
    return builder_.boolean(value);
}

bool PacketReader::number_integer(Json::number_integer_t value) {
    if (points_) {
        return toPointList(points_->number_integer(value));
    }
    if (inData_) {
        return value < 0 ? dataItem(std::nullopt) : dataItem(std::uint64_t(value));
    }
    nextPlace();
    return builder_.number_integer(value);
}

bool PacketReader::number_unsigned(Json::number_unsigned_t value) {
    if (points_) {
        return toPointList(points_->number_unsigned(value));
    }
    if (inData_) {
        return dataItem(value);
    }
    nextPlace();
    return builder_.number_unsigned(value);
}

bool PacketReader::number_float(Json::number_float_t value, const std::string& text) {
    if (points_) {
        return toPointList(points_->number_float(value, text));
    }
    if (inData_) {
        return dataItem(std::nullopt);
    }
    nextPlace();
    return builder_.number_float(value, text);
}

bool PacketReader::string(std::string& value) {
    if (points_) {
        return toPointList(points_->string(value));
    }
    if (inData_) {
        return dataItem(std::nullopt);
    }
    const Place place = nextPlace();
    if (place == Place::Flag) {
        // Compared before the builder gets the string, since the builder receives it by modifiable
        // reference.
        zip_ = value == "zip";
    } else if (place == Place::Word) {
        pointList_ = value == PointListBuilder::word;
    }
    return builder_.string(value);
}

bool PacketReader::binary(Json::binary_t& value) {
    if (points_) {
        return toPointList(points_->binary(value));
    }
    if (inData_) {
        return dataItem(std::nullopt);
    }
    nextPlace();
    return builder_.binary(value);
}

bool PacketReader::start_object(std::size_t elements) {
    if (points_) {
        return toPointList(points_->start_object(elements));
    }
    if (inData_) {
        return openInData();
    }
    const Place place = nextPlace();
    if (place == Place::Data && pointList_ && !zip_) {
        // depth_ is 2 here and stays so while the list is read. With maxDepth_ 10 the list may
        // thus nest 8 levels deep, within what is left of the packet's budget.
        points_.emplace(maxDepth_ - depth_, builder_.remaining());
        return toPointList(points_->start_object(elements));
    }
    return builder_.start_object(elements) && opened(place, false);
}

bool PacketReader::key(std::string& name) {
    if (points_) {
        return toPointList(points_->key(name));
    }
    // The object around this key has already spoiled the zip element, so the key can be skipped.
    return inData_ || builder_.key(name);
}

bool PacketReader::end_object() {
    if (points_) {
        return toPointList(points_->end_object());
    }
    if (inData_) {
        return closeInData();
    }
    return builder_.end_object() && closed();
}

bool PacketReader::start_array(std::size_t elements) {
    if (points_) {
        return toPointList(points_->start_array(elements));
    }
    if (inData_) {
        return openInData();
    }
    const Place place = nextPlace();
    // A zip packet is left out whatever its word says, because its data element is still
    // compressed bytes.
    if (place == Place::Data && pointList_ && !zip_) {
        points_.emplace(maxDepth_ - depth_, builder_.remaining());
        return toPointList(points_->start_array(elements));
    }
    if (place == Place::Data && zip_) {
        // The builder is not told of this array; closeInData gives it a single null when the array
        // ends.
        inData_ = true;
        ++depth_;
        return true;
    }
    return builder_.start_array(elements) && opened(place, true);
}

bool PacketReader::end_array() {
    if (points_) {
        return toPointList(points_->end_array());
    }
    if (inData_) {
        return closeInData();
    }
    return builder_.end_array() && closed();
}

bool PacketReader::parse_error(std::size_t, const std::string&, const Json::exception&) {
    return false;
}

// In ["zip", null, ["w", [120]]] the first string is Flag, null is Other, the array after it is
// Message, "w" is Word and [120] is Data. Call it before depth_ changes for the new value.
PacketReader::Place PacketReader::nextPlace() {
    if (depth_ == 1 && rootArray_) {
        switch (rootItems_++) {
        case 0:
            return Place::Flag;
        case 2:
            return Place::Message;
        default:
            return Place::Other;
        }
    }
    if (depth_ == 2 && inMessage_) {
        switch (messageItems_++) {
        case 0:
            return Place::Word;
        case 1:
            return Place::Data;
        default:
            return Place::Other;
        }
    }
    return Place::Other;
}

bool PacketReader::opened(Place place, bool array) {
    ++depth_;
    if (depth_ == 1) {
        rootArray_ = array;
    } else if (place == Place::Message) {
        // place was found before depth_ grew, so Message means the container now open at depth 2.
        // An object in that position leaves inMessage_ false, and no word or data is looked for in
        // it.
        inMessage_ = array;
    }
    return true;
}

bool PacketReader::closed() {
    if (depth_ == 2) {
        // Otherwise an array that follows the message in the root would be counted as part of it.
        inMessage_ = false;
    }
    --depth_;
    return true;
}

// A wrong item does not fail the parse: the rest of the packet is still read, and zipData() stays
// empty. 255 is kept and 256 spoils the element. Only a spent budget returns false.
bool PacketReader::dataItem(std::optional<std::uint64_t> byte) {
    if (dataSpoiled_) {
        return true;
    }
    if (!byte || *byte > maxByte) {
        dataSpoiled_ = true;
        bytes_ = QByteArray();
        return true;
    }
    if (!builder_.charge(1)) {
        return false;
    }
    bytes_.append(char(*byte));
    return true;
}

bool PacketReader::openInData() {
    // The same limit as the builder's, though nothing in here is kept.
    if (depth_ >= maxDepth_) {
        return false;
    }
    dataItem(std::nullopt);
    // In [1, [2], 3] the inner bracket raises skipped_ to 1, so its closing bracket lowers it to 0
    // instead of ending the element.
    ++skipped_;
    ++depth_;
    return true;
}

bool PacketReader::closeInData() {
    --depth_;
    if (skipped_ > 0) {
        --skipped_;
        return true;
    }
    inData_ = false;
    if (!dataSpoiled_) {
        // An empty array arrives here too and sets zipData_ to zero bytes, which is not the same
        // as nothing.
        zipData_ = std::move(bytes_);
    }
    // The element keeps its place in the message, as null.
    return builder_.null();
}

bool PacketReader::toPointList(bool handled) {
    if (!handled) {
        // The list's builder keeps its own account of the budget, so its verdict is saved for
        // overBudget().
        overBudget_ = points_->overBudget();
        return false;
    }
    if (!points_->finished()) {
        return true;
    }
    Json list = points_->take();
    // From here on events go to the packet's builder again, so the value has to be taken out
    // before this.
    points_.reset();
    // A list without points (a refusal, or no object at all) is its value.
    if (!list.is_binary()) {
        return builder_.adopt(std::move(list));
    }
    return builder_.binary(list.get_binary());
}

bool PacketReader::overBudget() const {
    return overBudget_ || builder_.overBudget();
}
