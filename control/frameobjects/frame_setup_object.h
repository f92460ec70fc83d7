#pragma once
// IFrameSetup: the automation face of the frame controller's frame setup (CFrameSetup), the
// settings with which ILayoutBoxes.Add and IMergeFields.Add make the next frame. The 0-based
// settings show 1-based, the text margin in millimetres. The controller makes the object on its
// first request, keeps it and detaches it when it goes; a detached object reads empty and
// changes nothing. The interactive makes: Enter*Make begins the controller's make operation (the
// control goes to the frame creation), xvl*Start begins the frame at the caret's point and
// xvl*End ends it at the caret's point and gives the new frame's item.

#include <cstdint>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace vlk {

class CFrameController;
class CFrameSetup;

class CFrameSetupObject final : public kelto::CAutomationObject<CFrameSetupObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    explicit CFrameSetupObject(CFrameController& controller) : controller_(&controller) {}
    void Detach() { controller_ = nullptr; }

    // Type: the anchor type + 1 (1 character, 2 paragraph, 3 page); a write of 1-3 stores it,
    // another value leaves the type.
    void GetTypeProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutTypeProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // HAlign, VAlign, TextAlign: the stored setting + 1; a write stores value - 1 unchecked
    // (-32768, which has no setting below it, leaves the setting).
    void GetHAlignProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutHAlignProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetVAlignProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutVAlignProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetTextAlignProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutTextAlignProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // TextMargin: millimetres; a write keeps the hundredths truncated toward zero (a value whose
    // hundredths do not fit 32 bits leaves the margin).
    void GetTextMarginProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutTextMarginProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // TextDir: stored as given; 1 is horizontal text, any other value vertical.
    void GetTextDirProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutTextDirProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // xvlFrameMakeMode: the make operation under way (1 layout box, 2 merge field, 3 embedded
    // object); 0 when none is.
    void GetFrameMakeModeProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Decoration: the decoration array value of the setup's border and outline; a write decodes
    // the array as a property write (frame_decoration_value.h).
    void GetDecorationProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutDecorationProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // MergeFieldIndex: the print-merge field a new merge field shows, stored as given.
    void GetMergeFieldIndexProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutMergeFieldIndexProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // EnterLayoutboxMake, EnterMergeFieldMake (FieldIndex): the make kind (and merge field
    // index) set and the make operation begun.
    void CallEnterLayoutBoxMake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallEnterMergeFieldMake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // xvlLayoutboxStart, xvlMergeFieldStart: with that make operation under way and none running
    // at the caret, the frame begins at the caret's point: true; false with LastError 0x0101140A
    // otherwise, or with the refusal of the place as LastError.
    void CallLayoutBoxStart(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallMergeFieldStart(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // xvlLayoutboxEnd, xvlMergeFieldEnd (Mode): the running frame ends at the caret's point and
    // is made: its item; empty with the refusal as LastError when none was made.
    void CallLayoutBoxEnd(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallMergeFieldEnd(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // EnterOLEObjectMake (ProgID): an item of the ProgID's class is made and held for the frame
    // the user draws next, and the embedded object's make begins (function mode 3); without an
    // item (LastError 0x01011454 no class, 0x01011464 not made) no operation begins.
    void CallEnterOleObjectMake(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    void EnterMake(int16_t makeKind, int32_t operation);
    void StartMake(int32_t operation, kelto::CMacroValue& result);
    void EndMake(int32_t operation, const kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The setup while the controller is attached; null once it went.
    CFrameSetup* Setup() const;

    CFrameController* controller_;
};

}  // namespace vlk
