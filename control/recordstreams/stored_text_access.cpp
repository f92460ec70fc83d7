// The stored bytes and words of the text a reading is over, and the page styles that the
// footnote text takes from where its marks stand.
#include <algorithm>
#include <array>

#include "control/records/doc_serializer.h"
#include "control/records/stored_item_headers.h"
#include "control/recordstreams/record_serializer.h"
#include "control/recordstreams/stored_paragraph_reader.h"
#include "control/recordstreams/stored_texts.h"

namespace vlk {
namespace {

// The item kind at which FindFootnoteTextItem ends its walk with success.
constexpr uint16_t kFootnoteTextKind = 15;
// Offset of the item's 16-bit key, low byte first, so bytes 26 and 27 must lie within the extended
// header.
constexpr size_t kItemKeyAt = 26;

// Every area kind but 1 reads the main text, frame text (3) included.
StoredTextWhich TextOfArea(int32_t areaKind) {
    return areaKind == 1 ? StoredTextWhich::kFootnote : StoredTextWhich::kMain;
}

}  // namespace

// Picks the source in a fixed order: cell text, then the frame source when frame text is saved,
// then the pass's texts. The result is the count of bytes read, 0 where there is no source.
uint32_t CStoredParagraphReader::ReadStoredBytes(uint32_t position, std::span<uint8_t> destination) {
    if (scope_.cells != 0) {
        const StoredTextBuffers* text = scope_.cellText;
        // The position is compared first, because the unsigned subtraction would wrap. With length
        // 10 and position 8, a request for 3 bytes is refused whole, not cut to 2.
        if (text == nullptr || !text->bytes || position > text->length ||
            destination.size() > text->length - position) {
            return 0;
        }
        return static_cast<uint32_t>(text->bytes->Read(position, destination));
    }
    if (scope_.direction == 1 && scope_.areaKind == 3 && scope_.frameSource != nullptr) {
        return scope_.frameSource->GetTextBytes(StoredTextWhich::kMain, position, destination);
    }
    if (pass_.texts == nullptr) return 0;
    return pass_.texts->GetTextBytes(TextOfArea(scope_.areaKind), position, destination);
}

// Same choice of source as ReadStoredBytes. Position and size count words here, yet are held
// against the same text length, as the text has one word for each byte.
uint32_t CStoredParagraphReader::ReadStoredWords(uint32_t position, std::span<uint32_t> destination) {
    if (scope_.cells != 0) {
        const StoredTextBuffers* text = scope_.cellText;
        if (text == nullptr || !text->words || position > text->length ||
            destination.size() > text->length - position) {
            return 0;
        }
        // The qualifier is needed: the member of the same name hides the namespace's function.
        return vlk::ReadStoredWords(*text->words, position, destination);
    }
    if (scope_.direction == 1 && scope_.areaKind == 3 && scope_.frameSource != nullptr) {
        return scope_.frameSource->GetTextWords(StoredTextWhich::kMain, position, destination);
    }
    if (pass_.texts == nullptr) return 0;
    return pass_.texts->GetTextWords(TextOfArea(scope_.areaKind), position, destination);
}

// Notes the page style in force at a mark of the body text. When split[1] is not 0 nothing is
// noted, since FootnotePageStyle then answers 0 without looking at the list.
void CStoredParagraphReader::AddFootnotePageStyle(uint16_t key) {
    if (scope_.areaKind != 0 || pass_.serializer == nullptr) return;
    const auto split = pass_.serializer->Settings().GetRecord(SettingsRecordKind::kSplit);
    if (split.size() < 2 || split[1] != 0) return;
    footnotePageStyles_.push_back({key, headerState_.pageStyle});
}

// The first pair noted for a key wins over later ones; an unknown key gives 0.
uint16_t CStoredParagraphReader::FindFootnotePageStyle(uint16_t key) const {
    const auto found = std::find_if(footnotePageStyles_.begin(), footnotePageStyles_.end(),
                                    [key](const StoredFootnotePageStyle& pair) { return pair.key == key; });
    return found != footnotePageStyles_.end() ? found->pageStyle : 0;
}

// Returns 1 when pageStyle was written; on 0 the caller's value is left as it was.
int32_t CStoredParagraphReader::FootnotePageStyle(uint16_t& pageStyle) {
    if (pass_.serializer == nullptr) return 0;
    const auto split = pass_.serializer->Settings().GetRecord(SettingsRecordKind::kSplit);
    if (split.size() < 2) return 0;
    if (split[1] != 0) {
        pageStyle = 0;
        return 1;
    }
    uint16_t key = 0;
    if (FindFootnoteTextItem(headerState_.position, key) == 0) return 0;
    pageStyle = key == 0 ? 0 : FindFootnotePageStyle(key);
    return 1;
}

// Walks record by record from position, stepping over paragraph headers and items of width 0,
// until a footnote text item yields its key. Plain text, a short read or a bad length ends the
// search with 0.
int32_t CStoredParagraphReader::FindFootnoteTextItem(uint32_t position, uint16_t& key) {
    std::array<uint8_t, kStoredItemHeaderExSize> bytes{};
    // Every step moves forward by a checked length of at least 4 bytes, so the walk ends.
    while (position < scope_.textLength) {
        if (ReadStoredBytes(position, std::span(bytes.data(), 4)) != 4) return 0;
        // Low byte first: 0x20 and 0x01 give 0x0120, or 288.
        const uint16_t length = static_cast<uint16_t>(bytes[2] | (bytes[3] << 8));
        if (bytes[0] == kStoredParagraphLead) {
            if (length < kStoredParagraphHeaderSize) return 0;
            position += length;
            continue;
        }
        if (bytes[0] != kStoredItemLead) return 0;
        StoredItemHeader header;
        if (ReadStoredBytes(position, std::span(bytes.data(), kStoredItemHeaderSize)) != kStoredItemHeaderSize ||
            ParseItemHeader(bytes, header) == 0 || header.length < kStoredItemHeaderSize) {
            return 0;
        }
        // Tested ahead of the width, so a footnote text item is accepted whatever width it has.
        if (header.kind == kFootnoteTextKind) {
            // The length is checked first, so that the key is not taken from bytes behind a
            // shorter item.
            if (header.length < kStoredItemHeaderExSize ||
                ReadStoredBytes(position, bytes) != kStoredItemHeaderExSize) {
                return 0;
            }
            key = static_cast<uint16_t>(bytes[kItemKeyAt] | (bytes[kItemKeyAt + 1] << 8));
            return 1;
        }
        if (header.width != 0) return 0;
        position += header.length;
    }
    return 0;
}

}  // namespace vlk
