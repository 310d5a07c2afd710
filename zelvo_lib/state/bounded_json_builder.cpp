/*
 * Builds a Json value from the events of the nlohmann parser while holding it to a nesting depth
 * and a memory budget. Values pass through add(), which charges their weight before placing them
 * in the innermost open container or, when none is open, in root_. open_ holds the path of open
 * containers, and member_ the place that key() prepared for the next value. A false from an event
 * stops the parser, so input over a limit is refused midway and not after it has been built.
 */
#include "state/bounded_json_builder.h"

#include <utility>

namespace {

using Weight = BoundedJsonBuilder::Weight;

// Longer texts are moved out of the parser's buffer, so that they are not
// held twice; shorter ones are copied, which allocates no more than they need.
constexpr std::size_t movedText = 64 * 1024;

// Short texts lie inside the string object itself and need no block of their own.
std::size_t textWeight(std::size_t length) {
    return length > Weight::inlineText ? length + Weight::textBlock : 0;
}

std::string taken(std::string& text) {
    if (text.size() > movedText) {
        return std::move(text);
    }
    return text;
}

} // namespace

BoundedJsonBuilder::BoundedJsonBuilder(std::size_t maxDepth, std::size_t budget)
    : maxDepth_(maxDepth), budget_(budget) {}

bool BoundedJsonBuilder::null() {
    return add(nullptr, 0) != nullptr;
}

bool BoundedJsonBuilder::boolean(bool value) {
    return add(value, 0) != nullptr;
}

bool BoundedJsonBuilder::number_integer(Json::number_integer_t value) {
    return add(value, 0) != nullptr;
}

bool BoundedJsonBuilder::number_unsigned(Json::number_unsigned_t value) {
    return add(value, 0) != nullptr;
}

bool BoundedJsonBuilder::number_float(Json::number_float_t value, const std::string& text) {
    return chargeToken(text.size(), 0) && add(value, 0) != nullptr;
}

bool BoundedJsonBuilder::string(std::string& value) {
    // Read before taken() may empty the text.
    const std::size_t length = value.size();
    return chargeToken(length, 0) &&
           add(taken(value), Weight::string + textWeight(length)) != nullptr;
}

bool BoundedJsonBuilder::binary(Json::binary_t& value) {
    const std::size_t length = value.size();
    return add(Json::binary(std::move(value)), Weight::string + textWeight(length)) != nullptr;
}

// Charges an array slot at most; what the value itself holds is not counted.
bool BoundedJsonBuilder::adopt(Json value) {
    return add(std::move(value), 0) != nullptr;
}

bool BoundedJsonBuilder::start_object(std::size_t) {
    return open(Json::value_t::object, Weight::object);
}

bool BoundedJsonBuilder::key(std::string& name) {
    if (!chargeToken(name.size(), Weight::member + textWeight(name.size()))) {
        return false;
    }
    // A repeated name keeps its first place and takes the last value.
    member_ = &open_.back()->get_ref<Json::object_t&>()[taken(name)];
    return true;
}

bool BoundedJsonBuilder::end_object() {
    open_.pop_back();
    return true;
}

bool BoundedJsonBuilder::start_array(std::size_t) {
    return open(Json::value_t::array, Weight::array);
}

bool BoundedJsonBuilder::end_array() {
    open_.pop_back();
    return true;
}

bool BoundedJsonBuilder::parse_error(std::size_t, const std::string&, const Json::exception&) {
    return false;
}

bool BoundedJsonBuilder::charge(std::size_t bytes) {
    // As long as used_ stays within budget_ the subtraction cannot wrap, while used_ + bytes
    // could. With 90 of 100 used, 10 more pass and 11 are refused.
    if (bytes > budget_ - used_) {
        overBudget_ = true;
        return false;
    }
    used_ += bytes;
    return true;
}

// The parser reuses one buffer for its tokens, so only growth beyond the longest so far is
// charged: lengths 10, 4 and 25 cost 10, 0 and 15.
bool BoundedJsonBuilder::chargeToken(std::size_t length, std::size_t weight) {
    const std::size_t longer = length > longestToken_ ? length - longestToken_ : 0;
    longestToken_ += longer;
    return charge(weight + longer);
}

Json* BoundedJsonBuilder::add(Json value, std::size_t weight) {
    // A member's value lives in the member's node, weighed with its key.
    const bool inArray = !open_.empty() && open_.back()->is_array();
    if (!charge(weight + (inArray ? Weight::item : 0))) {
        return nullptr;
    }
    if (open_.empty()) {
        root_ = std::move(value);
        return &root_;
    }
    Json& parent = *open_.back();
    if (inArray) {
        auto& items = parent.get_ref<Json::array_t&>();
        items.push_back(std::move(value));
        return &items.back();
    }
    *member_ = std::move(value);
    return member_;
}

bool BoundedJsonBuilder::open(Json::value_t type, std::size_t weight) {
    // Tested before the charge, so that input nested too deep does not set overBudget_.
    if (open_.size() >= maxDepth_) {
        return false;
    }
    Json* container = add(type, weight);
    if (container == nullptr) {
        return false;
    }
    // The pointer stays valid while the container is open: additions go only to the innermost one,
    // so the array or object around it does not grow and move it.
    open_.push_back(container);
    return true;
}
