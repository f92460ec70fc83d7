#include "host/objects/toolbar_object.h"

#include "common/runtime/macro_error.h"
#include "host/objects/host_value.h"
#include "library/frame/late_bound_call.h"

namespace khost {
void CToolBarObject::GetName(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, name_); }
void CToolBarObject::PutName(kelto::CMacroArgs& args, kelto::CMacroValue&) { name_ = ArgumentText(args, 0); }
void CToolBarObject::GetId(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(id_); }
void CToolBarObject::GetCaption(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, caption_); }
void CToolBarObject::PutCaption(kelto::CMacroArgs& args, kelto::CMacroValue&) { caption_ = ArgumentText(args, 0); }
void CToolBarObject::GetVisible(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(visible_ ? -1 : 0); }
void CToolBarObject::PutVisible(kelto::CMacroArgs& args, kelto::CMacroValue&) { visible_ = args.GetItem(0)->ToBool(); }
void CToolBarObject::GetEnabled(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(enabled_ ? -1 : 0); }
void CToolBarObject::PutEnabled(kelto::CMacroArgs& args, kelto::CMacroValue&) { enabled_ = args.GetItem(0)->ToBool(); }
void CToolBarObject::GetMouseEventMode(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(mouseEventMode_);
}
void CToolBarObject::PutMouseEventMode(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    mouseEventMode_ = args.GetItem(0)->ToLong();
}
void CToolBarObject::GetButtonWidth(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(buttonWidth_); }
void CToolBarObject::PutButtonWidth(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    buttonWidth_ = args.GetItem(0)->ToLong();
}
void CToolBarObject::GetButtonHeight(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(buttonHeight_); }
void CToolBarObject::PutButtonHeight(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    buttonHeight_ = args.GetItem(0)->ToLong();
}
void CToolBarObject::GetDropPermission(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetResultText(result, dropPermission_);
}
void CToolBarObject::PutDropPermission(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    dropPermission_ = ArgumentText(args, 0);
}

void CToolBarObject::GetIconTable(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(iconTable_ ? iconTable_.Get() : nullptr, kelto::macro_ref::kAddRef);
}

void CToolBarObject::PutIconTable(kelto::CMacroArgs& args, kelto::CMacroValue&) { iconTable_ = ObjectArgument(args, 0); }

void CToolBarObject::ReadFrom(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const auto stored = ObjectArgument(args, 0);
    kelto::CMacroValue text;
    if (!stored || !klib::GetPropertyByName(*stored, u"Text", text)) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
    }
    kelto::CMacroString holder;
    text.ToString(holder);
    definition_ = std::u16string(holder.View());
}

void CToolBarObject::LoadImage(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    static_cast<void>(ObjectArgument(args, 0));
    imageMode_ = true;
}

void CToolBarObject::LeaveImageMode(kelto::CMacroArgs&, kelto::CMacroValue&) { imageMode_ = false; }

void CToolBarObject::GetImageMode(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(imageMode_ ? -1 : 0); }

void CToolBarObject::GetDefinition(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, definition_); }

}  // namespace khost
