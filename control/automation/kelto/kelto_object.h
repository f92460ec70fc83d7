#pragma once
// The control's automation interface IVLKelto: the object the host drives the control through,
// on the member list kelto_object.members. It works on the control it was made for (the control
// holds the object's creator reference); once that control is gone the object answers nothing.
// Object properties without their object answer empty. Members not built yet are marked in the
// list and raise the runtime's not-implemented error.

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/automation/kelto/redraw_switch.h"
#include "control/core/shell/live_control.h"
#include "platform/com/unknown.h"

namespace vlk {

class CMemoObject;
class CVireonControl;

// A call reaches its handler only while the control lives (a host may keep the object after the
// control is gone; the call then answers nothing).
class CKeltoObject : public kelto::CAutomationObject<CKeltoObject, CLiveControlDispatchPart<CKeltoObject>> {
public:
    static const kelto::MemberTableDesc kMembers;

    // Installs the control's drawing switch; the destructor takes it back.
    explicit CKeltoObject(CVireonControl& control);
    ~CKeltoObject() override;

    CVireonControl& GetControl() const { return control_; }
    // Whether the control is still among the live controls (by address and serial number).
    bool IsControlLive() const { return live_.IsLive(); }

    // Handlers (kelto_object.members).
    void GetPanes(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDocument(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The system-file object (system_file.h), made on the first read and kept; empty when it
    // cannot be made.
    void GetSystemFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The memo object (memo_object.h), made on the first read and kept; empty when it cannot be
    // made.
    void GetMemo(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetWindowHandle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAutoRedraw(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutAutoRedraw(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFunctionMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDisplayFullScreen(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutDisplayFullScreen(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetKeyAssign(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutKeyAssign(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHelpContextId(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutHelpContextId(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetNeutralMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutNeutralMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLastError(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetQuitType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutQuitType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetMacroRecording(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutMacroRecording(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void EstablishSession(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Redraw(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void DisposeKeyEvent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void InformFontChanged(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetInquireInstructionResult(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void StockPrinterInformation(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetImeKanjiMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetImeWordMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetImeDicMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void RomanKanjiOn(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void KanaKanjiOn(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void EigoSujiOn(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void ClickPalette(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Aiueo(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Kigou(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void ImeFunctionKey(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void ImeGetProperty(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void ImeMenu(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetSchoolDictionary(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void IsSchoolDictionary(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetIme(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The about box: the control's name and type library version, shown modally over its window.
    void AboutBox(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetBorderStyle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutBorderStyle(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    CVireonControl& control_;
    CLiveControlRef live_;
    CRedrawSwitch redraw_;
    plat::ComPtr<kelto::CDispatchPart> systemFile_;
    CMemoObject* memo_ = nullptr;  // held through memoRef_
    plat::ComPtr<kelto::CDispatchPart> memoRef_;
};

// Makes the IVLKelto object of `control`; the caller holds the creator reference (release it
// through the part). A memory shortage raises the class library's memory exception.
plat::ComPtr<kelto::CDispatchPart> MakeKeltoAutomation(CVireonControl& control);

}  // namespace vlk
