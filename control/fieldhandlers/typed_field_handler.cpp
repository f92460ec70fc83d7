// What the six typed field kinds share: cancelling them into padded plain text and their width.

#include "control/fieldhandlers/typed_field_handler.h"

#include <algorithm>
#include <new>
#include <vector>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/fieldhandlers/field_nesting.h"
#include "control/fieldhandlers/field_text.h"
#include "control/textstore/text_field_access.h"
#include "platform/text/char_width_class.h"
#include "platform/util/utf16_string.h"

namespace vlk {

CTypedFieldHandler::CTypedFieldHandler(CEditPublic& edit, uint16_t kind) : CTextFieldHandler(&edit, kind) {}

CTypedFieldHandler::CTypedFieldHandler(CEditPublic& edit, const CTextPos& position, uint16_t kind)
    : CTextFieldHandler(&edit, kind), ownPosition_(position) {
    // The base's pointer is aimed at this object's own copy, so AttachToTarget prefers it to the
    // caret and the caller's position need not outlive the constructor.
    position_ = &ownPosition_;
}

// The two choices use separate bits: Assignment 1 with Position 3 gives 2 + 16 = 18, and
// Assignment 0 with Position 1 gives 0.
uint16_t CTypedFieldHandler::AlignParamValue(int32_t assignment, int32_t position) {
    uint16_t bits = 0;
    if (assignment == 1) bits |= kAssignment1;
    if (assignment == 2) bits |= kAssignment2;
    if (position == 2) bits |= kCentred;
    if (position == 3) bits |= kRightAligned;
    return bits;
}

int64_t CTypedFieldHandler::GridTenths(std::u16string_view text) {
    int64_t used = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        // A surrogate pair is joined and measured once: D840 DC00 becomes 0x20000. A high half at
        // the very end has no partner and is measured by itself.
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size()) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        used += plat::IsFullWidthCode(code) ? 20 : 10;
    }
    return used;
}

// The division drops a part of a pitch: width 100 around a result of 20 gives 8 spaces, width 25
// around 10 gives 1. Width 0, the natural width, never gives padding.
int32_t CTypedFieldHandler::PaddingSpaces(int32_t width, std::u16string_view result) {
    const int64_t spaces = (static_cast<int64_t>(width) - GridTenths(result)) / 10;
    return spaces > 0 ? static_cast<int32_t>(spaces) : 0;
}

std::u16string CTypedFieldHandler::WrapInPercent(std::u16string_view text) {
    std::u16string wrapped(u"%");
    wrapped.append(plat::Utf16Prefix(text, kMaxPercentText));
    wrapped.push_back(u'%');
    return wrapped;
}

// Callers use GetCursor only after this has succeeded, because Reach is what attaches the cursor
// to the target's text.
bool CTypedFieldHandler::AttachToTarget(CTextPos& target) {
    if (position_ != nullptr) {
        target = *position_;
    } else {
        if (GetEdit() == nullptr) return false;
        GetEdit()->GetCaret().CopyPos(target);
    }
    return Reach(target) != 0;
}

int32_t CTypedFieldHandler::GetWidthAt(const CTextPos& position) {
    if (Reach(position) == 0) return -1;
    CTextFieldAccess* fields = FieldsOf(*GetCursor());
    if (fields == nullptr) return -1;
    const int32_t start = FieldAtOrAround(*fields, position.CharIndex);
    // An untyped field found here ends the lookup with -1; the fields around it are not tried,
    // unlike in SetWidthFromRect. -1 stays distinct from 0, which is a valid width word.
    if (start < 0 || !IsTypedKind(fields->GetFieldKind(start))) return -1;
    return fields->GetFieldWord(start);
}

int32_t CTypedFieldHandler::GetFieldWidth(const CTextPos& position, CRectWidths& widths) {
    return ReadWidthSetting(position, IsTypedKind, widths);
}

