// Stand-ins until the paragraph import lands: the item conversion's calls into it, enough for
// plain characters (no fonts, no size codes) and nested items.
#include "control/records/stored_attr_words.h"
#include "control/records/stored_chars.h"
#include "control/recordstreams/import_conversion_flags.h"
#include "control/recordstreams/text_import_context.h"
#include "platform/base/exceptions.h"

namespace vlk {

// Converts until at least n bytes are used and returns the bytes really used. The last character
// or item is taken whole, so with n = 3 and two-byte characters the result is 4.
uint32_t CTextImportContext::ConvertRun(uint32_t n) {
    const uint32_t start = reader_.Tell();
    while (reader_.Tell() - start < n) {
        const uint8_t lead = reader_.PeekByte();
        if (lead == 0x1E) {
            if (ConvertItem() == 0) throw plat::CArchiveException();
            continue;
        }
        if (lead == 0x1F) throw plat::CException();
        const uint32_t position = reader_.Tell();
        const uint32_t size = static_cast<uint32_t>(StoredCharLength(lead));
        const uint8_t* bytes = reader_.PeekByteSpan(size);
        // The bytes and the word belong to the character at the reader's position, so both are
        // taken before Skip moves on.
        const uint32_t word = reader_.PeekWord();
        CTextAttrRecord record = CTextAttrRecord::Blank();
        ApplyWord(std::span<const uint8_t>(bytes, size), word, record);
        if ((conversionFlags_ & import_flag::kInKind8Run) != 0) {
            // Only a character that starts exactly at runEnd_ passes true as the second argument.
            record.SetCloseness(true, position == runEnd_);
            record.SetProhibitDivide(true, false);
        }
        writer_.PutUnit(DecodeStoredChar(std::span<const uint8_t>(bytes, size), nullptr).unit, record);
        reader_.Skip(size);
    }
    return reader_.Tell() - start;
}

void CTextImportContext::WritePendingSpaces() {
    // The member itself is counted down, so a second call writes nothing.
    for (; pendingSpaces_ > 0; --pendingSpaces_) writer_.PutUnitDefault(u' ');
}

void CTextImportContext::ApplyWord(std::span<const uint8_t> bytes, uint32_t word, CTextAttrRecord& record) {
    // Such a word leaves the record as the caller passed it, which in ConvertRun is blank.
    if (word == 0 || (word & attr_word::kNotAttributes) != 0) return;
    ApplyAttributeWord(bytes, word, record);
}

}  // namespace vlk
