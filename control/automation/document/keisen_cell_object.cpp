// The cell object (see keisen_cell_object.h).

#include "control/automation/document/keisen_cell_object.h"

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_bracket.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/editing/para_cursor.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

namespace {

// Carries a cell's formatting between macros and CKeisenCellAttributes, for either the caret's
// cell or the cells of a range. Property reads pass through ReadSlot to Query; property puts,
// SetAttribute and CancelAttribute fill a KeisenCellValues and pass it through Change to Apply. An
// optional Mode argument picks between the value itself and whether the slot has one common value.
// The writing paths store an undo step before they change anything.
constexpr int32_t kModeValue = 1;
constexpr int32_t kModeState = 2;

// The count is tested first, so GetItem is not asked for an argument beyond the end. An argument
// passed as Empty counts as omitted.
bool IsGiven(const CMacroArgs& args, uint32_t index) {
    return index < args.GetCount() && !kelto::IsEmptyValue(*args.GetItem(index));
}

int32_t GetMode(const CMacroArgs& args) { return IsGiven(args, 0) ? args.GetItem(0)->ToLong() : kModeValue; }
// A put's Mode is given only when the value follows it.
int32_t PutMode(const CMacroArgs& args) {
    return args.GetCount() >= 2 && IsGiven(args, 0) ? args.GetItem(0)->ToLong() : kModeValue;
}

}  // namespace

void CKeisenCell::GetApplication(CMacroArgs&, CMacroValue& result) {
    const plat::ComPtr<kelto::CDispatchPart> application = CVireonControl::GetApplicationObject();
    if (application.Get() != nullptr) result.SetObject(application.Get(), kelto::macro_ref::kAddRef);
}

void CKeisenCell::GetParent(CMacroArgs&, CMacroValue& result) {
    if (parent_ != nullptr) result.SetObject(parent_, kelto::macro_ref::kAddRef);
}

CEditPublic* CKeisenCell::ReachableRoot() const {
    // The caret form needs no range; the range form is unreachable once range_ is null. Callers
    // take a null root as nothing to read or change.
    if ((!caretKind_ && range_ == nullptr) || !live_.IsLive()) return nullptr;
    return GetEditRoot(control_);
}

void CKeisenCell::ReadSlot(KeisenCellSlot slot, CMacroArgs& args, CMacroValue& result) {
    const int32_t mode = GetMode(args);
    CEditPublic* root = ReachableRoot();
    if (root == nullptr || (mode != kModeValue && mode != kModeState)) return;
    CParaCursor cursor(root->GetLayoutState());
    CTextPos caret;
    // CKeisenCellAttributes keeps only the address of the position, so this copy has to outlive
    // the Query call.
    root->GetCaret().CopyPos(caret);
    const KeisenCellAnswer answer = caretKind_ ? CKeisenCellAttributes(cursor, caret).Query(slot)
                                               : CKeisenCellAttributes(cursor, *range_).Query(slot);
    const bool uniform = answer.state == KeisenCellAnswer::kUniform;
    if (mode == kModeState) {
        // In state mode True means there is no single common value: the cells differ, the slot is
        // unset or there is no cell. In value mode those same cases leave the result untouched.
        result.SetBool(!uniform);
    } else if (uniform) {
        result.SetLong(answer.value);
    }
}

void CKeisenCell::StoreUndoStep() {
    if (CUndoJournal* journal = control_.GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
}

bool CKeisenCell::Change(const KeisenCellValues& values, bool cancel) {
    CEditPublic* root = ReachableRoot();
    if (root == nullptr) return false;
    bool changed = false;
    {
        // The inner scope ends the cursor first and the bracket after it, both before the ranges
        // are updated below.
        CEditBracket bracket(root);
        CParaCursor cursor(root->GetLayoutState());
        CTextPos caret;
        root->GetCaret().CopyPos(caret);
        changed = caretKind_ ? CKeisenCellAttributes(cursor, caret).Apply(values, cancel)
                             : CKeisenCellAttributes(cursor, *range_).Apply(values, cancel);
    }
    if (changed) static_cast<void>(root->GetRanges().UpdateAfterEdit(range_));
    return changed;
}

void CKeisenCell::WriteSlot(KeisenCellSlot slot, CMacroArgs& args) {
    // The step is stored before Mode is examined, so even a put that ends up changing nothing
    // stores one.
    StoreUndoStep();
    const int32_t mode = PutMode(args);
    const CMacroValue& value = *args.GetPutValue();
    KeisenCellValues values;
    if (mode == kModeValue) {
        values[static_cast<size_t>(slot)] = value.ToLong();
        static_cast<void>(Change(values, false));
    } else if (mode == kModeState && value.ToLong() != 0) {
        // The 0 only marks the slot as given, since cancelling unsets it. A put with Mode 2 and
        // True therefore unsets the slot, while Mode 2 and False does nothing.
        values[static_cast<size_t>(slot)] = 0;
        static_cast<void>(Change(values, true));
    }
}

#define VLK_KEISEN_CELL_PROPERTY(Name)                                                                              \
    void CKeisenCell::Get##Name(CMacroArgs& args, CMacroValue& result) { ReadSlot(KeisenCellSlot::k##Name, args, result); } \
    void CKeisenCell::Put##Name(CMacroArgs& args, CMacroValue&) { WriteSlot(KeisenCellSlot::k##Name, args); }
// Each name in the list must have a matching KeisenCellSlot enumerator, as an entry Bold expands
// to GetBold and PutBold using kBold.
VLK_KEISEN_CELL_PROPERTIES(VLK_KEISEN_CELL_PROPERTY)
#undef VLK_KEISEN_CELL_PROPERTY

void CKeisenCell::SetAttribute(CMacroArgs& args, CMacroValue& result) {
    StoreUndoStep();
    KeisenCellValues values;
    for (uint32_t i = 0; i < kKeisenCellSlotCount; ++i) {
        // Arguments are matched to slots by position: the fourth, i = 3, is kItalic. A given 0 is
        // stored as a value and sets italic off, whereas an omitted argument leaves the slot
        // alone.
        if (IsGiven(args, i)) values[i] = args.GetItem(i)->ToLong();
    }
    result.SetBool(Change(values, false));
}

void CKeisenCell::CancelAttribute(CMacroArgs& args, CMacroValue& result) {
    StoreUndoStep();
    KeisenCellValues values;
    for (uint32_t i = 0; i < kKeisenCellSlotCount; ++i) {
        // Here the arguments are flags, so 0 means the same as omitted: 1 in the fourth place
        // unsets italic, 0 leaves it alone.
        if (IsGiven(args, i) && args.GetItem(i)->ToLong() != 0) values[i] = 0;
    }
    result.SetBool(Change(values, true));
}

}  // namespace vlk
