/*
 * Walks a text window by window and records the first unbroken run of characters whose attribute
 * records pass the pattern's style test. Run clears the old result, puts each unit's record to
 * StyleMatches and writes the span into the pattern once the run is over; RunBackward repeats Run
 * from the text's start and keeps the last hit. The pattern carries the test in and the result
 * out, so each Run overwrites the hit of the one before.
 */
#include "control/find/style_matcher.h"

#include "control/find/text_scan_window.h"
#include "control/styles/font_table.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

// The nibble of the line kinds word that codes 1-4 test: underline, strike-through, upper line,
// character border.
constexpr uint32_t kLineNibble[4] = {0, 2, 1, 3};
// Parallel to kLineNibble: both are indexed by code - 1, so an entry moved in one must move in the
// other.
constexpr uint32_t kLinePresentOf[4] = {CTextAttrRecord::kUnderLinePresent, CTextAttrRecord::kStrikeThroughPresent,
                                        CTextAttrRecord::kUpperLinePresent, CTextAttrRecord::kCharBorderPresent};

uint32_t Bits(uint32_t word, uint32_t shift) { return (word >> shift) & 3u; }
bool OneOrTwo(uint32_t value) { return value == 1 || value == 2; }

// A switch of two bits: on when set and not 3 (off); unset, the font's own style class decides.
bool SwitchOn(const CTextAttrRecord& record, uint32_t shift, uint32_t fontBit,
              const std::function<uint32_t(uint16_t)>& fontStyle) {
    const uint32_t value = Bits(record.Flags, shift);
    if (value != 0) return value != 3;
    // With no font id on the record or no callback there is nothing to fall back on, and the
    // switch counts as off.
    if (record.Font == 0xFFFF || !fontStyle) return false;
    return (fontStyle(record.Font) & fontBit) != 0;
}

bool IsFedBreak(char16_t unit) { return unit == 10; }

}  // namespace

bool StyleMatches(const CTextAttrRecord& record, int32_t code, int32_t detail,
                  const std::function<uint32_t(uint16_t)>& fontStyle) {
    // -1 drops only the comparison with a value: in codes 1-8 the attribute must still be set on
    // the record. From code 9 on the detail is not read.
    const bool any = detail == -1;
    switch (code) {
    case 1:
    case 2:
    case 3:
    case 4: {
        const auto index = static_cast<size_t>(code - 1);
        if ((record.Flags & kLinePresentOf[index]) == 0) return false;
        // For code 2 the nibble is 2, so LineKinds 0x0300 is shifted by 8 and gives kind 3.
        const int32_t kind = (record.LineKinds >> (4 * kLineNibble[index])) & 0xF;
        if (any || detail == 0) return true;
        // Detail 0 already accepts every kind, so kind 0 alone is asked for with 16, a number that
        // no nibble can hold.
        if (detail == 16) return kind == 0;
        return kind == detail;
    }
    case 5:
        return record.Pattern != 255 && (any || record.Pattern == detail);
    case 6:
        // One of the two colours is enough. An unset one casts to -1, which cannot equal a detail
        // here, because -1 was already taken as "any".
        return !(record.DecoColor == 0xFFFFFFFFu && record.ShadowColor == 0xFFFFFFFFu) &&
               (any || static_cast<int32_t>(record.DecoColor) == detail ||
                static_cast<int32_t>(record.ShadowColor) == detail);
    case 7:
        return record.CharColor != 0xFFFFFFFFu && (any || static_cast<int32_t>(record.CharColor) == detail);
    case 8:
        return record.RotateAngle != 0xFFFF && (any || record.RotateAngle == detail);
    case 9:
        return Bits(record.Flags, 24) != 0;
    case 10:
        // Unlike code 9, which takes any nonzero value, this code and 18-20 refuse 3.
        return OneOrTwo(Bits(record.Flags, 2));
    case 11:
        return !(record.OpenEdge == 255 && record.OpenPattern == 255);
    case 12:
        return record.Shadow != 0xFFFF;
    case 13:
        return record.Font != 0xFFFF;
    case 14:
        return SwitchOn(record, CTextAttrRecord::kItalicShift, CFontTable::kSimulatedItalic, fontStyle);
    case 15:
        return SwitchOn(record, CTextAttrRecord::kBoldShift, CFontTable::kSimulatedBold, fontStyle);
    case 16:
        return record.CharSize != 0;
    case 17:
        return record.CharHRatio != 0 || record.CharVRatio != 0;
    case 18:
        return OneOrTwo(Bits(record.Flags, 0));
    case 19:
        return OneOrTwo(Bits(record.Flags, 8));
    case 20:
        return OneOrTwo(Bits(record.Flags, 12));
    default:
        return false;
    }
}

