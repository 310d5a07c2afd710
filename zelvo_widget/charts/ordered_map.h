#pragma once

#include <QString>

#include <initializer_list>
#include <utility>
#include <vector>

// A small map that keeps its keys in insertion order: series, slices and
// legend entries are drawn in the order the caller gave them.
template <typename V> class OrderedMap {
public:
    using Entry = std::pair<QString, V>;
    using const_iterator = typename std::vector<Entry>::const_iterator;
    using iterator = typename std::vector<Entry>::iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<Entry> entries) {
        for (const Entry& entry : entries) {
            insert(entry.first, entry.second);
        }
    }

    // Replaces the value of a known key in place, else appends.
    void insert(const QString& key, V value) {
        if (V* existing = find(key)) {
            *existing = std::move(value);
        } else {
            entries_.emplace_back(key, std::move(value));
        }
    }

    const V* find(const QString& key) const {
        for (const Entry& entry : entries_) {
            if (entry.first == key) {
                return &entry.second;
            }
        }
        return nullptr;
    }
    V* find(const QString& key) {
        return const_cast<V*>(static_cast<const OrderedMap&>(*this).find(key));
    }
    bool contains(const QString& key) const { return find(key) != nullptr; }

    qsizetype size() const { return static_cast<qsizetype>(entries_.size()); }
    bool empty() const { return entries_.empty(); }
    const Entry& at(qsizetype index) const { return entries_[static_cast<size_t>(index)]; }

    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }

    bool operator==(const OrderedMap& other) const = default;

private:
    std::vector<Entry> entries_;
};
