#pragma once
// Lookup tables of code page 932, filled once from the converter's own answers so that long
// texts convert by lookup: every entry is what the converter gives for that byte, pair or
// unit, and whatever the tables do not know is left to the converter.

#include <array>
#include <cstdint>
#include <vector>

namespace plat {

class Cp932Table {
public:
    static constexpr char16_t kNoChar = 0xFFFF;  // the byte or pair is no character
    static constexpr uint16_t kNoCode = 0xFFFF;  // not in the tables: the converter decides

    // The tables, filled on first use; null when the converter could not fill them or answered
    // in a way the tables cannot hold (the callers then convert through the converter).
    static const Cp932Table* Get();

    // The character of a byte standing alone; kNoChar for lead bytes and unassigned bytes.
    char16_t Single(uint8_t byte) const { return single_[byte]; }
    // The character of a lead byte (IsCp932LeadByte) and the byte after it; kNoChar when the
    // pair is none.
    char16_t Pair(uint8_t lead, uint8_t trail) const { return pairs_[(RowOf(lead) << 8) | trail]; }
    // The bytes of a unit: one byte below 0x100, else the lead byte in the high half;
    // kNoCode for a unit the tables do not hold.
    uint16_t Code(char16_t unit) const { return codes_[unit]; }

private:
    Cp932Table();
    // Reads the converter's answers; false when the tables cannot stand for it.
    bool Fill();
    bool FillSingles();
    bool FillPairs();
    bool FillCodes();
    static uint32_t RowOf(uint8_t lead) { return lead < 0xE0 ? lead - 0x81u : lead - 0xE0u + 0x1Fu; }

    static constexpr uint32_t kLeadRows = (0x9F - 0x81 + 1) + (0xFC - 0xE0 + 1);

    std::array<char16_t, 256> single_{};
    std::vector<char16_t> pairs_;  // kLeadRows rows of 256 trail bytes
    std::vector<uint16_t> codes_;  // one per UTF-16 unit
};

}  // namespace plat
