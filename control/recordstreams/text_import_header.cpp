// Stored paragraph headers on import: the header's coded entries become keys of the attribute
// block at the paragraph start and a few settings of the import (held-back spaces, the row's
// ruled lines). The writer is detached while the block is edited in the store directly.

#include <array>
#include <vector>

#include "control/records/stored_chars.h"
#include "control/records/stored_item_headers.h"
#include "control/records/stored_size_codes.h"
#include "control/recordstreams/import_conversion_flags.h"
#include "control/recordstreams/paragraph_block_editor.h"
#include "control/recordstreams/record_serializer.h"
#include "control/recordstreams/stored_font_map.h"
#include "control/recordstreams/style_tables.h"
#include "control/recordstreams/text_import_context.h"
#include "control/textstore/attr_value_packers.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

// Entry codes of a stored paragraph header.
enum HeaderCode : uint8_t {
    kStyleCode = 0,
    kHeldSpacesCode = 1,
    kRuledLinesCode = 2,
    kObjectsCode = 3,
    kGapCode = 4,
    kLeftIndentCode = 5,
    kRightIndentCode = 6,
    kRankCode = 7,
    kAbstractRangeCode = 8,
    kFlag46Code = 9,
    kFlag45Code = 10,
    kFlag44Code = 11,
    kKey36Code = 12,
    kPitchCode = 13,
    // Codes from here to the last text code serve unchanged as attribute block keys.
    kFirstTextCode = 128,
    kLastTextCode = 134,
};

// Attribute block keys the header sets.
constexpr uint16_t kStyleKey = 0;
constexpr uint16_t kPitchKey = 1;
constexpr uint16_t kGridKey = 2;
constexpr uint16_t kGapKey = 32;
constexpr uint16_t kKey36 = 36;
constexpr uint16_t kIndentKey = 38;
constexpr uint16_t kRankKey = 80;
constexpr int32_t kQuadUnits = 5;
// Stored ranks run the other way from the block's, so a stored 1 becomes 7 and a stored 7 becomes
// 1.
constexpr uint16_t kLargestRank = 8;

// The top bit of a gap or pitch word says that the low 15 bits hold a size; without it the word
// chooses a preset.
constexpr uint16_t kExplicitBit = 0x8000;
constexpr uint16_t kValueBits = 0x7FFF;
// Unit of an explicit gap or pitch.
constexpr char16_t kExplicitUnit = 8;
constexpr uint16_t kFirstNamedUnit = 8;

// The built-in default pitches (stored units) chosen by the low two bits of a pitch word:
// index 0 normal, 1 small, 2 large, matching the settings stream's base sizes.
constexpr std::array<int32_t, 3> kDefaultPitches = {135, 101, 169};

uint16_t ReadLittle16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)); }

// A gap word as its (unit, value) pair.
std::array<char16_t, 2> GapPair(uint16_t word) {
    if ((word & kExplicitBit) != 0) {
        // Scales by two and a half in whole numbers, and bit 1 of the word adds one: 100 gives
        // 250, while 103 gives 257 + 1 = 258.
        const int32_t value = (word & kValueBits) * 5 / 2 + ((word & 2) != 0 ? 1 : 0);
        return {kExplicitUnit, static_cast<char16_t>(value)};
    }
    // A word below 8 is itself the unit, so 3 gives (3, 0); a larger word without the top bit
    // falls back to (0, 0).
    return {static_cast<char16_t>(word < kFirstNamedUnit ? word : 0), 0};
}

}  // namespace

// An entry may be longer than needed but not shorter. The result is a view of peeked bytes and the
// reader stays put, because the header loop moves past the whole entry itself.
std::span<const uint8_t> CTextImportContext::TakeEntryData(uint32_t size, uint32_t need) {
    if (size < need) RaiseDamaged();
    RequireStored(size);
    const std::span<const uint8_t> data(reader_.PeekByteSpan(need), need);
    return data;
}

