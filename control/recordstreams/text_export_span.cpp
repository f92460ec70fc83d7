// Document text to stored text: the walk over a span of units and the export of one unit.
#include <algorithm>
#include <array>

#include "control/records/stored_item_headers.h"
#include "control/recordstreams/text_export_context.h"
#include "control/styles/layout_style_sheet.h"
#include "control/recordstreams/char_attrs_from_style.h"
#include "control/textstore/text_document.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

// Converts store units to stored bytes, each byte written together with an attribute word.
// ExportSpan walks the units, hands fields to ExportField, steps over other items and end marks,
// and passes the rest to ExportCharacter, which settles the attributes and picks the form to
// write. The reader's position and the count of consumed units must advance together, or the walk
// repeats or loses text. The writer may stand on the main text or on a table cell's own buffer,
// and inTable_ tells which rules apply.
constexpr char16_t kSpanUnitHyphenItem = 4;
constexpr char16_t kSpanUnitTab = 9;
constexpr char16_t kSpanUnitNone = 0xFFFF;
constexpr char16_t kSpanUnitItem = 0x1C;
constexpr char16_t kSpanUnitEndMark = 0x1E;
constexpr int32_t kSpanEndMarkUnits = 5;
constexpr uint16_t kSpanItemTypeField = 0;
constexpr uint16_t kSpanItemTypeParam = 1;

// The letter after 0xFE of a break unit; 0 for other units.
char BreakLetterOf(char16_t unit) {
    switch (unit) {
        // These three units share one letter, so the stored text no longer tells them apart.
        case 10:
        case 14:
        case 16:
            return 'A';
        case 11:
            return 'C';
        case 12:
            return 'B';
        case 13:
            return 'I';
        default:
            return 0;
    }
}

// A double byte whose trail byte code page 932 does not allow.
bool IsMalformedDouble(const StoredChar& bytes) {
    // Pairs that open with the control lead or 0xFD are codes, not characters, so the trail byte
    // rule does not apply to them.
    if (bytes.count != 2 || bytes.bytes[0] == kStoredControlLead || bytes.bytes[0] == 0xFD) {
        return false;
    }
    const uint8_t trail = bytes.bytes[1];
    return trail < 0x40 || trail == 0x7F || trail > 0xFC;
}

}  // namespace

// Returns the units consumed, which can exceed n because items and end marks are taken whole: an
// end mark met with one unit left still counts 5.
int32_t CTextExportContext::ExportSpan(int32_t n) {
    const uint32_t spanStart = writer_.Tell();
    // The earlier value is put back at the end, so a span exported inside another leaves the outer
    // one's state as it was.
    const int32_t wasConverting = converting_;
    converting_ = 1;
    int32_t consumed = 0;
    while (consumed < n) {
        const char16_t unit = *reader_.PeekUnit();
        if (unit == kSpanUnitItem) {
            const char16_t* head = reader_.PeekUnitSpan(4);
            if (head[1] == kSpanItemTypeField) {
                const int32_t taken = ExportField(n - consumed);
                // A field that takes nothing would hold the walk where it stands.
                if (taken <= 0) {
                    Raise(-3);
                }
                consumed += taken;
                continue;
            }
            // The length is split over two units, low half first: 0x0010 and 0x0001 give 0x10010,
            // or 65552 units.
            int32_t length = head[1] == kSpanItemTypeParam ? fieldAccess_.GetParamLength(reader_.Tell())
                                                       : static_cast<int32_t>(head[2] | (uint32_t{head[3]} << 16));
            // The head alone takes 4 units. A length of zero would keep the loop in place, and a
            // negative one would move it backwards.
            if (length < 4) {
                Raise(-3);
            }
            reader_.Skip(length);
            consumed += length;
        } else if (unit == kSpanUnitEndMark) {
            reader_.Skip(kSpanEndMarkUnits);
            // Decoration does not carry over an end mark, so the open run and its word and mask
            // are dropped here.
            conversionFlags_ &= ~kDecoratedRunOpen;
            decorationWord_ = 0;
            decorationMask_ = 0;
            nestingFlags_ &= ~(kNestRunAllowed | kNestNoRuns);
            consumed += kSpanEndMarkUnits;
        } else {
            consumed += ExportCharacter(spanStart);
        }
    }
    // Closes only a run that began within this span; one opened earlier has a smaller runStart_
    // and is left to whoever opened it.
    if ((conversionFlags_ & kMarkedRunOpen) != 0 && runStart_ >= spanStart &&
        (nestingFlags_ & kNestFieldKinds & ~kNestRunAllowed) == 0) {
        CloseMarkedRun(static_cast<uint32_t>(writer_.Tell() - runStart_));
    }
    converting_ = wasConverting;
    return consumed;
}

