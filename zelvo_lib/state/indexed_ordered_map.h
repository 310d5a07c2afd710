/*
 * Stores text-keyed members as separately allocated pairs in a vector that gives their order, and
 * finds them by a scan or through a table of hashes and positions. Lookups by text go through
 * lookup(), and emplace() reuses the hash it returns to enter a new member. An empty table is what
 * tells the methods to scan. Since the table refers to members by position, a change to the vector
 * must bring the table into step: adding enters one position, erasing builds a new table and
 * clearing empties both.
 */
#pragma once

#include "state/sip_hash.h"

#include <algorithm>
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

// Key must be constructible from K as well, because emplace() looks a key up as a string_view but
// stores it as a Key.
template <class K, class Key>
concept IndexedMapKey =
    std::is_convertible_v<const K&, std::string_view> && std::is_constructible_v<Key, K>;

// Keys of another type that compare with the texts (a Json string, say) are
// found by a scan, as nlohmann's ordered_map finds every key.
template <class K, class Key>
concept ScannedMapKey =
    !std::is_convertible_v<const K&, std::string_view> && requires(const Key& key, const K& other) {
    { key == other } -> std::convertible_to<bool>;
};

// The object type of Json: members keep the order they came in (member order
// is data here) and are found in constant time. Each member lives in a node of
// its own, so references to members stay valid while others come and go, and
// growing the list moves pointers, never members. Past a few members a hash
// index of positions sits beside the list; a plain scan would make a large
// object quadratic to parse. Erasing shifts the later members, as a vector
// does. Equality and ordering follow member order, as for nlohmann's
// ordered_map.
template <class Key, class T, class IgnoredLess = std::less<Key>,
          class IgnoredAllocator = std::allocator<std::pair<const Key, T>>>
class IndexedOrderedMap {
    static_assert(std::is_convertible_v<const Key&, std::string_view>, "keys are texts");

    using Node = std::unique_ptr<std::pair<const Key, T>>;
    using Nodes = std::vector<Node>;

    // Wraps an iterator over the vector of pointers and hides the second dereference. It is
    // invalidated as a vector iterator is: an emplace() that makes the vector reallocate ends it,
    // although a reference to the member stays good. The reference types supply the constness,
    // because a const unique_ptr still gives access to a mutable pair.
    template <bool isConst> class Iterator {
        using Base =
            std::conditional_t<isConst, typename Nodes::const_iterator, typename Nodes::iterator>;

    public:
        using iterator_category = std::random_access_iterator_tag;
        using iterator_concept = std::random_access_iterator_tag;
        using value_type = std::pair<const Key, T>;
        using difference_type = std::ptrdiff_t;
        using pointer = std::conditional_t<isConst, const value_type*, value_type*>;
        using reference = std::conditional_t<isConst, const value_type&, value_type&>;

        Iterator() = default;
        explicit Iterator(Base base) : base_(base) {}
        // From iterator to const_iterator; a template, so that it never stands in
        // for the copy constructor.
        template <bool otherConst>
        requires(isConst && !otherConst) Iterator(const Iterator<otherConst>& other)
            : base_(other.base_) {}

        reference operator*() const { return **base_; }
        pointer operator->() const { return base_->get(); }
        reference operator[](difference_type n) const { return *base_[n]; }

        Iterator& operator++() {
            ++base_;
            return *this;
        }
        Iterator operator++(int) { return Iterator(base_++); }
        Iterator& operator--() {
            --base_;
            return *this;
        }
        Iterator operator--(int) { return Iterator(base_--); }
        Iterator& operator+=(difference_type n) {
            base_ += n;
            return *this;
        }
        Iterator& operator-=(difference_type n) {
            base_ -= n;
            return *this;
        }
        friend Iterator operator+(Iterator it, difference_type n) { return it += n; }
        friend Iterator operator+(difference_type n, Iterator it) { return it += n; }
        friend Iterator operator-(Iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const Iterator& a, const Iterator& b) {
            return a.base_ - b.base_;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.base_ == b.base_; }
        friend auto operator<=>(const Iterator& a, const Iterator& b) {
            return a.base_ <=> b.base_;
        }

    private:
        // erase() needs base_ to work out positions, and the conversion to const_iterator reads
        // base_ of the other instantiation.
        friend class IndexedOrderedMap;
        template <bool> friend class Iterator;

        Base base_{};
    };

public:
    using key_type = Key;
    using mapped_type = T;
    using value_type = std::pair<const Key, T>;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = value_type&;
    using const_reference = const value_type&;
    using key_compare = std::equal_to<>;
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;

