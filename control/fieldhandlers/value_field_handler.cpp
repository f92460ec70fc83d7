// Fields that show a value from the clock or the document: insertion at a position, rewriting
// a typed field as another kind, replacing a result in place.

#include "control/fieldhandlers/value_field_handler.h"

#include <algorithm>
#include <array>
#include <new>
#include <optional>
#include <string_view>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/fieldhandlers/field_insert_rules.h"
#include "control/fieldhandlers/field_nesting.h"
#include "control/fieldhandlers/field_text.h"
#include "control/fieldhandlers/value_field_data.h"
#include "control/layout/line_records.h"
#include "control/styles/decoration_char_format.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {
// The records ReplaceParamText takes: the text's units, and the seven of a parameter item.
constexpr size_t kParamItemUnits = 7;

// The fonts of a result by font group: ideographs and symbols, kana, and the rest (Roman letters
// and digits). A group keeps the font of its first unit in the old result; a group the old result
// has no unit of takes the rest's font, or none (the paragraph's) when the rest has none either.
class KeptFonts {
public:
    // Units are taken in order, so the first unit of each group in the old text decides that
    // group's font and later units of the group change nothing. The loop stops at the shorter of
    // the two inputs, because ReplaceResult passes one record more than it may have units.
    KeptFonts(std::u16string_view old, const std::vector<CTextAttrRecord>& records) {
        for (size_t i = 0; i < old.size() && i < records.size(); ++i) {
            // The optional tells a group that was not met from one whose first unit carries no
            // font: a stored 0xFFFF counts as found, so FontFor answers it instead of falling back
            // to the rest's font.
            std::optional<uint16_t>& font = fonts_[GroupOf(old[i])];
            if (!font) font = records[i].Font;
        }
    }
    uint16_t FontFor(char16_t unit) const {
        // The condition tests whether the optional holds a value, not the font number, so a kept
        // font of 0 is still answered.
        if (const std::optional<uint16_t>& own = fonts_[GroupOf(unit)]) return *own;
        return fonts_[kRest].value_or(kNoFont);
    }

private:
    static constexpr size_t kRest = 2;
    static constexpr uint16_t kNoFont = 0xFFFF;
    static size_t GroupOf(char16_t unit) {
        const int32_t slot = CharClassOf(unit, false);
        // Every class other than 0 and 1 folds into slot 2, which keeps the index inside the three
        // entries of fonts_ whatever CharClassOf answers.
        return slot == 0 ? 0 : slot == 1 ? 1 : kRest;
    }
    std::array<std::optional<uint16_t>, 3> fonts_;
};
}  // namespace

CValueFieldHandler::CValueFieldHandler(CEditPublic& edit, const CTextPos& position, uint16_t kind,
                                       IFieldValueSource* source)
    : CTypedFieldHandler(edit, position, kind), source_(source), target_(position) {}

// Reach has to come first, since the field accessor is taken from the cursor it attaches. Only the
// first entry of FieldsAround is judged: with a result that starts at 12, position 12 goes on to
// the general CheckInsertAt rules, while position 13 is refused with kInsideField.
int32_t CValueFieldHandler::CheckApplyAt() {
    if (Reach(target_) == 0) return field_rule::kGeneralFailure;
    CTextFieldAccess* fields = FieldsOf(*GetCursor());
    if (fields == nullptr) return field_rule::kGeneralFailure;
    const std::vector<FieldAround> around = FieldsAround(*fields, target_.CharIndex);
    if (!around.empty() && (!around.front().inResult || around.front().resultStart != target_.CharIndex)) {
        return kInsideField;
    }
    return CheckInsertAt(target_);
}

