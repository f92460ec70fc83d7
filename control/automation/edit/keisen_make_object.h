#pragma once
// IKeisenMake: the host's handle on the make operation of the caret's ruled-line cursor (control
// function mode 2). It chooses the operation kind, the exec mode and the drawing attributes, sets
// the start and end at the caret, draws, repeats and draws regular forms, and hands out the
// partition and corner collections. The object is bound to the operation the cursor carries at
// its making; once the edit root object has let it go (its Delete, or the cursor went) every
// call answers nothing. It keeps the edit root object's shell alive with one reference.
//
// Properties: keisen_make_object.cpp; the steps of a gesture and the drawing:
// keisen_make_object_steps.cpp.

#include <cstdint>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"
#include "platform/com/unknown.h"

namespace vlk {

class CEditPublic;
class CKeisenCorners;
class CKeisenCursor;
class CKeisenMakeOperation;
class CKeisenPartitions;

class CKeisenMake final : public kelto::CAutomationObject<CKeisenMake, CLiveControlDispatchPart<CKeisenMake>> {
public:
    static const kelto::MemberTableDesc kMembers;

    // Bound to the make operation of the caret's ruled-line cursor, with its two collections.
    CKeisenMake(CEditPublic& root, CKeisenMakeOperation& operation);
    ~CKeisenMake() override;
    CKeisenMake(const CKeisenMake&) = delete;
    CKeisenMake& operator=(const CKeisenMake&) = delete;

    // Calls reach the handlers only while the edit root object keeps this object as its make
    // object and the caret's cursor still carries the bound operation.
    bool IsControlLive() const { return Operation() != nullptr; }
    // The bound operation and the cursor that carries it; null once either is gone.
    CKeisenMakeOperation* Operation() const;
    CKeisenCursor* Cursor() const;
    CEditPublic& Root() const { return root_; }
    // The partitions collection; null when it could not be made.
    CKeisenPartitions* Partitions() const { return partitions_; }
    // The cursor recomputes its display of the gesture (always; while the start is set).
    void RefreshCursor() const;
    void RefreshInStateTwo() const;
    // The collections' data of the operation's kind go: a box's partitions, a trace's corners.
    void DropFigurePoints() const;
    // The gesture ends after a draw (or without one): its figure's data go and the cursor
    // follows.
    void FinishGesture() const;
    // The gesture goes a step back (a trace loses its last corner) or, with all, ends; the
    // cursor follows. The operation's result; 0 once the object is let go.
    int32_t CancelStep(bool all) const;

    // ---- IKeisenMake ----
    void GetApplicationProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetParentProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Operation: the kind 1-5 (0 for another); a put of another kind 1-5 lets the old kind's
    // data go first, other values are not taken.
    void GetOperationProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutOperationProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // ExecMode: 1 draw, 2 erase, 3 replace the picked object, 4 draw with its attributes
    // (current modes 1, 2, 4, 5; 0 for any other). A put that crosses between 1-2 and 3-4 drops
    // the gesture; other values are not taken.
    void GetExecModeProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutExecModeProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetStateProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // LineStyle, lineColor, LineBackColor: the drawing attributes; in change mode those of the
    // picked object. A colour put outside change mode switches the back colour off; the back
    // colour stays off for braces and free lines.
    void GetLineStyleProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutLineStyleProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLineColorProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutLineColorProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLineBackColorProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutLineBackColorProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPartitionsProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCornersProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The divide settings of a box by lines and by columns: the type (0 none, 1 equally, 2 by
    // interval), the number of equal parts (the operation keeps the number of dividing lines)
    // and the interval.
    void GetLineDivideTypeProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutLineDivideTypeProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLineDivideEquallyProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutLineDivideEquallyProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLineDivideIntervalProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutLineDivideIntervalProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetColumnDivideTypeProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutColumnDivideTypeProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetColumnDivideEquallyProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutColumnDivideEquallyProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetColumnDivideIntervalProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutColumnDivideIntervalProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // RoundCorner, StartArrow, EndArrow: the switch; read during a gesture, the end (start)
    // flag b when it is set.
    void GetRoundCornerProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutRoundCornerProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetStartArrowProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutStartArrowProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetEndArrowProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutEndArrowProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // BraceType: 0, 1 or 2 as the brace is drawn; a put of 0 or 1 sets the brace switch, 2 only
    // ever comes from SetFreeBraceOfParen.
    void GetBraceTypeProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutBraceTypeProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The change kind's range and switches, stored as given.
    void GetChangeRangeProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutChangeRangeProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetChangeLineStyleProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutChangeLineStyleProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetChangeLineColorProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutChangeLineColorProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetChangeRoundCornerProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutChangeRoundCornerProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // ---- Steps (keisen_make_object_steps.cpp); a long result is 0 or the cursor's error ----
    // Delete: the edit root object lets this object go and the caret leaves ruled-line mode.
    void CallDelete(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // SetStartPosition (state 1), SetEndPosition (state 2): the caret's position.
    void CallSetStartPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallSetEndPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // ResetStartPosition: in state 2 the gesture is dropped; false. ResetEndPosition: in state
    // 3 back to state 2 and true; otherwise false.
    void CallResetStartPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallResetEndPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Draw (state 3): the drawer of a box, trace or change, the ruled-line objects of a brace,
    // free line or change; then the gesture ends.
    void CallDraw(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // SetLineDivideBase, SetColumnDivideBase: the divide base at the caret with the current
    // attributes; true.
    void CallSetLineDivideBase(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallSetColumnDivideBase(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // SetFreeBraceOfParen: a brace's free tip at the caret (kind 3 in state 2 only).
    void CallSetFreeBraceOfParen(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Repeat: the last gesture again at the caret.
    void CallRepeat(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // DeleteDiagramOnEdge: the braces (Index 1), free lines (2) or both (3) with an end at the
    // caret go; another Index does nothing.
    void CallDeleteDiagramOnEdge(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // SwitchKeisenCorner (state 1): the corner at the caret is switched as a change gesture;
    // the operation kind stays.
    void CallSwitchKeisenCorner(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // DrawRegularForm (FormID, LineCount, ColumnCount, lineColor): a regular form at the caret
    // through the document's ruled-line operator; false when it cannot be drawn.
    void CallDrawRegularForm(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    // The exec mode of the getter's scale for a current mode: 1, 2, 3 or 4; 0 for another.
    static int32_t ExecModeOf(int32_t currentMode);
    // The divide settings' puts.
    void PutDivideType(bool lines, int32_t type);

    CEditPublic& root_;
    plat::ComPtr<kelto::CDispatchPart> rootReference_;
    CKeisenMakeOperation* operation_;
    CKeisenPartitions* partitions_ = nullptr;
    CKeisenCorners* corners_ = nullptr;
};

// A new IKeisenMake object on the make operation of the caret's ruled-line cursor (a new
// reference on its dispatch part); null when the cursor carries none.
plat::ComPtr<kelto::CDispatchPart> MakeKeisenMakeDispatch(CEditPublic& root);

}  // namespace vlk
