// Stored paragraph headers on save: the entries {code, size, data} that the keys of a
// paragraph's attribute block become, kept sorted by code in the header at the paragraph's
// stored start.
#include <algorithm>
#include <vector>

#include "control/layout/line_records.h"
#include "control/records/stored_chars.h"
#include "control/records/stored_item_headers.h"
#include "control/records/stored_paragraph_entries.h"
#include "control/core/shell/engine_result_codes.h"
#include "control/recordstreams/text_export_context.h"
#include "control/styles/text_layout_style.h"
#include "control/textstore/attr_block.h"

namespace vlk {

namespace {

// The test in BeginParagraph is strictly less than this, so 'O' is the highest second byte that
// counts as a break and 'P' itself does not.
constexpr uint8_t kLastBreakLetter = 'P';
// Size of the buffers for one key's values. Counts reported by the block are limited to it before
// use, so a longer value is read only up to its 64th unit.
constexpr size_t kMaxKeyValues = 64;
// Table states of a row's header.
constexpr uint8_t kWideTableRow = 1;
constexpr uint8_t kNarrowTableRow = 2;

// Header entry codes.
namespace entry_code {
// An entry replaces an earlier one with the same code, so codes must not clash. Besides this list,
// PutBorderEntry uses 2, PutKey80Entry uses 7, and the text entries use their own keys, 128 to
// 134.
constexpr uint8_t kStyle = 0;
constexpr uint8_t kTableState = 1;
constexpr uint8_t kParagraphObject = 3;
constexpr uint8_t kSizeWords = 4;
constexpr uint8_t kAbstractRange = 8;
constexpr uint8_t kIndentFirst = 5;
constexpr uint8_t kIndentLast = 6;
constexpr uint8_t kKeep = 9;
constexpr uint8_t kKey45 = 10;
constexpr uint8_t kKey44 = 11;
constexpr uint8_t kKey36 = 12;
constexpr uint8_t kPitch = 13;
}  // namespace entry_code

// Attribute-block keys.
namespace block_key {
constexpr uint16_t kStyle = 0;
constexpr uint16_t kLinePitch = 1;
constexpr uint16_t kCharactersPerLine = 2;
constexpr uint16_t kSizePairs = 32;
constexpr uint16_t kKey36 = 36;
constexpr uint16_t kIndents = 38;
constexpr uint16_t kOwnTabs = 42;
constexpr uint16_t kKeep = 46;
constexpr uint16_t kKey80 = 80;
constexpr uint16_t kFirstText = 128;
constexpr uint16_t kLastText = 134;
constexpr uint16_t kBorders = 143;
}  // namespace block_key

// Style flags of the paragraph's characters: the style has its own value in either of its two
// flag-and-value pairs (line gap and spacing), the paragraph has its own tab stops.
constexpr uint32_t kStyleOwnLineGap = 0x1;
constexpr uint32_t kStyleOwnSpacing = 0x2;
constexpr uint32_t kParagraphOwnTabs = 0x8;
// In a style's flag bytes this means that the style sets no value of its own; 0 is a real value.
constexpr uint8_t kUnsetStyleByte = 0xFF;

uint16_t ReadU16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)); }

}  // namespace

