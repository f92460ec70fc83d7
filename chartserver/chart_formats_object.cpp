#include "chartserver/chart_formats_object.h"

#include "chartserver/chart_values.h"
#include "common/runtime/macro_error.h"

namespace kchart {

void CChartFormatsObject::GetFullPath(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, fullPath_); }

void CChartFormatsObject::PutFullPath(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    std::u16string path = ArgumentText(args, args.GetCount() > 0 ? args.GetCount() - 1u : 0u);
    if (path.size() > kMaxFormatsPathUnits) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    fullPath_ = std::move(path);
}

}  // namespace kchart
