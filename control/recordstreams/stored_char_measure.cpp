// The classification and advance of one stored character or item of a line being measured.
#include <algorithm>
#include <cstdint>
#include <array>

#include "control/records/stored_chars.h"
#include "control/records/stored_item_headers.h"
#include "control/records/stored_size_codes.h"
#include "control/recordstreams/stored_font_map.h"
#include "control/recordstreams/stored_paragraph_reader.h"
#include "platform/text/stored_char.h"

namespace vlk {
namespace {

// Works out what stands at the current position of a stored line and how far it moves the line on.
// ClassifyStoredChar fills state.current from the bytes, and CharAdvance must follow it, since it
// reads only that result and the line state. Items go on to ItemMetrics, which measures their
// result texts through ResultTextWidth; that runs MeasureLine on a nested line state, so measuring
// is recursive and limited by depth. Damaged data is reported as false by the classification and
// as -1 by the item measuring.
constexpr uint8_t kTab = 0x09;
constexpr uint8_t kLineCodeLead = 0xFD;
constexpr uint8_t kLineEndLimit = 80;  // 0xFE codes below it end the line
// Prefixes before one character: more than this is damaged text, not formatting.
constexpr int kMostPrefixes = 16;
constexpr int32_t kMostColumns = 256;
// Nesting of item results measured as lines.
constexpr uint8_t kMostItemDepth = 64;
constexpr uint16_t kNoFontQuery = 8;

// Low byte first: the bytes 0x34 0x12 give 0x1234.
uint16_t Little16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)); }

// The character's own size, width ratio and small form from a size code.
void ApplySizePrefix(uint16_t code, StoredCharState& c) {
    const SizeCodeParts parts = DecodeSizeCode(code);
    c.sizeCode = code;
    c.hasSizeCode = 1;
    if (parts.pointForm != 0) {
        // A point-form code sets only the size and leaves the ratio and small form of an earlier
        // prefix in place, so a character can carry both.
        c.ownSize = parts.value;
        return;
    }
    c.widthRatio = parts.widthCode == 1 ? 1 : parts.widthCode == 2 ? 2 : 0;
    c.smallChars = parts.twoThirds;
}

// Columns, class and flags of one character by its bytes (the table of stored characters).
void ClassifyBytes(const uint8_t* b, StoredCharState& c) {
    // Font and size prefixes, item and paragraph leads and tabs are dealt with before this is
    // called, and the caller has read all bytes of the character. Flags are added to a freshly
    // reset state.
    const uint8_t first = b[0];
    c.bytes = {first, 0, 0};
    c.charBytes = 1;
    c.columns = 1;
    c.charClass = kCharClassText;
    if (first == kStoredEscapeLead) {
        c.bytes = {first, b[1], b[2]};
        c.charBytes = 3;
        c.columns = b[1] < 0x40 ? 1 : 2;
        c.charClass = kCharClassEscape;
        if (b[1] == 0x20 || (b[1] >= 0x2A && b[1] <= 0x3F)) c.flags |= kCharPunctuation;
        if (b[1] >= 0x40) c.flags |= kCharFullWidth;
    } else if (first < 0x20 || first == 0xFF) {
        // The column count stays 1, so CharAdvance does not give such a byte the zero advance it
        // keeps for control characters without columns.
        c.bytes[0] = 0;
        c.charClass = kCharClassControl;
    } else if (first < 0x80) {
        c.flags |= kCharPunctuation | (first == 0x20 ? kCharSpace : 0);
    } else if (first < 0xA0 || (first >= 0xE0 && first <= 0xFC)) {
        c.bytes = {first, b[1], 0};
        c.charBytes = 2;
        c.columns = 2;
        c.flags |= kCharFullWidth;
        // 0x81 0x40 is the full-width space of code page 932. As a blank it advances by whole
        // columns and takes no part in the spacing between widths.
        if (first == 0x81 && b[1] == 0x40) c.flags |= kCharBlank;
    } else if (first < 0xE0) {
        if (first == 0xA5) c.flags |= kCharPunctuation;
    } else if (first == kLineCodeLead) {
        c.bytes = {first, b[1], 0};
        c.charBytes = 2;
        c.columns = (b[1] & 0x20) != 0 ? 1 : 2;
        c.charClass = kCharClassLineCode;
        c.flags |= kCharLineCode;
    } else {  // 0xFE
        c.bytes = {first, b[1], 0};
        c.charBytes = 2;
        c.columns = 2;
        c.flags |= kCharLineCode;
        if (b[1] < kLineEndLimit) {
            c.charClass = kCharClassLineEnd;
            c.flags |= kCharEndsLine;
        }
        // Tests the low three bits for 5, 6 or 7. The code 0x55 (85) is not below 80, so it keeps
        // the text class, but its low bits are 5 and it counts as blank.
        if ((b[1] & 0x07) > 4) c.flags |= kCharBlank;
    }
}

}  // namespace

