#include "host/objects/status_bar_object.h"

#include <algorithm>

#include "host/objects/host_value.h"

namespace khost {

void CStatusBarObject::GetCaption(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, caption_); }

void CStatusBarObject::PutCaption(kelto::CMacroArgs& args, kelto::CMacroValue&) { caption_ = ArgumentText(args, 0); }

void CStatusBarObject::GetVisible(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(visible_); }

void CStatusBarObject::PutVisible(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    visible_ = args.GetItem(0)->ToBool();
}

void CStatusBarObject::ShowFunctionKey(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const bool show = args.GetItem(0)->ToBool();
    functionKeys_ = show ? std::max(0, args.GetItem(1)->ToLong()) : 0;
}

void CStatusBarObject::GetFunctionKeyCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(functionKeys_);
}

}  // namespace khost
