#pragma once
// Edits the attribute block at the start of one paragraph of a text store while its stored
// paragraph header is imported: the block is made when the first key is set, and the units it
// adds to the text are counted so that the text writer can go on behind them. A refusal of the
// store raises the class library's archive exception.

#include <cstdint>
#include <span>

#include "control/textstore/attr_block.h"
#include "control/textstore/text_attr_record.h"

namespace vlk {

class CTextStore;

class CParagraphBlockEditor {
public:
    // The paragraph starts at position of the store (not owned).
    CParagraphBlockEditor(CTextStore* store, int32_t position);

    int32_t Position() const { return position_; }
    // Units the edits added to the text.
    int32_t Added() const { return added_; }
    bool HasBlock() const { return block_.IsAttached(); }

    // The key's values into out; the count read, 0 when there is no block or no such key.
    int32_t GetValue(uint16_t key, std::span<char16_t> out);
    void SetValue(uint16_t key, std::span<const char16_t> values);
    void SetValueWithAttrs(uint16_t key, std::span<const char16_t> values, std::span<const CTextAttrRecord> records);

private:
    // Attaches to the paragraph's block, making one when it has none.
    void EnsureBlock();

    CTextStore* store_;
    CAttrBlock block_;
    int32_t position_;
    int32_t added_ = 0;
};

}  // namespace vlk
