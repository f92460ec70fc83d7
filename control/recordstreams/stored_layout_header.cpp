// The layout reading of stored paragraph headers: the entries that shape a paragraph's lines,
// and the defaults of its text style.
#include <algorithm>
#include <array>

#include "control/records/stored_item_headers.h"
#include "control/records/stored_size_codes.h"
#include "control/recordstreams/stored_paragraph_reader.h"
#include "control/recordstreams/style_tables.h"

namespace vlk {
namespace {

// Header entries are read in pieces of this size; entries starting in the first kPieceApplied
// bytes of a full piece are applied, the rest start the next piece.
constexpr uint32_t kPiece = 120;
// An entry starting at byte 99, the last place applied in a full piece, still has room for 19 data
// bytes after its code and size.
constexpr uint32_t kPieceApplied = 100;
// Enough for the lead byte, the length in bytes 2-3, the style marker in byte 4 and the style
// number in byte 6.
constexpr uint32_t kHeaderFirstBytes = 7;
constexpr uint8_t kFirstTextEntry = 128;
constexpr uint8_t kLastTextEntry = 134;

// The layout part of a text style (after its name): the gap kind and explicit gap, the
// indents, the two flags, the alignment and the character grid.
constexpr size_t kStyleGapKindAt = 0;
constexpr size_t kStyleGapAt = 2;
constexpr size_t kStyleIndentsAt = 4;
constexpr size_t kStyleFlagsAt = 8;
constexpr size_t kStyleAlignmentAt = 10;
constexpr size_t kStyleCode12At = 11;
constexpr size_t kStyleGridAt = 12;
constexpr uint8_t kStylePointPitch = 3;

uint16_t Little16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)); }

// First line f + o (0 when below 1), other lines o, from a style's signed pair.
void StyleIndents(int8_t first, int8_t other, uint8_t& firstLine, uint8_t& otherLines) {
    // A pair of zeros means the style sets no indent, so the caller's values stay. Otherwise first
    // -2 with other 3 gives 1 for the first line and 3 for the rest.
    if (first == 0 && other == 0) return;
    firstLine = static_cast<uint8_t>(std::max(first + other, 0));
    otherLines = static_cast<uint8_t>(std::max<int32_t>(other, 0));
}

}  // namespace

// Reads the header at the current position into attrs_ and returns its length. The area's own
// rules are laid over the result afterwards, even when no header was read and the length is 0.
uint32_t CStoredParagraphReader::ReadLayoutHeader() {
    if (scope_.areaKind == 1) {
        uint16_t pageStyle = 0;
        // A result of 0 keeps the page style already in the header state.
        if (FootnotePageStyle(pageStyle) != 0) headerState_.pageStyle = pageStyle;
    }
    const uint32_t length = ReadHeaderEntries(headerState_.position, headerState_.pageStyle, *attrs_);
    // These two overrides must follow the read, because the text style or an entry may have set
    // the same attributes.
    if (scope_.areaKind == 1) attrs_->code7 = 0;
    if (scope_.areaKind == 3) attrs_->flags &= ~kAttrCode10;
    return length;
}

