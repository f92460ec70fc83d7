#pragma once
// Stand-ins for the frame record codecs in the frame-record-body tests and fuzzing: the stored
// record is the working record's first bytes.

#include <algorithm>
#include <cstdint>
#include <span>

namespace vlk::record_test {

// The working record cleared, then the stored bytes at its start.
inline bool UnpackStoredHead(std::span<const uint8_t> stored, std::span<uint8_t> working) {
    std::fill(working.begin(), working.end(), uint8_t{0});
    std::copy(stored.begin(), stored.end(), working.begin());
    return true;
}

// The working record's first bytes, as many as the stored record holds.
inline bool PackStoredHead(std::span<const uint8_t> working, std::span<uint8_t> stored) {
    std::copy_n(working.begin(), stored.size(), stored.begin());
    return true;
}

}  // namespace vlk::record_test
