#pragma once
// The 52-byte link record of one footnote, kept in its slot of the footnote link table in the
// machine's (little-endian) byte order.

#include <array>
#include <cstdint>

namespace vlk {

struct FootnoteLink {
    static constexpr uint32_t kSize = 52;

    int16_t next = -1;          // next footnote in text order
    int16_t prev = -1;          // previous footnote in text order
    int32_t markPosition = -1;  // the reference mark (kind 14) in the body
    int32_t areaPosition = -1;  // the number (kind 15) in the footnote area
    uint8_t markDirty = 1;      // the reference mark's result must be rebuilt
    uint8_t areaDirty = 1;      // the footnote-area number must be rebuilt
    uint8_t numbered = 0;       // takes part in numbering
    uint8_t fixed = 0;          // shows fixedNumber
    uint8_t numberValid = 0;
    int16_t nextNumbered = -1;
    int16_t prevNumbered = -1;
    int16_t number = 0;
    int16_t pageGroup = 0;      // the page on which it is numbered
    int16_t id = -1;
    int16_t fixedNumber = 0;
    int32_t marked = 0;         // selected for copy
    int32_t markFresh = 1;      // the reference mark has not been rendered yet
    int32_t areaFresh = 1;      // the footnote-area number has not been rendered yet

    void Encode(std::array<uint8_t, kSize>& out) const;
    static FootnoteLink Decode(const std::array<uint8_t, kSize>& in);
};

}  // namespace vlk
