#pragma once
// The cell object (interface IKeisenCell) of a range or of the caret: reads and sets the shading
// pattern, decoration colour, character colour, italic, bold and alignment of the ruled-line
// table cells the range covers, or of the cell at the caret at the moment of the call
// (keisen_cell_attributes.h). The range object, or the presentation object for the caret, makes
// it on the first read of its KeisenCell and keeps it. Once the range went (DetachRange) or the
// control is gone, every member answers Empty (or False) and changes nothing; a caret cell
// object whose presentation object went (DetachParent) goes on working, without a Parent.
//
// Every property takes an optional Mode first. Get, Mode 1 or omitted: the value when every cell
// has it set to the same value, else Empty; Mode 2: False when every cell has the same set value,
// else True. Put, Mode 1 or omitted: the value into every cell; Mode 2: a true value unsets the
// attribute in every cell. Any other Mode reads and changes nothing. Every put, SetAttribute and
// CancelAttribute starts an undo step.

#include <cstdint>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/automation/document/keisen_cell_attributes.h"
#include "control/core/shell/live_control.h"

// The six attribute properties, in the order of their slots (keisen_cell_attributes.h).
#define VLK_KEISEN_CELL_PROPERTIES(X) X(Pattern) X(DecoColor) X(CharColor) X(Italic) X(Bold) X(Alignment)

namespace vlk {

class CEditPublic;
class CRangeUnit;
class CVireonControl;

class CKeisenCell final : public kelto::CAutomationObject<CKeisenCell, CLiveControlDispatchPart<CKeisenCell>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from keisen_cell_object.members

    // parent is the range object's dispatch part (not referenced: the range object calls
    // DetachRange before it goes).
    CKeisenCell(CVireonControl& control, const CRangeUnit& range, kelto::CDispatchPart* parent)
        : control_(control), live_(control), range_(&range), parent_(parent) {}
    // The caret form; parent is the presentation object's dispatch part (not referenced: it
    // calls DetachParent before it goes).
    CKeisenCell(CVireonControl& control, kelto::CDispatchPart* parent)
        : control_(control), live_(control), caretKind_(true), parent_(parent) {}
    CKeisenCell(const CKeisenCell&) = delete;
    CKeisenCell& operator=(const CKeisenCell&) = delete;

    void DetachRange() {
        range_ = nullptr;
        parent_ = nullptr;
    }
    void DetachParent() { parent_ = nullptr; }
    bool IsControlLive() const { return live_.IsLive(); }

    void GetApplication(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);

#define VLK_KEISEN_CELL_PROPERTY(Name)                                 \
    void Get##Name(kelto::CMacroArgs& args, kelto::CMacroValue& result); \
    void Put##Name(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    VLK_KEISEN_CELL_PROPERTIES(VLK_KEISEN_CELL_PROPERTY)
#undef VLK_KEISEN_CELL_PROPERTY

    // SetAttribute(Pattern, DecoColor, CharColor, Italic, Bold, Alignment), each optional: the
    // given attributes into every cell. CancelAttribute(the same six booleans): the attributes
    // whose argument is true unset in every cell. True when some cell changed.
    void SetAttribute(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CancelAttribute(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    void ReadSlot(KeisenCellSlot slot, kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void WriteSlot(KeisenCellSlot slot, kelto::CMacroArgs& args);
    // Closes the undo step before the member's change.
    void StoreUndoStep();
    // Applies a change over the range or the caret's cell inside the edit bracket; every listed
    // range follows afterwards. False when nothing changed.
    bool Change(const KeisenCellValues& values, bool cancel);
    // The edit root object while the cells can be reached (the control lives, the range too).
    CEditPublic* ReachableRoot() const;

    CVireonControl& control_;
    CLiveControlRef live_;
    bool caretKind_ = false;
    const CRangeUnit* range_ = nullptr;  // the range form; null once the range went
    kelto::CDispatchPart* parent_;  // the range object; null once it went
};

}  // namespace vlk
