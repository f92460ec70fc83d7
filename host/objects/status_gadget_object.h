#pragma once
// The gadgets of the host's status bar (its `Controls`): named slots laid out left or right,
// each with a caption, visibility, link side and spacing, border, colour and display kind. The
// stand-in keeps what is set and sizes a gadget by its caption; the layout longs of `Add` are
// kept as given.

#include <cstdint>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

class CStatusGadgetObject : public kelto::CAutomationObject<CStatusGadgetObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    CStatusGadgetObject(std::u16string name, std::u16string caption) : name_(std::move(name)), caption_(std::move(caption)) {}

    const std::u16string& Name() const { return name_; }

    void GetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetVisible(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutVisible(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetVariableSize(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutVariableSize(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAmbient(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutAmbient(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The long properties, kept as set.
    void GetLink(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutLink(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLinkSpace(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutLinkSpace(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetBorderStyle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutBorderStyle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetBackColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutBackColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetKindNumber(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutKindNumber(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // 8 pixels a caption character and 4 on either side.
    void GetWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // One status row.
    void GetHeight(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::u16string name_;
    std::u16string caption_;
    bool visible_ = true;
    bool variableSize_ = true;
    bool ambient_ = true;
    int32_t link_ = 0;
    int32_t linkSpace_ = 0;
    int32_t borderStyle_ = 0;
    int32_t backColor_ = 0;
    int32_t kindNumber_ = 0;
};

class CStatusGadgetsObject : public kelto::CAutomationObject<CStatusGadgetsObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    // Item(name or position from 1); nothing for a gadget not there.
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Add(text, name, caption, four layout longs): a new gadget at the end; a name already there
    // is made anew in its place. More than kMostGadgets raises the invalid-call error.
    void Add(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // GetDisplayType(kind): the stand-in has one display type, 0.
    void GetDisplayType(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    static constexpr size_t kMostGadgets = 64;
    std::vector<plat::ComPtr<kelto::CDispatchPart>> gadgets_;
    std::vector<std::u16string> names_;
};

}  // namespace khost
