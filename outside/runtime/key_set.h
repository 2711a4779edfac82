#pragma once
// A control's alerted key codes: a few dozen small numbers kept sorted in one block. A list takes
// about a hundred of them at every opening, which a node per key made a fair part of the cost.
#include <algorithm>
#include <initializer_list>
#include <vector>

namespace rt {

class KeySet {
public:
    using value_type = int;
    using const_iterator = std::vector<int>::const_iterator;
    using iterator = const_iterator;

    KeySet() = default;
    KeySet(std::initializer_list<int> keys) { insert(keys); }

    void insert(int key) {
        auto at = std::lower_bound(keys_.begin(), keys_.end(), key);
        if (at == keys_.end() || *at != key) keys_.insert(at, key);
    }
    template <typename It>
    void insert(It first, It last) {
        keys_.insert(keys_.end(), first, last);
        std::sort(keys_.begin(), keys_.end());
        keys_.erase(std::unique(keys_.begin(), keys_.end()), keys_.end());
    }
    void insert(std::initializer_list<int> keys) { insert(keys.begin(), keys.end()); }
    void erase(int key) {
        auto at = std::lower_bound(keys_.begin(), keys_.end(), key);
        if (at != keys_.end() && *at == key) keys_.erase(at);
    }
    std::size_t count(int key) const { return std::binary_search(keys_.begin(), keys_.end(), key) ? 1 : 0; }
    bool empty() const { return keys_.empty(); }
    std::size_t size() const { return keys_.size(); }
    const_iterator begin() const { return keys_.begin(); }
    const_iterator end() const { return keys_.end(); }
    bool operator==(const KeySet&) const = default;

private:
    std::vector<int> keys_;
};

}  // namespace rt
