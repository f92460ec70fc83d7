#pragma once
// Operations on the code-48 items of a text store, each at a given position: items of 12
// units, or 13 + n with a text, carrying three 16-bit values and a flag word for the ruled-line
// table code:
//   0x1C, 48, L (2 units), value 1, value 2, value 3, flags, [n, text (n units)], L, 48, 0x1F
// Bit 0 of the flags is set exactly when the item has a text. The first unit may carry the
// caller's record, every other unit carries the blank record.

#include <cstdint>

#include "control/textstore/text_attr_record.h"

namespace vlk {

class CTextStore;

struct Code48Header {
    uint16_t value1 = 0;
    uint16_t value2 = 0;
    uint16_t value3 = 0;
    uint16_t flags = 0;
    uint16_t textLength = 0;
};

class CCode48Item {
public:
    static constexpr uint16_t kHasText = 0x1;

    explicit CCode48Item(CTextStore* store) : store_(store) {}

    // A code-48 item with a sound length starts at pos.
    bool IsCode48At(int32_t pos);
    int32_t GetLength(int32_t pos);  // -1 when no item
    uint16_t GetValue1(int32_t pos);  // 0xFFFF when no item
    uint16_t GetValue2(int32_t pos);
    uint16_t GetValue3(int32_t pos);
    uint16_t GetFlags(int32_t pos);  // 0 when no item
    // The text length when flag bit 0 is set, 0 when clear, 0xFFFF when no item.
    uint16_t GetTextLength(int32_t pos);
    // Copies the text into buffer (capacity units): n when all n units were read, 0 when there
    // is no text, it does not fit or the read fell short, 0xFFFF when no item.
    uint16_t GetText(int32_t pos, char16_t* buffer, int32_t capacity);
    // The header and, when record is given, the first unit's record; 0 when no item.
    [[nodiscard]] int32_t ReadHeader(int32_t pos, Code48Header& header, CTextAttrRecord* record);
    [[nodiscard]] int32_t SetValue1(int32_t pos, uint16_t value);  // 1, or 0 when no item
    [[nodiscard]] int32_t SetValue2(int32_t pos, uint16_t value);
    [[nodiscard]] int32_t SetValue3(int32_t pos, uint16_t value);  // 1, or 0xFFFF when no item
    // The flag word; bit 0 keeps saying whether the item has a text. 1, or 0 when no item.
    [[nodiscard]] int32_t SetFlags(int32_t pos, uint16_t flags);
    // Inserts an item (flag bit 0 follows n); the first unit gets the record when given.
    // Returns its length, or 0 with the text unchanged.
    [[nodiscard]] int32_t Insert(int32_t pos, uint16_t value1, uint16_t value2, uint16_t value3, uint16_t flags, int32_t n,
                   const char16_t* text, const CTextAttrRecord* record);
    // Rebuilds the item with the same values, flags and first record and the new text; the
    // new item goes in before the old one is deleted. Returns the change of length; 0 when
    // there is no item or nothing could be changed.
    [[nodiscard]] int32_t SetText(int32_t pos, int32_t n, const char16_t* text);
    // Deletes the item: the units deleted, or 1 when no code-48 item starts at pos.
    [[nodiscard]] int32_t Delete(int32_t pos);
    [[nodiscard]] int32_t DeleteAt(int32_t pos, int32_t n);
    [[nodiscard]] int32_t GetCharAttrs(int32_t pos, CTextAttrRecord* records, int32_t n);

private:
    // The unit at pos + offset of the item at pos, or `none` when no item starts there.
    uint16_t HeaderUnit(int32_t pos, int32_t offset, uint16_t none);
    [[nodiscard]] int32_t WriteHeaderUnit(int32_t pos, int32_t offset, uint16_t value);

    CTextStore* store_;
};

}  // namespace vlk