// Gives 1 for half-width, 2 for full-width and 0 for whatever takes no part in width spacing:
// spaces, blanks, tabs, items, line codes and controls.
uint8_t StoredWidthClass(const StoredCharState& c) {
    if (c.charClass != kCharClassText && c.charClass != kCharClassEscape) return 0;
    if ((c.flags & (kCharSpace | kCharBlank)) != 0 || c.bytes[0] == 0) return 0;
    return (c.flags & kCharFullWidth) != 0 ? 2 : 1;
}

// Reads at state.position without moving it. On success byteCount covers the prefixes and the
// character or whole item, which is the distance to the next one. False means the paragraph's end,
// a failed read or damaged bytes.
bool CStoredParagraphReader::ClassifyStoredChar(StoredLineState& state) {
    StoredCharState& c = state.current;
    c = StoredCharState{};
    const uint32_t end = ParagraphEnd(state);
    uint32_t at = state.paragraphStart + state.position;
    std::array<uint8_t, kStoredItemHeaderSize> b{};
    for (int prefixes = 0;; ++prefixes) {
        if (at >= end) return false;
        // Three bytes are enough for a whole prefix; near the paragraph's end fewer are read, so
        // that nothing beyond it is touched.
        const uint32_t available = std::min<uint32_t>(end - at, 3);
        if (ReadStoredBytes(at, std::span(b.data(), available)) != available) return false;
        const uint8_t first = b[0];
        if (first != kStoredFontCode && first != kStoredSizeCode) break;
        // Sixteen prefixes are accepted and a seventeenth fails, as does a prefix cut off by the
        // paragraph's end.
        if (available < 3 || prefixes == kMostPrefixes) return false;
        if (first == kStoredFontCode) {
            c.fontCode = Little16(&b[1]);
            if (scope_.cells != 0) RecordUsedFont(c.fontCode);  // the font keys a cell's text uses
        } else {
            ApplySizePrefix(Little16(&b[1]), c);
        }
        c.prefixBytes = static_cast<uint16_t>(c.prefixBytes + 3);
        at += 3;
    }
    const uint8_t first = b[0];
    if (first == kStoredItemLead || first == kStoredParagraphLead) {
        // An item, or a paragraph header met inside a line: taken whole by its length.
        const uint32_t headerBytes = first == kStoredItemLead ? kStoredItemHeaderSize : kStoredParagraphHeaderSize;
        if (end - at < headerBytes || ReadStoredBytes(at, std::span(b.data(), headerBytes)) != headerBytes) {
            return false;
        }
        const uint16_t length = Little16(&b[2]);
        // The stored length includes the header. A smaller value would let the next step land
        // inside the header, and a larger one than the bytes left would run out of the paragraph.
        if (length < headerBytes || length > end - at) return false;
        c.bytes = {first, 0, 0};
        c.charBytes = 1;
        c.byteCount = static_cast<uint16_t>(c.prefixBytes + length);
        if (first == kStoredParagraphLead) {
            c.charClass = kCharClassControl;
            return true;
        }
        StoredItemHeader header;
        (void)ParseItemHeader(b, header);
        c.charClass = kCharClassItem;
        c.itemKind = header.kind;
        c.itemWidth = header.width;
        c.itemFlags = header.flags;
        c.columns = header.width;
        return true;
    }
    const uint32_t bytes = first == kTab ? 1 : static_cast<uint32_t>(StoredCharLength(first));
    if (end - at < bytes) return false;
    if (bytes > 1 && ReadStoredBytes(at, std::span(b.data(), bytes)) != bytes) return false;
    if (first == kTab) {
        c.bytes = {first, 0, 0};
        c.charBytes = 1;
        c.charClass = kCharClassTab;
        c.flags |= kCharTab;
        // At least 1, because the remainder below divides by it.
        const int32_t width = std::max<int32_t>(tabWidth_, 1);
        const int32_t column = state.columns;
        // Columns to the next tab stop: with width 8, column 10 gives 8 - 2 = 6. The line is held
        // to column 255, so column 252 gives 3 instead of 4, and a column past 255 gives 0.
        c.columns = static_cast<uint16_t>(
            std::max(0, std::min(width - column % width, kMostColumns - 1 - column)));
    } else {
        ClassifyBytes(b.data(), c);
    }
    c.byteCount = static_cast<uint16_t>(c.prefixBytes + c.charBytes);
    return true;
}

