#pragma once
// A cursor over one code-32 item of a text store: an item of 12 + n units carrying two 16-bit
// words, a 32-bit value and a payload of n units for the editing engine and the converters:
//   0x1C, 32, L (2 units), first word, value (2 units, low half first), second word,
//   payload (n units), L (2 units), 32, 0x1F
// Every unit carries the blank record. The numbers mean nothing to the text store.

#include <cstdint>

namespace vlk {

class CTextStore;

struct Code32Header {
    uint16_t firstWord = 0;
    uint32_t value = 0;
    uint16_t secondWord = 0;
    int32_t payloadLength = 0;
};

class CCode32Item {
public:
    explicit CCode32Item(CTextStore* store) : store_(store) {}

    // Nothing attached; Bind tells whether the store is set.
    [[nodiscard]] bool Bind(CTextStore* store);
    [[nodiscard]] int32_t BindAndOpen(CTextStore* store, int32_t pos);
    // Gives the store back and forgets it.
    CTextStore* Release();

    // Attaches to the code-32 item at pos; 0 when none starts there (or its length is damaged).
    [[nodiscard]] int32_t Open(int32_t pos);
    [[nodiscard]] int32_t GetHeader(Code32Header& header) const;
    // n payload units from offset; 0 when not attached or the range passes the payload.
    [[nodiscard]] int32_t ReadPayload(int32_t offset, int32_t n, char16_t* buffer);
    // Inserts an item (does not attach); length receives 12 + n. 0 with the text unchanged on
    // failure.
    [[nodiscard]] int32_t Insert(int32_t pos, uint16_t firstWord, uint32_t value, uint16_t secondWord, const char16_t* payload,
                   int32_t n, int32_t& length);
    // Deletes the attached item; length receives its length. The position value stays.
    [[nodiscard]] int32_t Delete(int32_t& length);
    // A payload-less item whose value holds the low 16 bits of value (first word 1 when value
    // is 0) followed by a line feed; returns the units inserted (13), or 0.
    [[nodiscard]] static int32_t InsertWithBreak(int32_t pos, CTextStore* store, int32_t value);

    bool IsAttached() const { return position_ >= 0; }
    int32_t Position() const { return position_; }
    int32_t ItemLength() const { return itemLength_; }

private:
    CTextStore* store_;
    int32_t position_ = -1;
    int32_t itemLength_ = 0;
    Code32Header header_;
};

}  // namespace vlk
