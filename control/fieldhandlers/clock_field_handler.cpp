// Date and time fields: the two kinds differ only in their data and formatter, chosen here by
// overloads on their settings.

#include "control/fieldhandlers/clock_field_handler.h"

#include <algorithm>
#include <new>

#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/fieldhandlers/field_text.h"
#include "control/fieldhandlers/field_value_source.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

namespace {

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
        if (done != 0 && settings.InputWay == kInputWayNow && source_ != nullptr) source_->NoteCurrentValueField();
        return done;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

template <class Traits>
typename Traits::Value CClockFieldHandler<Traits>::ValueAfterChange(CTextFieldAccess& fields, int32_t start,
                                                                    const Settings& settings) const {
    Value value;
    Source(source_, settings.InputWay, value);
    std::vector<char16_t> data;
    Settings stored;
    Value storedValue;
    if (fields.GetFieldKind(start) == Traits::kKind && settings.InputWay == kInputWayStored &&
        ReadData(fields, start, data) && Decode(data, stored, storedValue)) {
        value = storedValue;
    }
    return value;
}

template <class Traits>
int32_t CClockFieldHandler<Traits>::Change(const Settings& settings) {
    try {
        const int32_t start = TypedFieldAtTarget();
        if (start < 0) return 0;
        CTextFieldAccess& fields = *FieldsOf(*GetCursor());
        if (RewriteField(start, PartsOf(settings, ValueAfterChange(fields, start, settings))) == 0) return 0;
        if (settings.InputWay == kInputWayNow && source_ != nullptr) source_->NoteCurrentValueField();
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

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
            parts = PartsOf(settings, ValueAfterChange(fields, start, settings));
            return true;
        });
        if (done != 0 && settings.InputWay == kInputWayNow && source_ != nullptr) source_->NoteCurrentValueField();
        return done;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

template <class Traits>
int32_t CClockFieldHandler<Traits>::GetInfo(Settings& out) {
    try {
        const int32_t start = FieldOfKindAtTarget();
        if (start < 0) return 0;
        CTextFieldAccess& fields = *FieldsOf(*GetCursor());
        std::vector<char16_t> data;
        Settings settings;
        Value value;
        if (!ReadData(fields, start, data) || !Decode(data, settings, value)) return 0;
        uint16_t align = 0;
        static_cast<void>(fields.GetParamValue(start, align, value_field::kResultKey));
        value_field::ReadAlignment(align, settings.Assignment, settings.Position);
        settings.KeyWord = ReadParamText(fields, start, value_field::kCodeKey);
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
        const CaretMark mark = MarkCaret(fields, start);
        Parse(settings, text, value);
        Store(data, value);
        if (cursor.SetFieldData(start, static_cast<int32_t>(data.size()), data.data(), false) != 0) return 0;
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

template <class Traits>
bool CClockFieldHandler<Traits>::UpdateAt(CTextFieldAccess& fields, int32_t start, IFieldValueSource* source) {
    std::vector<char16_t> data;
    Settings settings;
    Value stored;
    if (!ReadData(fields, start, data) || !Decode(data, settings, stored)) return false;
    Value value;
    Source(source, settings.InputWay, value);
    std::vector<char16_t> updated = data;
    Store(updated, value);
    // Only the units that changed are written, in place.
    const auto first = std::mismatch(data.begin(), data.end(), updated.begin()).first - data.begin();
    if (first < static_cast<std::ptrdiff_t>(data.size())) {
        const auto last = data.rend() - std::mismatch(data.rbegin(), data.rend(), updated.rbegin()).first;
        if (fields.OverwriteFieldData(start, static_cast<int32_t>(first), static_cast<int32_t>(last - first),
                                      updated.data() + first) == 0) {
            return false;
        }
    }
    return ReplaceResult(fields, start, Text(settings, value));
}

template class CClockFieldHandler<DateFieldTraits>;
template class CClockFieldHandler<TimeFieldTraits>;

}  // namespace vlk