// Puts one entry into the header at headerPosition, replacing an entry of the same code, and
// creates the header when none stands there. Returns 1 when the entry was written and 0 when
// replaceOnly found nothing to replace. The insertion shifts whatever is stored behind it, so
// positions noted after the header do not survive a call.
int32_t CTextExportContext::PutHeaderEntry(int32_t headerPosition, std::span<const uint8_t> entry,
                                           std::span<const uint32_t> words, bool replaceOnly) {
    // The size byte counts the data alone: {9, 1, 1} is valid because 3 = 1 + 2.
    if (headerPosition < 0 || entry.size() < 2 || entry.size() != size_t{entry[1]} + 2u) Raise(engine_result::kBadData);
    // One attribute word goes with each byte. The zero words are declared outside the test because
    // the span may point to them until the end of the method.
    const std::vector<uint32_t> zeroWords(entry.size(), 0);
    if (words.empty()) words = zeroWords;
    if (words.size() != entry.size()) Raise(engine_result::kBadData);
    const auto at = static_cast<uint32_t>(headerPosition);
    std::array<uint8_t, kStoredParagraphHeaderSize> head{};
    const bool hasHeader = writer_.CopyBytes(at, head) == head.size() && head[0] == kStoredParagraphLead;
    if (!hasHeader) {
        if (replaceOnly) return 0;
        std::vector<uint8_t> bytes{kStoredParagraphLead, 0, 0, 0};
        // The length counts the four head bytes as well, so a first entry of three bytes gives 7.
        // It is stored low byte first.
        const auto length = static_cast<uint16_t>(kStoredParagraphHeaderSize + entry.size());
        bytes[2] = static_cast<uint8_t>(length);
        bytes[3] = static_cast<uint8_t>(length >> 8);
        bytes.insert(bytes.end(), entry.begin(), entry.end());
        std::vector<uint32_t> allWords(kStoredParagraphHeaderSize, 0);
        allWords.insert(allWords.end(), words.begin(), words.end());
        writer_.InsertAt(at, bytes, allWords);
        return 1;
    }
    uint32_t length = ReadU16(head.data() + 2);
    // The size falls back to 0 for a length below the head size, which keeps the subtraction from
    // wrapping before the next check raises the error.
    std::vector<uint8_t> entries(length >= kStoredParagraphHeaderSize ? length - kStoredParagraphHeaderSize : 0);
    if (length < kStoredParagraphHeaderSize || writer_.CopyBytes(at + 4, entries) != entries.size())
        Raise(engine_result::kBadData);
    size_t offset = 0;
    bool replaced = false;
    // Walks the sorted entries to the insertion point. With codes 0, 5, 9 and a new 6, the walk
    // stops at 9 and offset lies just behind 5. An equal code is deleted first and leaves offset
    // at its place. The local copy is out of date after that, so the loop must end there.
    while (offset + 2 <= entries.size()) {
        const uint8_t code = entries[offset];
        const size_t size = size_t{entries[offset + 1]} + 2;
        if (offset + size > entries.size()) Raise(engine_result::kBadData);
        if (code == entry[0]) {
            writer_.DeleteAt(at + 4 + static_cast<uint32_t>(offset), static_cast<uint32_t>(size));
            length -= static_cast<uint32_t>(size);
            replaced = true;
            break;
        }
        if (code > entry[0]) break;
        offset += size;
    }
    // Nothing has been deleted or inserted when this returns, so the header is unchanged.
    if (replaceOnly && !replaced) return 0;
    if (length + entry.size() > 0xFFFF) Raise(engine_result::kBadData);
    writer_.InsertAt(at + 4 + static_cast<uint32_t>(offset), entry, words);
    length += static_cast<uint32_t>(entry.size());
    const std::array<uint8_t, 2> lengthBytes{static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8)};
    const std::array<uint32_t, 2> lengthWords{};
    // Two bytes are removed and two put back, so the entries behind the length field end up where
    // they were.
    writer_.DeleteAt(at + 2, 2);
    writer_.InsertAt(at + 2, lengthBytes, lengthWords);
    return 1;
}

// Data must fit the one-byte size. With 256 bytes the size byte would become 0, and PutHeaderEntry
// would reject the entry because 258 is not 2.
void CTextExportContext::PutEntry(uint8_t code, std::span<const uint8_t> data) {
    std::vector<uint8_t> entry{code, static_cast<uint8_t>(data.size())};
    entry.insert(entry.end(), data.begin(), data.end());
    static_cast<void>(PutHeaderEntry(headerPosition_, entry, {}, false));  // never replace-only: always written
}

