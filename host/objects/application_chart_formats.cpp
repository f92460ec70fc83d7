// The application's ChartFormats: the user's saved chart formats, the system library's one
// collection of them (GETCHARTFORMATS), so the host and the library read the same file.

#include "host/objects/application_object.h"
#include "library/frame/procedure_call.h"

namespace khost {

void CApplicationObject::GetChartFormats(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.Clear();
    if (args.GetCount() == 0) return klib::CallProcedure(u"GETCHARTFORMATS", &result);
    kelto::CMacroValue key;
    key.Copy(kelto::Dereferenced(*args.GetItem(0)));
    klib::CallProcedure(u"GETCHARTFORMATS", &result, kelto::CMacroArgSpec().SetValueRef(&key));
}

}  // namespace khost