    // Maps up to this size are scanned; bigger ones build the index.
    static constexpr size_type scanLimit = 8;

    IndexedOrderedMap() = default;
    explicit IndexedOrderedMap(const IgnoredAllocator&) {}
    template <std::input_iterator InputIt>
    IndexedOrderedMap(InputIt first, InputIt last, const IgnoredAllocator& = IgnoredAllocator()) {
        insert(first, last);
    }
    IndexedOrderedMap(std::initializer_list<value_type> init,
                      const IgnoredAllocator& = IgnoredAllocator()) {
        insert(init.begin(), init.end());
    }
    // The table can be copied as it stands because it holds positions, not pointers, and the copy
    // keeps the same order. This relies on a text having the same hash in every map of the
    // process.
    IndexedOrderedMap(const IndexedOrderedMap& other) : slots_(other.slots_) {
        nodes_.reserve(other.nodes_.size());
        for (const Node& node : other.nodes_) {
            nodes_.push_back(std::make_unique<value_type>(*node));
        }
    }
    IndexedOrderedMap(IndexedOrderedMap&&) noexcept = default;
    IndexedOrderedMap& operator=(const IndexedOrderedMap& other) {
        if (this != &other) {
            // The copy is completed before anything is swapped, so an allocation that fails leaves
            // this map as it was.
            IndexedOrderedMap copy(other);
            swap(copy);
        }
        return *this;
    }
    IndexedOrderedMap& operator=(IndexedOrderedMap&&) noexcept = default;
    ~IndexedOrderedMap() = default;

    iterator begin() noexcept { return iterator(nodes_.begin()); }
    iterator end() noexcept { return iterator(nodes_.end()); }
    const_iterator begin() const noexcept { return const_iterator(nodes_.cbegin()); }
    const_iterator end() const noexcept { return const_iterator(nodes_.cend()); }
    const_iterator cbegin() const noexcept { return begin(); }
    const_iterator cend() const noexcept { return end(); }

    bool empty() const noexcept { return nodes_.empty(); }
    size_type size() const noexcept { return nodes_.size(); }
    size_type max_size() const noexcept { return nodes_.max_size(); }

    void clear() noexcept {
        nodes_.clear();
        // Dropping the table as well returns the map to scanning; old slots would point past the
        // end of the empty list.
        slots_.clear();
    }

    // A new member goes last; an existing key keeps its member and its place.
    template <IndexedMapKey<Key> K, class... Args>
    std::pair<iterator, bool> emplace(K&& key, Args&&... args) {
        const Lookup found = lookup(key);
        if (found.position != absent) {
            return {begin() + difference_type(found.position), false};
        }
        if (indexed()) {
            // The table grows before the member is added. If the allocation fails, list and table
            // still agree, and place() below needs no memory.
            reserveSlots(size() + 1);
        }
        nodes_.push_back(std::make_unique<value_type>(
            std::piecewise_construct, std::forward_as_tuple(std::forward<K>(key)),
            std::forward_as_tuple(std::forward<Args>(args)...)));
        if (indexed()) {
            // The hash from lookup() is valid here because the map was already indexed then. A
            // scanned map got hash 0, which never reaches the table, since buildIndex() computes
            // each hash itself.
            place(found.hash, size() - 1);
        } else if (size() > scanLimit) {
            // Runs when the ninth member has been added to a map without a table.
            buildIndex();
        }
        return {std::prev(end()), true};
    }

