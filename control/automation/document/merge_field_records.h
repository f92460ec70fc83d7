#pragma once
// The merge-field records object (IDocument.MergeFieldRecords, IMergeFieldRecords): a macro's
// walk through the records of the document's print-merge data. It keeps no state of its own: the
// record shown lives in the document's merge list (control/links/merge_item_list.h), which the
// object reaches through the control at every call. Records are numbered 0 (the field names) to
// the record count, and the steps wrap around those count + 1 places. Made once by the document
// object on the first read and kept for its life.

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"

namespace vlk {

class CMergeItemList;
class CVireonControl;

class CMergeFieldRecords final
    : public kelto::CAutomationObject<CMergeFieldRecords, CLiveControlDispatchPart<CMergeFieldRecords>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from merge_field_records.members

    explicit CMergeFieldRecords(CVireonControl& control) : control_(control), live_(control) {}
    CMergeFieldRecords(const CMergeFieldRecords&) = delete;
    CMergeFieldRecords& operator=(const CMergeFieldRecords&) = delete;

    bool IsControlLive() const { return live_.IsLive(); }

    // Application and Parent: empty.
    void GetEmpty(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The number of records (read from the data first when nothing was read); 0 without a merge
    // list.
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The record shown; -1 without a merge list.
    void GetCurrentNumber(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // One record on or back, wrapping; every pane shows the new record. Nothing without panes or
    // records.
    void Next(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Previous(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Jump(Record): record Record shown; a negative record or one beyond the count is ignored, and
    // the panes are drawn again either way.
    void Jump(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // GetRecord(Record): the texts of every field of the record as an array from index 1; the
    // record becomes the one shown (without drawing), as Jump takes it. An empty array without
    // a merge list.
    void GetRecord(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    // The document's merge list, made first when `create`; null without one.
    CMergeItemList* MergeItems(bool create) const;

    CVireonControl& control_;
    CLiveControlRef live_;
};

}  // namespace vlk
