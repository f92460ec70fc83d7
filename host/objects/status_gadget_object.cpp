#include "host/objects/status_gadget_object.h"

#include <algorithm>

#include "common/runtime/macro_error.h"
#include "host/objects/host_value.h"

namespace khost {
namespace {

constexpr int32_t kCharacterWidth = 8;
constexpr int32_t kMargin = 4;
constexpr int32_t kRowHeight = 20;

const kelto::CMacroValue& PutValue(kelto::CMacroArgs& args) { return kelto::Dereferenced(*args.GetPutValue()); }

}  // namespace

void CStatusGadgetObject::GetName(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, name_); }
void CStatusGadgetObject::GetCaption(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, caption_); }
void CStatusGadgetObject::PutCaption(kelto::CMacroArgs& args, kelto::CMacroValue&) { caption_ = ArgumentText(args, 0); }
void CStatusGadgetObject::GetVisible(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(visible_); }
void CStatusGadgetObject::PutVisible(kelto::CMacroArgs& args, kelto::CMacroValue&) { visible_ = PutValue(args).ToBool(); }
void CStatusGadgetObject::GetVariableSize(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(variableSize_); }
void CStatusGadgetObject::PutVariableSize(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    variableSize_ = PutValue(args).ToBool();
}
void CStatusGadgetObject::GetAmbient(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(ambient_); }
void CStatusGadgetObject::PutAmbient(kelto::CMacroArgs& args, kelto::CMacroValue&) { ambient_ = PutValue(args).ToBool(); }
void CStatusGadgetObject::GetLink(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(link_); }
void CStatusGadgetObject::PutLink(kelto::CMacroArgs& args, kelto::CMacroValue&) { link_ = PutValue(args).ToLong(); }
void CStatusGadgetObject::GetLinkSpace(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(linkSpace_); }
void CStatusGadgetObject::PutLinkSpace(kelto::CMacroArgs& args, kelto::CMacroValue&) { linkSpace_ = PutValue(args).ToLong(); }
void CStatusGadgetObject::GetBorderStyle(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(borderStyle_); }
void CStatusGadgetObject::PutBorderStyle(kelto::CMacroArgs& args, kelto::CMacroValue&) { borderStyle_ = PutValue(args).ToLong(); }
void CStatusGadgetObject::GetBackColor(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(backColor_); }
void CStatusGadgetObject::PutBackColor(kelto::CMacroArgs& args, kelto::CMacroValue&) { backColor_ = PutValue(args).ToLong(); }
void CStatusGadgetObject::GetKindNumber(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(kindNumber_); }
void CStatusGadgetObject::PutKindNumber(kelto::CMacroArgs& args, kelto::CMacroValue&) { kindNumber_ = PutValue(args).ToLong(); }

void CStatusGadgetObject::GetWidth(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(caption_.size()) * kCharacterWidth + 2 * kMargin);
}

void CStatusGadgetObject::GetHeight(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(kRowHeight); }

void CStatusGadgetsObject::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    kelto::CDispatchPart* const found = NamedOrNumberedItem(args, gadgets_, [this](std::u16string_view name) {
        const auto at = std::find(names_.begin(), names_.end(), name);
        return at == names_.end() ? nullptr : gadgets_[static_cast<size_t>(at - names_.begin())].Get();
    });
    result.SetObject(found, kelto::macro_ref::kAddRef);
}

void CStatusGadgetsObject::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(gadgets_.size()));
}

void CStatusGadgetsObject::Add(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    std::u16string name = ArgumentText(args, 1);
    auto made = kelto::AdoptDispatch(new CStatusGadgetObject(name, ArgumentText(args, 2)));
    const auto at = std::find(names_.begin(), names_.end(), name);
    if (at != names_.end()) {
        gadgets_[static_cast<size_t>(at - names_.begin())] = made;
    } else {
        if (gadgets_.size() >= kMostGadgets) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
        gadgets_.push_back(made);
        names_.push_back(std::move(name));
    }
    result.SetObject(made.Get(), kelto::macro_ref::kAddRef);
}

void CStatusGadgetsObject::GetDisplayType(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(0); }

}  // namespace khost