    std::pair<iterator, bool> insert(const value_type& value) {
        return emplace(value.first, value.second);
    }
    std::pair<iterator, bool> insert(value_type&& value) {
        // The key is const inside the pair and is copied; only the value can be moved. If the key
        // exists already, the value is not moved from.
        return emplace(value.first, std::move(value.second));
    }
    // The first of several equal keys wins: inserting a=1 and then a=2 leaves a=1.
    template <std::input_iterator InputIt> void insert(InputIt first, InputIt last) {
        for (; first != last; ++first) {
            const auto& item = *first;
            emplace(item.first, item.second);
        }
    }

    // A missing key is added with a value-initialised T, so even a read through this overload can
    // grow the map. The const overload throws instead.
    template <IndexedMapKey<Key> K> T& operator[](K&& key) {
        return emplace(std::forward<K>(key)).first->second;
    }
    const T& operator[](std::string_view key) const { return at(key); }

    // Removing const is sound here because the nodes hold a non-const T and this map itself is not
    // const.
    T& at(std::string_view key) { return const_cast<T&>(std::as_const(*this).at(key)); }
    const T& at(std::string_view key) const {
        const size_type position = lookup(key).position;
        if (position == absent) {
            throw std::out_of_range("key not found");
        }
        return nodes_[position]->second;
    }

    iterator find(std::string_view key) { return iteratorAt(lookup(key).position); }
    const_iterator find(std::string_view key) const { return iteratorAt(lookup(key).position); }
    size_type count(std::string_view key) const { return contains(key) ? 1 : 0; }
    bool contains(std::string_view key) const { return lookup(key).position != absent; }

    // Goes through the members one by one even when a table exists, because such a key has no text
    // to hash.
    template <ScannedMapKey<Key> K> iterator find(const K& key) {
        return std::find_if(begin(), end(),
                            [&key](const value_type& member) { return member.first == key; });
    }
    template <ScannedMapKey<Key> K> const_iterator find(const K& key) const {
        return std::find_if(begin(), end(),
                            [&key](const value_type& member) { return member.first == key; });
    }
    template <ScannedMapKey<Key> K> size_type count(const K& key) const {
        return find(key) == end() ? 0 : 1;
    }
    template <ScannedMapKey<Key> K> bool contains(const K& key) const { return find(key) != end(); }

    size_type erase(std::string_view key) {
        const const_iterator it = find(key);
        if (it == end()) {
            return 0;
        }
        // key is not read after this, so it may be a view of the erased member's own name.
        erase(it);
        return 1;
    }
    iterator erase(const_iterator pos) { return erase(pos, std::next(pos)); }
    iterator erase(const_iterator first, const_iterator last) {
        const auto from = first.base_ - nodes_.cbegin();
        const auto to = last.base_ - nodes_.cbegin();
        if (from != to) {
            // The new table is made first: it is computed from the old size, and if its allocation
            // fails nothing has changed yet. It costs a pass over the whole table for each call,
            // so removing a range at once is cheaper than removing its members singly.
            std::vector<Slot> table = slotsWithout(size_type(from), size_type(to));
            nodes_.erase(nodes_.begin() + from, nodes_.begin() + to);
            slots_ = std::move(table);
        }
        return begin() + from;
    }

    // Both parts must change hands together, since the positions in a table are only right for its
    // own list.
    void swap(IndexedOrderedMap& other) noexcept {
        nodes_.swap(other.nodes_);
        slots_.swap(other.slots_);
    }
    friend void swap(IndexedOrderedMap& a, IndexedOrderedMap& b) noexcept { a.swap(b); }

