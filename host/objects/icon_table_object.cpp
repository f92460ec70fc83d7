#include "host/objects/icon_table_object.h"

#include "host/objects/host_value.h"

namespace khost {

void CIconTableObject::GetCurrentColor(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(color_); }
void CIconTableObject::PutCurrentColor(kelto::CMacroArgs& args, kelto::CMacroValue&) { color_ = args.GetItem(0)->ToLong(); }
void CIconTableObject::GetCurrentSize(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(size_); }
void CIconTableObject::PutCurrentSize(kelto::CMacroArgs& args, kelto::CMacroValue&) { size_ = args.GetItem(0)->ToLong(); }
void CIconTableObject::OpenStaticIcon(kelto::CMacroArgs& args, kelto::CMacroValue&) { staticFile_ = ArgumentText(args, 0); }
void CIconTableObject::OpenUserIcon(kelto::CMacroArgs& args, kelto::CMacroValue&) { userFile_ = ArgumentText(args, 0); }
void CIconTableObject::GetStaticFile(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, staticFile_); }
void CIconTableObject::GetUserFile(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, userFile_); }
void CIconTableObject::GetIconAddress(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(0); }
void CIconTableObject::SaveAs(kelto::CMacroArgs&, kelto::CMacroValue&) {}
void CIconTableObject::CloseUserIcon(kelto::CMacroArgs&, kelto::CMacroValue&) { userFile_.clear(); }
void CIconTableObject::Close(kelto::CMacroArgs&, kelto::CMacroValue&) {
    staticFile_.clear();
    userFile_.clear();
}

}  // namespace khost
