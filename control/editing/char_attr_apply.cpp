// The appliers of the character attribute commands over a span of a text (see
// char_attr_apply.h): the span's units read, its records changed through the walks, the lines
// laid out again; a range that starts right after a field.

#include "control/editing/char_attr_apply.h"

#include <algorithm>
#include <array>
#include <new>
#include <string>

#include "control/core/shell/vireon_control.h"
#include "control/editing/char_attr_records.h"
#include "control/editing/char_attr_walk.h"
#include "control/editing/char_font_settings.h"
#include "control/editing/edit_document_site.h"
#include "control/editing/edit_layout_state.h"
#include "control/editing/para_cursor.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_item_codes.h"
#include "platform/util/word_packing.h"

namespace vlk::char_attr_apply {

namespace {

using A = ECharAttrCommand;

// The records of a span of the cursor's text; the lines written are laid out again at the end.
class CursorChunks final : public IRecordChunks {
public:
    CursorChunks(CParaCursor& cursor, int32_t first) : cursor_(cursor), first_(first), written_(cursor) {}
    // A failed layout keeps the change; the caret is placed again as after every command.
    ~CursorChunks() override { written_.Finish(); }
    bool Read(int32_t at, int32_t n, CTextAttrRecord* records) override {
        CTextAccessor* text = cursor_.GetTextAccessor();
        return text != nullptr && text->GetCharAttrs(first_ + at, n, records) == n;
    }
    bool Write(int32_t at, int32_t n, const CTextAttrRecord* records) override {
        return written_.Write(first_ + at, n, records);
    }

private:
    CParaCursor& cursor_;
    int32_t first_;
    char_attr_span::CRestyledLines written_;
};

// The units of the span, cut at the text's end; empty when they cannot be had.
std::u16string ReadSpanUnits(CParaCursor& cursor, const char_attr_span::Span& span) {
    std::u16string units;
    CTextAccessor* text = cursor.GetTextAccessor();
    if (text == nullptr || span.first < 0) return units;
    // The buffer is sized by what the text holds, never by an end the caller gave.
    const int32_t count = std::min(span.end, text->GetLength()) - span.first;
    if (count <= 0) return units;
    try {
        units.resize(static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
        return {};
    }
    units.resize(static_cast<size_t>(std::max(cursor.ReadChars(span.first, count, units.data()), 0)));
    return units;
}

}  // namespace

namespace {

// The field item that ends right before the character at index: its start and kind; none when
// the element before is anything else.
struct FieldBefore {
    int32_t start = -1;
    uint16_t kind = 0;
};

FieldBefore FieldEndingBefore(CParaCursor& cursor, int32_t index) {
    std::array<char16_t, 4> tail{};
    if (index < kFieldItemBaseLength || cursor.ReadChars(index - 4, 4, tail.data()) != 4 ||
        tail[3] != item_unit::kItemEnd || tail[2] != item_type::kField) {
        return {};
    }
    const uint32_t length = plat::JoinHalves(tail[0], tail[1]);
    if (length < static_cast<uint32_t>(kFieldItemBaseLength) || length > static_cast<uint32_t>(index)) return {};
    const int32_t start = index - static_cast<int32_t>(length);
    std::array<char16_t, 5> head{};
    if (cursor.ReadChars(start, 5, head.data()) != 5 || head[0] != item_unit::kItemStart ||
        head[1] != item_type::kField || plat::JoinHalves(head[2], head[3]) != length) {
        return {};
    }
    return {start, head[4]};
}

// Writes one record back through the cursor; whether it was written.
bool ChangeOneRecord(CParaCursor& cursor, int32_t index, const std::function<void(CTextAttrRecord&)>& change) {
    CTextAttrRecord record{};
    CTextAccessor* text = cursor.GetTextAccessor();
    if (text == nullptr || !text->GetCharAttr(index, record)) return false;
    change(record);
    return cursor.SeekCharIndex(index) >= 0 && cursor.SetCharAttrs(index, 1, &record, false) == 1;
}

// The length of the code of the field at start (its item, parameters and what they hold); 0
// when it cannot be measured.
int32_t FieldCodeLength(CParaCursor& cursor, int32_t start) {
    CTextAccessor* text = cursor.GetTextAccessor();
    CTextFieldAccess* fields = text != nullptr ? text->GetFieldAccess() : nullptr;
    return fields != nullptr ? std::max(fields->GetFieldCodeLength(start), 0) : 0;
}

}  // namespace

namespace {

int ApplyOnSpan(CParaCursor& cursor, const char_attr_span::Span& span, const CCharAttrChange& change, bool fieldsOnly) {
    // A range that starts right after a decoration field gives the field's head the change's
    // decorations (and starts inside the field); one that starts after a field of kinds 65 and
    // 66 starts past its code.
    char_attr_span::Span walked = span;
    const FieldBefore before = FieldEndingBefore(cursor, span.first);
    const bool afterDecorationField = before.start >= 0 && IsDecorationFieldKind(before.kind);
    if (afterDecorationField) {
        static_cast<void>(ChangeOneRecord(cursor, before.start, [&](CTextAttrRecord& record) {
            ApplyChangeToControl(change, record, kTagInside);
        }));
    } else if (before.start >= 0 && (before.kind == 65 || before.kind == 66)) {
        walked.first = std::min(std::max(before.start + FieldCodeLength(cursor, before.start), span.first), span.end);
    }
    const std::u16string units = ReadSpanUnits(cursor, walked);
    CursorChunks chunks(cursor, walked.first);
    return WalkSetting(units, chunks, change, &cursor, walked.first, fieldsOnly, afterDecorationField, span.closesRun)
               ? 1
               : 0;
}

int CancelOnSpan(CParaCursor& cursor, const char_attr_span::Span& span, const CCharAttrCancel& cancel,
                 bool fieldsOnly) {
    // A range that starts right after a decoration field takes the cancelled decorations from the
    // field's code.
    const FieldBefore before = FieldEndingBefore(cursor, span.first);
    const bool afterDecorationField = before.start >= 0 && IsDecorationFieldKind(before.kind);
    if (afterDecorationField) {
        CCharAttrCancel decorations;
        for (const A attr : kDecorations) {
            if (cancel.Has(attr)) decorations.Set(attr);
        }
        const int32_t end = before.start + std::max(FieldCodeLength(cursor, before.start), 1);
        for (int32_t index = before.start; decorations.Any() && index < end; ++index) {
            static_cast<void>(ChangeOneRecord(cursor, index, [&](CTextAttrRecord& record) {
                CancelInRecord(decorations, record, nullptr);
            }));
        }
    }
    const std::u16string units = ReadSpanUnits(cursor, span);
    CursorChunks chunks(cursor, span.first);
    return WalkCancelling(units, chunks, cancel, char_font_setting::DocumentFontTable(cursor), fieldsOnly,
                          afterDecorationField)
               ? 1
               : 0;
}

}  // namespace

namespace {

// In field mode changes reach only the text inside decoration fields.
bool ChangesOnlyInFields(CParaCursor& cursor) {
    return (cursor.DocumentStateWord() & IEditDocumentSite::kFieldModeBit) != 0;
}

}  // namespace

int ApplyChangeToSpan(CParaCursor& cursor, const char_attr_span::Span& span, const CCharAttrChange& change) {
    return ApplyOnSpan(cursor, span, change, ChangesOnlyInFields(cursor));
}

int ApplyChangeInFields(CParaCursor& cursor, const char_attr_span::Span& span, const CCharAttrChange& change) {
    return ApplyOnSpan(cursor, span, change, true);
}

int CancelInSpan(CParaCursor& cursor, const char_attr_span::Span& span, const CCharAttrCancel& cancel) {
    return CancelOnSpan(cursor, span, cancel, ChangesOnlyInFields(cursor));
}

int SetAttrOnSpan(CParaCursor& cursor, const char_attr_span::Span& span, ECharAttrCommand attr,
                  const CCharAttrValue& value) {
    if (attr == A::kFont || !char_attr_record::Fits(attr, value)) return 0;
    CCharAttrChange change;
    change.Set(attr, value);
    return ApplyChangeToSpan(cursor, span, change);
}

int CancelAttrOnSpan(CParaCursor& cursor, const char_attr_span::Span& span, ECharAttrCommand attr) {
    CCharAttrCancel cancel;
    cancel.Set(attr);
    return CancelInSpan(cursor, span, cancel);
}

int CancelInFields(CParaCursor& cursor, const char_attr_span::Span& span, const CCharAttrCancel& cancel) {
    return CancelOnSpan(cursor, span, cancel, true);
}

}  // namespace vlk::char_attr_apply