// Needs state.current from ClassifyStoredChar. Besides the advance it may set
// state.pendingSpacing, the gap for grid alignment or a change of width. Items return early, so
// the scaling and spacing below do not apply to them.
int32_t CStoredParagraphReader::CharAdvance(StoredLineState& state) {
    StoredCharState& c = state.current;
    const int32_t pitch = state.columnPitch;
    if (c.charClass == kCharClassItem) {
        c.advance = ItemMetrics(state);
        return c.advance;
    }
    // Computed in 64 bits: pitches and widths of damaged settings may be large.
    const int64_t width = state.width;
    int64_t advance = 0;
    const bool proportional = (state.paragraphFlags & kParagraphProportional) != 0;
    if (c.charClass == kCharClassControl && c.columns == 0) {
        advance = 0;
    } else if ((c.flags & kCharTab) != 0) {
        const int64_t cell = std::max<int64_t>(int64_t{tabWidth_} * pitch, 1);
        // The next multiple of the cell beyond the width. With tab width 8 and pitch 10 the cell
        // is 80, so a width of 95 gives 160 - 95 = 65, and a width of exactly 80 gives a full 80.
        // The next two lines limit this to the room left on the line and to the tab's own columns.
        advance = cell * ((width + cell) / cell) - width;
        advance = std::min(advance, std::max<int64_t>(0, int64_t{state.lineLength} - width));
        advance = std::min(advance, int64_t{c.columns} * pitch);
    } else if ((c.flags & (kCharBlank | kCharLineCode)) != 0 || ((c.flags & kCharSpace) != 0 && !proportional)) {
        const int32_t unit = (state.paragraphFlags & kParagraphHalfPitch) != 0 ? state.halfPitch : pitch;
        advance = int64_t{unit} * c.columns;
    } else if ((c.flags & kCharSpace) != 0) {
        // In a proportional paragraph a space takes a third of the character's own size, or of the
        // line pitch when it has none.
        advance = (c.ownSize != 0 ? c.ownSize : state.linePitch) / 3;
    } else {
        // Widths are in units where 512 is one half-width cell and 1024 a full one. An own size of
        // 24 gives h = 12, so a full-width character advances 12 * 1024 / 512 = 24 and a glyph of
        // width 700 advances 16.
        const int32_t h = c.ownSize != 0 ? c.ownSize / 2 : pitch;
        const std::span<const uint8_t> bytes(c.bytes.data(), c.charBytes);
        int32_t w = (c.flags & kCharFullWidth) != 0 ? 1024 : 512;
        const uint16_t font = c.fontCode != 0 ? c.fontCode : QueryCharFont(state);
        if (StoredGlyphWidths::IsProportional(font)) {
            // A glyph without a known width keeps the fixed 512 or 1024.
            if (const auto glyph = glyphWidths_.Width(pass_.fonts, font, bytes)) w = *glyph;
        }
        advance = int64_t{h} * w / 512;
    }
    // Each scaling step drops the fraction, so their order matters: 9 halved and then cut to two
    // thirds gives 4 and 2, while the other way round gives 6 and 3.
    if (c.widthRatio == 1) advance /= 2;
    else if (c.widthRatio > 1) advance *= c.widthRatio;
    if (state.runSize[0] != 0 && state.runSize[1] != 0) advance = advance * state.runSize[0] / state.runSize[1];
    if (c.smallChars != 0) advance = advance * 2 / 3;
    if ((state.paragraphFlags & kParagraphGridAlign) != 0 && pitch > 0 && advance > 0) {
        // The gap up to the next multiple of the pitch: width 25 with pitch 10 gives 5, and the
        // outer remainder turns a full pitch into 0 at width 30. It overwrites the pending
        // spacing, so it must come before the width spacing, which adds to it.
        state.pendingSpacing = (pitch - state.width % pitch) % pitch;
    }
    // Half a pitch between a full-width and a half-width character, not at the line's start.
    const uint8_t widthClass = StoredWidthClass(c);
    if ((state.paragraphFlags & kParagraphWidthSpacing) != 0 && widthClass != 0 && state.previousWidthClass != 0 &&
        widthClass != state.previousWidthClass && state.position != state.lineStart) {
        state.pendingSpacing += pitch / 2;
    }
    c.advance = static_cast<int32_t>(std::clamp<int64_t>(advance, 0, INT32_MAX));
    return c.advance;
}

