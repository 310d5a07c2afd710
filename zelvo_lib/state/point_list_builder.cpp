/*
 * Sorts parser events into point records without holding the whole document. For each event,
 * place() works out from the open depth and the skip count where the value belongs; scalars then
 * go through scalar() and containers through open() and end(). One point at a time is built in
 * point_, and when its object closes it is appended to records_ as bytes and its builder is
 * dropped. A handler that returns false stops the parse.
 */
#include "state/point_list_builder.h"

#include "state/json_whitespace_filter.h"

#include <istream>

namespace {

// What one point may hold while it is read.
constexpr std::size_t pointBudget = 64 * 1024;
// The records grow by half again at a time, at least by this much.
constexpr std::size_t growth = 64 * 1024;
// What the members that are not points may hold.
constexpr std::size_t othersBudget = 4 * 1024;

} // namespace

PointListBuilder::PointListBuilder(std::size_t maxDepth, std::size_t budget)
    : maxDepth_(maxDepth), budget_(budget), others_(1, othersBudget) {
    others_.start_object(0);
}

Json PointListBuilder::take() {
    // A single recorded point decides the result: {"result":"NG"} comes back as an object, but
    // {"7":{},"result":"OK"} gives only the bytes of point 7.
    if (records_.empty()) {
        return others_.take();
    }
    return Json::binary(std::move(records_));
}

// In {"7":{"temp":[1]}} the outer object is at Root, the value of "7" at Point, the array at
// Attribute and the 1 at Inside. The skip count is tested first because depth_ keeps counting
// within values left out.
PointListBuilder::Place PointListBuilder::place() const {
    if (skipped_ > 0) {
        return Place::Skipped;
    }
    switch (depth_) {
    case 0:
        return Place::Root;
    case 1:
        return Place::Point;
    case 2:
        return Place::Attribute;
    default:
        return Place::Inside;
    }
}

bool PointListBuilder::scalar(const std::function<bool(BoundedJsonBuilder&)>& add) {
    switch (place()) {
    case Place::Root:
        // A list that is not an object lists nothing.
        finished_ = true;
        return true;
    case Place::Point:
        // A refusal is kept only as far as its small budget goes.
        if (others_.key(id_)) {
            add(others_);
        }
        return true;
    case Place::Skipped:
        return true;
    case Place::Attribute:
        // key() set the flag for this one value; it must be cleared here, or the next value would
        // be judged by it.
        if (dropNext_) {
            dropNext_ = false;
            return true;
        }
        [[fallthrough]];
    case Place::Inside:
        if (!add(*point_)) {
            overBudget_ = point_->overBudget();
            return false;
        }
        return true;
    }
    return true;
}

bool PointListBuilder::open(bool object) {
    // Skipped containers count too, so an ignored attribute can't nest deeper than the rest. With
    // a limit of 128, the 129th open container is refused.
    if (depth_ >= maxDepth_) {
        return false;
    }
    // Taken before depth_ rises, since it must describe where the new container stands and not
    // what is inside it.
    const Place at = place();
    ++depth_;
    switch (at) {
    case Place::Root:
        // For an array as root, the count stays above zero until its end, so everything within it
        // is passed over.
        skipped_ = object ? 0 : 1;
        return true;
    case Place::Point:
        if (!object) {
            skipped_ = 1;
            return true;
        }
        // A fresh builder gives each point its own budget, whatever earlier points used.
        point_.emplace(maxDepth_, pointBudget);
        return point_->start_object(0);
    case Place::Skipped:
        ++skipped_;
        return true;
    case Place::Attribute:
        if (dropNext_) {
            dropNext_ = false;
            skipped_ = 1;
            return true;
        }
        [[fallthrough]];
    case Place::Inside:
        if (!(object ? point_->start_object(0) : point_->start_array(0))) {
            overBudget_ = point_->overBudget();
            return false;
        }
        return true;
    }
    return true;
}

