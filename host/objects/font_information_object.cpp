#include "host/objects/font_information_object.h"

namespace khost {

void CFontInformationFactory::CreateFontInfo(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const auto made = kelto::AdoptDispatch(new CFontInfoObject(args.GetItem(0)->ToLong(), ++made_));
    result.SetObject(made.Get(), kelto::macro_ref::kAddRef);
}

void CFontInfoObject::GetMask(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(mask_); }

void CFontInfoObject::GetSerial(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(serial_); }

}  // namespace khost