CStyleMatcher::CStyleMatcher(CSearchPattern& pattern, CDocTextStores& stores) : pattern_(pattern), stores_(stores) {}

// Without a document or font table the answer is 0, so bold and italic then rest on the record's
// own bits.
uint32_t CStyleMatcher::FontStyle(uint16_t font) const {
    ITextDocument* document = stores_.GetTextDocument();
    CFontTable* table = document != nullptr ? document->GetFontTable() : nullptr;
    return table != nullptr ? table->GetStyleSimulation(static_cast<int16_t>(font)) : 0;
}

int32_t CStyleMatcher::Run(uint16_t textId, int32_t from, int32_t limit) {
    pattern_.ClearResult();
    CTextStore* store = nullptr;
    // An unknown text is no error here: the caller learns from the found flag that nothing was
    // hit.
    if (!stores_.FindStore(textId, store) || store == nullptr) return kCompleted;
    const std::function<uint32_t(uint16_t)> fontStyle = [this](uint16_t font) { return FontStyle(font); };
    CTextScanWindow window(*store, stores_.GetTextDocument());
    window.Setup(from, limit);
    CTextScanWindow::WindowText chunk;
    // These live outside the window loop so that a run can go on from one chunk into the next.
    int32_t first = -1;
    int32_t last = -1;
    int32_t count = 0;
    bool ended = false;
    while (!ended && window.Step() != CTextScanWindow::kNothingLeft) {
        if (pattern_.StopRequested()) return kStopped;
        if (window.GetWindowTextAndAttrs(chunk) < 0) return kCompleted;
        for (size_t at = 0; at < chunk.units.size(); ++at) {
            const bool matches = !IsFedBreak(chunk.units[at]) &&
                                 StyleMatches(chunk.records[at], pattern_.styleCode, pattern_.styleDetail, fontStyle);
            if (matches) {
                if (count == 0) first = chunk.positions[at];
                last = chunk.positions[at];
                // Counts units, not distance: matches at positions 10, 11 and 15 give start 10,
                // end 15 and length 3.
                ++count;
            } else if (count > 0) {
                // The break leaves only the inner loop; the flag ends the outer one before another
                // window is fetched.
                ended = true;
                break;
            }
        }
    }
    // A run still open when the text or the limit is reached arrives here too and is stored like
    // any other.
    if (count == 0) return kCompleted;
    pattern_.found = 1;
    pattern_.textId = textId;
    pattern_.start = first;
    pattern_.end = last;
    pattern_.length = count;
    pattern_.matchedStyle = pattern_.styleCode;
    pattern_.matchedDetail = pattern_.styleDetail;
    return kCompleted;
}

// With runs at 5-9 and 20-24 and `before` 30, the walks start at 0, 10 and 25; the third finds
// nothing, so 20-24 remains.
int32_t CStyleMatcher::RunBackward(uint16_t textId, int32_t before) {
    CSearchPattern last = pattern_;
    // The copy keeps the style test but holds no hit, so a text without a match leaves the pattern
    // unfound.
    last.found = 0;
    for (int32_t from = 0; from < before;) {
        const int32_t result = Run(textId, from, before);
        if (result != kCompleted) return result;
        if (pattern_.found == 0) break;
        last = pattern_;
        from = pattern_.end + 1;
    }
    pattern_ = std::move(last);
    return kCompleted;
}

}  // namespace vlk
