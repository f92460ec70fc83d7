#pragma once
// A stand-in for what the format toolbar's boxes and the customise menu reach of the host, in
// one object: a box (texts, focused entry, cells, font career), its toolbar (name, the mouse
// position), "ToolBars", "MenuBars" with the customise menubar, its first item and its popup,
// "KeltoStatus" (tooltips, the grayout queue) and "MacroEngine" (the font career made); and the
// format commands the boxes hand their choice to by name. Every call is noted, in order, in the
// log.

#include <cstdint>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib::test {

using kelto::CMacroArgs;
using kelto::CMacroValue;

class CFakeFormatBoxHost : public kelto::CAutomationObject<CFakeFormatBoxHost> {
public:
    static const kelto::MemberTableDesc kMembers;

    // Item(any), Parent, Menus, CareerTable, FontCareers: the object itself.
    void Self(CMacroArgs& args, CMacroValue& result);
    void GetText(CMacroArgs& args, CMacroValue& result);
    void GetTextString(CMacroArgs& args, CMacroValue& result);
    void GetFocusIndex(CMacroArgs& args, CMacroValue& result);
    void GetFocusFontType(CMacroArgs& args, CMacroValue& result);
    void GetFocusString(CMacroArgs& args, CMacroValue& result);
    // Cells(i): "cell I", the object itself; Caption: the cell caption.
    void Cells(CMacroArgs& args, CMacroValue& result);
    void GetCaption(CMacroArgs& args, CMacroValue& result);
    // GetCareerIndex(face): "career-find FACE", answers careerIndex; Delete(i): "career-delete I";
    // Add(type, face, place): "career-add TYPE FACE PLACE"; CareerRedisp: "redraw".
    void GetCareerIndex(CMacroArgs& args, CMacroValue& result);
    void Delete(CMacroArgs& args, CMacroValue& result);
    void Add(CMacroArgs& args, CMacroValue& result);
    void CareerRedisp(CMacroArgs& args, CMacroValue& result);
    // CareerTable = object: "career-table".
    void PutCareerTable(CMacroArgs& args, CMacroValue& result);
    // Name: the toolbar's name.
    void GetName(CMacroArgs& args, CMacroValue& result);
    // xvlGetCursorPos(x, y): 40, 50.
    void GetCursorPos(CMacroArgs& args, CMacroValue& result);
    // IsExisted(name): whether the customise menubar is there.
    void IsExisted(CMacroArgs& args, CMacroValue& result);
    // Enabled = value: "enabled 0|1".
    void PutEnabled(CMacroArgs& args, CMacroValue& result);
    // TrackPopup(a, b, x, y): "popup A B X Y grayout-off|grayout-on".
    void TrackPopup(CMacroArgs& args, CMacroValue& result);
    // HintText = value: "hint VALUE"; GetToolHint(name) answers "tip NAME".
    void PutHintText(CMacroArgs& args, CMacroValue& result);
    void GetToolHint(CMacroArgs& args, CMacroValue& result);
    // GetGrayoutQueue(id): the queued value for id 209, else 0.
    void GetGrayoutQueue(CMacroArgs& args, CMacroValue& result);
    // CreateObject(progId): "create PROGID", the object itself.
    void CreateObject(CMacroArgs& args, CMacroValue& result);

    std::u16string text;
    std::u16string textString;
    int32_t focusIndex = 0;
    int32_t focusFontType = 0;
    std::u16string focusString;
    std::u16string caption;
    int32_t careerIndex = 0;
    std::u16string toolbarName = u"書式";
    bool menubarThere = true;
    int32_t queued209 = 0;
};

// The format commands, by name: ApplyStyleFromCombo(text, flag): "style TEXT FLAG";
// ApplyToolboxFontName(name, flag, box): "font NAME FLAG box|none"; ApplyToolboxFontSize(value,
// flag): "size VALUE FLAG"; RestoreToolboxComboDisplay(box): "restore BOX". Each apply also
// notes " busy" while the close-list guard is set.
class CFakeFormatCommands : public kelto::CAutomationObject<CFakeFormatCommands> {
public:
    static const kelto::MemberTableDesc kMembers;
};
void ApplyStyleFromComboFake(CMacroArgs& args, CMacroValue& result);
void ApplyToolboxFontNameFake(CMacroArgs& args, CMacroValue& result);
void ApplyToolboxFontSizeFake(CMacroArgs& args, CMacroValue& result);
void RestoreToolboxComboDisplayFake(CMacroArgs& args, CMacroValue& result);

std::vector<std::string>& FormatBoxLog();

}  // namespace klib::test
