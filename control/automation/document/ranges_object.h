#pragma once
// The range collection object (interface IRanges): the automation face of the edit root object's
// range list (CEditRange). The document object makes it on the first read of its Ranges and
// keeps it for its own life; the object keeps no ranges of its own and reaches the edit root
// object through the control on every call, so it answers for the list the control has at that
// moment, and nothing once the control is gone. Item and Add hand out each range's own IRange
// object (range_object.h).

#include <cstdint>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"

namespace vlk {

class CEditPublic;
class CRangeUnit;
class CVireonControl;

// The message code a save of the range collection answers for the code of the document's save:
// the codes of a failed write and conversion become the collection's own, others pass unchanged.
uint32_t RangesSaveResultCode(uint32_t mappedCode);

class CRangesObject final : public kelto::CAutomationObject<CRangesObject, CLiveControlDispatchPart<CRangesObject>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from ranges_object.members

    explicit CRangesObject(CVireonControl& control) : control_(control), live_(control) {}
    CRangesObject(const CRangesObject&) = delete;
    CRangesObject& operator=(const CRangesObject&) = delete;

    bool IsControlLive() const { return live_.IsLive(); }

    void GetApplication(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The control's IVLKelto object; Empty when it has none.
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The number of listed ranges.
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Item(Index): the listed range at Index (from 1); Empty outside 1..Count.
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Add(AddType): 2 hands the caret's open range to the pending list and answers the last
    // pending range; any other type ends the caret's range into the list and answers the last
    // listed range. Empty when no range was added.
    void Add(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Release(ReleaseType): drops selections by kind (CEditRange::Release); always True.
    void Release(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Copy: the listed ranges to the clipboard as one transfer, the document's two top state
    // bits kept as they were; 0, else the copy's result code.
    void Copy(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // _NewEnum: an enumerator over the listed ranges (ranges_enumerator.h).
    void NewEnum(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Revive: brings back the ranges last taken off the list (CEditRange::Revive) and fires
    // xvlRangeStatusChanged (2, 11); False when they cannot all come back.
    void Revive(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // RestoreSelectRange: the last listed range becomes the caret's current range again.
    void RestoreSelectRange(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // xvlModifyRange(ModifyType): 1 refreshes the caret's ranges (CEditCaret::ModifyRanges), any
    // other re-derives the listed ranges from their marks. Always 0.
    void XvlModifyRange(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // xvlHideReverseRange: hides the highlight of every range. Always 0.
    void XvlHideReverseRange(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // ---- Commands over every listed range (ranges_commands.cpp) ----
    // Cut: an undo step, then every listed range cut as one transfer; 0, else the cut's code.
    void Cut(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Clear(Target): targets 1-4 clear everything, the text, the ruled lines or the frames of
    // every listed range; any other target clears nothing. No answer.
    void Clear(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Delete: an undo step, then the selection deleted as the edit root's delete does; 0, else
    // the delete's code.
    void Delete(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // IsExecutable(Command, AddType): for the commands that refuse several ranges, 0x01010FA0
    // when more than one range (listed with AddType 1, else pending) passes the range's
    // executability test; 0 otherwise.
    void IsExecutable(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // SaveAs(FullName, Title, PassWord, KeyWord, FileType, TextCodeSet, ReadOnly, LinkItemNumber,
    // Extract): the selection into a file through the document (ranges_object_save.cpp).
    void SaveAs(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // Lump: the range list's update state; while it is not 0 the ranges do not follow edits.
    // Put 1, 2 or 4 holds the updates, 0 ends a hold (with the held update after 1 or 2).
    void GetLump(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutLump(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    CEditPublic* Root() const;
    // Sets the range's IRange object as the result; Empty for no range.
    void SetRangeResult(const CRangeUnit* range, kelto::CMacroValue& result);

    CVireonControl& control_;
    CLiveControlRef live_;
};

}  // namespace vlk