// Returns the item's advance, or -1 for damaged data. It also writes to the line: marks, ruby and
// emphasis heights, link targets, index entries and pending spacing are updated even when the
// advance turns out to be 0.
int32_t CStoredParagraphReader::ItemMetrics(StoredLineState& state) {
    StoredCharState& c = state.current;
    const uint32_t at = state.paragraphStart + state.position + c.prefixBytes;
    const uint32_t length = c.byteCount - c.prefixBytes;
    const int32_t pitch = state.columnPitch;
    std::array<uint8_t, kStoredItemHeaderExSize> bytes{};
    StoredItemHeaderEx ex;
    // Kinds 7 and 8, and items too short for the extended header, have their results looked for
    // directly behind the short header, and none of the flags below are read for them.
    const bool extended = c.itemKind != 7 && c.itemKind != 8 && length >= kStoredItemHeaderExSize;
    uint32_t resultAt = kStoredItemHeaderSize;
    if (extended) {
        if (ReadStoredBytes(at, bytes) != bytes.size()) return -1;
        (void)ParseItemHeaderEx(bytes, ex);
        // The sixth value is the number of bytes between the extended header and the first result.
        resultAt = kStoredItemHeaderExSize + ex.values[5];
        const uint32_t f = ex.flags2;
        if ((f & (1u << 8)) != 0) state.flags |= kLineMarked;
        if ((f & (0x7u << 10)) != 0) state.paragraphFlags |= kParagraphMarked;
        if ((f & (1u << 2)) != 0) {
            state.rubySizes[0] = std::max(state.rubySizes[0], ex.extra1);
            state.rubySizes[1] = std::max(state.rubySizes[1], ex.extra2);
        }
        if ((f & (1u << 3)) != 0 && (f & (1u << 6)) == 0) {
            // The low byte is a share of the line pitch in 140ths: a pitch of 280 and a byte of 50
            // give 100. The maximum keeps the tallest value met so far.
            state.rubyHeight = std::max(state.rubyHeight, state.linePitch * (ex.values[0] & 0xFF) / 140);
            state.emphasisHeight = std::max(state.emphasisHeight, state.linePitch * (ex.values[1] & 0xFF) / 140);
        }
        if ((f & (1u << 19)) != 0) c.flags |= kCharHiddenResult;
        if ((f & (1u << 17)) != 0) c.flags |= kCharAlignToGrid;
        if (c.itemKind == 23 || c.itemKind == 24) {
            // Kind 23 sets slot 0 and kind 24 slot 1; -1 stands for no target.
            state.linkTargets[c.itemKind - 23] = (f & (1u << 18)) != 0 ? ex.values[4] : -1;
        }
        if ((c.itemKind == 14 || c.itemKind == 15) && scope_.areaKind != 3) {
            state.flags |= kLineIndexEntry;
            c.flags |= kCharIndexEntry;
            // Both kinds mark the line, but only kind 14 is recorded with its position and page
            // style.
            if (c.itemKind == 14) {
                lineRecord_.indexEntries.push_back(at);
                AddFootnotePageStyle(ex.values[4]);
            }
        }
    }
    if ((c.flags & kCharAlignToGrid) != 0 && pitch > 0) state.pendingSpacing = (pitch - state.width % pitch) % pitch;
    const int32_t left = std::max<int32_t>(0, std::max<int32_t>(state.maxColumns, state.columns) - state.columns);
    // Limits the item to the columns left: with 80 at most and 76 used, a width of 10 becomes 4. A
    // line already past its maximum leaves 0.
    c.columns = static_cast<uint16_t>(std::min<int32_t>(c.columns, left));

    // The result texts after the extended part (each behind its result header) are measured as
    // nested lines; the widest line of them all is the item's advance.
    bool hasResult = false;
    int32_t widest = 0;
    while (resultAt + kStoredResultHeaderSize <= length) {
        StoredResultHeader result;
        std::array<uint8_t, kStoredResultHeaderSize> resultBytes{};
        if (ReadStoredBytes(at + resultAt, resultBytes) != resultBytes.size() ||
            ParseResultHeader(resultBytes, result) == 0 || (result.byte2 & 0x80) == 0) {
            // A header that does not parse or lacks the high bit ends the results normally; it is
            // not treated as damage.
            break;
        }
        const uint32_t resultLength = result.values[0];
        // A length below the header size could keep the loop from moving on, and one past the
        // item's end would measure foreign bytes.
        if (resultLength < kStoredResultHeaderSize || resultAt + resultLength > length) return -1;
        hasResult = true;
        // Reached only once a result was found, so a hidden item without any result still takes
        // its column width below.
        if ((c.flags & kCharHiddenResult) != 0) return 0;
        const int32_t width = ResultTextWidth(state, at + resultAt, result);
        if (width < 0) return -1;
        widest = std::max(widest, width);
        resultAt += resultLength;
    }
    if (hasResult) return widest;
    if (pitch <= 0) return 0;
    const int64_t reach = int64_t{pitch} * c.columns + state.width;
    // Without results the item's end is rounded up to a whole pitch. Pitch 10, 3 columns and width
    // 25 reach 55, which rounds to 60, so the advance is 35.
    return static_cast<int32_t>(std::clamp<int64_t>(pitch * ((reach + pitch - 1) / pitch) - state.width, 0, INT32_MAX));
}

