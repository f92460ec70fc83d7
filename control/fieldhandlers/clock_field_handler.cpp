// Date and time fields: the two kinds differ only in their data and formatter, chosen here by
// overloads on their settings.

#include "control/fieldhandlers/clock_field_handler.h"

#include <algorithm>
#include <new>

#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/fieldhandlers/field_insert_rules.h"
#include "control/fieldhandlers/field_text.h"
#include "control/fieldhandlers/field_value_source.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

namespace {

// Inserts, rewrites, reads and refreshes date and time fields with one template, while these
// overloads pick the date or time function from the argument types. A value comes from the source
// by the input way, from the stored data or from typed text; it is then encoded into the field's
// data and formatted as its result, so that both show the same value. Writers that end with the
// current-value input way tell the source so, but only after the write has succeeded. Finding the
// field comes first in each method that works on an existing one at the position, since the cursor
// is used untested afterwards.
std::vector<char16_t> Encode(const CDateFieldSettings& settings, const DateValue& value) {
    return value_field::EncodeDate(settings, value);
}
std::vector<char16_t> Encode(const CTimeFieldSettings& settings, const TimeValue& value) {
    return value_field::EncodeTime(settings, value);
}
bool Decode(std::span<const char16_t> data, CDateFieldSettings& settings, DateValue& value) {
    return value_field::DecodeDate(data, settings, value);
}
bool Decode(std::span<const char16_t> data, CTimeFieldSettings& settings, TimeValue& value) {
    return value_field::DecodeTime(data, settings, value);
}
// The source pointer is handed on as it is, null included; the handler methods test it only before
// calling it themselves.
void Source(IFieldValueSource* source, uint16_t way, DateValue& value) { value = value_field::SourceDate(source, way); }
void Source(IFieldValueSource* source, uint16_t way, TimeValue& value) { value = value_field::SourceTime(source, way); }
void Store(std::span<char16_t> data, const DateValue& value) { value_field::StoreDate(data, value); }
void Store(std::span<char16_t> data, const TimeValue& value) { value_field::StoreTime(data, value); }
void Parse(const CDateFieldSettings& settings, std::u16string_view text, DateValue& value) {
    value = value_field::ParseDateText(settings, text);
}
void Parse(const CTimeFieldSettings& settings, std::u16string_view text, TimeValue& value) {
    value = value_field::ParseTimeText(settings, text);
}
std::u16string Text(const CDateFieldSettings& settings, const DateValue& value) { return value_field::DateText(settings, value); }
std::u16string Text(const CTimeFieldSettings& settings, const TimeValue& value) { return value_field::TimeText(settings, value); }

}  // namespace

// Data and result are made from the same settings and value, so a caller must settle the value
// first. The attributes follow from the input way and InsertSpecification; SetInfo does not use
// them, because it works from the stored ones.
template <class Traits>
CValueFieldHandler::FieldParts CClockFieldHandler<Traits>::PartsOf(const Settings& settings, const Value& value) const {
    FieldParts parts;
    parts.data = Encode(settings, value);
    parts.attributes = value_field::ClockAttributes(settings.InputWay, settings.InsertSpecification);
    parts.align = AlignParamValue(settings.Assignment, settings.Position);
    parts.result = Text(settings, value);
    parts.code = settings.KeyWord;
    return parts;
}

