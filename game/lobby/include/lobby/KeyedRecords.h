#pragma once
// An ordered list of owned records keyed by one of their fields: the order is
// the order of first arrival, and a record whose key is already held
// overwrites the held one in place. Each record has its own allocation, so a
// pointer to one stays valid while others are added; it ends when that
// record is removed or the list is cleared or replaced.

#include <cstddef>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

template <class T, auto KeyMember>
class KeyedRecords {
  public:
    using Key = std::remove_cvref_t<decltype(std::declval<T>().*KeyMember)>;

    // Overwrites the record with the same key, or appends; the held record.
    T* put(const T& record) {
        if (T* held = find(record.*KeyMember)) {
            *held = record;
            return held;
        }
        items_.push_back(std::make_unique<T>(record));
        return items_.back().get();
    }

    // The whole list becomes these records (later duplicates of a key
    // overwrite earlier ones, as put does).
    void replace(std::span<const T> records) {
        items_.clear();
        for (const T& record : records) put(record);
    }

    T* find(const Key& key) const {
        return findIf([&](const T& r) { return r.*KeyMember == key; });
    }

    template <class Pred>
    T* findIf(Pred pred) const {
        for (const auto& item : items_) {
            if (pred(*item)) return item.get();
        }
        return nullptr;
    }

    // Null for an index out of the list.
    T* at(std::ptrdiff_t index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= items_.size()) return nullptr;
        return items_[static_cast<std::size_t>(index)].get();
    }

    template <class Pred>
    std::size_t countIf(Pred pred) const {
        std::size_t n = 0;
        for (const auto& item : items_) n += pred(*item) ? 1 : 0;
        return n;
    }

    // The index-th record (from 0) of those that pass pred; null when fewer do.
    template <class Pred>
    T* nthIf(std::ptrdiff_t index, Pred pred) const {
        if (index < 0) return nullptr;
        for (const auto& item : items_) {
            if (pred(*item) && index-- == 0) return item.get();
        }
        return nullptr;
    }

    bool remove(const Key& key) {
        for (auto it = items_.begin(); it != items_.end(); ++it) {
            if ((**it).*KeyMember == key) {
                items_.erase(it);
                return true;
            }
        }
        return false;
    }

    void clear() { items_.clear(); }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }

  private:
    std::vector<std::unique_ptr<T>> items_;
};
