/*
 * Answers macro calls on the print-merge records by passing them to the document's merge list or,
 * for the steps, to the panes. The reading members look the list up through the document model at
 * the call and cope with a null one, while Next and Previous need a pane manager and do nothing
 * without it. GetRecord moves the same current record that GetCurrentNumber reports, so reading a
 * record also moves the walk.
 */
#include "control/automation/document/merge_field_records.h"

#include "common/runtime/macro_array.h"
#include "control/core/shell/automation_helpers.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/links/merge_item_list.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/pane_state_ops.h"

namespace vlk {

CMergeItemList* CMergeFieldRecords::MergeItems(bool create) const {
    CDocumentModel* model = GetDocumentModel(control_);
    return model != nullptr ? model->GetMergeItems(create ? 1 : 0) : nullptr;
}

void CMergeFieldRecords::GetEmpty(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.Clear(); }

void CMergeFieldRecords::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CMergeItemList* items = MergeItems(false);
    // The source is read on first need, so a list not filled yet does not give a wrong count;
    // GetCurrentNumber does no such read.
    if (items != nullptr && !items->HasFetched()) items->FetchFromSource();
    result.SetLong(items != nullptr ? items->GetRecordCount() : 0);
}

void CMergeFieldRecords::GetCurrentNumber(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CMergeItemList* items = MergeItems(false);
    result.SetLong(items != nullptr ? items->GetCurrentNumber() : -1);
}

void CMergeFieldRecords::Next(kelto::CMacroArgs&, kelto::CMacroValue&) {
    if (CPaneManager* manager = GetPaneManager(&control_)) StepMergeRecord(*manager, 1);
}

void CMergeFieldRecords::Previous(kelto::CMacroArgs&, kelto::CMacroValue&) {
    if (CPaneManager* manager = GetPaneManager(&control_)) StepMergeRecord(*manager, -1);
}

void CMergeFieldRecords::Jump(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    static_cast<void>(JumpMergeRecord(control_, LongArg(args, 0)));  // 0: no panes or merge list, nothing done
}

void CMergeFieldRecords::GetRecord(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int32_t record = LongArg(args, 0);
    // Made before the list is looked up, so a missing list still answers an array and not an empty
    // value.
    result.MakeArray();
    CMergeItemList* items = MergeItems(false);
    if (items == nullptr) return;
    if (!items->HasFetched()) items->FetchFromSource();
    kelto::MacroArray& fields = *result.GetArray();
    for (int32_t field = 1; field <= items->GetItemCount(); ++field) {
        // GetItemValue takes only a field number and reads the current record, so the jump must
        // come first. With no fields the loop does not run and the current record stays.
        items->JumpToRecord(record);
        // Fields count from 1: field 1 goes to slot kFirstArrayIndex, field 3 two slots further.
        SetStringResult(fields.Slot(field - 1 + kFirstArrayIndex), items->GetItemValue(field));
    }
}

}  // namespace vlk
