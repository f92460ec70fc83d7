// Document-information fields: their value looked up by display name among the document's
// information items.

#include "control/fieldhandlers/doc_info_field_handler.h"

#include <new>

#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/fieldhandlers/field_text.h"
#include "control/fieldhandlers/field_value_source.h"
#include "control/fields/doc_info_values.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

namespace {

// Without a source the name is looked up against a default-constructed DocInfoSource, so the
// callers need no null test of their own.
bool Lookup(IFieldValueSource* source, std::u16string_view name, DocInfoValue& value) {
    return LookupDocInfoValue(name, source != nullptr ? source->Information() : DocInfoSource{}, value);
}

}  // namespace

// Fills the parts completely whether or not the name is an item, and leaves the choice to the
// caller: Insert and SetOverSpan stop on false, while Change, SetInfo and ChangeInSpan drop the
// result and write the blank field.
bool CDocInfoFieldHandler::PartsOf(const CDocInfoFieldSettings& settings, FieldParts& parts) const {
    DocInfoValue value;
    const bool found = Lookup(source_, settings.IDName, value);
    // Flags of 0 leave the editable bit clear, so the blank gets the computed attributes below.
    if (!found) value = {std::u16string(kNoValueText), 0, {}};
    const bool editable = (value.flags & kEditableValueFlag) != 0;
    parts.data = value_field::EncodeDocInfo(value.flags);
    parts.attributes = editable ? value_field::kDocInfoEditableAttributes : value_field::kDocInfoComputedAttributes;
    parts.align = AlignParamValue(settings.Assignment, settings.Position);
    parts.result = std::move(value.text);
    parts.named = true;
    // The name is kept even when it is no item, so the field still carries what was asked for.
    parts.name = settings.IDName;
    parts.code = settings.KeyWord;
    return found;
}

int32_t CDocInfoFieldHandler::Insert(const CDocInfoFieldSettings& settings) {
    try {
        // Cleared first, so that a 0 for an unknown name does not leave the refusal of an earlier
        // call behind.
        refusal_ = 0;
        FieldParts parts;
        if (!PartsOf(settings, parts)) return 0;
        return InsertParts(parts);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t CDocInfoFieldHandler::Change(const CDocInfoFieldSettings& settings) {
    try {
        const int32_t start = TypedFieldAtTarget();
        if (start < 0) return 0;
        FieldParts parts;
        static_cast<void>(PartsOf(settings, parts));
        // Any non-zero outcome of the rewrite is reported as 1.
        if (RewriteField(start, parts) == 0) return 0;
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// Reads the field's present settings, lays the selected members over them and rebuilds the field
// from the merged set. With mask 0x20, for instance, only IDName is taken from the caller;
// placement and keyword stay as GetInfo read them.
int32_t CDocInfoFieldHandler::SetInfo(const CDocInfoFieldSettings& settings, uint32_t mask) {
    try {
        CDocInfoFieldSettings before;
        if (GetInfo(before) == 0) return 0;
        CDocInfoFieldSettings after = before;
        if ((mask & kInfoAssignment) != 0) after.Assignment = settings.Assignment;
        if ((mask & kInfoPosition) != 0) after.Position = settings.Position;
        if ((mask & kInfoKeyWord) != 0) after.KeyWord = settings.KeyWord;
        if ((mask & kInfoIDName) != 0) after.IDName = settings.IDName;
        // Equal settings end here without a rewrite, so this call does not serve to refresh a
        // value that has changed in the document since.
        if (after.Assignment == before.Assignment && after.Position == before.Position &&
            after.KeyWord == before.KeyWord && after.IDName == before.IDName) {
            return 0;
        }
        const int32_t start = FieldOfKindAtTarget();
        if (start < 0) return 0;
        FieldParts parts;
        static_cast<void>(PartsOf(after, parts));
        return RewriteField(start, parts);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t CDocInfoFieldHandler::SetOverSpan(const CDocInfoFieldSettings& settings, int32_t end) {
    try {
        refusal_ = 0;
        FieldParts parts;
        // An unknown name has to stop here, before the span's units are replaced.
        if (!PartsOf(settings, parts)) return 0;
        return ReplaceSpanByParts(parts, end);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t CDocInfoFieldHandler::ChangeInSpan(const CDocInfoFieldSettings& settings, int32_t end) {
    try {
        FieldParts changed;
        static_cast<void>(PartsOf(settings, changed));
        // The parts are built once, before the walk, and copied over each field's own, so
        // placement and keyword of the old field are not kept. It must stay a copy: the callback
        // may run again for the next field.
        return RewriteFieldsInSpan(end, [&](CTextFieldAccess&, int32_t, FieldParts& parts) {
            parts = changed;
            return true;
        });
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t CDocInfoFieldHandler::GetInfo(CDocInfoFieldSettings& out) {
    try {
        const int32_t start = FieldOfKindAtTarget();
        if (start < 0) return 0;
        CTextFieldAccess& fields = *FieldsOf(*GetCursor());
        CDocInfoFieldSettings settings;
        static_cast<void>(ReadPlacement(fields, start, settings.Assignment, settings.Position, settings.KeyWord));
        settings.IDName = fields.ReadParamText(start, value_field::kNameKey).value_or(u"");
        // The caller's settings are assigned only once everything is read; on a return of 0 they
        // are untouched.
        out = std::move(settings);
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t CDocInfoFieldHandler::SetValueFromText(std::u16string_view text) {
    try {
        const int32_t start = FieldOfKindAtTarget();
        if (start < 0 || source_ == nullptr) return 0;
        CParaCursor& cursor = *GetCursor();
        CTextFieldAccess& fields = *FieldsOf(cursor);
        const DocInfoItem* item = FindDocInfoItem(fields.ReadParamText(start, value_field::kNameKey).value_or(u""));
        // The write stands last in the condition because it changes the document: it runs only for
        // an item found and marked editable. The field's text is touched only after it succeeds.
        if (item == nullptr || !item->editable || !source_->WriteInformationText(item->source, text)) return 0;
        // Taken before the result text changes, since a new length can shift the caret's place; it
        // is put back after the redraw.
        const CaretMark mark = MarkCaret(fields, start);
        // Preset in case no value is read; otherwise the result parameter's present value is
        // handed back with the new text, which keeps its alignment.
        uint16_t align = CTextFieldAccess::kVisibleParam;
        static_cast<void>(fields.GetParamValue(start, align, value_field::kResultKey));
        // An empty value shows as the item's blank, as a refresh would show it.
        const std::u16string_view shown = text.empty() ? kNoValueText : text;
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

// Replaces the result text only: the value's flags are not applied, so the field keeps the data
// and attributes it was built with. False also comes back when ReplaceResult fails.
bool CDocInfoFieldHandler::RefreshValue(CTextFieldAccess& fields, int32_t start, IFieldValueSource* source) {
    DocInfoValue value;
    if (!Lookup(source, fields.ReadParamText(start, value_field::kNameKey).value_or(u""), value)) return false;
    return ReplaceResult(fields, start, value.text);
}

}  // namespace vlk
