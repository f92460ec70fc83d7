#pragma once
// The font keys a stored text uses, each once, in the order they were first met. A text may
// name any of the 65,536 keys, so whether a key is held is answered by a bit per key, not by a
// search of the list.

#include <bitset>
#include <cstdint>
#include <vector>

namespace vlk {

class CFontKeyList {
public:
    // Appends the key unless the list holds it (std::bad_alloc when the list cannot grow).
    void Add(uint16_t key) {
        if (held_.test(key)) return;
        keys_.push_back(key);
        held_.set(key);
    }
    // Empties the list in time of its length.
    void Clear() {
        for (const uint16_t key : keys_) held_.reset(key);
        keys_.clear();
    }
    const std::vector<uint16_t>& Keys() const { return keys_; }

private:
    std::vector<uint16_t> keys_;
    std::bitset<65536> held_;
};

}  // namespace vlk
