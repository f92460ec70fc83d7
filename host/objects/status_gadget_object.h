#pragma once
// The gadgets of the host's status bar (its `Controls`): named slots laid out left or right,
// each with a caption, visibility, link side and spacing, border, colours and display kind, the
// macros read into it and, for a gadget made with a control's ProgID, that embedded control.
// The stand-in keeps what is set and sizes a gadget by its caption; the layout longs of `Add`
// and `InsertAfter` are kept as given (the second of them is the gadget's `Top`).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

class CStatusGadgetObject : public kelto::CAutomationObject<CStatusGadgetObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    // A class other than the empty text is the ProgID of the embedded control; the stand-in
    // embeds only the attribute sample control.
    CStatusGadgetObject(std::u16string name, std::u16string caption, std::u16string_view className, int32_t top);

    const std::u16string& Name() const { return name_; }
    const std::u16string& Caption() const { return caption_; }
    void SetCaption(std::u16string caption) { caption_ = std::move(caption); }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }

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
    void GetForeColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutForeColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetTop(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The embedded control; nothing for a plain text gadget.
    void GetControl(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetMacros(kelto::CMacroArgs& args, kelto::CMacroValue& result);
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
    int32_t foreColor_ = 0;
    int32_t kindNumber_ = 0;
    int32_t top_ = 0;
    plat::ComPtr<kelto::CDispatchPart> control_;
    plat::ComPtr<kelto::CDispatchPart> macros_;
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
    // InsertAfter(class, name, caption, four layout longs, name of the gadget before it): a new
    // gadget right after that one (at the end when it is not there); a name already there is
    // made anew in its place. More than kMostGadgets raises the invalid-call error.
    void InsertAfter(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Remove(name or position from 1): nothing for a gadget not there.
    void Remove(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // GetDisplayType(kind): the kind number that marks gadgets of that display kind (1 the key
    // mark, 2 the function-key row): 100 + kind for kinds 1 to 8, else 0.
    void GetDisplayType(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // The gadget of that name; null when there is none.
    CStatusGadgetObject* Find(std::u16string_view name) const;

private:
    static constexpr size_t kMostGadgets = 64;
    static constexpr int32_t kFirstDisplayType = 100;
    static constexpr int32_t kMostDisplayKinds = 8;
    // Makes the gadget of args (class, name, caption, layout longs) and places it: replacing the
    // one of its name, else at `place`.
    plat::ComPtr<kelto::CDispatchPart> Place(kelto::CMacroArgs& args, size_t place);
    // The gadgets in order, each held by gadgets_ and reached typed through objects_.
    std::vector<plat::ComPtr<kelto::CDispatchPart>> gadgets_;
    std::vector<CStatusGadgetObject*> objects_;
};

}  // namespace khost
