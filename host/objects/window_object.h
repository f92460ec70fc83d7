#pragma once
// One document window of the host: its caption (the default member), its 1-based position
// among the windows and, for a window made with a control, that control's document and the
// control's own window members (AutoRedraw, NeutralMode, FunctionMode, LastError), passed on to
// it; without a control they read 0 and take nothing. The format state that a load leaves, the
// modal flag, whether the window is shown, its state, and its automatic-macro and load-message
// switches are kept as given; a script marks a window as running embedded (false at first).

#include <cstdint>
#include <string>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "host/objects/stored_macros_object.h"

namespace khost {

class CWindowObject : public kelto::CAutomationObject<CWindowObject> {
public:
    static const kelto::MemberTableDesc kMembers;
    static constexpr int32_t kWindowHandleBase = 0x10000;

    CWindowObject(std::u16string caption, int32_t index, plat::ComPtr<kelto::CDispatchPart> document = nullptr,
                  plat::ComPtr<kelto::CDispatchPart> control = nullptr)
        : caption_(std::move(caption)), index_(index), document_(std::move(document)), control_(std::move(control)) {}

    const std::u16string& Caption() const { return caption_; }
    // The window's handle: a number of its own for every window of the host.
    int32_t Handle() const { return kWindowHandleBase + index_; }

    void GetCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // The window's place and size in the host's frame, and its state (window_placement.cpp):
    // kept as set. A size below 0 or a state other than normal, maximised or minimised raises the
    // runtime's invalid-call error.
    struct Placement {
        int32_t left = 0;
        int32_t top = 0;
        int32_t width = 640;
        int32_t height = 480;
        int32_t state = 0;
    };
    static constexpr int32_t kStateNormal = 0;
    static constexpr int32_t kStateMaximised = 1;
    static constexpr int32_t kStateMinimised = 2;
    const Placement& GetPlacement() const { return placement_; }
    // Moves and sizes the window; it becomes a normal window.
    void Place(int32_t left, int32_t top, int32_t width, int32_t height);
    void GetLeft(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutLeft(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetTop(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutTop(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHeight(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutHeight(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetWindowState(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutWindowState(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetIndex(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetWindowHandle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The control's document; Nothing for a window without a control.
    void GetDocument(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRunEmbedded(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFormatInitialized(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutFormatInitialized(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // How the window closes: 0 as asked, 1 whatever the save question is answered (kept as set).
    void GetQuitType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutQuitType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAutoRedraw(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutAutoRedraw(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetNeutralMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutNeutralMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFunctionMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLastError(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetModal(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutModal(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Whether the window may close: true until the library refuses a close query.
    void GetCanUnload(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCanUnload(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Close(save option?): the window leaves the host's "Windows" (the previous one becomes active); the
    // invalid-call error when "Windows" does not hold it.
    void Close(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // InformFontChanged(): passed on to the control; nothing without one.
    void InformFontChanged(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // xvlStockPrinterInformation(): passed on to the control; nothing without one.
    void StockPrinterInformation(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // What the library sets up on a loaded window (window_setup_members.cpp).
    void PutRunEmbedded(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetVisible(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutVisible(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCanAutoMacro(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCanAutoMacro(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDispAutoLoadMsg(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutDispAutoLoadMsg(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Passed on to the control: its session opened with the host's record (0 without a control),
    // its full-screen display and key assignment.
    void EstablishSession(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDisplayFullScreen(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutDisplayFullScreen(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetKeyAssign(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutKeyAssign(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The control's memo object: the character information shown in its panes.
    void GetMemo(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The window's macros, read from the system project's "Window" element when it is set up.
    void GetMacros(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The browse context of the hyperlink history (0: none), kept as set.
    void GetBrowseContext(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutBrowseContext(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Passed on to the control (window_control_members.cpp): its panes (Nothing without a
    // control) and its input method's members (nothing done, 0 or false without a control).
    void GetPanes(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void ImeGetProperty(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetSchoolDictionary(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void IsSchoolDictionary(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void RomanKanjiOn(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void KanaKanjiOn(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void EigoSujiOn(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetImeKanjiMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetImeWordMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetImeDicMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The ruled-line drawing and line/column objects the library keeps while ruled-line mode runs
    // (window_keisen_objects.cpp): an object value is kept, any other value clears the property.
    void GetKeisenMakeObject(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutKeisenMakeObject(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetKeisenModifyObject(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutKeisenModifyObject(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    void ReadControl(const char16_t* member, kelto::CMacroValue& result) const;
    // The put's value (the last argument) passed on to the control's property, with the index
    // arguments before it.
    void PutControl(const char16_t* member, kelto::CMacroArgs& args) const;
    // The control's method called with the caller's arguments; `result` left empty without one.
    void CallControl(const char* member, kelto::CMacroArgs& args, kelto::CMacroValue& result) const;
    std::u16string caption_;
    int32_t index_;
    plat::ComPtr<kelto::CDispatchPart> document_;
    plat::ComPtr<kelto::CDispatchPart> control_;
    bool modal_ = false;
    bool canUnload_ = true;
    int32_t formatInitialized_ = 0;
    int32_t quitType_ = 0;
    Placement placement_;
    bool runEmbedded_ = false;
    bool visible_ = true;
    bool canAutoMacro_ = true;
    bool dispAutoLoadMsg_ = true;
    int32_t browseContext_ = 0;
    plat::ComPtr<kelto::CDispatchPart> keisenMake_;
    plat::ComPtr<kelto::CDispatchPart> keisenModify_;
    plat::ComPtr<kelto::CDispatchPart> macros_ = kelto::AdoptDispatch(new CStoredMacrosObject);
};

}  // namespace khost
