// Memo fields: inserted with the caret's input attributes, read and written through their data
// block (memo_field.h).

#include "control/fieldhandlers/memo_field_handler.h"

#include <new>
#include <optional>
#include <vector>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/fieldhandlers/field_text.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

// Inserts, reads and changes a memo field through a position fixed at construction. Insertion
// encodes the data block before it touches the text, then passes block and caption to the cursor
// together. Reading and writing both look the field up anew on each call and decode its stored
// block before doing anything else, so a damaged block ends the call before a write.
CMemoFieldHandler::CMemoFieldHandler(CEditPublic& edit, const CTextPos& position)
    : CFieldHandler(&edit), position_(position) {}

int32_t CMemoFieldHandler::Check() { return CheckInsertAt(position_); }

int32_t CMemoFieldHandler::Insert(const CMemoFieldSettings& memo) {
    if (!ReachAndCheck(position_, refusal_)) return 0;
    try {
        std::vector<char16_t> data;
        // A minimum of 0 gives the block its natural size: a value of 5 bytes takes 5 / 2 + 20 =
        // 22 units, its bytes filling units 19 to 21. The encoder's limit on the value also keeps
        // the unit count within the int32_t used below.
        if (!memo_data::Encode(memo.kindName, memo.value, 0, data)) return 0;
        CEditPublic& edit = *GetEdit();
        std::vector<CTextAttrRecord> records;
        // One attribute record is made from the caret's input attributes, even when the position
        // lies somewhere other than the caret. The vector must outlive the insertion, which gets a
        // pointer into it.
        if (!edit.GetEditCursor().MakeInputRecords(edit.GetCaret(), 1, records)) return 0;
        return InsertAsTyped(position_, [&](CParaCursor& cursor) {
            return cursor.InsertField(position_.CharIndex, memo_data::kFieldKind, 0, memo_data::kFieldAttributes,
                                      data.data(), static_cast<int32_t>(data.size()), 0,
                                      CTextFieldAccess::kVisibleParam, static_cast<int32_t>(memo.caption.size()),
                                      memo.caption.data(), records.data(), true);
        });
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t CMemoFieldHandler::FindMemoField() {
    // An unreachable position and a missing field both come back as a negative start, so callers
    // need a single test and may use the cursor only when it passes.
    if (Reach(position_) == 0) return -1;
    return FieldOfKindAround(*GetCursor(), position_.CharIndex, memo_data::kFieldKind);
}

namespace {

bool ReadCaption(CTextFieldAccess& fields, int32_t start, std::u16string& caption) {
    const int32_t n = fields.GetParamTextLength(start, 0);
    if (n < 0) return false;
    // The buffer has one unit more than the reported length, and that larger size is what the read
    // is given as its room.
    std::vector<char16_t> buffer(static_cast<size_t>(n) + 1);
    const int32_t read = fields.GetParamText(start, 0, buffer.data(), n + 1, nullptr);
    if (read < 0) return false;
    // The count returned by the read decides the length, not the one asked for beforehand, so
    // unused buffer units never enter the caption.
    caption.assign(buffer.data(), static_cast<size_t>(read));
    return true;
}

}  // namespace

int32_t CMemoFieldHandler::GetMemo(CMemoFieldSettings& out) {
    out = {};
    try {
        const int32_t start = FindMemoField();
        if (start < 0) return 0;
        CTextFieldAccess& fields = *FieldsOf(*GetCursor());
        std::vector<char16_t> data;
        // The parts are collected apart from the result: a caption that cannot be read after the
        // block was decoded must not leave a half-filled answer.
        CMemoFieldSettings memo;
        if (!ReadFieldData(fields, start, data) || !memo_data::Decode(data, memo.kindName, memo.value) ||
            !ReadCaption(fields, start, memo.caption)) {
            return 0;
        }
        out = std::move(memo);
        return 1;
    } catch (const std::bad_alloc&) {
        out = {};
        return 0;
    }
}

int32_t CMemoFieldHandler::SetMemo(const CMemoFieldSettings& memo, uint32_t mask) {
    try {
        const int32_t start = FindMemoField();
        if (start < 0) return 0;
        CParaCursor& cursor = *GetCursor();
        CTextFieldAccess& fields = *FieldsOf(cursor);
        std::vector<char16_t> data;
        CMemoFieldSettings stored;
        // The decoded block serves two ends: it rejects damaged data before any change, and it
        // supplies whichever of name and value the mask leaves out.
        if (!ReadFieldData(fields, start, data) || !memo_data::Decode(data, stored.kindName, stored.value)) return 0;
        // A caret that stands for the field stands for it again after the write.
        std::optional<CCaretBesideField> caret;
        // The caret is recorded before the text changes, and only if it lies in the same text as
        // the field; a caret in another text is left alone.
        if (GetEdit()->GetCaret().GetPosition().TextId == position_.TextId) caret.emplace(*GetEdit(), fields, start);
        bool written = false;
        if ((mask & kSetCaption) != 0) {
            int32_t change = 0;
            // An earlier error left on the cursor would otherwise make a successful caption write
            // look refused.
            cursor.ClearError();
            static_cast<void>(cursor.SetFieldParamText(start, memo.caption.data(),
                                                       static_cast<int32_t>(memo.caption.size()), 0,
                                                       CTextFieldAccess::kVisibleParam, change, true));
            written = cursor.GetError() == 0;
        }
        if ((mask & (kSetKindName | kSetValue)) != 0) {
            // Name and value share one block, so changing either rewrites both. With only
            // kSetKindName in the mask, the new name is encoded together with the stored value.
            const std::u16string& name = (mask & kSetKindName) != 0 ? memo.kindName : stored.kindName;
            const std::vector<uint8_t>& value = (mask & kSetValue) != 0 ? memo.value : stored.value;
            std::vector<char16_t> block;
            // The block only grows: a shorter value keeps the units it had.
            if (!memo_data::Encode(name, value, data.size(), block)) {
                // A value too long to encode stops only the data write; a caption already written
                // stays in the text, and the answer is then 1.
                if (written && caret) caret->Restore();
                return written ? 1 : 0;
            }
            static_cast<void>(cursor.SetFieldData(start, static_cast<int32_t>(block.size()), block.data(), true));
            written = true;
        }
        if (written) RedrawFrom(cursor, start, 1);
        // The caret goes back last, after the field has its final text and data.
        if (written && caret) caret->Restore();
        return written ? 1 : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

}  // namespace vlk