// Builds the attributes in layers: reset values, then the text style, then the header's entries,
// so that a later layer overrides an earlier one. Returns the header's length, or 0 when none was
// read; kHeaderFailed tells a broken header from an absent one.
uint32_t CStoredParagraphReader::ReadHeaderEntries(uint32_t position, uint16_t pageStyle, StoredAttrState& attrs) {
    // The flag works once: this call clears it, keeps the attributes as they are and reports no
    // header, and the next call reads normally.
    if ((attrs.flags & kAttrHeaderRead) != 0) {
        attrs.flags &= ~kAttrHeaderRead;
        return 0;
    }
    attrs.Reset();
    std::array<uint8_t, kPiece> bytes{};
    // Too few bytes or another lead byte only means that no header stands here, so no failure is
    // recorded.
    if (ReadStoredBytes(position, std::span(bytes.data(), kHeaderFirstBytes)) != kHeaderFirstBytes ||
        bytes[0] != kStoredParagraphLead) {
        return 0;
    }
    const uint32_t length = Little16(&bytes[2]);
    // The min keeps the unsigned subtraction from wrapping when position lies past the text; the
    // rest is then 0.
    if (length < kStoredParagraphHeaderSize || length > scope_.textLength - std::min(position, scope_.textLength)) {
        headerState_.flags |= kHeaderFailed;  // a header running past the text
        return 0;
    }
    if (length < 5) return length;
    // The style goes in before the entries are read, so explicit entries win over it.
    if (bytes[4] == 0) {
        attrs.styleNumber = bytes[6];
        (void)ApplyTextStyle(attrs, pageStyle, bytes[6]);
    }
    // Becomes the absolute position of the last code 2 entry; 0 stands for none.
    uint32_t code2 = 0;
    for (uint32_t t = kStoredParagraphHeaderSize; t < length;) {
        const uint32_t piece = std::min(length - t, kPiece);
        if (ReadStoredBytes(position + t, std::span(bytes.data(), piece)) != piece) {
            headerState_.flags |= kHeaderFailed;
            return 0;
        }
        // With 150 bytes left, the first piece holds 120. If an entry at byte 98 has four data
        // bytes, 104 bytes are taken and the next piece starts there with the remaining 46.
        const uint32_t applied = piece == kPiece ? kPieceApplied : piece;
        int32_t code2Offset = -1;
        const uint32_t taken = ApplyHeaderEntries(attrs, std::span(bytes.data(), piece), applied, &code2Offset);
        if (code2Offset >= 0) code2 = position + t + static_cast<uint32_t>(code2Offset);
        // Without this stop, a single leftover byte, too short for a code and a size, would keep
        // the loop running forever.
        if (taken == 0) break;
        t += taken;
    }
    attrs.code2Position = code2;
    return length;
}

// Applies the entries that start before length and returns the offset behind the last one walked.
// That offset can pass length, or even the piece, when an entry's data runs on; the caller moves
// on by it.
uint32_t CStoredParagraphReader::ApplyHeaderEntries(StoredAttrState& attrs, std::span<const uint8_t> bytes,
                                                    uint32_t length, int32_t* code2Offset) {
    uint32_t at = 0;
    while (at < length && at + 2 <= bytes.size()) {
        const uint8_t code = bytes[at];
        const uint32_t size = bytes[at + 1];
        // The size byte does not count the entry's two leading bytes: an entry at 10 with size 4
        // ends at 16.
        const uint32_t next = at + 2 + size;
        // Data running past the piece is not applied; the next piece starts after it.
        const bool whole = next <= bytes.size();
        const uint8_t* data = bytes.data() + at + 2;
        if (whole) {
            switch (code) {
            // Changes only the number; the layout of that style is not applied here. Here and
            // below, an entry with too little data is skipped and one with more has the rest
            // ignored.
            case 0: if (size >= 1) attrs.styleNumber = data[0]; break;
            case 1: if (size >= 1) attrs.tableState = data[0]; break;
            // The offset is that of the entry itself, not of its data, and is relative to this
            // piece until the caller adds the position.
            case 2: if (code2Offset != nullptr) *code2Offset = static_cast<int32_t>(at); break;
            case 3:
                if (size >= 2) {
                    attrs.objectNumber = data[0];
                    attrs.objectValue = data[1];
                }
                break;
            case 4:
                if (size >= 4) {
                    attrs.gapWrapped = Little16(data);
                    attrs.gapLast = Little16(data + 2);
                }
                break;
            case 5:
                if (size >= 2) {
                    attrs.leftFirst = data[0];
                    attrs.leftOther = data[1];
                }
                break;
            case 6:
                if (size >= 2) {
                    attrs.rightFirst = data[0];
                    attrs.rightOther = data[1];
                }
                break;
            case 7: if (size >= 1) attrs.code7 = data[0]; break;
            case 8: attrs.flags |= kAttrCode8; break;
            case 9: attrs.flags |= kAttrCode9; break;
            case 10: attrs.flags |= kAttrCode10; break;
            case 12: if (size >= 1) attrs.code12 = data[0]; break;
            case 13:
                if (size >= 3) {
                    attrs.charsPerLine = data[0];
                    attrs.pitch = DecodeSizeCode2(Little16(data + 1));
                    attrs.hasPitch = 1;
                }
                break;
            default: break;
            }
        }
        at = next;
        // A text entry ends this pass but not the header: the caller goes on behind it with a
        // fresh piece.
        if (code >= kFirstTextEntry && code <= kLastTextEntry) break;
    }
    return at;
}

