#pragma once
// The ruled-line cell contents of a document (interface IKeisenCellContents): one item
// (keisen_cell_content_object.h) per cell of the tables of the text that holds the caret, in
// layout order, each listed at the line where its cell begins. The document object makes it on
// the first read of KeisenCellContents and keeps it; its staleness marker (control/keisen) is the
// document model's dependent, so every change of a text's characters has the next Count, Item or
// _NewEnum list the cells anew from the layout, laid out to the text's end first. Items listed
// before keep what they read. _NewEnum walks a snapshot of the items.

#include <cstdint>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"
#include "control/keisen/keisen_cell_contents.h"
#include "platform/com/unknown.h"

namespace vlk {

class CKeisenCellContent;
class CVireonControl;

class CKeisenCellContentsObject final
    : public kelto::CAutomationObject<CKeisenCellContentsObject, CLiveControlDispatchPart<CKeisenCellContentsObject>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from keisen_cell_contents_object.members

    // parent is the document object's dispatch part (not referenced: the document object calls
    // ReleaseItems before it goes).
    CKeisenCellContentsObject(CVireonControl& control, kelto::CDispatchPart* parent);
    ~CKeisenCellContentsObject() override;
    CKeisenCellContentsObject(const CKeisenCellContentsObject&) = delete;
    CKeisenCellContentsObject& operator=(const CKeisenCellContentsObject&) = delete;

    bool IsControlLive() const { return live_.IsLive(); }
    // The items let go (each forgets the collection) and the parent forgotten.
    void ReleaseItems();

    void GetApplication(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The number of cells; 0 when they cannot be listed.
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Item(Index): the cell at the 1-based index; Empty outside 1 to Count.
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void NewEnum(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    // Lists the cells anew when the text changed since the last listing: 0, 4 when memory ran
    // out and 1 when the layout could not be had (the items made so far stay).
    int RebuildIfStale();
    void DropItems();

    CVireonControl& control_;
    CLiveControlRef live_;
    kelto::CDispatchPart* parent_;
    CKeisenCellContents stale_;
    std::vector<plat::ComPtr<kelto::CDispatchPart>> items_;
    std::vector<CKeisenCellContent*> cells_;  // the objects of items_
};

}  // namespace vlk