// Numbers above 0xFF mean that the style has no place in the one-byte entry. That is an error for
// a style set by key 0, but a style taken from the rank is left out quietly.
void CTextExportContext::PutStyleEntry(uint16_t styleId, bool fromKey) {
    if (!pass_.storedTextStyleNumber) return;  // the save keeps no style table
    const uint16_t number = pass_.storedTextStyleNumber(styleId);
    // A style the paragraph only takes from its rank keeps it through code 7 when the table lacks it.
    if (number > 0xFF && !fromKey) return;
    if (number > 0xFF) Raise(engine_result::kWriteFailed);
    const auto byte = static_cast<uint8_t>(number);
    PutEntry(entry_code::kStyle, std::span<const uint8_t>(&byte, 1));
}

// Stores a text key under a code equal to the key. The text ends at a zero unit, at 64 units or
// before the character that would pass 120 bytes; with 119 bytes collected, a two-byte character
// is dropped whole instead of being split. Empty text gives no entry.
void CTextExportContext::PutTextEntry(CAttrBlock& block, uint16_t key) {
    static constexpr size_t kMaxTextBytes = 120;
    std::array<char16_t, kMaxKeyValues> units{};
    std::array<CTextAttrRecord, kMaxKeyValues> records{};
    int32_t count = 0;
    if (block.GetValueWithAttrs(key, units.data(), records.data(), static_cast<int32_t>(units.size()), count) != 1)
        return;
    std::vector<uint8_t> bytes;
    for (int32_t i = 0; i < std::min<int32_t>(count, kMaxKeyValues) && units[i] != 0; ++i) {
        uint16_t fontWord = 0;
        const StoredChar character = EncodeStoredChar(units[i], SymbolTableOf(records[i], fontWord));
        if (bytes.size() + character.count > kMaxTextBytes) break;
        bytes.insert(bytes.end(), character.bytes.begin(), character.bytes.begin() + character.count);
    }
    if (!bytes.empty()) PutEntry(static_cast<uint8_t>(key), bytes);
}

// Keys 1 and 2 share one entry, so this and CollectPitchByte only gather values, and
// ExportAttributeKeys writes them together. A pitch with no stored form stops the save.
void CTextExportContext::CollectPitch(int32_t linePitch, CollectedPitch& pitch) {
    const std::optional<uint16_t> word = StoredPitchWordOf(linePitch);
    if (!word) Raise(engine_result::kLinePitchRange);
    pitch.collected = true;
    pitch.pitchWord = *word;
}

void CTextExportContext::CollectPitchByte(std::span<const char16_t> values, CollectedPitch& pitch) {
    // A first value of 1 means that there is no character count to store, and the second value is
    // then not checked.
    if (values.size() < 2 || values[0] == 1) return;
    if (values[1] < 3) Raise(engine_result::kCharsPerLineTooFew);
    pitch.collected = true;
    // The entry has one byte for the count, so 300 is stored as 255.
    pitch.charactersPerLine = static_cast<uint8_t>(std::min<uint32_t>(values[1], 0xFF));
}

// Turns two pairs of signed values into two 16-bit words, each worked out against the line's
// advance and stored low byte first. Fewer than four values give no entry.
void CTextExportContext::PutKey32Entry(std::span<const char16_t> values, const CALayoutLine& line) {
    if (values.size() < 4) return;
    const int32_t linePitch = line.GetAdvance();
    const uint16_t first = StoredSizeWordOf(static_cast<int16_t>(values[0]), static_cast<int16_t>(values[1]), linePitch);
    const uint16_t second = StoredSizeWordOf(static_cast<int16_t>(values[2]), static_cast<int16_t>(values[3]), linePitch);
    const std::array<uint8_t, 4> data{static_cast<uint8_t>(first), static_cast<uint8_t>(first >> 8),
                                      static_cast<uint8_t>(second), static_cast<uint8_t>(second >> 8)};
    PutEntry(entry_code::kSizeWords, data);
}

