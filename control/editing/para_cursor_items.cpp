// The text-edit primitives of the line cursor over in-text items: fields and their parameters,
// frame anchors, the attribute blocks that carry paragraph attributes, and the element queries.

#include <algorithm>
#include <array>
#include <string_view>

#include "control/editing/edit_document_site.h"
#include "control/editing/edit_layout_state.h"
#include "control/editing/para_cursor.h"
#include "control/editing/shown_text.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_item_codes.h"

namespace vlk {

namespace {

// Field value bits that decide whether a field may be deleted.
constexpr uint32_t kProtectedFieldValue = 0x400;
// Tested after the protecting bit, which wins: a value of 0x500 is not deletable.
constexpr uint32_t kDeletableFieldValue = 0x100;
// In the print view the input fields of these kinds whose data has this length and whose first
// data unit has bit 0 set are caret stops the caret does not pass.
struct PrintViewStopKind {
    // Kind and data length must both match; a field of a listed kind with another length keeps its
    // own flags.
    uint16_t kind;
    int32_t dataLength;
};
// The longest length here, 25, is also the size of the buffer in GetElementFlags; a longer entry
// needs a larger buffer there.
constexpr std::array<PrintViewStopKind, 4> kPrintViewStopKinds{{{49, 2}, {50, 24}, {51, 16}, {52, 25}}};
// The correction insertion field.
constexpr uint16_t kCorrectionInsertFieldKind = 65;
// The most plain units one removal of a deletion takes.
constexpr int32_t kPlainRunChunk = 512;

// The item code of units, read at pos of a text of textLength elements: a stored length that
// reaches past the text's end unit (a damaged item) ends there, so that no walk steps beyond it.
int32_t ParseItemInText(std::u16string_view units, int32_t pos, int32_t textLength, int32_t& length) {
    // In a text of 100 elements, an item at 90 with a stored length of 30 is cut to 100 - 1 - 90 =
    // 9 and so ends at 99, the end unit. The lower bound of 1 keeps a walk moving even when no
    // room is left.
    const int32_t type = ParseItemCode(units, length);
    if (type >= 0) length = std::min(length, std::max(textLength - 1 - pos, 1));
    return type;
}

// Reads the cursor's text for the shown-text copy.
class ShownTextOfCursor final : public IShownTextSource {
public:
    // Only a reference is held, so the cursor has to outlive this object; CopyShownText keeps both
    // within one call.
    explicit ShownTextOfCursor(CParaCursor& cursor) : cursor_(cursor) {}
    int32_t ReadUnits(int32_t pos, int32_t n, char16_t* units) override { return cursor_.ReadChars(pos, n, units); }

private:
    CParaCursor& cursor_;
};

}  // namespace

// Returns the item type at pos and its length, or -1 when no item code starts there. Four units
// are enough to recognise a code, and fewer are passed on near the text's end. Nothing read leaves
// length at 0.
int32_t CParaCursor::ParseItemAt(int32_t pos, int32_t& length) {
    length = 0;
    std::array<char16_t, 4> units{};
    const int32_t got = pos < 0 ? 0 : ReadChars(pos, static_cast<int32_t>(units.size()), units.data());
    if (got <= 0) return -1;
    return ParseItemInText(std::u16string_view(units.data(), static_cast<size_t>(got)), pos, accessor_->GetLength(),
                           length);
}

// Describes one step of a walk. An item gives its type, with cls left at 0; a plain unit gives -1
// with its class in cls. Nothing read gives -1 with length and cls both 0, so callers should look
// at length before they step.
int32_t CParaCursor::ClassifyItemAt(int32_t pos, int32_t& length, int32_t& cls) {
    length = 0;
    cls = 0;
    std::array<char16_t, 4> units{};
    const int32_t got = pos < 0 ? 0 : ReadChars(pos, static_cast<int32_t>(units.size()), units.data());
    if (got <= 0) return -1;
    int32_t itemLength = 0;
    const int32_t type = ParseItemInText(std::u16string_view(units.data(), static_cast<size_t>(got)), pos,
                                         accessor_->GetLength(), itemLength);
    if (type < 0) {
        cls = ClassifyCode(units[0]);
        // Class 4 gets length 0, which ends a walk such as the one in LastElementOfItem; other
        // plain units are stepped over one at a time.
        length = cls == 4 ? 0 : 1;
        return -1;
    }
    length = itemLength;
    if (type == item_type::kField) {
        // A field counts up to its result text; a field whose parameters cannot be measured
        // counts its header alone, so that no walk steps by a damaged length.
        CTextFieldAccess* fields = accessor_ != nullptr ? accessor_->GetFieldAccess() : nullptr;
        // For a field at 50 whose result text starts at 62 the length becomes 12, so the next step
        // lands on the first unit of the result.
        const int32_t result = fields != nullptr ? fields->SkipFieldAndParams(pos) : -1;
        if (result > pos) length = result - pos;
    }
    return type;
}

// Counts the units from pos on that are neither the start of an item code nor the text's end, up
// to limit and at most 512 in one call. A caller with a longer run has to call again.
int32_t CParaCursor::PlainUnitRun(int32_t pos, int32_t limit) {
    // Each unit is read with the units an item code may take after it, as ClassifyItemAt
    // reads them.
    constexpr int32_t kItemCodeUnits = 4;
    std::array<char16_t, kPlainRunChunk + kItemCodeUnits - 1> units{};
    limit = std::min(limit, kPlainRunChunk);
    // Three units more than the limit are read, so the last unit counted can still be tested with
    // the three after it. The clamp above keeps this within the array: 512 + 3 = 515.
    const int32_t got = pos < 0 || limit < 1 ? 0 : ReadChars(pos, limit + kItemCodeUnits - 1, units.data());
    const std::u16string_view view(units.data(), static_cast<size_t>(std::max(got, 0)));
    int32_t run = 0;
    // got bounds the loop as well, since the text may end before the limit. It also keeps run
    // inside the view, where substr shortens the last pieces instead of throwing. With limit 10
    // and an item code at index 6, the run is 6.
    for (; run < std::min(limit, got); ++run) {
        int32_t itemLength = 0;
        if (ParseItemCode(view.substr(static_cast<size_t>(run), kItemCodeUnits), itemLength) >= 0 ||
            ClassifyCode(units[static_cast<size_t>(run)]) == kCodeClassTextEnd) {
            break;
        }
    }
    return run;
}

// Three answers: 0 for no, 1 for a field marked deletable, 2 for one with neither bit set. A
// caller that tests only for nonzero treats 1 and 2 alike. For a marker field the flags are not
// asked; the frame it anchors decides.
int CParaCursor::IsFieldDeletable(int32_t pos) {
    CTextFieldAccess* fields = accessor_ != nullptr ? accessor_->GetFieldAccess() : nullptr;
    if (fields == nullptr || !fields->IsFieldAt(pos)) return 0;
    if (fields->GetFieldKind(pos) == CStoreTextAccessor::kMarkerKind) {
        const int32_t frame = AnchoredFrameAt(pos);
        return frame >= 0 && CanDeleteAnchoredFrame(frame) ? 1 : 0;
    }
    uint32_t value = 0;
    if (fields->GetFieldFlags(pos, value) == 0) return 0;
    if ((value & kProtectedFieldValue) != 0) return 0;
    return (value & kDeletableFieldValue) != 0 ? 1 : 2;
}

// A negative answer means no frame, and the callers test for that, because 0 is a valid index.
int32_t CParaCursor::AnchoredFrameAt(int32_t pos) {
    CTextFieldAccess* fields = accessor_ != nullptr ? accessor_->GetFieldAccess() : nullptr;
    return fields != nullptr ? fields->GetAnchoredFrame(pos) : -1;
}

// The frame goes first: if it cannot be deleted, its anchor stays in the text. The count of
// removed units is only returned; noting the change in the line table is left to the caller.
int32_t CParaCursor::RemoveAnchorWithFrame(int32_t pos) {
    const int32_t frame = AnchoredFrameAt(pos);
    if (frame < 0 || !DeleteAnchoredFrame(frame)) return 0;
    int32_t removed = 0;
    return accessor_->DeleteMarkerField(pos, removed) != 0 ? removed : 0;
}

// Unlike the queries around it, this expects accessor_ to be set, which RemoveField has checked.
// It neither notes the change nor refreshes other fields; RemoveField does both.
int32_t CParaCursor::RemoveFieldCode(int32_t pos) {
    // The field access releases the field's link first; a table that keeps it keeps the field.
    CTextFieldAccess* fields = accessor_->GetFieldAccess();
    return fields != nullptr ? fields->RemoveField(pos) : 0;
}

// A field that cannot be measured gives pos itself, so a result not greater than pos means there
// is none to be found, as GetFieldEnd tests.
int32_t CParaCursor::GetFieldResultStart(int32_t pos) {
    CTextFieldAccess* fields = accessor_ != nullptr ? accessor_->GetFieldAccess() : nullptr;
    if (fields == nullptr) return pos;
    const int32_t result = fields->SkipFieldAndParams(pos);
    return result < 0 ? pos : result;
}

// Steps over the field's header and then over the header of the parameter behind it. The second
// step starts where the first ended, so a failed first step returns -1 at once.
int32_t CParaCursor::GetFieldParamStart(int32_t pos) {
    CTextFieldAccess* fields = accessor_ != nullptr ? accessor_->GetFieldAccess() : nullptr;
    if (fields == nullptr) return -1;
    const int32_t header = fields->SkipFieldHeader(pos);
    return header < 0 ? -1 : fields->SkipParamHeader(header);
}

// Looks for the end mark directly before the result text. The position returned is one past the
// mark's first unit, not the mark's start, and 0 means there is no mark.
int32_t CParaCursor::GetFieldEnd(int32_t pos) {
    const int32_t result = GetFieldResultStart(pos);
    const int32_t markStart = result - kEndMarkLength;
    if (result <= pos || markStart < 0) return 0;
    int32_t length = 0;
    return ParseItemAt(markStart, length) == item_type::kEndMark ? markStart + 1 : 0;
}

int32_t CParaCursor::GetFieldDataLength(int32_t pos) {
    CTextFieldAccess* fields = accessor_ != nullptr ? accessor_->GetFieldAccess() : nullptr;
    return fields != nullptr ? fields->GetFieldDataLength(pos) : -1;
}

// A missing buffer or field access gives -1, so an answer of 0 can stand for a field with no data.
int32_t CParaCursor::GetFieldData(int32_t pos, char16_t* buffer, int32_t capacity) {
    CTextFieldAccess* fields = accessor_ != nullptr ? accessor_->GetFieldAccess() : nullptr;
    return fields != nullptr && buffer != nullptr ? fields->GetFieldData(pos, buffer, capacity) : -1;
}

// Here a missing buffer or field access gives 0, not the -1 of GetFieldData, so the two results
// cannot be tested the same way.
int32_t CParaCursor::GetFieldParamText(int32_t pos, int32_t key, char16_t* buffer, int32_t capacity) {
    CTextFieldAccess* fields = accessor_ != nullptr ? accessor_->GetFieldAccess() : nullptr;
    if (fields == nullptr || buffer == nullptr || capacity < 1) return 0;
    return fields->GetParamText(pos, key, buffer, capacity, nullptr);
}

// The count from CopyShownUnits is dropped and the answer is 1 in every case.
int CParaCursor::CopyShownText(int32_t pos, int32_t size, char16_t* buffer) {
    ShownTextOfCursor source(*this);
    static_cast<void>(CopyShownUnits(source, pos, size, buffer));
    return 1;
}

// Returns the stored flags of the field at pos, or 0 where no field starts. In the print view the
// listed kinds may have their caret bits changed, but only in the value returned; the field itself
// is not written.
uint32_t CParaCursor::GetElementFlags(int32_t pos) {
    CTextFieldAccess* fields = accessor_ != nullptr ? accessor_->GetFieldAccess() : nullptr;
    uint32_t value = 0;
    if (fields == nullptr || !fields->IsFieldAt(pos) || fields->GetFieldFlags(pos, value) == 0) return 0;
    if (!state_.IsPrintView()) return value;
    const uint16_t kind = fields->GetFieldKind(pos);
    const int32_t dataLength = fields->GetFieldDataLength(pos);
    for (const PrintViewStopKind& stop : kPrintViewStopKinds) {
        if (stop.kind != kind || stop.dataLength != dataLength) continue;
        std::array<char16_t, 25> data{};
        // The data is read only after its length has matched the table, so it fits the buffer. A
        // field of kind 49 with 2 units and a first unit of 3 becomes a stop, since bit 0 is set;
        // with a first unit of 2 it keeps its flags.
        if (fields->GetFieldData(pos, data.data(), static_cast<int32_t>(data.size())) == dataLength &&
            (data[0] & 1u) != 0) {
            value = (value & ~kElementPassable) | kElementStop;
        }
    }
    return value;
}

uint32_t CParaCursor::GetElementFlagsAt(int32_t item, int32_t element) {
    const int32_t pos = GetPosInLine(item, element, false);
    return pos < 0 ? 0 : GetElementFlags(pos);
}

// Judges the element before b: b = 5 looks at element 4, while 0 and 1 both look at element 0.
// Whatever is not a field can be passed.
int CParaCursor::IsPassableElement(int32_t item, int32_t b) {
    const int32_t pos = GetPosInLine(item, std::max(b - 1, 0), false);
    CTextFieldAccess* fields = accessor_ != nullptr ? accessor_->GetFieldAccess() : nullptr;
    if (pos < 0 || fields == nullptr || !fields->IsFieldAt(pos)) return 1;
    // Comes before the flag test, so in correction mode a correction insertion field can be passed
    // whatever its flags say.
    if ((DocumentStateWord() & IEditDocumentSite::kCorrectionModeBit) != 0 && fields->GetFieldKind(pos) == kCorrectionInsertFieldKind) return 1;
    return (GetElementFlags(pos) & kElementPassable) != 0 ? 1 : 0;
}

// Inserts the field, lets its result be computed, and reports both as one change. Returns the
// units added, or 0 with an error set.
int32_t CParaCursor::InsertField(int32_t pos, uint16_t kind, uint16_t word, uint32_t flags, const char16_t* data,
                                 int32_t dataLength, uint16_t key, uint16_t paramFlags, int32_t textLength,
                                 const char16_t* text, const CTextAttrRecord* record, bool relayout) {
    CTextFieldAccess* fields = accessor_ != nullptr ? accessor_->GetFieldAccess() : nullptr;
    if (fields == nullptr || pos < 0) {
        SetError(kErrorNothingToDo);
        return 0;
    }
    const int32_t line = table_.FindPara(pos, current_);
    // The page the field goes on, read while the lines are as laid out.
    const int32_t page = GetParaPage(line);
    // Taken before both steps: if the field adds 14 units to a text of 200 and its result 2 more,
    // the length of 216 gives a change of 16.
    const int32_t before = accessor_->GetLength();
    if (fields->InsertField(pos, kind, flags, word, data, dataLength, key, paramFlags, textLength, text, record,
                            nullptr) <= 0) {
        return ReportItemChange(pos, line, 0, false);
    }
    // The new field's result is computed by the table that owns its link, for the page of its
    // line (the text's length tells the change, a table's refusal code changing nothing); the
    // page-number field's result is formatted when its page is known.
    constexpr uint16_t kPageNumberFieldKind = 53;
    if (kind != kPageNumberFieldKind) {
        FieldResultReport report;
        report.page = page;
        static_cast<void>(fields->UpdateFieldResult(pos, report));
    }
    return ReportItemChange(pos, line, accessor_->GetLength() - before, relayout);
}

// The store answers with the number of units added, which ReportItemChange both notes and returns;
// InsertParamItem and InsertEndMark follow the same pattern.
int32_t CParaCursor::InsertFieldParam(int32_t pos, uint16_t key, uint16_t paramFlags, int32_t textLength,
                                      const char16_t* text, bool relayout, const CTextAttrRecord* record) {
    CTextFieldAccess* fields = accessor_ != nullptr ? accessor_->GetFieldAccess() : nullptr;
    if (fields == nullptr || pos < 0) return ReportItemChange(pos, -1, 0, false);
    const int32_t line = table_.FindPara(pos, current_);
    return ReportItemChange(pos, line, fields->InsertParam(pos, key, paramFlags, textLength, text, record, nullptr),
                            relayout);
}

int32_t CParaCursor::InsertParamItem(int32_t pos, uint16_t key, uint16_t paramFlags, const CTextAttrRecord* record,
                                     bool relayout) {
    CTextFieldAccess* fields = accessor_ != nullptr ? accessor_->GetFieldAccess() : nullptr;
    if (fields == nullptr || pos < 0) return ReportItemChange(pos, -1, 0, false);
    const int32_t line = table_.FindPara(pos, current_);
    return ReportItemChange(pos, line, fields->InsertParamItem(pos, key, paramFlags, record, nullptr), relayout);
}

int32_t CParaCursor::InsertEndMark(int32_t pos, bool relayout) {
    CTextFieldAccess* fields = accessor_ != nullptr ? accessor_->GetFieldAccess() : nullptr;
    if (fields == nullptr || pos < 0) return ReportItemChange(pos, -1, 0, false);
    const int32_t line = table_.FindPara(pos, current_);
    return ReportItemChange(pos, line, fields->InsertEndMark(pos), relayout);
}

// Goes in as ordinary characters; that pos lies inside a field is not checked here.
int32_t CParaCursor::InsertFieldText(int32_t pos, int32_t n, const char16_t* units, bool relayout) {
    return InsertChars(pos, n, units, relayout);
}

// Returns 1 or 0 and hands the length change back through change. New text as long as the old
// gives a change of 0 and is still a success, so this path avoids ReportItemChange, which takes 0
// as a refusal.
int32_t CParaCursor::SetFieldParamText(int32_t pos, const char16_t* text, int32_t textLength, uint16_t key,
                                       uint16_t paramFlags, int32_t& change, bool relayout) {
    change = 0;
    CTextFieldAccess* fields = accessor_ != nullptr ? accessor_->GetFieldAccess() : nullptr;
    if (fields == nullptr || pos < 0) return ReportItemChange(pos, -1, 0, false);
    const int32_t line = table_.FindPara(pos, current_);
    const int32_t before = accessor_->GetLength();
    if (fields->ReplaceParamText(pos, key, paramFlags, textLength, text, nullptr, nullptr) == 0) {
        return ReportItemChange(pos, line, 0, false);
    }
    change = accessor_->GetLength() - before;
    NoteInserted(pos, line, change);
    if (relayout) {
        // Keisen lines are laid out by a routine of their own, so the kind of line is asked before
        // the relayout.
        if (table_.IsKeisenPara(line) != 0) {
            RelayoutParasKeisen(line, line);
        } else {
            RelayoutParas(line, line);
        }
    }
    return 1;
}

// Returns the change in length, where 0 is no error: data of the same size replaces the old in
// place, and the line is laid out all the same.
int32_t CParaCursor::SetFieldData(int32_t pos, int32_t n, const char16_t* units, bool relayout) {
    CTextFieldAccess* fields = accessor_ != nullptr ? accessor_->GetFieldAccess() : nullptr;
    if (fields == nullptr || pos < 0 || !fields->IsFieldAt(pos)) return ReportItemChange(pos, -1, 0, false);
    const int32_t line = table_.FindPara(pos, current_);
    const int32_t change = fields->ReplaceFieldData(pos, n, units);
    NoteInserted(pos, line, change);
    if (relayout) RelayoutParas(line, line);
    return change;
}

// An empty range, n = 0, is accepted. The change reported is what the field adds around the text,
// not the n units it encloses.
int32_t CParaCursor::WrapInField(int32_t pos, int32_t n, uint16_t kind, uint16_t word, uint32_t flags,
                                 const char16_t* data, int32_t dataLength, uint16_t key, uint16_t paramFlags,
                                 bool relayout) {
    CTextFieldAccess* fields = accessor_ != nullptr ? accessor_->GetFieldAccess() : nullptr;
    if (fields == nullptr || pos < 0 || n < 0) return ReportItemChange(pos, -1, 0, false);
    const int32_t line = table_.FindPara(pos, current_);
    return ReportItemChange(
        pos, line, fields->WrapTextInField(pos, n, kind, flags, word, data, dataLength, key, paramFlags), relayout);
}

int32_t CParaCursor::WrapInFieldWithParam(int32_t pos, int32_t n, uint16_t kind, uint16_t word, uint32_t flags,
                                          const char16_t* data, int32_t dataLength, uint16_t key, uint16_t paramFlags,
                                          uint16_t key2, uint16_t flags2, const char16_t* text2, bool relayout) {
    CTextFieldAccess* fields = accessor_ != nullptr ? accessor_->GetFieldAccess() : nullptr;
    if (fields == nullptr || pos < 0 || n < 0 || text2 == nullptr) return ReportItemChange(pos, -1, 0, false);
    const int32_t line = table_.FindPara(pos, current_);
    const int32_t before = accessor_->GetLength();
    const int32_t inserted = fields->WrapTextInFieldWithParam(pos, n, kind, flags, word, data, dataLength, key,
                                                              paramFlags, key2, flags2, text2);
    // A refused wrap is taken back whole; should taking it back fail, units stay behind, so the
    // change is reported whatever the answer and the lines stay in step with the text.
    const int32_t change = accessor_->GetLength() - before;
    if (inserted == 0 && change != 0) {
        NoteInserted(pos, line, change);
        if (relayout) RelayoutParas(line, line);
        SetError(kErrorStoreRefused);
        return 0;
    }
    // A refusal that was taken back whole arrives here with a change of 0, which ReportItemChange
    // turns into the error.
    return ReportItemChange(pos, line, change, relayout);
}

int32_t CParaCursor::RemoveFieldAtElement(int32_t item, int32_t element, bool relayout) {
    return RemoveField(GetPosInLine(item, element, false), relayout);
}

// Removes the field, notes the change, refreshes the results that depended on it, and lays the
// line out last, so that the layout sees the new results.
int32_t CParaCursor::RemoveField(int32_t pos, bool relayout) {
    CTextFieldAccess* fields = accessor_ != nullptr ? accessor_->GetFieldAccess() : nullptr;
    if (fields == nullptr || pos < 0 || !fields->IsFieldAt(pos)) return ReportItemChange(pos, -1, 0, false);
    const int32_t line = table_.FindPara(pos, current_);
    // The line was looked up before this call, while its position still matched the table.
    const int32_t removed = RemoveFieldCode(pos);
    // The change is noted before the dependants are: their positions follow the removal.
    const int32_t reported = -ReportItemChange(pos, line, -removed, false);
    // The error is already set by ReportItemChange when nothing was removed. Otherwise the signs
    // cancel: 9 units removed are noted as -9 and returned as 9.
    if (removed <= 0) return reported;
    RefreshDependentResults();
    if (relayout) RelayoutParas(line, line);
    return reported;
}

int32_t CParaCursor::InsertFrameAnchor(int32_t pos, int32_t frameIndex, bool variant, bool relayout) {
    if (accessor_ == nullptr || pos < 0) return ReportItemChange(pos, -1, 0, false);
    const int32_t line = table_.FindPara(pos, current_);
    int32_t length = 0;
    if (accessor_->InsertMarkerField(pos, frameIndex, length, variant) == 0) length = 0;
    // A refused insertion has had its length reset to 0 by now, so no shift of the following lines
    // is noted for it.
    NoteInserted(pos, line, length);
    if (length <= 0) {
        SetError(kErrorStoreRefused);
        return 0;
    }
    // The anchored frame may push any later line: the relayout runs to the end of the text.
    if (relayout) RelayoutParas(line, -2);
    return length;
}

// Any failure, a negative from included, gives -1, and no error is set: an anchor that is not
// there is an ordinary answer.
int32_t CParaCursor::FindFrameAnchor(int32_t from, int32_t to, int32_t frameIndex) {
    int32_t found = -1;
    if (accessor_ == nullptr || from < 0 || accessor_->FindMarkerField(from, to, frameIndex, found) == 0) return -1;
    return found;
}

// Takes only the anchor out and does not ask for the frame to be deleted, unlike
// RemoveAnchorWithFrame. The result is the positive count of units removed.
int32_t CParaCursor::RemoveFrameAnchor(int32_t pos, bool relayout) {
    if (accessor_ == nullptr || pos < 0) return ReportItemChange(pos, -1, 0, false);
    const int32_t line = table_.FindPara(pos, current_);
    int32_t removed = 0;
    if (accessor_->DeleteMarkerField(pos, removed) == 0) removed = 0;
    return -ReportItemChange(pos, line, -removed, relayout);
}

// The common end of the item edits. A change of 0 is a refusal and returns before pos and line are
// used, which is why callers that fail early may pass a line of -1. Edits that can succeed without
// changing the length must not end here.
int32_t CParaCursor::ReportItemChange(int32_t pos, int32_t line, int32_t change, bool relayout) {
    if (change == 0) {
        SetError(kErrorStoreRefused);
        return 0;
    }
    NoteInserted(pos, line, change);
    if (relayout) RelayoutParas(line, line);
    return change;
}

// Writes the attribute at the start of the current line. The key is noted before the write, so it
// is noted even if the store then refuses the value.
int CParaCursor::SetParaAttrValue(uint16_t key, int32_t n, const char16_t* values, bool relayout) {
    const int32_t start = GetParaStart();
    if (start < 0) {
        SetError(kErrorAtTextEnd);
        return 0;
    }
    NoteParaAttrKey(key);
    if (SetAttrValueAt(start, key, n, values, current_) == 0) return 0;
    if (relayout) RelayoutParas(current_, current_);
    return 1;
}

// A delta of 0 is a success, as when a value is overwritten in place; only the store's answer
// decides. There is no relayout here, so a caller can set several values and lay out once.
int CParaCursor::SetAttrValueAt(int32_t pos, uint16_t key, int32_t n, const char16_t* values, int32_t line) {
    int32_t delta = 0;
    if (accessor_ == nullptr || pos < 0 || n < 0 || accessor_->SetAttrValue(pos, key, n, values, delta) == 0) {
        SetError(kErrorStoreRefused);
        return 0;
    }
    NoteInserted(pos, line, delta);
    return 1;
}

// Removing the key can shorten the text, so the removed units are noted as a negative change
// before the line is laid out.
int CParaCursor::RemoveParaAttrValue(uint16_t key, bool relayout) {
    const int32_t start = GetParaStart();
    if (start < 0) {
        SetError(kErrorAtTextEnd);
        return 0;
    }
    int32_t removed = 0;
    if (accessor_ == nullptr || accessor_->RemoveAttrKey(start, key, removed) == 0) {
        SetError(kErrorStoreRefused);
        return 0;
    }
    NoteInserted(start, current_, -removed);
    if (relayout) RelayoutParas(current_, current_);
    return 1;
}

// Gives a line a copy of the attribute block that stands at the start of its group's first line.
// The cursor is left on that line.
int32_t CParaCursor::CopyGroupAttrBlock(int32_t line, bool relayout) {
    if (SeekPara(line) < 0) return 0;
    const int32_t here = current_;
    const int32_t groupStart = table_.GetParaStart(table_.GetGroupFirstPara(here));
    const int32_t lineStart = table_.GetParaStart(here);
    // A line that is itself the first of its group has groupStart equal to lineStart and needs no
    // copy. That returns 0 without an error, while a refusal by the store returns 0 with one.
    if (groupStart < 0 || lineStart < 0 || groupStart >= lineStart || accessor_ == nullptr) return 0;
    int32_t copied = 0;
    if (accessor_->CopyAttrBlock(groupStart, lineStart, copied, true, true) == 0) {
        SetError(kErrorStoreRefused);
        return 0;
    }
    NoteInserted(lineStart, here, copied);
    if (relayout) RelayoutParas(here, here);
    return copied;
}

// Finds where the last element of an item starts. Elements differ in length and can be measured
// only from their start, so the walk goes forward from the item's first position. In an item from
// 10 to 25 with a field at 11 that counts 14 units, the walk goes 10, 11, 25 and the answer is 11.
int32_t CParaCursor::LastElementOfItem(int32_t item) {
    const int32_t start = item >= 0 ? GetPosInLine(item, 0, false) : -1;
    const int32_t end = item >= 0 ? GetPosInLine(item, -1, false) : -1;
    if (start < 0 || end <= start) return -1;
    int32_t last = start;
    for (int32_t pos = start; pos < end;) {
        int32_t length = 0;
        int32_t codeClass = 0;
        static_cast<void>(ClassifyItemAt(pos, length, codeClass));
        // A length of 0 would keep the walk on the same spot for good; the last element reached so
        // far is the answer then.
        if (length <= 0) break;
        last = pos;
        pos += length;
    }
    return last;
}

}  // namespace vlk