// Lays a text style's layout over attrs and returns 1, or returns 0 with attrs untouched when
// there are no style tables or no data for the number. Most zero fields mean that the style leaves
// the attribute alone.
int32_t CStoredParagraphReader::ApplyTextStyle(StoredAttrState& attrs, uint16_t pageStyle, uint8_t styleNumber) {
    (void)pageStyle;  // the stored text styles carry no margins of their own
    std::array<uint8_t, kTextStyleLayoutSize> style{};
    if (pass_.styles == nullptr || !pass_.styles->GetTextStyleData(style, styleNumber, true)) {
        return 0;
    }
    // Indexed by gap kind minus 1. As ApplyGapCode reads these codes, kinds 1 to 6 run from three
    // quarters of the gap value down to no gap.
    static constexpr std::array<uint16_t, 6> kGapCodes = {6, 5, 2, 3, 4, 1};
    const uint8_t gapKind = style[kStyleGapKindAt];
    if (gapKind != 0) {
        uint16_t code = 0;
        if (gapKind >= 1 && gapKind <= 6) code = kGapCodes[gapKind - 1];
        else if (gapKind == 7) code = static_cast<uint16_t>(0x8000 | (Little16(&style[kStyleGapAt]) & 0x7FFF));
        attrs.gapWrapped = code;
        attrs.gapLast = code;
    }
    const auto signedAt = [&](size_t at) { return static_cast<int8_t>(style[at]); };
    StyleIndents(signedAt(kStyleIndentsAt), signedAt(kStyleIndentsAt + 1), attrs.leftFirst, attrs.leftOther);
    StyleIndents(signedAt(kStyleIndentsAt + 2), signedAt(kStyleIndentsAt + 3), attrs.rightFirst, attrs.rightOther);
    const uint8_t alignment = style[kStyleAlignmentAt];
    // The style counts the other way round: 1 to 8 become 7 to 0, so 3 gives 5.
    if (alignment != 0 && alignment <= 8) attrs.code7 = static_cast<uint8_t>(8 - alignment);
    if (style[kStyleFlagsAt] != 0) attrs.flags |= kAttrCode9;
    if (style[kStyleFlagsAt + 1] != 0) attrs.flags |= kAttrCode10;
    const uint8_t code12 = style[kStyleCode12At];
    // Reversed in the same way: 1, 2, 3 become 2, 1, 0.
    if (code12 != 0 && code12 <= 3) attrs.code12 = static_cast<uint8_t>(3 - code12);
    if (style[kStyleGridAt] != 0) {
        // The attribute is one byte wide, so a count of 300 is held at 255 instead of wrapping to
        // 44.
        attrs.charsPerLine = static_cast<uint8_t>(std::min<uint16_t>(Little16(&style[kStyleGridAt + 2]), 255));
        attrs.hasPitch = 1;
        attrs.pitch = SizeCodeParts{};
        const uint8_t kind = style[kStyleGridAt + 1];
        // Only the point form reads the separate 16-bit value; for other kinds the kind byte
        // itself is the pitch value.
        if (kind == kStylePointPitch) {
            attrs.pitch.pointForm = 1;
            attrs.pitch.value = Little16(&style[kStyleGridAt + 4]);
        } else {
            attrs.pitch.value = kind;
        }
    }
    return 1;
}

}  // namespace vlk