void CTextExportContext::PutIndentEntries(std::span<const char16_t> values, const CALayoutLine& line) {
    if (values.size() < 5) return;
    std::array<int16_t, 5> indent{};
    // The units hold signed values, so 0xFFF6 has to become -10 before the columns are worked out.
    for (size_t i = 0; i < indent.size(); ++i) indent[i] = static_cast<int16_t>(values[i]);
    const StoredIndentColumns columns = StoredIndentColumnsOf(indent, line.Pitch);
    PutEntry(entry_code::kIndentFirst, columns.first);
    PutEntry(entry_code::kIndentLast, columns.last);
}

// Adds what the paragraph's style brings: flags for its characters, the style entry when the style
// came from the rank, and the keep entry. A style missing from the sheet adds nothing. With
// fromKey the style entry has already been written.
void CTextExportContext::NoteParagraphStyle(uint16_t styleId, bool keyMet46, bool fromKey) {
    CTextLayoutStyle style;
    if (!TextStyleOf(styleId, style)) return;
    if (style.StyleFlag11 != kUnsetStyleByte) paragraphStyleFlags_ |= kStyleOwnLineGap;
    if (style.StyleFlag232 != kUnsetStyleByte) paragraphStyleFlags_ |= kStyleOwnSpacing;
    if (!fromKey) PutStyleEntry(styleId, false);
    // The paragraph's own key 46 takes precedence over the style. A style value of 0 is written as
    // an explicit 0 entry, unlike the paragraph's own flags, which are written only when set.
    if (!keyMet46 && style.ContentLine != kUnsetStyleByte) {
        const uint8_t keep = style.ContentLine != 0 ? 1 : 0;
        PutEntry(entry_code::kKeep, std::span<const uint8_t>(&keep, 1));
    }
}

void CTextExportContext::ExportAttributeKeys(int32_t blockPosition, const CALayoutLine& line) {
    CAttrBlock block(&ReaderStore());
    if (block.Attach(blockPosition) != 1) Raise(engine_result::kBadData);
    std::array<char16_t, kMaxKeyValues> values{};
    // All reads share the values buffer, so a returned span holds only until the next read; use it
    // up or copy from it first. A missing or empty key gives an empty span.
    auto read = [&](uint16_t key) -> std::span<const char16_t> {
        int32_t count = 0;
        if (block.GetValue(key, values.data(), static_cast<int32_t>(values.size()), count) != 1 || count <= 0)
            return {};
        return std::span<const char16_t>(values.data(), static_cast<size_t>(std::min<int32_t>(count, kMaxKeyValues)));
    };
    for (uint16_t key = block_key::kFirstText; key <= block_key::kLastText; ++key) PutTextEntry(block, key);
    // The paragraph's style: key 0, else the text style of its rank (key 80's second value).
    std::optional<uint16_t> styleId;
    bool styleFromKey = false;
    if (const auto v = read(block_key::kStyle); !v.empty()) {
        PutStyleEntry(v[0], true);
        styleId = v[0];
        styleFromKey = true;
    } else if (const auto rank = read(block_key::kKey80); rank.size() >= 2) {
        styleId = rank[1];
    }
    CollectedPitch pitch;
    if (const auto v = read(block_key::kLinePitch); !v.empty()) CollectPitch(v[0], pitch);
    CollectPitchByte(read(block_key::kCharactersPerLine), pitch);
    PutKey32Entry(read(block_key::kSizePairs), line);
    if (const auto v = read(block_key::kKey36); !v.empty()) {
        // The stored form swaps the two values: 1 becomes 2 and 2 becomes 1. Other values become
        // 0, and the entry is still written.
        const uint8_t b = v[0] == 1 ? 2 : v[0] == 2 ? 1 : 0;
        PutEntry(entry_code::kKey36, std::span<const uint8_t>(&b, 1));
    }
    PutIndentEntries(read(block_key::kIndents), line);
    PutKey80Entry(read(block_key::kKey80));
    int32_t borderCount = 0;
    // Only the presence of the key matters at this point; PutBorderEntry loads the grid from the
    // block position itself.
    if (block.GetValueLength(block_key::kBorders, borderCount) == 1 && borderCount > 0) PutBorderEntry(blockPosition);
    // Key 42 only marks the paragraph for its characters' style handling: no entry.
    int32_t ownTabs = 0;
    if (block.GetValueLength(block_key::kOwnTabs, ownTabs) == 1) paragraphStyleFlags_ |= kParagraphOwnTabs;
    static constexpr std::pair<uint16_t, uint8_t> kFlags[] = {{44, entry_code::kKey44}, {45, entry_code::kKey45},
                                                              {block_key::kKeep, entry_code::kKeep}};
    bool keepMet = false;
    for (const auto& [key, code] : kFlags) {
        const auto v = read(key);
        // Key 46 counts as met even when its value is 0. No entry is written then, but the style's
        // keep value is held back as well.
        if (key == block_key::kKeep && !v.empty()) keepMet = true;
        if (v.empty() || v[0] == 0) continue;
        const uint8_t one = 1;
        PutEntry(code, std::span<const uint8_t>(&one, 1));
    }
    // This has to follow the flag loop, which decides keepMet.
    if (styleId) NoteParagraphStyle(*styleId, keepMet, styleFromKey);
    if (pitch.collected) {
        const std::array<uint8_t, 3> data{pitch.charactersPerLine, static_cast<uint8_t>(pitch.pitchWord),
                                          static_cast<uint8_t>(pitch.pitchWord >> 8)};
        PutEntry(entry_code::kPitch, data);
    }
}