bool PointListBuilder::end(bool object) {
    // After this step depth_ is that of the parent: closing a point leaves 1, which triggers the
    // append below, and closing the list leaves 0.
    --depth_;
    if (skipped_ > 0) {
        --skipped_;
    } else if (depth_ >= 1) {
        if (!(object ? point_->end_object() : point_->end_array())) {
            return false;
        }
        if (depth_ == 1) {
            PointRecords::append(records_, id_, point_->take());
            point_.reset();
            if (!reserve()) {
                return false;
            }
        }
    }
    // A scalar root has no closing event, so scalar() sets the flag itself.
    if (depth_ == 0) {
        finished_ = true;
    }
    return true;
}

bool PointListBuilder::reserve() {
    // Grows once less than 16 KiB is free. From a capacity of 40 bytes the next is 40 + 20 + 65536
    // = 65596, then 65596 + 32798 + 65536 = 163930. The new capacity, not the bytes in use, is
    // held against the budget.
    if (records_.capacity() - records_.size() >= growth / 4) {
        return true;
    }
    const std::size_t grown = records_.capacity() + records_.capacity() / 2 + growth;
    if (grown > budget_) {
        overBudget_ = true;
        return false;
    }
    records_.reserve(grown);
    return true;
}

bool PointListBuilder::null() {
    // The scalar events differ only in the builder call they pass on; scalar() picks the builder
    // that gets it, or none. It runs the call before returning, so capturing the parser's strings
    // by reference is sound.
    return scalar([](BoundedJsonBuilder& b) { return b.null(); });
}

bool PointListBuilder::boolean(bool value) {
    return scalar([value](BoundedJsonBuilder& b) { return b.boolean(value); });
}

bool PointListBuilder::number_integer(Json::number_integer_t value) {
    return scalar([value](BoundedJsonBuilder& b) { return b.number_integer(value); });
}

bool PointListBuilder::number_unsigned(Json::number_unsigned_t value) {
    return scalar([value](BoundedJsonBuilder& b) { return b.number_unsigned(value); });
}

bool PointListBuilder::number_float(Json::number_float_t value, const std::string& text) {
    return scalar([value, &text](BoundedJsonBuilder& b) { return b.number_float(value, text); });
}

bool PointListBuilder::string(std::string& value) {
    return scalar([&value](BoundedJsonBuilder& b) { return b.string(value); });
}

bool PointListBuilder::binary(Json::binary_t& value) {
    return scalar([&value](BoundedJsonBuilder& b) { return b.binary(value); });
}

bool PointListBuilder::start_object(std::size_t) {
    return open(true);
}

bool PointListBuilder::key(std::string& name) {
    switch (place()) {
    case Place::Point:
        // Ids longer than a point may hold are refused with the list.
        if (name.size() > pointBudget) {
            return false;
        }
        id_ = name;
        return true;
    case Place::Attribute:
        // The name of an attribute not kept never reaches the point's builder, so its value must
        // be dropped as well; the flag tells scalar() and open() to do so.
        dropNext_ = !PointRecords::isKept(name);
        return dropNext_ || point_->key(name);
    case Place::Inside:
        return point_->key(name);
    default:
        return true;
    }
}

bool PointListBuilder::end_object() {
    return end(true);
}

bool PointListBuilder::start_array(std::size_t) {
    return open(false);
}

bool PointListBuilder::end_array() {
    return end(false);
}

bool PointListBuilder::parse_error(std::size_t, const std::string&, const Json::exception&) {
    return false;
}

std::optional<Json> PointListBuilder::parse(const QByteArray& text, std::size_t budget,
                                            bool* overBudget) {
    JsonWhitespaceFilter filter(text.cbegin(), text.cend());
    std::istream input(&filter);
    PointListBuilder builder(JsonText::maxDepth, budget);
    const bool parsed = Json::sax_parse(input, &builder);
    // Written on success too, so the caller's variable doesn't keep an old value.
    if (overBudget != nullptr) {
        *overBudget = builder.overBudget();
    }
    if (!parsed) {
        return std::nullopt;
    }
    return builder.take();
}
