// The codes that go with an exported character: its attribute word, its font code word and its
// size code.
#include <array>
#include <optional>

#include "control/records/stored_attr_words.h"
#include "control/records/stored_size_codes.h"
#include "control/recordstreams/stored_font_map.h"
#include "control/recordstreams/text_export_context.h"

namespace vlk {

namespace {

constexpr uint32_t kWordDecoratedRun = 0x4000;
constexpr uint32_t kWordDecorationSet = 0x2000;
// Paragraph style flags under which a line feed leaves a decorated run's decoration.
constexpr uint32_t kLineFeedLeavesDecoration = 0x1 | 0x2 | 0x8;
constexpr uint16_t kHalfWidthSizeCode = 1;
constexpr uint16_t kAllHalfSizeCode = 17;

// The 1-byte form of each full-width double byte that has one, built once.
struct HalfWidthForms {
    std::array<std::optional<uint8_t>, 0x10000> byDouble{};

    HalfWidthForms() {
        for (uint32_t byte = 0x20; byte <= 0xDF; ++byte) {
            if (auto full = FullWidthOfStoredByte(static_cast<uint8_t>(byte))) {
                const uint32_t key = (uint32_t{(*full)[0]} << 8) | (*full)[1];
                if (!byDouble[key]) {
                    byDouble[key] = static_cast<uint8_t>(byte);
                }
            }
        }
    }
};

const HalfWidthForms& TheHalfWidthForms() {
    static const HalfWidthForms forms;
    return forms;
}

}  // namespace

uint32_t CTextExportContext::AttributeWordOf(const CTextAttrRecord& record, char16_t unit) const {
    // Bold and italic go in the word as well: a character whose font is unset, or whose stored
    // font is not the bold or italic face, would lose them otherwise.
    uint32_t word = AttributeWordWithStyles(record);
    if ((conversionFlags_ & kDecoratedRunOpen) == 0) {
        return word;
    }
    const bool leavesDecoration =
        (unit == u'\n' && (paragraphStyleFlags_ & kLineFeedLeavesDecoration) != 0) ||
        (conversionFlags_ & kSpecialLineFeeds) != 0;
    if (leavesDecoration) {
        return word & ~decorationMask_;
    }
    word |= kWordDecoratedRun;
    if (decorationWord_ != 0) {
        word |= kWordDecorationSet;
    }
    return word;
}

const plat::FontDescription* CTextExportContext::SymbolTableOf(const CTextAttrRecord& record, uint16_t& fontWord) {
    fontWord = 0;
    if (pass_.fonts == nullptr || record.Font == CStoredFontMap::kNoDocumentFont) {
        return nullptr;
    }
    if (lastFontId_ != record.Font) {
        lastFontId_ = record.Font;
        std::optional<CStoredFontMap::StoredFont> stored = pass_.fonts->DocumentFontToStoredFont(record.Font, -1, -1);
        lastFontKnown_ = stored.has_value();
        if (stored) {
            lastFontWord_ = stored->number;
            lastFontDescription_ = stored->description;
        }
    }
    if (!lastFontKnown_) {
        return nullptr;
    }
    fontWord = lastFontWord_;
    return &lastFontDescription_;
}

uint16_t CTextExportContext::SizeCodeOf(const CTextAttrRecord& record, StoredChar* character) const {
    if ((conversionFlags_ & kAllSizesHalf) != 0) {
        return kAllHalfSizeCode;
    }
    return ::vlk::SizeCodeOf(record, character);
}

void CTextExportContext::TakeHalfWidthForm(StoredChar& bytes, uint16_t& sizeCode) {
    if (bytes.count != 2 || sizeCode != kHalfWidthSizeCode) {
        return;
    }
    const uint32_t key = (uint32_t{bytes.bytes[0]} << 8) | bytes.bytes[1];
    if (auto half = TheHalfWidthForms().byDouble[key]) {
        bytes = StoredChar{};
        bytes.bytes[0] = *half;
        bytes.count = 1;
        sizeCode = 0;
    }
}

}  // namespace vlk
