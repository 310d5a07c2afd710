#pragma once

#include "state/json.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// Builds a Json value from the parser's events (nlohmann's SAX interface)
// within a budget: at most maxDepth nested arrays and objects, and at most
// maxValues values in all. The first event past the budget stops the parse,
// so a hostile text costs no more than the budget however long it is.
class BoundedJsonBuilder {
public:
    BoundedJsonBuilder(std::size_t maxDepth, std::size_t maxValues);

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

    // The value built; whole only when the parse ended with success.
    Json take() { return std::move(root_); }

private:
    // Places a value in the open container, or as the root; null once the
    // budget is spent.
    Json* add(Json value);
    bool open(Json::value_t type);

    std::size_t maxDepth_;
    std::size_t maxValues_;
    std::size_t values_ = 0;
    Json root_;
    std::vector<Json*> open_;
    Json* member_ = nullptr;
};