int32_t CTextExportContext::ExportCharacter(uint32_t spanStart) {
    const uint32_t written = writer_.Tell();
    const char16_t unit = *reader_.PeekUnit();
    // A copy, so the changes below shape the output without touching the document's own record.
    CTextAttrRecord record = *reader_.PeekRecord();
    bool wroteBytes = false;
    if (unit == kSpanUnitHyphenItem) {
        WriteUnit4Item();
        wroteBytes = true;
    } else if (unit != kSpanUnitNone) {
        // Sizes are cleared before the style is resolved, while the enclosing ratios are set after
        // it and so override what the style gives.
        if (stripSizes_ != 0) {
            record.CharHRatio = 0;
            record.CharVRatio = 0;
            record.CharSize = 0;
            record.Flags |= 1u << 31;
        }
        CLayoutStyleSheet* styles = pass_.document != nullptr ? pass_.document->GetStyleSheet() : nullptr;
        if (record.StyleFormatId != 0xFFFF && styles != nullptr) {
            if (const CTextLayoutStyle* style = styles->FindTextStyleRecord(record.StyleFormatId)) {
                ResolveCharAttrs(unit, *style, record);
            }
        }
        if (takeEnclosingRatios_ != 0) {
            record.CharHRatio = enclosingRatios_[0];
            record.CharVRatio = enclosingRatios_[1];
            record.Flags |= 1u << 31;
        }
        const uint32_t word = AttributeWordOf(record, unit);
        const char letter = BreakLetterOf(unit);
        if (unit == kSpanUnitTab) {
            if (inTable_ != 0) {
                // A cell's tab becomes whole columns of spaces: an advance of 35 at pitch 10 gives
                // 3, and an advance below one pitch gives none.
                const int32_t columns = std::max(TabWidth(0), 0);
                for (int32_t i = 0; i < columns; ++i) {
                    writer_.PutByte(' ', word);
                }
                wroteBytes = columns > 0;
            } else {
                ExportTab(word);
                wroteBytes = true;
            }
        } else if (letter != 0) {
            // Inside a table cell a break is consumed but writes nothing, so the cell's text stays
            // on its row.
            if (inTable_ == 0) {
                WriteBreak(letter, word);
                wroteBytes = true;
            }
        } else {
            uint16_t fontWord = 0;
            const plat::FontDescription* font = SymbolTableOf(record, fontWord);
            StoredChar bytes = EncodeStoredChar(unit, font);
            uint16_t sizeCode = SizeCodeOf(record, &bytes);
            TakeHalfWidthForm(bytes, sizeCode);
            // A unit that encodes to no bytes must not leave a font or size code behind either.
            if (bytes.count > 0) {
                WriteCharacterBytes(bytes, word, fontWord, sizeCode);
                wroteBytes = true;
            }
        }
    }
    if (wroteBytes) {
        FollowMarkedRun(record, written, spanStart);
    }
    // Called before the skip, while the reader still stands on the exported unit.
    NoteLayoutBoxStarts();
    reader_.Skip(1);
    // In a table cell the writer stands on the cell's buffer, so its offsets would be no positions
    // in the main text.
    if (inTable_ == 0 && (ruledLines_.State() == CRuledLineList::kFirstPass ||
                          ruledLines_.State() == CRuledLineList::kSecondPass)) {
        ruledLines_.Translate(reader_.Tell(), static_cast<int32_t>(written));
    }
    return 1;
}

void CTextExportContext::WriteBreak(char letter, uint32_t word) {
    // Taken before the two bytes go out, so it points at the lead byte.
    lastBreakPosition_ = writer_.Tell();
    writer_.PutByte(kStoredControlLead, word);
    writer_.PutByte(static_cast<uint8_t>(letter), word);
}

void CTextExportContext::WriteCharacterBytes(const StoredChar& bytes, uint32_t word, uint16_t fontWord,
                                             uint16_t sizeCode) {
    // Noted even when no font code is written below, because ExportCellText checks every font the
    // cell used.
    if (cellFonts_ != nullptr && fontWord != 0) cellFonts_->Add(fontWord);
    const bool halfWidthEscape = bytes.count == 3 && bytes.bytes[0] == kStoredEscapeLead && bytes.bytes[1] == 0x22;
    // The font code goes before the size code and the character. Numbers below 800 always get one
    // here, others only when the bytes call for it. The word is stored low byte first: 0x1234 goes
    // out as 0x34, 0x12.
    if (fontWord != 0 && !halfWidthEscape && !IsMalformedDouble(bytes) && suppressPitchCodes_ == 0 &&
        ((fontWord & 0x0FFF) < 800 || NeedsFontCode(bytes.View()))) {
        writer_.PutByte(kStoredFontCode, word);
        writer_.PutByte(static_cast<uint8_t>(fontWord & 0xFF), word);
        writer_.PutByte(static_cast<uint8_t>(fontWord >> 8), word);
    }
    if (sizeCode != 0) {
        writer_.PutByte(kStoredSizeCode, word);
        writer_.PutByte(static_cast<uint8_t>(sizeCode & 0xFF), word);
        writer_.PutByte(static_cast<uint8_t>(sizeCode >> 8), word);
    }
    for (size_t i = 0; i < bytes.count; ++i) {
        writer_.PutByte(bytes.bytes[i], word);
    }
}

void CTextExportContext::WriteUnit4Item() {
    StoredItemHeaderEx item;
    item.header.itemByte = 1;
    // The item is a bare header without a body, so its length is the header's size.
    item.header.length = static_cast<uint16_t>(kStoredItemHeaderExSize);
    item.header.kind = 28;
    item.header.flags = 0x20;
    item.flags2 = 0x20;
    std::array<uint8_t, kStoredItemHeaderExSize> bytes{};
    FormatItemHeaderEx(item, bytes);
    writer_.PutBytesZeroWords(bytes);
}

void CTextExportContext::FillWithEquals(uint32_t count, int32_t width) {
    const uint32_t end = writer_.Tell();
    // Limits the deletion to what has been written: with 10 bytes present, a count of 12 becomes
    // 10. Otherwise the unsigned subtraction below would wrap around.
    count = std::min(count, end);
    writer_.DeleteAt(end - count, count);
    const int32_t fill = std::clamp(width, 0, 256);
    for (int32_t i = 0; i < fill; ++i) {
        writer_.PutByte('=');
    }
}

}  // namespace vlk
