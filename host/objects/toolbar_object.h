#pragma once
// A toolbar of the host's toolbox: its names, state and button sizes, and the definition it read
// (the command names of its buttons, which give its controls) or the saved image it shows until
// it reads one.

#include <string>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

class CToolBarObject : public kelto::CAutomationObject<CToolBarObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    CToolBarObject(std::u16string name, int32_t id);
    ~CToolBarObject() override;
    const std::u16string& Name() const { return name_; }
    int32_t Id() const { return id_; }

    void GetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetId(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetVisible(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutVisible(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetEnabled(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutEnabled(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetMouseEventMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutMouseEventMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetButtonWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutButtonWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetButtonHeight(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutButtonHeight(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDropPermission(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutDropPermission(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetIconTable(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutIconTable(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // ReadFrom(stored object): the definition is the object's Text; the controls are those of
    // its buttons whose commands the host knows (by the names written in the definition).
    void ReadFrom(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // xvlGetCursorPos(x, y): the mouse cursor's screen position into the two values passed by
    // reference.
    void GetCursorPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // xvlLoadImage(stored object): shows the saved image until xvlLeaveImageMode.
    void LoadImage(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void LeaveImageMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // xvlSaveImage(stored object): the bar's image stored beside its definition; this host draws
    // no buttons, so the definition WriteTo stored is the whole image. No object: type mismatch.
    void SaveImage(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetImageMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The definition read, "" before one is read.
    void GetDefinition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetControls(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // WriteTo(stored object): stores the toolbar's definition as it stands now (the written names
    // of its controls' commands) as the object's Text.
    void WriteTo(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHintMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutHintMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDragMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutDragMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDropMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutDropMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDragDeleteMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutDragDeleteMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetGuidanceMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutGuidanceMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFont(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetMacros(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Whether the toolbar takes the application's colours, its colour mode and background
    // colour: kept as set (toolbar_colour_members.cpp).
    void GetAmbient(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutAmbient(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetColorMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutColorMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetBackColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutBackColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The toolbar's place in the client area, kept as set, and its width: one button width for
    // each of its controls (toolbar_position_members.cpp).
    void GetXPos(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutXPos(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetYPos(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutYPos(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::u16string name_;
    int32_t id_;
    std::u16string caption_;
    std::u16string definition_;
    std::u16string dropPermission_;
    bool imageMode_ = false;
    bool visible_ = false;
    bool enabled_ = false;
    int32_t mouseEventMode_ = 0;
    int32_t buttonWidth_ = 0;
    int32_t buttonHeight_ = 0;
    int32_t hintMode_ = 0;
    int32_t dragMode_ = 0;
    int32_t dropMode_ = 0;
    int32_t dragDeleteMode_ = 0;
    int32_t guidanceMode_ = 0;
    bool ambient_ = true;
    int32_t colorMode_ = 0;
    int32_t backColor_ = 0;
    int32_t xPos_ = 0;
    int32_t yPos_ = 0;
    plat::ComPtr<kelto::CDispatchPart> iconTable_;
    plat::ComPtr<kelto::CDispatchPart> controls_;
    plat::ComPtr<kelto::CDispatchPart> font_;
    plat::ComPtr<kelto::CDispatchPart> macros_;
};

}  // namespace khost