int32_t CTypedFieldHandler::SetWidthFromRect(int32_t width) {
    // 65534 is the widest input that still rounds to a word of 16 bits: it becomes 65530, while
    // 65535 would become 65540. In the usual range 124 gives 120 and 125 gives 130.
    if (width < 0 || width > kMaxRectWidth + 4) return 0;
    const auto word = static_cast<uint16_t>((width + 5) / 10 * 10);
    try {
        CTextPos target;
        if (!AttachToTarget(target)) return 0;
        CParaCursor& cursor = *GetCursor();
        CTextFieldAccess* fields = FieldsOf(cursor);
        if (fields == nullptr) return 0;
        int32_t start = FieldAtOrAround(*fields, target.CharIndex);
        // The position may stand for an untyped field that lies inside a typed one, so the
        // surrounding fields are searched and the first typed one is taken.
        if (start >= 0 && !IsTypedKind(fields->GetFieldKind(start))) {
            start = -1;
            for (const FieldAround& around : FieldsAround(*fields, target.CharIndex)) {
                if (IsTypedKind(fields->GetFieldKind(around.start))) {
                    start = around.start;
                    break;
                }
            }
        }
        if (start < 0) return 0;
        CEditCaret& caret = GetEdit()->GetCaret();
        // The caret changes text before the width word is written, so a failed switch leaves the
        // field as it was.
        if (caret.GetPosition().TextId != target.TextId && caret.SwitchText(target.TextId) == 0) return 0;
        if (fields->SetFieldWord(start, word) == 0) return 0;
        const int32_t para = cursor.SeekCharIndex(start);
        if (para >= 0) static_cast<void>(cursor.RelayoutParas(para, -1));
        RedrawFrom(cursor, start, 1);
        const int32_t behind = fields->SkipFieldAndParams(start);
        return behind >= 0 && caret.MoveToCharIndexQuiet(behind) != 0 ? 1 : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t CTypedFieldHandler::CancelToText() {
    try {
        CTextPos target;
        if (!AttachToTarget(target)) return 0;
        CTextFieldAccess* fields = FieldsOf(*GetCursor());
        if (fields == nullptr) return 0;
        const int32_t from = FieldAtOrAround(*fields, target.CharIndex);
        // The span begins at the found field even when that one is untyped: CancelSpan then steps
        // past its start and still takes typed fields that start further on, up to the position.
        if (from < 0 || CancelSpan(from, target.CharIndex) == 0) return 0;
        RedrawFrom(*GetCursor(), from, 1);
        ReplaceCaret(*GetEdit());
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t CTypedFieldHandler::CancelInSpan(int32_t end) {
    try {
        CTextPos target;
        if (!AttachToTarget(target) || target.CharIndex < 0 || end < target.CharIndex) return 0;
        CTextFieldAccess* fields = FieldsOf(*GetCursor());
        if (fields == nullptr) return 0;
        int32_t from = target.CharIndex;
        // The lowest start among the typed fields around the position wins. With typed fields at 8
        // and 12 around position 20 the work begins at 8, so the outer one is cancelled first.
        for (const FieldAround& around : FieldsAround(*fields, target.CharIndex)) {
            if (IsTypedKind(fields->GetFieldKind(around.start))) from = std::min(from, around.start);
        }
        // The span's last unit is the last place a field may start.
        if (CancelSpan(from, std::max(from, end - 1)) == 0) return 0;
        RedrawFrom(*GetCursor(), from, 1);
        ReplaceCaret(*GetEdit());
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// Expects an attached cursor with field access, which both callers have checked. The text changes
// length during the walk, so a and b are kept as indices into the current text. A failure part way
// stops the walk but keeps the fields already cancelled, and the result is then still 1.
int32_t CTypedFieldHandler::CancelSpan(int32_t a, int32_t b) {
    CParaCursor& cursor = *GetCursor();
    CTextFieldAccess& fields = *FieldsOf(cursor);
    bool cancelled = false;
    while (a <= b) {
        if (!fields.IsFieldAt(a) || !IsTypedKind(fields.GetFieldKind(a))) {
            ++a;
            continue;
        }
        int32_t resultStart = 0, resultEnd = 0;
        if (!ResultSpan(fields, a, resultStart, resultEnd)) break;
        std::u16string result(static_cast<size_t>(resultEnd - resultStart), u'\0');
        // A short read stops before this field is touched, since padding measured from incomplete
        // text would be wrong.
        if (!result.empty() && fields.GetChars(resultStart, result.data(), static_cast<int32_t>(result.size())) !=
                                   static_cast<int32_t>(result.size())) {
            break;
        }
        // The alignment and the width word are read before StripField, which takes away the item
        // that holds them. If align stays 0, all the padding goes behind the text.
        uint16_t align = 0;
        static_cast<void>(fields.GetParamValue(a, align, 0));
        const int32_t spaces = PaddingSpaces(fields.GetFieldWord(a), result);
        const int32_t removed = cursor.StripField(a, false);
        if (removed <= 0) break;
        cancelled = true;
        const auto textLength = static_cast<int32_t>(result.size());
        int32_t before = 0;
        // kAssignment1 overrides the position bits and puts all spaces behind; kCentred comes
        // before kRightAligned. Seven spaces centred split into 3 before and 4 after, the odd one
        // going behind.
        if ((align & kAssignment1) == 0 && (align & kCentred) != 0) before = spaces / 2;
        if ((align & kAssignment1) == 0 && (align & kCentred) == 0 && (align & kRightAligned) != 0) before = spaces;
        const int32_t after = spaces - before;
        const std::u16string blanks(static_cast<size_t>(spaces), u' ');
        int32_t added = 0;
        if (before > 0) added += cursor.InsertChars(a, before, blanks.data(), false);
        // The first insertion has moved the result, so added is part of the index: with a = 10,
        // three units of text and 3 spaces before, the rest goes in at 16.
        if (after > 0) added += cursor.InsertChars(a + added + textLength, after, blanks.data(), false);
        // The end follows the net change: 12 units removed and 7 added bring b down by 5, so it
        // still marks the same place in the text.
        b += added - removed;
        // The seek comes first because GetCurrentPara is read from the cursor it has placed.
        if (cursor.SeekCharIndex(a) >= 0) static_cast<void>(cursor.RelayoutParas(cursor.GetCurrentPara(), cursor.GetCurrentPara()));
        // Goes on behind the padded text, so what has just been written is not scanned again.
        a += textLength + added;
    }
    return cancelled ? 1 : 0;
}

}  // namespace vlk