int32_t CStoredParagraphReader::ResultTextWidth(const StoredLineState& state, uint32_t headerAt,
                                                const StoredResultHeader& result) {
    // Results can hold items with results of their own, so damaged data could otherwise nest until
    // the stack runs out.
    if (state.depth >= kMostItemDepth) return -1;
    StoredLineState nested;
    nested.paragraphStart = headerAt + kStoredResultHeaderSize;
    nested.columnPitch = state.columnPitch;
    nested.halfPitch = state.halfPitch;
    nested.linePitch = state.linePitch;
    nested.paragraphFlags = state.paragraphFlags | kParagraphNoWrap;
    nested.maxColumns = kMostColumns;
    // With no wrapping and the largest length, the text is measured at its full width instead of
    // being broken at the outer line's end.
    nested.lineLength = INT32_MAX;
    nested.depth = static_cast<uint8_t>(state.depth + 1);
    // The result's own size over the character size: a ruby reading or a run of another size.
    nested.runSize = {result.values[3], result.values[4]};
    // Cannot be negative, because ItemMetrics has checked the length against the header size.
    nested.paragraphLength = static_cast<int32_t>(result.values[0] - kStoredResultHeaderSize);
    int32_t widest = 0;
    // One round for each line of the result. Width and columns start again, while position carries
    // over and relies on MeasureLine to move it.
    while (nested.position < static_cast<uint32_t>(nested.paragraphLength)) {
        nested.width = 0;
        nested.columns = 0;
        const int32_t ended = MeasureLine(nested);
        if (ended == kLineDamaged) return -1;
        widest = std::max(widest, nested.width);
        if (ended == kLineTextEnd) break;
    }
    return widest;
}

uint16_t CStoredParagraphReader::QueryCharFont(const StoredLineState& state) {
    // A double-byte character or a space keeps the text's font; a single byte or an escape
    // may need a font of its own, which the text library names.
    // Single bytes are answered once each.
    const StoredCharState& c = state.current;
    if (c.charBytes == 2 || c.charBytes == 0 || c.bytes[0] == 0x20) return kNoFontQuery;
    uint16_t* known = c.charBytes == 1 ? &singleByteFonts_[c.bytes[0]] : nullptr;
    // Zero means not asked yet. The answer for no special font is 8, not 0, so that it is
    // remembered too.
    if (known != nullptr && *known != 0) return *known;
    const auto special = plat::DecodeSpecialStoredChar(std::span(c.bytes.data(), c.charBytes), nullptr);
    const uint16_t font = special && special->fontSelector != 0 ? special->fontSelector : kNoFontQuery;
    if (known != nullptr) *known = font;
    return font;
}

}  // namespace vlk