// A negative block position means no attribute block, yet the table state, object and range mark
// are still written. The header comes into being with the first entry, so a paragraph without
// entries gets none.
void CTextExportContext::WriteParagraphHeader(int32_t blockPosition, const CALayoutLine& line) {
    if (blockPosition >= 0) ExportAttributeKeys(blockPosition, line);
    if (tableState_ != 0) PutEntry(entry_code::kTableState, std::span<const uint8_t>(&tableState_, 1));
    if (hasParagraphObject_) PutEntry(entry_code::kParagraphObject, paragraphObject_);
    // The object and the range mark belong to one header only; left set, they would be repeated in
    // the next paragraph.
    hasParagraphObject_ = false;
    if (abstractRangeMark_) {
        const uint8_t one = 1;
        PutEntry(entry_code::kAbstractRange, std::span<const uint8_t>(&one, 1));
    }
    abstractRangeMark_ = false;
}

void CTextExportContext::BeginParagraph(const CALayoutLine& line) {
    // A table row is a paragraph of its own: its characters take only its own style flags.
    paragraphStyleFlags_ = 0;
    if (line.Cells != nullptr) {
        CKeisenLineGrid grid;
        tableState_ = LoadRowGrid(line, grid) ? kNarrowTableRow : kWideTableRow;
        // PutEntry writes to headerPosition_, so it must be set before WriteParagraphHeader runs.
        headerPosition_ = static_cast<int32_t>(writer_.Tell());
        WriteParagraphHeader(blockPosition_, line);
        return;
    }
    tableState_ = 0;
    const uint32_t end = writer_.Tell();
    std::array<uint8_t, 2> last{};
    // A paragraph starts at the beginning of the text or right after a break code, 0xFE with a
    // second byte below 'P'. After 0xFE 'A' a header is written; after ordinary text the line
    // continues its paragraph and gets none.
    const bool followsBreak = end >= 2 && writer_.CopyBytes(end - 2, last) == 2 && last[0] == 0xFE &&
                              last[1] < kLastBreakLetter;
    // Every row ends with its row code, a break code: a paragraph after a row always gets here.
    if (end != 0 && !followsBreak) return;
    headerPosition_ = static_cast<int32_t>(end);
    WriteParagraphHeader(blockPosition_, line);
}

}  // namespace vlk
