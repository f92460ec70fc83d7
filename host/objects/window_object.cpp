#include "host/objects/window_object.h"

#include "host/objects/host_value.h"

namespace khost {

void CWindowObject::GetCaption(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, caption_); }

void CWindowObject::PutCaption(kelto::CMacroArgs& args, kelto::CMacroValue&) { caption_ = ArgumentText(args, 0); }

void CWindowObject::GetIndex(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(index_); }

}  // namespace khost
