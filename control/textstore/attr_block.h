#pragma once
// A cursor over one attribute block of a text store: the in-text item of type 16 that carries
// settings of the text after it as a list of keys in ascending order, each with a few 16-bit
// values, closed by the key 0xFFFF with count 0:
//   0x1C, 16, L (2 units), {key, count, values...}..., 0xFFFF, 0, L (2 units), 16, 0x1F
// Key 143 holds a run-length coded sequence: its first unit is the number of values M, then
// pairs (value, repeat) each standing for repeat + 1 copies; with records, both units of a
// pair carry the record of its values (records are handed in and out in the neutral form).
// Key 144 is stored and read as 143.
//
// Operations on a detached cursor or a missing key return 0 and leave the text unchanged; an
// operation that inserts in steps takes back its own partial work when a step fails.

#include <cstdint>

#include "control/textstore/text_attr_record.h"

namespace vlk {

class CTextStore;

class CAttrBlock {
public:
    static constexpr uint16_t kRunKey = 143;
    static constexpr uint16_t kRunKeyAlias = 144;
    static constexpr uint16_t kEndKey = 0xFFFF;
    static constexpr int32_t kEmptyLength = 10;

    explicit CAttrBlock(CTextStore* store) : store_(store) {}

    // Attaches to the block at pos when unit pos+1 is 16 and its length is sound.
    [[nodiscard]] int32_t Attach(int32_t pos);
    // Attaches to the block that governs the text at pos: a block right there, or right after
    // fields there whose flag word has bit 17 set; else detaches. 1 when attached.
    [[nodiscard]] int32_t Locate(int32_t pos);
    bool IsAttached() const { return position_ >= 0; }
    int32_t Position() const { return position_; }
    int32_t Length() const { return length_; }
    [[nodiscard]] int32_t GetPosition(int32_t& pos) const;
    [[nodiscard]] int32_t GetLength(int32_t& length) const;
    [[nodiscard]] int32_t GetPlacement(int32_t& pos, int32_t& length) const;

    // Inserts an empty block at pos and attaches to it; length receives 10.
    [[nodiscard]] int32_t Create(int32_t pos, int32_t& length);
    // Deletes the attached block and detaches; length receives its length.
    [[nodiscard]] int32_t Delete(int32_t& length);

    // 1 when the key (for 143 also an entry stored as 144) is present. keyPos receives the
    // entry's key unit, or the first entry with a greater key (where the key belongs), -1 for
    // a block whose entries run past it; logicalLength the first value of a 143 entry.
    [[nodiscard]] int32_t FindKey(uint16_t key, int32_t& keyPos, int32_t& count, int32_t& logicalLength);
    [[nodiscard]] int32_t FindKeyPos(uint16_t key, int32_t& valuePos, int32_t& count);

    // The key's values into buffer: for 143 decoded (up to limit values when limit is positive
    // and below the logical length) with count the logical length or the limit; for other keys
    // min(count, limit) units (limit ignored when not positive). 0 when detached, absent or
    // short.
    [[nodiscard]] int32_t GetValue(uint16_t key, char16_t* buffer, int32_t limit, int32_t& count);
    // The same with one record per value (for 143 turned back to the neutral form).
    [[nodiscard]] int32_t GetValueWithAttrs(uint16_t key, char16_t* buffer, CTextAttrRecord* records, int32_t limit,
                              int32_t& count);
    // The logical length of 143, or the stored count of another key.
    [[nodiscard]] int32_t GetValueLength(uint16_t key, int32_t& count);

    // Sets or replaces the key's values; delta receives the change of the block's length.
    [[nodiscard]] int32_t SetValue(uint16_t key, int32_t n, const char16_t* values, int32_t& delta);
    [[nodiscard]] int32_t SetValueWithAttrs(uint16_t key, int32_t n, const char16_t* values, const CTextAttrRecord* records,
                              int32_t& delta);
    // As SetValueWithAttrs without the 144 mapping and the run-length form.
    [[nodiscard]] int32_t SetValueUnmapped(uint16_t key, int32_t n, const char16_t* values, const CTextAttrRecord* records,
                             int32_t& delta);
    // Deletes the key's entry; removed receives the units deleted.
    [[nodiscard]] int32_t RemoveKey(uint16_t key, int32_t& removed);
    // Inserts a copy of the block at target (not inside the block); with dropKey144 (target
    // after the block) entries stored as 144 are left out. copied receives the units inserted;
    // when the copy goes before the block, the cursor follows its block.
    [[nodiscard]] int32_t CopyBlockTo(int32_t target, int32_t& copied, bool dropKey144);
    // Writes the length into the header and the trailer.
    void SetLength(int32_t newLength);

private:
    enum class Mapping { kMapped, kUnmapped };
    // The entry of exactly key (or, with acceptAlias, one stored as 144); keyPos as FindKey.
    [[nodiscard]] int32_t FindEntry(uint16_t key, bool acceptAlias, int32_t& keyPos, int32_t& count);
    [[nodiscard]] int32_t SetEntry(uint16_t key, int32_t n, const char16_t* values, const CTextAttrRecord* records, Mapping mapping,
                     int32_t& delta);
    [[nodiscard]] int32_t ReadValues(uint16_t key, char16_t* buffer, CTextAttrRecord* records, int32_t limit, int32_t& count);
    void Detach();

    CTextStore* store_;
    int32_t position_ = -1;
    int32_t length_ = 0;
};

}  // namespace vlk
