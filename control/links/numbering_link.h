#pragma once
// The link records of numbering fields (42 bytes) and numbering reference fields (38 bytes),
// kept in their slots of the two link tables in the machine's (little-endian) byte order.

#include <array>
#include <cstdint>

namespace vlk {

struct NumberingLink {
    static constexpr uint32_t kSize = 42;

    int16_t next = -1;
    int16_t prev = -1;
    int32_t position = -1;  // of the field in its text
    uint8_t dirty = 1;      // the result must be rebuilt
    uint8_t fixed = 0;      // shows fixedNumber
    uint8_t referenced = 0;
    uint8_t created = 1;    // set when made or loaded
    uint8_t numberValid = 0;
    int16_t level = 0;      // 0 .. 13
    int16_t number = -1;
    int16_t fixedNumber = 0;
    int16_t reference = -1;  // a reference that points here
    int16_t id = -1;
    int32_t marked = 0;
    int32_t areaKind = 0;   // 0 body, 1 footnote area, 3 layout-box text, -1 not given
    int32_t areaId = 0;     // the layout-box text's store id
    int32_t fresh = 1;      // not rendered yet

    void Encode(std::array<uint8_t, kSize>& out) const;
    static NumberingLink Decode(const std::array<uint8_t, kSize>& in);
};

struct NumberingReference {
    static constexpr uint32_t kSize = 38;

    int16_t next = -1;
    int16_t prev = -1;
    int32_t position = -1;
    uint8_t dirty = 1;
    uint8_t resolved = 0;  // target names a live numbering link
    uint8_t orphan = 0;    // turned into plain text at its next update
    int16_t target = -1;
    int16_t id = -1;
    int32_t marked = 0;
    int32_t created = 1;
    int32_t areaKind = 0;  // 0 body, 1 footnote area
    int32_t areaId = 0;
    int16_t orphanWidth = 0;  // "=" shown while the target is missing
    int32_t fresh = 1;

    void Encode(std::array<uint8_t, kSize>& out) const;
    static NumberingReference Decode(const std::array<uint8_t, kSize>& in);
};

}  // namespace vlk