template <class Traits>
int32_t CClockFieldHandler<Traits>::Insert(const Settings& settings) {
    try {
        Value value;
        Source(source_, settings.InputWay, value);
        const int32_t done = InsertParts(PartsOf(settings, value));
        // The source is told only of a field that was really made and that shows the current
        // value. A handler may have no source, hence the null test.
        if (done != 0 && settings.InputWay == kInputWayNow && source_ != nullptr) source_->NoteCurrentValueField();
        return done;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// Starts from the source's value and replaces it only if the field is already of this kind, the
// new input way is the stored one and the old data decodes. For the date handler, a kind 51 field
// then keeps its value, while a kind 52 field in the same place gets the source's value.
template <class Traits>
typename Traits::Value CClockFieldHandler<Traits>::ValueAfterChange(CTextFieldAccess& fields, int32_t start,
                                                                    const Settings& settings) const {
    Value value;
    Source(source_, settings.InputWay, value);
    std::vector<char16_t> data;
    Settings stored;
    Value storedValue;
    // The kind is tested first, so that data of another kind is never decoded with this kind's
    // layout. The decoded settings are dropped; only the value is of use.
    if (fields.GetFieldKind(start) == Traits::kKind && settings.InputWay == kInputWayStored &&
        ReadData(fields, start, data) && Decode(data, stored, storedValue)) {
        value = storedValue;
    }
    return value;
}

template <class Traits>
int32_t CClockFieldHandler<Traits>::Change(const Settings& settings) {
    try {
        // Accepts a typed field of any kind, unlike the methods below that use
        // FieldOfKindAtTarget.
        const int32_t start = TypedFieldAtTarget();
        if (start < 0) return 0;
        CTextFieldAccess& fields = *FieldsOf(*GetCursor());
        // The old value is read while the arguments are built, before RewriteField replaces the
        // data it comes from.
        if (RewriteField(start, PartsOf(settings, ValueAfterChange(fields, start, settings))) == 0) return 0;
        if (settings.InputWay == kInputWayNow && source_ != nullptr) source_->NoteCurrentValueField();
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// No earlier field is looked at here: the value comes from the source even when the input way is
// the stored one.
template <class Traits>
int32_t CClockFieldHandler<Traits>::SetOverSpan(const Settings& settings, int32_t end) {
    try {
        Value value;
        Source(source_, settings.InputWay, value);
        const int32_t done = ReplaceSpanByParts(PartsOf(settings, value), end);
        if (done != 0 && settings.InputWay == kInputWayNow && source_ != nullptr) source_->NoteCurrentValueField();
        return done;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

template <class Traits>
int32_t CClockFieldHandler<Traits>::ChangeInSpan(const Settings& settings, int32_t end) {
    try {
        const int32_t done = RewriteFieldsInSpan(end, [&](CTextFieldAccess& fields, int32_t start, FieldParts& parts) {
            // Built anew for each field, because a field that keeps its stored value needs parts
            // of its own.
            parts = PartsOf(settings, ValueAfterChange(fields, start, settings));
            return true;
        });
        // One note covers the whole span, however many fields were rewritten.
        if (done != 0 && settings.InputWay == kInputWayNow && source_ != nullptr) source_->NoteCurrentValueField();
        return done;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// Decoding comes first and the placement second, which fills in Assignment, Position and KeyWord
// from outside the data. After false the output arguments may be partly filled and must not be
// used.
template <class Traits>
bool CClockFieldHandler<Traits>::ReadStored(CTextFieldAccess& fields, int32_t start, std::vector<char16_t>& data,
                                            Settings& settings, Value& value, uint16_t& align) {
    if (!ReadData(fields, start, data) || !Decode(data, settings, value)) return false;
    align = ReadPlacement(fields, start, settings.Assignment, settings.Position, settings.KeyWord);
    return true;
}

template <class Traits>
int32_t CClockFieldHandler<Traits>::GetInfo(Settings& out) {
    try {
        const int32_t start = FieldOfKindAtTarget();
        if (start < 0) return 0;
        std::vector<char16_t> data;
        Settings settings;
        Value value;
        uint16_t align = 0;
        if (!ReadStored(*FieldsOf(*GetCursor()), start, data, settings, value, align)) return 0;
        // Handed over only after a full read, so out keeps its old contents on failure.
        out = std::move(settings);
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

template <class Traits>
int32_t CClockFieldHandler<Traits>::SetValueFromText(std::u16string_view text) {
    try {
        const int32_t start = FieldOfKindAtTarget();
        if (start < 0) return 0;
        CParaCursor& cursor = *GetCursor();
        CTextFieldAccess& fields = *FieldsOf(cursor);
        std::vector<char16_t> data;
        Settings settings;
        Value value;
        if (!ReadData(fields, start, data) || !Decode(data, settings, value)) return 0;
        // The caret is marked before the result text changes, since the new text may differ in
        // length, and is put back after the redraw.
        const CaretMark mark = MarkCaret(fields, start);
        Parse(settings, text, value);
        // Store writes into the units already read, so the data keeps its length.
        Store(data, value);
        // Here a nonzero answer means failure, unlike the field access calls. Leaving at this
        // point keeps the old result next to the old data.
        if (cursor.SetFieldData(start, static_cast<int32_t>(data.size()), data.data(), false) != 0) return 0;
        // Begins as the visible bit, for a result that has no parameter value; otherwise the new
        // text is set with the value the old one had.
        uint16_t align = CTextFieldAccess::kVisibleParam;
        static_cast<void>(fields.GetParamValue(start, align, value_field::kResultKey));
        const std::u16string shown = Text(settings, value);
        int32_t change = 0;
        static_cast<void>(cursor.SetFieldParamText(start, shown.data(), static_cast<int32_t>(shown.size()),
                                                   value_field::kResultKey, align, change, true));
        RedrawFrom(cursor, start, 1);
        RestoreCaret(fields, start, mark);
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

namespace {

using field_rule::WithComputedResult;
using field_rule::WithEditableResult;
using typed_info::TakeIf;

// The attribute value after a SetInfo: `before` the stored settings, `after` the new ones.
template <class Traits>
uint32_t ResultRule(uint32_t flags, uint32_t mask, const typename Traits::Settings& before,
                    const typename Traits::Settings& after) {
    // Setting InsertSpecification off while the input way is not the stored one matches neither
    // case, and the flags stay as they were.
    if ((mask & typed_info::kInsertSpecification) != 0) {
        if (after.InsertSpecification) {
            flags = WithComputedResult(flags);
        } else if (after.InputWay == kInputWayStored) {
            flags = WithEditableResult(flags);
        }
    }
    // Works on the flags left by the step above, so it has the last word when the mask holds both
    // bits. With InsertSpecification on before and after and the stored way chosen, the first step
    // gives a computed result; a date then turns editable, while a time stays computed.
    if ((mask & Traits::kInputWay) != 0) {
        const bool stored = after.InputWay == kInputWayStored;
        // Both kinds look at InsertSpecification as it was before the call, not at its new
        // setting.
        if constexpr (Traits::kKind == value_field::kDateKind) {
            if (stored) flags = WithEditableResult(flags);
            if (!stored && !before.InsertSpecification) flags = WithComputedResult(flags);
        } else {
            if (!stored) flags = WithComputedResult(flags);
            if (stored && !before.InsertSpecification) flags = WithEditableResult(flags);
        }
    }
    return flags;
}

}  // namespace

// Apart from kFormat, the mask bits belong to one kind. The mask 0x420 takes Format and
// PunctualMarkSize here, but Format and MaxDigit for a time, so a mask must not be carried from
// one kind to the other.
void DateFieldTraits::TakeFormat(const DateFormat& from, DateFormat& to, uint32_t mask) {
    TakeIf(mask, clock_info::kFormat, from.Format, to.Format);
    TakeIf(mask, kYearType, from.YearType, to.YearType);
    TakeIf(mask, kWaRekiType, from.WaRekiType, to.WaRekiType);
    TakeIf(mask, kMonthType, from.MonthType, to.MonthType);
    TakeIf(mask, kPunctualMarkType, from.PunctualMarkType, to.PunctualMarkType);
    TakeIf(mask, kPunctualMarkSize, from.PunctualMarkSize, to.PunctualMarkSize);
    TakeIf(mask, kNumeralType, from.NumeralType, to.NumeralType);
    TakeIf(mask, kNumeralSize, from.NumeralSize, to.NumeralSize);
}

// Changes the members in place through their addresses. A step of 1 goes from the kept to the
// shown counting and -1 goes back, so each may be applied only once per direction.
void DateFieldTraits::ShowFormat(DateFormat& format, int32_t step) {
    for (uint16_t* member : {&format.Format, &format.YearType, &format.WaRekiType, &format.MonthType,
                             &format.PunctualMarkType, &format.PunctualMarkSize, &format.NumeralType,
                             &format.NumeralSize}) {
        *member = typed_info::StepShown(*member, step);
    }
}

void TimeFieldTraits::TakeFormat(const TimeFormat& from, TimeFormat& to, uint32_t mask) {
    TakeIf(mask, clock_info::kFormat, from.Format, to.Format);
    TakeIf(mask, kPunctualMarkType, from.PunctualMarkType, to.PunctualMarkType);
    TakeIf(mask, kPunctualMarkSize, from.PunctualMarkSize, to.PunctualMarkSize);
    TakeIf(mask, kNumeralType, from.NumeralType, to.NumeralType);
    TakeIf(mask, kNumeralSize, from.NumeralSize, to.NumeralSize);
    TakeIf(mask, kMaxDigit, from.MaxDigit, to.MaxDigit);
}

// MaxDigit is missing from the list because it reads the same in both countings.
void TimeFieldTraits::ShowFormat(TimeFormat& format, int32_t step) {
    for (uint16_t* member : {&format.Format, &format.PunctualMarkType, &format.PunctualMarkSize, &format.NumeralType,
                             &format.NumeralSize}) {
        *member = typed_info::StepShown(*member, step);
    }
}

template <class Traits>
int32_t CClockFieldHandler<Traits>::SetInfo(const Settings& settings, uint32_t mask) {
    try {
        const int32_t start = FieldOfKindAtTarget();
        // A mask with none of this kind's bits ends here, before the field is read.
        if (start < 0 || (mask & Traits::kAllMembers) == 0) return 0;
        CTextFieldAccess& fields = *FieldsOf(*GetCursor());
        std::vector<char16_t> data;
        Settings before;
        Value value;
        uint16_t align = 0;
        uint32_t flags = 0;
        if (!ReadStored(fields, start, data, before, value, align) || fields.GetFieldFlags(start, flags) == 0) {
            return 0;
        }

        Settings after = before;
        typed_info::TakeShared(settings, after, mask);
        Traits::TakeFormat(settings.Format, after.Format, mask);
        TakeIf(mask, Traits::kInputWay, settings.InputWay, after.InputWay);
        // The value is replaced only when the input way really changes. A change of format alone
        // shows the stored value again, even in a field that follows the current one.
        if (after.InputWay != before.InputWay) Source(source_, after.InputWay, value);

        FieldParts parts = PartsOf(after, value);
        // The new attributes are derived from the stored ones by rule, and parts.attributes is
        // left unused, so a result keeps its state when neither InsertSpecification nor the input
        // way is selected.
        const uint32_t newFlags = ResultRule<Traits>(flags, mask, before, after);
        // The value is part of the encoded data, so a new value alone counts as a change.
        // Placement and keyword are compared separately, as they are read from outside the data.
        if (parts.data == data && newFlags == flags && after.Assignment == before.Assignment &&
            after.Position == before.Position && after.KeyWord == before.KeyWord) {
            return 0;
        }
        if (WriteSettings(start, newFlags, parts.data, parts.code, PlacedAlign(align, after.Assignment, after.Position),
                          &parts.result) == 0) {
            return 0;
        }
        // Tests the mask bit rather than a change of way: selecting the current-value way again
        // notifies the source too, provided something else in the field was changed.
        if ((mask & Traits::kInputWay) != 0 && after.InputWay == kInputWayNow && source_ != nullptr) {
            source_->NoteCurrentValueField();
        }
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

template <class Traits>
int32_t CClockFieldHandler<Traits>::GetInfoAtCaret(Settings& out) {
    if (GetInfo(out) == 0) return 0;
    // Stepped only after a successful read; on failure out still holds the caller's members, which
    // must not be shifted.
    Traits::ShowFormat(out.Format, 1);
    return 1;
}

template <class Traits>
int32_t CClockFieldHandler<Traits>::SetInfoAtCaret(const Settings& shown, uint32_t mask) {
    try {
        Settings kept = shown;
        // All the format members of the copy are stepped back, selected or not; SetInfo then takes
        // only those in the mask.
        Traits::ShowFormat(kept.Format, -1);
        return SetInfo(kept, mask);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// Needs no handler or position, so the source comes in as an argument instead of from source_. The
// settings in the data stay, and only the value is fetched again, by the input way they name.
template <class Traits>
bool CClockFieldHandler<Traits>::UpdateAt(CTextFieldAccess& fields, int32_t start, IFieldValueSource* source) {
    std::vector<char16_t> data;
    Settings settings;
    Value stored;
    if (!ReadData(fields, start, data) || !Decode(data, settings, stored)) return false;
    Value value;
    Source(source, settings.InputWay, value);
    // Both vectors have the same length, which the two searches below depend on.
    std::vector<char16_t> updated = data;
    Store(updated, value);
    // Only the units that changed are written, in place.
    const auto first = std::mismatch(data.begin(), data.end(), updated.begin()).first - data.begin();
    // Equal data gives first the full size, and nothing is overwritten.
    if (first < static_cast<std::ptrdiff_t>(data.size())) {
        // The search from the back gives the end of the changed stretch. In 8 units with units 3
        // and 5 changed, first is 3 and last is 6, so 3 units are written, the unchanged unit 4
        // among them.
        const auto last = data.rend() - std::mismatch(data.rbegin(), data.rend(), updated.rbegin()).first;
        if (fields.OverwriteFieldData(start, static_cast<int32_t>(first), static_cast<int32_t>(last - first),
                                      updated.data() + first) == 0) {
            return false;
        }
    }
    // The result is formatted and replaced even when the data was already up to date. A failed
    // data write has returned by now, which leaves the old result in place.
    return ReplaceResult(fields, start, Text(settings, value));
}

// The member bodies are in this source file, so other files link to these two instantiations,
// which the header declares extern. Another traits type would need a line in both places.
template class CClockFieldHandler<DateFieldTraits>;
template class CClockFieldHandler<TimeFieldTraits>;

}  // namespace vlk
