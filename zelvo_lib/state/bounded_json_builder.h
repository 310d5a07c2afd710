#pragma once

#include "state/json.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// Builds a Json value from the parser's events (nlohmann's SAX interface)
// within a budget: at most maxDepth nested arrays and objects, and at most
// budget bytes of memory for the values, each weighed by what it takes on the
// heap. The first event past the budget stops the parse, so a hostile text
// costs no more than the budget however long it is.
class BoundedJsonBuilder {
public:
    // What a value weighs, in bytes: its peak with 64-bit glibc, measured by
    // bench/json_parse_bench, rounded up. A value in an array takes 16 bytes
    // in its parent's vector, up to as much again while the vector grows
    // (malloc may keep the old buffers) or is freed (nlohmann then moves the
    // items into a list of its own): 35 to 44 bytes a number measured. An
    // array or object adds its heap header; a member its node, its place in
    // the member list and in the hash index, with their growth (137
    // measured); a text longer than the 15 bytes kept inline adds its buffer.
    // The parser keeps its longest token until the parse ends, so that much
    // counts once more.
    struct Weight {
        static constexpr std::size_t item = 44;
        static constexpr std::size_t array = 40;
        static constexpr std::size_t object = 72;
        static constexpr std::size_t member = 144;
        static constexpr std::size_t string = 48;
        static constexpr std::size_t inlineText = 15;
        static constexpr std::size_t textBlock = 24;
    };

    // The budget of one text or packet, compressed bytes included. The target
    // is a peak of twice the inflate bound, 32 MiB; 2 MiB stay for what is not
    // weighed (the parser's buffers, malloc's slack). 200,000 keys weigh
    // 27.5 MiB and pass with their compressed bytes; the bombs measured stop
    // between 25 and 31 MiB.
    static constexpr std::size_t standardBudget = 30 * 1024 * 1024;

    BoundedJsonBuilder(std::size_t maxDepth, std::size_t budget);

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

    // Places a value that another builder made and weighed as the next
    // value; false once the budget is spent.
    bool adopt(Json value);
    // Counts memory held beside the values (bytes a reader collects from the
    // text) against the same budget; false once it is spent.
    bool charge(std::size_t bytes);
    std::size_t remaining() const { return budget_ - used_; }
    // Whether a charge was refused: the value was past the budget.
    bool overBudget() const { return overBudget_; }

    // The value built; whole only when the parse ended with success.
    Json take() { return std::move(root_); }

private:
    // Places a value weighing weight (besides its place in an array) in the
    // open container, or as the root; null once the budget is spent.
    Json* add(Json value, std::size_t weight);
    bool open(Json::value_t type, std::size_t weight);
    // Charges a text or number token of the given length.
    bool chargeToken(std::size_t length, std::size_t weight);

    std::size_t maxDepth_;
    std::size_t budget_;
    std::size_t used_ = 0;
    bool overBudget_ = false;
    std::size_t longestToken_ = 0;
    Json root_;
    std::vector<Json*> open_;
    Json* member_ = nullptr;
};