// Returns the bytes consumed, fixed part included, or 0 with the reader unmoved when no header
// stands here. The objects flag is cleared in both cases, so it never carries over from an earlier
// paragraph.
uint32_t CTextImportContext::ReadParagraphHeader() {
    headerObjects_ = false;
    if (reader_.Tell() >= reader_.Length() || reader_.PeekByte() != kStoredParagraphLead) return 0;
    const uint32_t start = reader_.Tell();
    RequireStored(kStoredParagraphHeaderSize);
    StoredParagraphHeader header;
    if (ParseParagraphHeader(std::span(reader_.PeekByteSpan(kStoredParagraphHeaderSize), kStoredParagraphHeaderSize),
                             header) == 0 ||
        header.length < kStoredParagraphHeaderSize) {
        RaiseDamaged();
    }
    RequireStored(header.length);
    reader_.Skip(kStoredParagraphHeaderSize);
    uint32_t remaining = header.length - static_cast<uint32_t>(kStoredParagraphHeaderSize);
    // Each header says again whether its paragraph holds spaces back.
    conversionFlags_ &= ~import_flag::kHoldSpaces;
    rowHasBottomLines_ = false;
    static_cast<void>(grid_.Take());

    // The position must be taken before the writer is detached. The editor counts the units it
    // adds to the block, and the writer is attached again at this position plus that count.
    const int32_t paragraphStart = writer_.Tell();
    CTextStore* store = writer_.Detach();
    CParagraphBlockEditor editor(store, paragraphStart);
    try {
        while (remaining > 0) {
            // Each entry starts with a code byte and a size byte, so a single leftover byte cannot
            // be an entry.
            if (remaining < 2) RaiseDamaged();
            const uint8_t* head = reader_.PeekByteSpan(2);
            const uint8_t code = head[0];
            const uint8_t size = head[1];
            reader_.Skip(2);
            // The size excludes the two head bytes: with 5 bytes remaining, an entry of size 4
            // needs 6 and is damaged. The check also keeps the unsigned subtraction below from
            // wrapping.
            if (uint32_t{size} + 2 > remaining) RaiseDamaged();
            remaining -= uint32_t{size} + 2;
            // Fixed before the entry is handled, so it doesn't matter how much of the data a
            // handler reads, and unknown codes are skipped whole.
            const uint32_t next = reader_.Tell() + size;
            // Taken anew for each entry, so order counts: a held-spaces entry suppresses only the
            // indent and key 36 entries that come after it.
            const bool holding = (conversionFlags_ & import_flag::kHoldSpaces) != 0;
            switch (code) {
                case kStyleCode: ApplyStyleEntry(editor, size); break;
                case kHeldSpacesCode: ApplyHeldSpacesEntry(editor, size); break;
                // The import stands first in the condition so that it runs for every such entry; a
                // later entry without lines doesn't clear what an earlier one found.
                case kRuledLinesCode: rowHasBottomLines_ = ImportBottomLines(size) != 0 || rowHasBottomLines_; break;
                case kObjectsCode: headerObjects_ = true; break;
                case kGapCode: ApplyKey32Entry(editor, size); break;
                case kLeftIndentCode:
                    if (!holding) ApplyLeftIndentEntry(editor, size);
                    break;
                case kRightIndentCode:
                    if (!holding) ApplyRightIndentEntry(editor, size);
                    break;
                case kRankCode: ApplyKey80Entry(editor, size); break;
                case kAbstractRangeCode: ApplyAbstractRangeEntry(editor, size); break;
                case kFlag46Code: ApplyFlagEntry(editor, size, 46); break;
                case kFlag45Code: ApplyFlagEntry(editor, size, 45); break;
                case kFlag44Code: ApplyFlagEntry(editor, size, 44); break;
                case kKey36Code:
                    if (!holding) ApplyKey36Entry(editor, size);
                    break;
                case kPitchCode: ApplyPitchEntry(editor, size); break;
                default:
                    if (code >= kFirstTextCode && code <= kLastTextCode) ApplyTextEntry(editor, size, code);
                    break;
            }
            reader_.Seek(next);
        }
        // Waits until all entries are read, since bottom lines from any of them also call for the
        // row's lines. The editor is still needed here, so this comes before the writer is
        // attached.
        const bool ruledRow = paragraphs_ != nullptr && CurrentEntry().ruledRow;
        if (ruledRow) conversionFlags_ |= import_flag::kRuledRow;
        if (ruledRow || rowHasBottomLines_) ImportRowLines(editor);
    } catch (...) {
        // The writer gets its store back on failure too, past the units already added, before the
        // exception goes on.
        writer_.Attach(store, paragraphStart + editor.Added());
        throw;
    }
    writer_.Attach(store, paragraphStart + editor.Added());
    return reader_.Tell() - start;
}

