// Ruby over a span of plain characters, and its removal.

#include "control/fieldhandlers/ruby_handler.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "control/editing/para_cursor.h"
#include "control/editing/text_pos.h"
#include "control/fieldhandlers/field_insert_rules.h"
#include "control/fieldhandlers/field_scanner.h"
#include "control/fieldhandlers/field_text.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "platform/text/char_map.h"

namespace vlk {

// Even spacing wins over the position: evenly with position 3 still gives kEvenlySpacing. A
// position other than 2 or 3 gives 0.
uint16_t CRubyHandler::ModeOf(bool evenly, int32_t position) {
    if (evenly) return ruby_field::kEvenlySpacing;
    if (position == 2) return ruby_field::kCentred;
    if (position == 3) return ruby_field::kAtEnd;
    return 0;
}

// Returns 0 when the span can take ruby, else a code for the first test that fails. The order
// decides which code a caller sees when several apply. Modes other than kCheckAll skip the nesting
// and insertion rules but still test the text and its length.
int32_t CRubyHandler::CheckSpan(const CTextPos& start, int32_t end, CheckMode mode) {
    const int32_t from = start.CharIndex;
    if (from < 0 || end < 0) return field_rule::kRangeNotCharacters;
    if (end <= from) return kEmptyRun;
    try {
        if (Reach(start) == 0) return field_rule::kGeneralFailure;
        CTextFieldAccess* fields = FieldsOf(*GetCursor());
        // The span has to end before the store's last unit: with a count of 10, end can be 9 at
        // most.
        if (fields == nullptr || fields->GetStore() == nullptr || end >= fields->GetStore()->GetCount()) {
            return field_rule::kGeneralFailure;
        }
        std::u16string base(static_cast<size_t>(end - from), u'\0');
        if (fields->GetChars(from, base.data(), end - from) != end - from) return field_rule::kGeneralFailure;
        if (mode == kCheckAll) {
            if (const int32_t code = CheckSpanNesting(*this, ruby_field::kKind, start, base); code != 0) return code;
        }
        // Units below 0x20 are control units, so a tab (0x09) inside the base is enough to refuse
        // it.
        if (std::any_of(base.begin(), base.end(), [](char16_t unit) { return unit < 0x20; })) {
            return field_rule::kRangeNotOnePiece;
        }
        // The length counts UTF-16 units, so a surrogate pair takes two; a base of exactly
        // kMaxBase units passes.
        if (base.size() > ruby_field::kMaxBase) return field_rule::kRubyBaseTooLong;
        return mode == kCheckAll ? CheckInsertWithin(start, ruby_field::kKind) : 0;
    } catch (const std::bad_alloc&) {
        // Running out of memory needs a code of its own, as 0 would mean that the span passed.
        return kNoMemory;
    }
}

// The limit is applied to the mapped text, because that is what the field stores and the mapping
// need not keep the length.
std::optional<std::u16string> CRubyHandler::ShownReading(std::u16string_view reading) {
    std::u16string shown = plat::MapChars(reading, plat::char_map::kFullWidth);
    if (shown.size() > ruby_field::kMaxReading) return std::nullopt;
    return shown;
}

int32_t CRubyHandler::SetOverSpan(const CTextPos& start, int32_t end, std::u16string_view reading, bool evenly,
                                  int32_t position, Layout layout) {
    refusal_ = 0;
    try {
        // The reading is tested before the text is reached; one that is too long returns 0 with
        // refusal_ still 0.
        const std::optional<std::u16string> shown = ShownReading(reading);
        if (!shown) return 0;
        if (const int32_t code = CheckSpan(start, end, kCheckAll); code != 0) {
            // An empty span and a text that cannot be read are refused without a code.
            if (code != kEmptyRun && code != field_rule::kGeneralFailure) refusal_ = code;
            return 0;
        }
        return WrapChecked(start, end, *shown, ModeOf(evenly, position), layout);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// Tests only the cursor and the bounds, so CheckSpan must have passed for the same span, with the
// cursor still attached by its Reach. The layout decides how much follows the change of the store.
int32_t CRubyHandler::WrapChecked(const CTextPos& start, int32_t end, const std::u16string& shown, uint16_t mode,
                                  Layout layout) {
    CParaCursor* cursor = GetCursor();
    const int32_t from = start.CharIndex;
    if (cursor == nullptr || from < 0 || end <= from) return 0;
    // Base and reading carry the same mode bits, each combined with the marker of its own part.
    const auto baseValue = static_cast<uint16_t>(mode | ruby_field::kBaseValue);
    const auto readingValue = static_cast<uint16_t>(mode | ruby_field::kReadingValue);
    // This path writes through the field access alone: no layout by the cursor, no redraw and no
    // caret move, which are left to the caller.
    if (layout == Layout::kStoreOnly) {
        CTextFieldAccess* fields = FieldsOf(*cursor);
        return fields != nullptr && fields->WrapTextInFieldWithParam(from, end - from, ruby_field::kKind,
                                                                     ruby_field::kAttributes, 0, nullptr, 0, 0,
                                                                     baseValue, 1, readingValue, shown.c_str()) > 0
                   ? 1
                   : 0;
    }
    if (cursor->WrapInFieldWithParam(from, end - from, ruby_field::kKind, 0, ruby_field::kAttributes, nullptr, 0, 0,
                                     baseValue, 1, readingValue, shown.c_str(), layout == Layout::kNow) <= 0) {
        return 0;
    }
    // With kLater the cursor has wrapped the text, but the redraw and the caret are still to be
    // done by the caller.
    if (layout == Layout::kLater) return 1;
    RedrawFrom(*cursor, from, 1);
    ReplaceCaret(*GetEdit());
    return 1;
}

int32_t CRubyHandler::CancelInSpan(const CTextPos& start, int32_t end) {
    try {
        return CancelKindFrom(ruby_field::kKind, start, end);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t CRubyHandler::ClearSearchedFlags(const CTextPos& position) {
    if (Reach(position) == 0) return 0;
    CParaCursor& cursor = *GetCursor();
    CTextFieldAccess* fields = FieldsOf(cursor);
    if (fields == nullptr || cursor.SeekCharIndex(position.CharIndex) < 0) return 0;
    const int32_t from = cursor.GetParaStart();
    CFieldScanner rubies(*fields, {ruby_field::kKind});
    // The walk starts at the paragraph, not at the text's start.
    if (!rubies.ContinueAt(from) || !rubies.Next() || cursor.SeekCharIndex(rubies.Position()) < 0) return 0;
    // The seek above moved the cursor to the first ruby found, so this is the end of that ruby's
    // line, which can lie behind the line of position. If the line of position covers 0 to 20
    // without ruby and the next one stands at 35 in a line from 30 to 50, the walk handles the
    // rubies from 35 up to 49.
    const int32_t lineEnd = cursor.GetParaStart() + cursor.GetParaLength();
    // The first Next() has already been made, so the body runs before the scanner moves on.
    do {
        if (rubies.Position() >= lineEnd) break;
        uint32_t flags = 0;
        // A field whose flags cannot be read is passed over; for the others the bit is added and
        // the remaining flags stay as they were. The result is 1 either way.
        if (fields->GetFieldFlags(rubies.Position(), flags) == 1) {
            static_cast<void>(fields->SetFieldFlags(rubies.Position(), flags | ruby_field::kSearchedBit));
        }
    } while (rubies.Next());
    return 1;
}

}  // namespace vlk
