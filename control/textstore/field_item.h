#pragma once
// A cursor attached to one field item of a text store, for callers that create a field with
// its parameters and work on it: reads its header and data, finds, sets and walks its
// parameters (kept in ascending key order), finds the next field and deletes a field whole.

#include <cstdint>

#include "control/textstore/text_attr_record.h"

namespace vlk {

class CTextStore;

class CFieldItem {
public:
    CFieldItem() = default;
    explicit CFieldItem(CTextStore* store) { Init(store); }

    // Nothing attached.
    void Init(CTextStore* store);
    // Attaches to the field item at pos; 0 when none starts there (or its length is damaged).
    [[nodiscard]] int32_t Open(int32_t pos);
    // Inserts a field item with n data units (their records, or blank ones) and attaches to
    // it; length receives 12 + n. 0 with the text unchanged on failure.
    [[nodiscard]] int32_t Create(int32_t pos, uint16_t kind, uint32_t flags, uint16_t word, int32_t n, const char16_t* data,
                   const CTextAttrRecord* records, int32_t& length);
    // n data units from offset (and their records when asked); 0 when not attached or the
    // range passes the data.
    [[nodiscard]] int32_t ReadData(int32_t offset, int32_t n, char16_t* buffer, CTextAttrRecord* records);
    // The position after the field's parameters; -1 when not attached or a parameter cannot be
    // measured.
    [[nodiscard]] int32_t EndOfParams();
    // Walks the parameters up to the first greater key: pos receives the parameter with the
    // key, or the place where it belongs; 1 when found.
    [[nodiscard]] int32_t FindParam(uint16_t key, int32_t& pos);
    // Sets the text (and flags) of the parameter with the key, adding the parameter at its
    // place when missing; the text gets the records, or blank ones. delta receives the change
    // of length. 0 with the text unchanged on failure.
    [[nodiscard]] int32_t SetParam(uint16_t key, uint16_t flags, int32_t n, const char16_t* text, const CTextAttrRecord* records,
                     int32_t& delta);
    // Deletes the field item with its parameters and detaches; length receives the units
    // deleted.
    [[nodiscard]] int32_t Delete(int32_t& length);
    // Attaches to the first field item from pos on (at pos only with includeStart), stepping
    // over items; the search stops at the end of the text and, between chunks of 128 units,
    // once it has reached end (-1 no limit).
    [[nodiscard]] int32_t FindNext(int32_t pos, int32_t end, int32_t includeStart);
    // FindNext until a field of the kind is attached; 1 when found.
    [[nodiscard]] int32_t FindNextOfKind(int32_t pos, int32_t end, uint16_t kind, int32_t includeStart);
    // The first two data units of the field at pos as a 32-bit number, or -1.
    [[nodiscard]] static int32_t ReadFieldDataInt(CTextStore* store, int32_t pos);

    bool IsAttached() const { return position_ >= 0; }
    int32_t Position() const { return position_; }
    int32_t Kind() const { return kind_; }
    int32_t Word() const { return word_; }
    uint32_t Flags() const { return flags_; }
    int32_t ItemLength() const { return itemLength_; }
    int32_t DataLength() const { return dataLength_; }

private:
    static constexpr int32_t kFindChunk = 128;

    void Detach();

    CTextStore* store_ = nullptr;
    int32_t position_ = -1;
    int32_t kind_ = -1;
    int32_t word_ = -1;
    uint32_t flags_ = 0;
    int32_t itemLength_ = 0;
    int32_t dataLength_ = 0;
};

}  // namespace vlk