void CTextImportContext::ApplyStyleEntry(CParagraphBlockEditor& editor, uint32_t size) {
    const uint8_t number = TakeEntryData(size, 1)[0];
    if (pass_.styleTables == nullptr) throw plat::CException();
    const char16_t style = pass_.styleTables->StoredToSheetTextStyle(number);
    editor.SetValue(kStyleKey, std::span(&style, 1));
}

void CTextImportContext::ApplyHeldSpacesEntry(CParagraphBlockEditor&, uint32_t size) {
    // A zero byte changes nothing: the flag was cleared at the start of the header, and a later
    // zero doesn't undo an earlier nonzero entry.
    if (TakeEntryData(size, 1)[0] != 0) conversionFlags_ |= import_flag::kHoldSpaces;
}

// Two words become four units. The bytes 03 00 64 80 give (3, 0) for the first and, from 0x8064,
// (8, 250) for the second.
void CTextImportContext::ApplyKey32Entry(CParagraphBlockEditor& editor, uint32_t size) {
    const std::span<const uint8_t> data = TakeEntryData(size, 4);
    const std::array<char16_t, 2> first = GapPair(ReadLittle16(data.data()));
    const std::array<char16_t, 2> second = GapPair(ReadLittle16(data.data() + 2));
    const std::array<char16_t, 4> values = {first[0], first[1], second[0], second[1]};
    editor.SetValue(kGapKey, values);
}

void CTextImportContext::ApplyLeftIndentEntry(CParagraphBlockEditor& editor, uint32_t size) {
    ApplyIndentEntry(editor, size, false);
}

void CTextImportContext::ApplyRightIndentEntry(CParagraphBlockEditor& editor, uint32_t size) {
    ApplyIndentEntry(editor, size, true);
}

// Left and right share one key, so the present value is unpacked, one side replaced and the whole
// packed again; otherwise the second entry would wipe out the first. Left owns slots 0 and 2,
// right 1 and 3. With a left base of 2, the bytes 1 and 3 put 5 in slot 0 and 3 in slot 2.
void CTextImportContext::ApplyIndentEntry(CParagraphBlockEditor& editor, uint32_t size, bool right) {
    const std::span<const uint8_t> data = TakeEntryData(size, 2);
    std::array<char16_t, kQuadUnits> quad{};
    uint16_t code = 0;
    int32_t values[4] = {0, 0, 0, 0};
    // When the block has no complete value for the key yet, the code and all four slots start at
    // zero.
    if (editor.GetValue(kIndentKey, quad) == kQuadUnits) UnpackUnitQuad(quad.data(), code, values[0], values[1], values[2], values[3]);
    const ImportParagraphEntry& entry = CurrentEntry();
    const int32_t base = right ? entry.rightBase : entry.leftBase;
    const size_t first = right ? 1 : 0;
    values[first] = data[1] + base;
    values[first + 2] = data[0] + base;
    if (PackUnitQuad(quad.data(), code, values[0], values[1], values[2], values[3]) != kQuadUnits) {
        throw plat::CException();
    }
    editor.SetValue(kIndentKey, quad);
}

void CTextImportContext::ApplyKey80Entry(CParagraphBlockEditor& editor, uint32_t size) {
    const uint8_t b = TakeEntryData(size, 1)[0];
    // Ranks outside 1 to 7 are ignored rather than treated as damage, and the serializer is
    // required only for those inside.
    if (b < 1 || b >= kLargestRank) return;
    if (pass_.serializer == nullptr) throw plat::CException();
    const auto rank = static_cast<char16_t>(kLargestRank - b);
    const std::array<char16_t, 2> values = {rank, static_cast<char16_t>(pass_.serializer->SpecialStyleId(rank))};
    editor.SetValue(kRankKey, values);
}

// Uses none of the entry's data. The range is registered at the editor's position, and a missing
// or refusing callback stops the load.
void CTextImportContext::ApplyAbstractRangeEntry(CParagraphBlockEditor& editor, uint32_t) {
    if (!pass_.addAbstractRange || !pass_.addAbstractRange(editor.Position(), 0, 2)) {
        throw plat::CArchiveException();
    }
}

