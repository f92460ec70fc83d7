/*
 * Keeps a toolbar's font settings for macros to read and change. Getters copy a field into the
 * result, and setters overwrite it from argument 0 without a range check. Boldness goes out as -1
 * for true and 0 for false.
 */
#include "host/objects/toolbar_font_object.h"

#include "host/objects/host_value.h"

namespace khost {

void CToolBarFontObject::GetName(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, name_); }
void CToolBarFontObject::PutName(kelto::CMacroArgs& args, kelto::CMacroValue&) { name_ = ArgumentText(args, 0); }
void CToolBarFontObject::GetSize(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetDouble(size_); }
void CToolBarFontObject::PutSize(kelto::CMacroArgs& args, kelto::CMacroValue&) { size_ = args.GetItem(0)->ToDouble(); }
void CToolBarFontObject::GetBold(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(bold_ ? -1 : 0); }
void CToolBarFontObject::PutBold(kelto::CMacroArgs& args, kelto::CMacroValue&) { bold_ = args.GetItem(0)->ToBool(); }

}  // namespace khost
