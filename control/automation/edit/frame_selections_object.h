#pragma once
// IFrameSelections as far as the frame unit reaches it: the count, the items and the enumeration
// of the selected frames, the selection of a frame by id, the release of the selection, the
// copy, cut and deletion of the selected frames, the command rules' answers, and the starters of
// the move, resize and zoom operations, which hand out the frame unit's automation object
// (IFrameUnit), the link and stacking-order commands, the duplication, the alignment of a
// frame and the cancel of hyperlinks.

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"
#include "platform/com/unknown.h"

namespace vlk {

class CEditPublic;
class CFrameSelection;

class CFrameSelectionsObject final
    : public kelto::CAutomationObject<CFrameSelectionsObject, CLiveControlDispatchPart<CFrameSelectionsObject>> {
public:
    static const kelto::MemberTableDesc kMembers;

    explicit CFrameSelectionsObject(CEditPublic& root);
    bool IsControlLive() const;

    void GetApplicationProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Parent: the control's document object (IDocument).
    void GetParentProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Count: the selected frames (0 without a frame controller).
    void GetCountProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // xvlFrameOperation: the frame unit's object while it is in its operation sub-mode (4);
    // empty otherwise.
    void GetFrameOperationProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Item (Index): a short or long Index (one outside 16 bits raises the overflow error) is the
    // 1-based position in the selection; the frame's item object (ILayoutBox, IOleObject or
    // IMergeField), or empty for another type or a position out of range.
    void CallItem(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // _NewEnum: a new enumerator over the selection (CEnumFrameSel).
    void CallNewEnum(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Release: with frames selected, the frame selection ends (function mode 1) and macro
    // command 695 is recorded.
    void CallRelease(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // CreateMoveFrame, CreateResizeFrame, CreateZoomFrame: the frame unit starts stage 2, 3 or 4
    // in its operation sub-mode; its IFrameUnit object, or empty when the mode cannot start.
    void CallCreateMoveFrame(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallCreateResizeFrame(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallCreateZoomFrame(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // CreateDuplicateFrame (Count, LayoutboxDocument): stores the count (1 when omitted) and
    // whether a layout box's copy takes its text (True when omitted) in the frame setup and
    // starts stage 5 (one copy, for a count below 2) or 6 (Count copies); the IFrameUnit
    // object, or empty. CreateMoveFrame stores one copy with the text (a move completed with
    // Control copies the frames).
    void CallCreateDuplicateFrame(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Copy, Cut: the copy rule of the selection (CFrameSelection::CheckCopyRule) refuses with
    // its code; else the selected frames (those anchored inside another selected frame go with
    // it) are copied onto the clipboard as a frame object, and a cut then removes them with
    // their anchors in one undo step and ends the frame selection: 0, or 0x0101000A when the
    // transfer fails (nothing changed then; a copy answers 0x01011451 when an embedded object
    // can be copied only while active). Delete: refused with 0x010113BD when nothing is
    // selected; else the frames go as in a cut, without the clipboard. See CFrameSelectionEdit.
    void CallCopy(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallCut(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallDelete(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Link, SplitLink, ReleaseLink: the rules of command 1, 2 or 3 refuse with their code; else
    // the selected frames are linked into one chain in selection order, or their chains split
    // after each of them, or each is released from its chain (CFrameLinkEdit), as one undo
    // step: 0, or 0x0101000A when a step failed (the undo step takes back what was done).
    void CallLink(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallSplitLink(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallReleaseLink(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // SendToBack (10), BringToFront (11), SendBackword (12), BringForword (13), SendBehindText
    // (14), BringInFrontOfText (15): the rules of the command code refuse with their code; else
    // the stacking order or layer of the selected frames changes as one undo step
    // (CFrameOrderEdit): 0.
    void CallSendToBack(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallBringToFront(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallSendBackward(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallBringForward(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallSendBehindText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallBringInFrontOfText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // IsExecutable (Command): the frame command rules' answer for the command code (0 when it
    // may run).
    void CallIsExecutable(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // SelectID (FrameID): a frame laid out on the pages and not selected yet is selected
    // (function mode 6, the frame unit marks it); then the frame's item object, or empty for an
    // id the frame table does not hold or a figure.
    void CallSelectId(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // __SetAlignment (Type, HAlign, VAlign, HOffset, VOffset, CharFrameBasePosition,
    // PageFrameBasePosition, TextAlign, TextAlignAsDecoration, TextMargin): the rules of command
    // 19 (exactly one frame) refuse with their code; else the settings go to the selected frame
    // in one undo step (SetAlignmentWithUndo): 0.
    void CallSetAlignment(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // CancelHyperlink: the hyperlinks of the selected frames cut in one undo step
    // (CFrameController::CancelSelectedHyperlinks): 0.
    void CallCancelHyperlink(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    CFrameSelection* Selection() const;
    void StartOperation(int32_t stage, kelto::CMacroValue& result);
    void StoreDuplicateSettings(int32_t count, bool withBoxText);
    // The rules of the command code, then the command on the controller when they allow it:
    // the rules' code, 0 when the command succeeded, 0x0101000A when it failed.
    template <typename Command>
    void RunChecked(int32_t code, Command command, kelto::CMacroValue& result);
    // The item object of the frame into the result; nothing when it cannot be made.
    void SetFrameItem(int32_t frame, kelto::CMacroValue& result) const;

    CEditPublic& root_;
    plat::ComPtr<kelto::CDispatchPart> rootReference_;
};

// A new IFrameSelections object for the edit root object (a new reference on its dispatch part).
plat::ComPtr<kelto::CDispatchPart> MakeFrameSelectionsDispatch(CEditPublic& root);

}  // namespace vlk