    // Order counts: {a:1, b:2} and {b:2, a:1} are not equal.
    friend bool operator==(const IndexedOrderedMap& a, const IndexedOrderedMap& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend auto operator<=>(const IndexedOrderedMap& a, const IndexedOrderedMap& b) {
        return std::lexicographical_compare_three_way(
            a.begin(), a.end(), b.begin(), b.end(),
            [](const value_type& x, const value_type& y) { return x <=> y; });
    }

private:
    using Hash = SipHash<1, 3>;

    static constexpr size_type absent = std::numeric_limits<size_type>::max();
    static constexpr size_type minSlots = 32;

    // Open addressing with linear probing; the full hash is kept so that
    // probing rarely touches a key and resizing never hashes one again.
    struct Slot {
        std::uint64_t hash = 0;
        size_type position = absent;
    };

    struct Lookup {
        size_type position = absent;
        std::uint64_t hash = 0; // set when the map is indexed
    };

    bool indexed() const noexcept { return !slots_.empty(); }

    iterator iteratorAt(size_type position) {
        return position == absent ? end() : begin() + difference_type(position);
    }
    const_iterator iteratorAt(size_type position) const {
        return position == absent ? end() : begin() + difference_type(position);
    }

    // Returns the position, or absent together with the hash so that emplace() need not compute it
    // again. In a table of 32 slots a hash of 70 starts at slot 6 (70 & 31); if that is taken by
    // another key, slot 7 follows, and slot 31 wraps to 0. The first free slot proves the key
    // missing. That holds because erasing rebuilds the table and so leaves no gaps in a probe run,
    // and the search ends because some slots are always free.
    Lookup lookup(std::string_view key) const {
        if (!indexed()) {
            for (size_type i = 0; i < nodes_.size(); ++i) {
                if (std::string_view(nodes_[i]->first) == key) {
                    return {i, 0};
                }
            }
            return {};
        }
        const std::uint64_t hash = Hash::processWide()(key);
        const size_type mask = slots_.size() - 1;
        for (size_type i = size_type(hash) & mask; slots_[i].position != absent;
             i = (i + 1) & mask) {
            const Slot& slot = slots_[i];
            if (slot.hash == hash && std::string_view(nodes_[slot.position]->first) == key) {
                return {slot.position, hash};
            }
        }
        return {absent, hash};
    }

    // At most three quarters of the slots are taken.
    static size_type slotCountFor(size_type members) {
        size_type count = minSlots;
        while (count / 4 * 3 < members) {
            count *= 2;
        }
        return count;
    }

    // Does not look for an equal key, so the caller must know that the member is not in the table
    // yet. At least one slot must be free, or the loop would not end.
    static void placeIn(std::vector<Slot>& table, std::uint64_t hash, size_type position) {
        const size_type mask = table.size() - 1;
        size_type i = size_type(hash) & mask;
        while (table[i].position != absent) {
            i = (i + 1) & mask;
        }
        table[i] = Slot{hash, position};
    }

    void place(std::uint64_t hash, size_type position) { placeIn(slots_, hash, position); }

    void reserveSlots(size_type members) {
        // Same limit as in slotCountFor(): with 32 slots the 24th member still fits and the 25th
        // moves the table to 64.
        if (members <= slots_.size() / 4 * 3) {
            return;
        }
        std::vector<Slot> table(slotCountFor(members));
        for (const Slot& slot : slots_) {
            if (slot.position != absent) {
                placeIn(table, slot.hash, slot.position);
            }
        }
        slots_ = std::move(table);
    }

    void buildIndex() {
        // Filled apart from slots_, so that a failed allocation leaves a map that is still scanned
        // correctly.
        std::vector<Slot> table(slotCountFor(size()));
        for (size_type i = 0; i < nodes_.size(); ++i) {
            placeIn(table, Hash::processWide()(nodes_[i]->first), i);
        }
        slots_ = std::move(table);
    }

    // The index once members [from, to) are gone: later ones move up; a map
    // small enough to scan drops it.
    std::vector<Slot> slotsWithout(size_type from, size_type to) const {
        const size_type remaining = size() - (to - from);
        if (!indexed() || remaining <= scanLimit) {
            return {};
        }
        std::vector<Slot> table(slotCountFor(remaining));
        for (const Slot& slot : slots_) {
            if (slot.position == absent || (slot.position >= from && slot.position < to)) {
                continue;
            }
            placeIn(table, slot.hash,
                    slot.position < from ? slot.position : slot.position - (to - from));
        }
        return table;
    }

    Nodes nodes_;
    // Empty while the map is scanned; otherwise it has one taken slot for each member, whose
    // position is an index into nodes_.
    std::vector<Slot> slots_;
};