// Builds the field in steps: the field with its data and result first, then the optional name
// parameter, then the code parameter. Both callers rely on the answer being the full length in
// units, because ReplaceSpanByParts uses it to find where the old units have moved to.
int32_t CValueFieldHandler::PutField(int32_t at, const FieldParts& parts, uint32_t attributes, uint16_t width,
                                     const std::vector<CTextAttrRecord>& records) {
    CParaCursor& cursor = *GetCursor();
    int32_t inserted = cursor.InsertField(
        at, kind_, width, attributes, parts.data.data(), static_cast<int32_t>(parts.data.size()),
        value_field::kResultKey, static_cast<uint16_t>(parts.align | CTextFieldAccess::kVisibleParam),
        static_cast<int32_t>(parts.result.size()), parts.result.data(), records.data(), false);
    if (inserted <= 0) return 0;
    int32_t added = 0;
    if (parts.named) {
        added = cursor.InsertFieldParam(at, value_field::kNameKey, 0, static_cast<int32_t>(parts.name.size()),
                                        parts.name.data(), false, records.data());
    }
    // The code stays 0 when a wanted name parameter could not go in, so the single test below
    // catches a failed name as well as a failed code and takes the whole field out again.
    int32_t code = 0;
    if (!parts.named || added > 0) {
        code = cursor.InsertFieldParam(at, value_field::kCodeKey, 0, static_cast<int32_t>(parts.code.size()),
                                       parts.code.data(), true, records.data());
    }
    if (code <= 0) {
        // A field without its parameters goes again: the text stays as it was.
        static_cast<void>(cursor.RemoveField(at, true));
        return 0;
    }
    CTextFieldAccess* fields = FieldsOf(cursor);
    // The length is measured on the finished field, from its start to behind its last parameter.
    // The sum of the counts from the separate insertions serves only when that measurement does
    // not get past the start.
    const int32_t behind = fields != nullptr ? fields->SkipFieldAndParams(at) : -1;
    return behind > at ? behind - at : inserted + added + code;
}

