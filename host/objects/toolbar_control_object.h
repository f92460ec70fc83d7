#pragma once
// The controls of a host toolbar, one for each button of its definition whose command the host
// knows, named by the command's internal name. A control is a button (Value, icon and hint) or
// a box with a list: texts added at either end, a font-information object's fonts added as
// entries of their font type, the focused entry found by text, the text shown, and the font
// career table of a font-name box. A control also has its type (by the ProgID it was added
// with: toolbar_control_layout.cpp), its tag, space, size, caption and the text it draws in
// place of an icon, and its toolbar (`Parent`, while the toolbar holds it); a box's entries
// are also reached as cells (`Cells`(i) with its `Caption`).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

// The number of a control type the host's toolbars make: 1 "BitmapButton", 2 to 8 the
// toolbox's controls by ProgID; 0 for a type they cannot make.
int32_t ToolbarControlTypeOf(std::u16string_view type);

// How a control stands and shows in its toolbar.
struct ToolbarControlLayout {
    int32_t controlType = 1;
    int32_t tagNumber = 0;
    int32_t spaceMode = 0;
    int32_t width = 24;
    int32_t height = 24;
    int32_t useDefaultWidth = 1;
    int32_t useDefaultHeight = 1;
    std::u16string caption;
    bool drawText = false;
    bool switchButton = false;
    bool ambient = false;
    int32_t helpContextId = 0;
};

class CToolBarControlObject : public kelto::CAutomationObject<CToolBarControlObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    explicit CToolBarControlObject(std::u16string name, ToolbarControlLayout layout = {})
        : name_(std::move(name)), layout_(std::move(layout)) {}
    const std::u16string& Name() const { return name_; }

    void GetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetControlType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetTagNumber(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutTagNumber(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSpaceMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutSpaceMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHeight(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutHeight(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetUseDefaultWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutUseDefaultWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetUseDefaultHeight(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutUseDefaultHeight(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDrawText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutDrawText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSwitch(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutSwitch(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAmbient(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutAmbient(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHelpContextID(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutHelpContextID(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The width the caption takes when drawn: 12 pixels a character and 4 on either side.
    void GetDrawTextWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The answer to the control's last press request: True cancels the press.
    void GetCancelPush(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCancelPush(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // SetIconData(address): the image the button draws, kept as given (this host draws none);
    // IconData: the address it was given last, 0 before.
    void SetIconData(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetIconData(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetValue(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutValue(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetCaretPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void RemoveAll(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void AddTail(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void AddHead(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Add(0, text): one text entry; Add(1, font-information object): each of its fonts.
    void Add(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // GetItem(i): the i-th entry's text, 1-based; "" outside the list.
    void GetItem(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFocusIndex(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutFocusIndex(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetFocusIndex(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // SetFocusString(text): focuses the first entry of that text and answers its index; 0 (the
    // focus kept) when there is none.
    void SetFocusString(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFocusFontType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCareerTable(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCareerTable(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CareerRedisp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetIconName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutIconName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHintText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutHintText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Refresh(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLineStyle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutLineStyle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The macros the control read from the system project (made at the first asking).
    void GetMacros(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Whether the button carries a small arrow that opens a menu of variants.
    void GetCascade(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCascade(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The toolbar holding the control; the invalid-call error once it holds it no more.
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Cells(i): the i-th entry as a cell whose `Caption` is its text; the invalid-call error
    // outside the list.
    void Cells(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // GetFocusString(): the focused entry's text, "" with none focused.
    void GetFocusString(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    void SetParent(kelto::CDispatchPart* toolbar) { parent_ = toolbar; }

private:
    struct Entry {
        std::u16string text;
        int32_t fontType;
    };
    std::u16string name_;
    ToolbarControlLayout layout_;
    int32_t value_ = 0;
    std::u16string text_;
    std::vector<Entry> entries_;
    int32_t focusIndex_ = 0;  // 1-based; 0 for none
    plat::ComPtr<kelto::CDispatchPart> careerTable_;
    std::u16string iconName_;
    std::u16string hintText_;
    bool cancelPush_ = false;
    int32_t iconData_ = 0;
    int32_t lineStyle_ = 0;
    plat::ComPtr<kelto::CDispatchPart> macros_;
    bool cascade_ = false;
    kelto::CDispatchPart* parent_ = nullptr;  // not counted: the toolbar clears it
};

// One entry of a box, as `Cells` hands it out.
class CToolBarCellObject : public kelto::CAutomationObject<CToolBarCellObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    explicit CToolBarCellObject(std::u16string caption) : caption_(std::move(caption)) {}
    void GetCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::u16string caption_;
};

class CToolBarControlsObject : public kelto::CAutomationObject<CToolBarControlsObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Add(type, name, width, height, 0): a new control at the end, of a type the toolbars can
    // make (ToolbarControlTypeOf); a width or height of -1 keeps the toolbar's default size.
    // Another type or a nonzero last argument raises the invalid-call error.
    void Add(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Remove(position): a position outside the controls raises the invalid-call error.
    void Remove(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Replaces the controls: one for each internal command name.
    void Rebuild(const std::vector<std::u16string>& commandNames);
    // The controls' names (their commands' internal names), in order.
    std::vector<std::u16string> CommandNames() const;
    // The toolbar the controls stand in (null: none any more); each control's `Parent`.
    void SetToolbar(kelto::CDispatchPart* toolbar);
    ~CToolBarControlsObject() override;

private:
    // A control joins the toolbar; one taken out leaves it.
    void JoinToolbar(plat::ComPtr<kelto::CDispatchPart> control);
    static void LeaveToolbar(const plat::ComPtr<kelto::CDispatchPart>& control);

    std::vector<plat::ComPtr<kelto::CDispatchPart>> controls_;
    kelto::CDispatchPart* toolbar_ = nullptr;
};

}  // namespace khost