void CTextImportContext::ApplyFlagEntry(CParagraphBlockEditor& editor, uint32_t size, uint16_t key) {
    const char16_t value = TakeEntryData(size, 1)[0] != 0 ? 1 : 0;
    editor.SetValue(key, std::span(&value, 1));
}

void CTextImportContext::ApplyKey36Entry(CParagraphBlockEditor& editor, uint32_t size) {
    const uint8_t b = TakeEntryData(size, 1)[0];
    // The stored values 1 and 2 trade places in the block; anything else becomes 0.
    const char16_t value = b == 1 ? 2 : b == 2 ? 1 : 0;
    editor.SetValue(kKey36, std::span(&value, 1));
}

// One entry sets two keys: its first byte goes into the middle unit of the grid key, and the word
// after it gives the pitch.
void CTextImportContext::ApplyPitchEntry(CParagraphBlockEditor& editor, uint32_t size) {
    const std::span<const uint8_t> data = TakeEntryData(size, 3);
    const uint16_t word = ReadLittle16(data.data() + 1);
    const std::array<char16_t, 3> grid = {0, data[0], 0};
    editor.SetValue(kGridKey, grid);
    int64_t pitch = 0;
    if ((word & kExplicitBit) != 0) {
        pitch = SizeOfStoredPoints(word & kValueBits);
    } else {
        // Only three presets exist, so low bits of 3 count as normal: a word of 7 picks index 0.
        const size_t index = (word & 3) == 3 ? 0 : word & 3;
        int32_t g = kDefaultPitches[index];
        if (pass_.serializer != nullptr && pass_.serializer->Settings().HasBaseSizes()) {
            const int32_t own = pass_.serializer->Settings().BaseSizes()[index];
            // The document's own base size replaces the built-in one only when it is at least 1.
            if (own >= 1) g = own;
        }
        // Multiplies by two and a half, with one added when the remainder by 4 is 2 or 3: 135
        // gives 337 + 1 = 338, 101 gives 252.
        pitch = g * 5 / 2 + (g % 4 >= 2 ? 1 : 0);
    }
    const auto value = static_cast<char16_t>(pitch);
    editor.SetValue(kPitchKey, std::span(&value, 1));
}

void CTextImportContext::ApplyTextEntry(CParagraphBlockEditor& editor, uint32_t size, uint16_t code) {
    RequireStored(size);
    std::vector<uint8_t> bytes(size);
    if (reader_.PeekBytes(bytes) != size) RaiseDamaged();
    std::vector<char16_t> units;
    std::vector<CTextAttrRecord> records;
    bool anyFont = false;
    for (size_t at = 0; at < bytes.size();) {
        const size_t length = StoredCharLength(bytes[at]);
        // A character cut off by the end of the entry is dropped, and those before it are kept.
        if (length > bytes.size() - at) break;
        const DecodedStoredChar decoded = DecodeStoredChar(std::span(bytes).subspan(at, length), nullptr);
        at += length;
        CTextAttrRecord record = CTextAttrRecord::Blank();
        char16_t unit = decoded.unit;
        // A positive class is looked up as a font number. Without a matching document font the
        // character becomes a space, so the text keeps its length.
        if (decoded.charClass > 0) {
            const uint16_t font = pass_.fonts != nullptr
                                      ? pass_.fonts->StandardFontToDocumentFont(static_cast<uint32_t>(decoded.charClass))
                                      : CStoredFontMap::kNoDocumentFont;
            if (font == CStoredFontMap::kNoDocumentFont) {
                unit = u' ';
            } else {
                record.Font = font;
                record.Flags |= CTextAttrRecord::kNotBlank;
                anyFont = true;
            }
        } else if (decoded.charClass != stored_char_class::kPlain) {
            unit = u' ';
        }
        units.push_back(unit);
        records.push_back(record);
    }
    // The closing zero gets a blank record as well, keeping units and records equal in number. An
    // empty entry thus stores a single zero.
    units.push_back(0);
    records.push_back(CTextAttrRecord::Blank());
    // Attributes are stored only if at least one character received a font; plain text goes in as
    // units alone.
    if (anyFont) {
        editor.SetValueWithAttrs(code, units, records);
    } else {
        editor.SetValue(code, units);
    }
}

}  // namespace vlk