// The refusal is cleared first, so a 0 answer with GetRefusal at 0 means that the insertion failed
// for a reason other than a rule, such as lack of memory or no input records.
int32_t CValueFieldHandler::InsertParts(const FieldParts& parts) {
    refusal_ = 0;
    if (const int32_t code = CheckApplyAt(); code != 0) {
        refusal_ = code;
        return 0;
    }
    try {
        CEditPublic& edit = *GetEdit();
        std::vector<CTextAttrRecord> records;
        if (!edit.GetEditCursor().MakeInputRecords(edit.GetCaret(), 1, records)) return 0;
        return InsertAsTyped(target_, [&](CParaCursor&) {
            // The field goes in with width 0 and the at-position form of its attributes: 0x88061F,
            // for example, loses bits 4, 9 and 10 and gains 20 and 24, which gives 0x198000F.
            return PutField(target_.CharIndex, parts, value_field::AtPositionAttributes(parts.attributes), 0, records);
        });
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// Works in two phases. The span is read, trimmed, checked and measured first, and each check
// returns before PutField has written anything; only then does the field go in and the old units
// go out. A negative bound gives a refusal code, while an empty or reversed span answers 0 with no
// refusal.
int32_t CValueFieldHandler::ReplaceSpanByParts(const FieldParts& parts, int32_t end) {
    refusal_ = 0;
    const int32_t start = target_.CharIndex;
    if (start < 0 || end < 0) {
        refusal_ = field_rule::kRangeNotCharacters;
        return 0;
    }
    if (end <= start || Reach(target_) == 0) return 0;
    try {
        CParaCursor& cursor = *GetCursor();
        CTextFieldAccess* fields = FieldsOf(cursor);
        // The end is exclusive and must lie below the store's unit count, so at least one unit has
        // to remain behind the span.
        if (fields == nullptr || fields->GetStore() == nullptr || end >= fields->GetStore()->GetCount()) return 0;
        std::u16string units(static_cast<size_t>(end - start), u'\0');
        if (fields->GetChars(start, units.data(), end - start) != end - start) return 0;
        // A break that ends the span stays behind the new field.
        constexpr char16_t kRowBreak = 14;
        // A span that is nothing but a break is not trimmed, since no unit would be left to
        // replace. A row break at the end is not trimmed either; as 14 is below 0x20, it fails the
        // plain-character test further down.
        if (units.size() > 1 && units.back() != kRowBreak && layout_code::IsBreakCode(units.back())) {
            units.pop_back();
            // The end moves together with the copied units, because the deletion below counts from
            // it and would otherwise remove the break too.
            --end;
        }
        if (const int32_t code = CheckSpanNesting(*this, kind_, target_, units); code != 0) {
            refusal_ = code;
            return 0;
        }
        // The computed result replaces the units: objects among them would be lost.
        if (std::any_of(units.begin(), units.end(), [](char16_t unit) { return unit < 0x20 && unit != u'\t'; })) {
            // Tab is the one unit below 0x20 that may be replaced; any other makes the whole span
            // refused.
            refusal_ = field_rule::kRangeNotOnePiece;
            return 0;
        }
        if (const int32_t code = CheckInsertWithin(target_, kind_); code != 0) {
            refusal_ = code;
            return 0;
        }
        // The pitches the units took, rounded to whole pitches (halves up).
        const int64_t taken = GridTenths(units);
        // The arithmetic stays in tenths of a pitch: 24 gives 24 - 9 + 5 = 20 and 25 gives 25 - 0
        // + 5 = 30. A span of 4 tenths rounds to 0 and is turned down by the next line, which also
        // keeps the value within the 16 bits it is cast to.
        const int64_t width = taken - (taken + 5) % 10 + 5;
        if (width < 10 || width > 0xFFFF) return 0;
        CEditPublic& edit = *GetEdit();
        std::vector<CTextAttrRecord> records;
        if (!edit.GetEditCursor().MakeInputRecords(edit.GetCaret(), 1, records)) return 0;
        if (SeekTo(target_) == 0) return 0;
        // The field goes in before the units first, so that a field that cannot go leaves them
        // and a range over them comes to hold the field.
        const uint32_t attributes = parts.attributes & ~field_rule::kWidthIsAbsolute & ~field_rule::kProtectedFromChange;
        // Unlike InsertParts, this passes a real width, and the attributes have the absolute-width
        // bit cleared so that the number counts as pitches.
        const int32_t inserted = PutField(start, parts, attributes, static_cast<uint16_t>(width), records);
        if (inserted <= 0) return 0;
        // The old units now begin behind the new field. With a span from 10 to 14 and a field of
        // 30 units, the four units to delete start at 40.
        if (cursor.DeleteUnits(start + inserted, end - start, true) != end - start) return 0;
        RedrawFrom(cursor, start, 1);
        ReplaceCaret(edit);
        static_cast<void>(edit.GetCaret().MoveToCharIndexQuiet(start));
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// Walks the span from front to back and measures each field before and after its rewrite, so that
// the end of the span can follow the change in length. An empty span answers 0, as does one in
// which no field was rewritten.
int32_t CValueFieldHandler::RewriteFieldsInSpan(int32_t end, const PartsMaker& make) {
    const int32_t start = target_.CharIndex;
    if (start < 0 || end < start || Reach(target_) == 0) return 0;
    try {
        CTextFieldAccess* fields = FieldsOf(*GetCursor());
        if (fields == nullptr) return 0;
        bool changed = false;
        int32_t at = start;
        // The search leaves the start of the next field in `at`, which the rest of the loop body
        // works on.
        while (at < end && fields->NextFieldAt(at, end - 1) != 0) {
            const int32_t oldEnd = fields->SkipFieldAndParams(at);
            // An end that does not lie behind the start would keep the walk on the same field for
            // good, so the loop stops; the check after the rewrite guards against the same thing.
            if (oldEnd <= at) break;
            uint32_t flags = 0;
            FieldParts parts;
            const bool typed = IsTypedKind(fields->GetFieldKind(at)) && fields->GetFieldFlags(at, flags) != 0 &&
                               (flags & field_rule::kProtectedFromChange) == 0;
            // The maker is called only for typed fields that are not protected. A field it
            // declines, or one that cannot be rewritten, does not stop the walk.
            if (typed && make(*fields, at, parts) && RewriteField(at, parts) != 0) changed = true;
            const int32_t newEnd = fields->SkipFieldAndParams(at);
            if (newEnd <= at) break;
            // If the span ends at 100 and a field from 20 to 50 grows to end at 56, the end
            // becomes 106 and the search resumes at 56. Without the shift, fields near the end of
            // the span would be missed, or fields behind it taken in. Resuming behind the whole
            // field also means that fields nested in it are not visited.
            end += newEnd - oldEnd;
            at = newEnd;
        }
        return changed ? 1 : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// An answer of 0 or more also promises that the cursor is attached and has a field accessor.
// FieldOfKindAtTarget, TypedFieldAtTarget and ReadStoredField use the accessor without a null test
// on the strength of that.
int32_t CValueFieldHandler::FieldAtTarget() {
    if (Reach(target_) == 0) return -1;
    CTextFieldAccess* fields = FieldsOf(*GetCursor());
    return fields != nullptr ? FieldAtOrAround(*fields, target_.CharIndex, ParagraphStartOf(*GetCursor())) : -1;
}

int32_t CValueFieldHandler::FieldOfKindAtTarget() {
    const int32_t start = FieldAtTarget();
    return start >= 0 && FieldsOf(*GetCursor())->GetFieldKind(start) == kind_ ? start : -1;
}

int32_t CValueFieldHandler::TypedFieldAtTarget() {
    const int32_t start = FieldAtTarget();
    return start >= 0 && IsTypedKind(FieldsOf(*GetCursor())->GetFieldKind(start)) ? start : -1;
}

// Only Assignment, Position and KeyWord are filled in `settings`; the members kept in the data
// units still have to be decoded from `field.data`. When false comes back, `field` may be partly
// filled, its start included.
bool CValueFieldHandler::ReadStoredField(CTypedFieldSettings& settings, StoredField& field) {
    field.start = FieldOfKindAtTarget();
    if (field.start < 0) return false;
    CTextFieldAccess& fields = *FieldsOf(*GetCursor());
    if (!ReadData(fields, field.start, field.data) || fields.GetFieldFlags(field.start, field.attributes) == 0) {
        return false;
    }
    field.align = ReadPlacement(fields, field.start, settings.Assignment, settings.Position, settings.KeyWord);
    return true;
}

// Changes the field where it stands, in the order kind, attributes, data, name, code, result. The
// result goes last because that write also lays out the paragraph, which needs the other pieces in
// place.
int32_t CValueFieldHandler::RewriteField(int32_t start, const FieldParts& parts) {
    CParaCursor& cursor = *GetCursor();
    CTextFieldAccess& fields = *FieldsOf(cursor);
    uint32_t old = 0;
    if (fields.GetFieldFlags(start, old) == 0) return 0;
    // A field made at a position keeps that form, and with it its protection from changes over
    // a range. A field of another kind takes its width in pitches; one of the handler's kind
    // keeps the way its width counts.
    const uint32_t absolute = fields.GetFieldKind(start) == kind_ ? old & field_rule::kWidthIsAbsolute : 0;
    // The absolute-width bit of the parts is dropped in favour of the old field's, since the width
    // itself is not rewritten here.
    const uint32_t kept = (parts.attributes & ~field_rule::kWidthIsAbsolute) | absolute;
    const uint32_t attributes =
        (old & field_rule::kProtectedFromChange) != 0 ? value_field::AtPositionAttributes(kept) : kept;
    // The mark has to be taken before the first write, because it records where the field ended in
    // its old form.
    const CaretMark mark = MarkCaret(fields, start);
    if (mark.fieldEnd <= start) return 0;
    if (fields.SetFieldKind(start, kind_) == 0 || fields.SetFieldFlags(start, attributes) == 0) return 0;
    // The data block may grow or shrink (another kind's data): the change tells the outcome.
    const int32_t oldData = fields.GetFieldDataLength(start);
    const int32_t newData = static_cast<int32_t>(parts.data.size());
    // SetFieldData answers the change in length, not a success flag: 16 date units over 25 time
    // units must give -9, and equal lengths must give 0.
    if (oldData < 0 || cursor.SetFieldData(start, newData, parts.data.data(), false) != newData - oldData) return 0;
    const bool hasName = fields.FindParamByKey(start, value_field::kNameKey) > 0;
    if (parts.named) {
        int32_t change = 0;
        static_cast<void>(cursor.SetFieldParamText(start, parts.name.data(), static_cast<int32_t>(parts.name.size()),
                                                   value_field::kNameKey, 0, change, false));
    } else if (hasName) {
        // A name parameter left from the field's former kind is removed when the new parts carry
        // none.
        static_cast<void>(fields.DeleteParam(start, value_field::kNameKey));
    }
    int32_t change = 0;
    static_cast<void>(cursor.SetFieldParamText(start, parts.code.data(), static_cast<int32_t>(parts.code.size()),
                                               value_field::kCodeKey, 0, change, false));
    static_cast<void>(cursor.SetFieldParamText(start, parts.result.data(), static_cast<int32_t>(parts.result.size()),
                                               value_field::kResultKey,
                                               static_cast<uint16_t>(parts.align | CTextFieldAccess::kVisibleParam),
                                               change, true));
    RedrawFrom(cursor, start, 1);
    RestoreCaret(fields, start, mark);
    return 1;
}

// Pairs with RestoreCaret: call this before a field is changed and RestoreCaret afterwards, with
// the same start. A caret in another text is noted as such and is not moved by index later.
CValueFieldHandler::CaretMark CValueFieldHandler::MarkCaret(CTextFieldAccess& fields, int32_t start) {
    const CEditCaret& caret = GetEdit()->GetCaret();
    return {caret.GetPosition().TextId == target_.TextId, caret.GetCharIndex(), fields.SkipFieldAndParams(start)};
}

void CValueFieldHandler::RestoreCaret(CTextFieldAccess& fields, int32_t start, const CaretMark& mark) {
    ReplaceCaret(*GetEdit());
    const int32_t newEnd = fields.SkipFieldAndParams(start);
    if (!mark.sameText || mark.caretAt <= start || newEnd <= start || mark.fieldEnd <= start) return;
    // Take a field from 20 to 50 that now ends at 56. A caret at 60 moves to 66 and one at 50 to
    // 56, keeping its distance from the end; a caret at 30 was inside and goes to 56. A caret at
    // 20 or before has already returned above, as nothing in front of the field moved.
    const int32_t at = mark.caretAt >= mark.fieldEnd ? mark.caretAt + newEnd - mark.fieldEnd : newEnd;
    static_cast<void>(GetEdit()->GetCaret().MoveToCharIndexQuiet(at));
}

uint16_t CValueFieldHandler::ReadPlacement(CTextFieldAccess& fields, int32_t start, int16_t& assignment,
                                           int16_t& position, std::u16string& keyWord) {
    // The preset is what remains when the field has no result value to read, so the alignment is
    // then taken from a value with the visible bit alone. A missing code parameter likewise gives
    // an empty key word.
    uint16_t align = CTextFieldAccess::kVisibleParam;
    static_cast<void>(fields.GetParamValue(start, align, value_field::kResultKey));
    value_field::ReadAlignment(align, assignment, position);
    keyWord = fields.ReadParamText(start, value_field::kCodeKey).value_or(u"");
    return align;
}

uint16_t CValueFieldHandler::PlacedAlign(uint16_t align, int32_t assignment, int32_t position) {
    return value_field::WithPosition(value_field::WithAssignment(align, assignment), position);
}

// The value in `align` is written as it stands, whereas PutField and RewriteField add the visible
// bit themselves. A value read by ReadPlacement and changed by PlacedAlign still carries the bit
// as the field had it.
int32_t CValueFieldHandler::WriteSettings(int32_t start, uint32_t attributes, std::span<const char16_t> data,
                                          std::u16string_view code, uint16_t align, const std::u16string* result) {
    CParaCursor& cursor = *GetCursor();
    CTextFieldAccess& fields = *FieldsOf(cursor);
    const int32_t oldData = fields.GetFieldDataLength(start);
    const int32_t newData = static_cast<int32_t>(data.size());
    const CaretMark mark = MarkCaret(fields, start);
    if (oldData < 0 || mark.fieldEnd <= start || fields.SetFieldFlags(start, attributes) == 0 ||
        cursor.SetFieldData(start, newData, data.data(), false) != newData - oldData) {
        return 0;
    }
    // The last write lays the paragraph out again.
    if (result == nullptr) static_cast<void>(fields.SetParamValue(start, align, value_field::kResultKey));
    int32_t change = 0;
    // This is the last write only when no result is given, so the layout flag is set just in that
    // case; otherwise the result below is written last and carries both the alignment value and
    // the flag.
    static_cast<void>(cursor.SetFieldParamText(start, code.data(), static_cast<int32_t>(code.size()),
                                               value_field::kCodeKey, 0, change, result == nullptr));
    if (result != nullptr) {
        static_cast<void>(cursor.SetFieldParamText(start, result->data(), static_cast<int32_t>(result->size()),
                                                   value_field::kResultKey, align, change, true));
    }
    RedrawFrom(cursor, start, 1);
    RestoreCaret(fields, start, mark);
    return 1;
}

// A field with no data units reads successfully as an empty vector. A negative length fails before
// `data` is touched, while a short read fails after it has been resized.
bool CValueFieldHandler::ReadData(CTextFieldAccess& fields, int32_t start, std::vector<char16_t>& data) {
    const int32_t n = fields.GetFieldDataLength(start);
    if (n < 0) return false;
    data.assign(static_cast<size_t>(n), 0);
    return n == 0 || fields.GetFieldData(start, data.data(), n) == n;
}

// Tries the cheapest way first: nothing is written when the text is already there, a text of equal
// length is overwritten unit by unit, and only otherwise is the parameter replaced with newly
// built records.
bool CValueFieldHandler::ReplaceResult(CTextFieldAccess& fields, int32_t start, std::u16string_view text) {
    const int32_t n = fields.GetParamTextLength(start, value_field::kResultKey);
    if (n < 0) return false;
    // Both buffers hold one entry more than the text, matching the n + 1 capacity given to
    // GetParamText; the string is then cut to the count actually read.
    std::u16string old(static_cast<size_t>(n) + 1, u'\0');
    std::vector<CTextAttrRecord> oldRecords(static_cast<size_t>(n) + 1, CTextAttrRecord::Blank());
    const int32_t read =
        n > 0 ? fields.GetParamText(start, value_field::kResultKey, old.data(), n + 1, oldRecords.data()) : 0;
    if (read < 0) return false;
    old.resize(static_cast<size_t>(read));
    if (old == text) return true;
    // A text of the same length over a result of plain units is written in place, its records
    // kept.
    int32_t resultStart = 0, resultEnd = 0;
    // The span in the store must be as long as the text that was read, or the units would not line
    // up one to one. Going from 10:05 to 10:06 can be written in place, while 9:59 to 10:00
    // changes the length and takes the path below.
    if (text.size() == old.size() && ResultSpan(fields, start, resultStart, resultEnd) &&
        resultEnd - resultStart == read && fields.GetStore() != nullptr) {
        return fields.GetStore()->SetChars(resultStart, read, text.data()) == read;
    }
    // The new text takes the record of the old first unit, and each new unit the font of the
    // first old unit of its font group (KeptFonts).
    std::vector<CTextAttrRecord> records(std::max(text.size(), kParamItemUnits),
                                         read > 0 ? oldRecords.front() : CTextAttrRecord::Blank());
    if (read > 0) {
        const KeptFonts fonts(old, oldRecords);
        // Only the font differs from unit to unit; the rest of each record stays that of the first
        // old unit. Records past the end of a short text, which fill the array up to seven, keep
        // that first record whole.
        for (size_t i = 0; i < text.size(); ++i) records[i].Font = fonts.FontFor(text[i]);
    }
    // The alignment value is read back and handed on, so that replacing the text keeps the field's
    // placement.
    uint16_t align = CTextFieldAccess::kVisibleParam;
    static_cast<void>(fields.GetParamValue(start, align, value_field::kResultKey));
    // An empty text counts as a success even when the replacement answers 0.
    return fields.ReplaceParamText(start, value_field::kResultKey, align, static_cast<int32_t>(text.size()),
                                   text.data(), records.data(), nullptr) > 0 ||
           text.empty();
}

}  // namespace vlk
