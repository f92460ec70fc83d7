#pragma once
// The controls of a host toolbar, one for each button of its definition whose command the host
// knows, named by the command's internal name. A control is a button (Value, icon and hint) or
// a box with a list: texts added at either end, a font-information object's fonts added as
// entries of their font type, the focused entry found by text, the text shown, and the font
// career table of a font-name box.

#include <cstdint>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

class CToolBarControlObject : public kelto::CAutomationObject<CToolBarControlObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    explicit CToolBarControlObject(std::u16string name) : name_(std::move(name)) {}

    void GetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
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

private:
    struct Entry {
        std::u16string text;
        int32_t fontType;
    };
    std::u16string name_;
    int32_t value_ = 0;
    std::u16string text_;
    std::vector<Entry> entries_;
    int32_t focusIndex_ = 0;  // 1-based; 0 for none
    plat::ComPtr<kelto::CDispatchPart> careerTable_;
    std::u16string iconName_;
    std::u16string hintText_;
    int32_t lineStyle_ = 0;
};

class CToolBarControlsObject : public kelto::CAutomationObject<CToolBarControlsObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Replaces the controls: one for each internal command name.
    void Rebuild(const std::vector<std::u16string>& commandNames);

private:
    std::vector<plat::ComPtr<kelto::CDispatchPart>> controls_;
};

}  // namespace khost
