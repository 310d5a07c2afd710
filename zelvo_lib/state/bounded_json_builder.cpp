#include "state/bounded_json_builder.h"

#include <utility>

BoundedJsonBuilder::BoundedJsonBuilder(std::size_t maxDepth, std::size_t maxValues)
    : maxDepth_(maxDepth), maxValues_(maxValues) {}

bool BoundedJsonBuilder::null() {
    return add(nullptr) != nullptr;
}

bool BoundedJsonBuilder::boolean(bool value) {
    return add(value) != nullptr;
}

bool BoundedJsonBuilder::number_integer(Json::number_integer_t value) {
    return add(value) != nullptr;
}

bool BoundedJsonBuilder::number_unsigned(Json::number_unsigned_t value) {
    return add(value) != nullptr;
}

bool BoundedJsonBuilder::number_float(Json::number_float_t value, const std::string&) {
    return add(value) != nullptr;
}

bool BoundedJsonBuilder::string(std::string& value) {
    return add(value) != nullptr;
}

bool BoundedJsonBuilder::binary(Json::binary_t& value) {
    return add(Json::binary(std::move(value))) != nullptr;
}

bool BoundedJsonBuilder::start_object(std::size_t) {
    return open(Json::value_t::object);
}

bool BoundedJsonBuilder::key(std::string& name) {
    // A repeated name keeps its first place and takes the last value.
    member_ = &open_.back()->get_ref<Json::object_t&>()[name];
    return true;
}

bool BoundedJsonBuilder::end_object() {
    open_.pop_back();
    return true;
}

bool BoundedJsonBuilder::start_array(std::size_t) {
    return open(Json::value_t::array);
}

bool BoundedJsonBuilder::end_array() {
    open_.pop_back();
    return true;
}

bool BoundedJsonBuilder::parse_error(std::size_t, const std::string&, const Json::exception&) {
    return false;
}

Json* BoundedJsonBuilder::add(Json value) {
    if (++values_ > maxValues_) {
        return nullptr;
    }
    if (open_.empty()) {
        root_ = std::move(value);
        return &root_;
    }
    Json& parent = *open_.back();
    if (parent.is_array()) {
        auto& items = parent.get_ref<Json::array_t&>();
        items.push_back(std::move(value));
        return &items.back();
    }
    *member_ = std::move(value);
    return member_;
}

bool BoundedJsonBuilder::open(Json::value_t type) {
    if (open_.size() >= maxDepth_) {
        return false;
    }
    Json* container = add(type);
    if (container == nullptr) {
        return false;
    }
    open_.push_back(container);
    return true;
}
