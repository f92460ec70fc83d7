// IRange PrintOut: printing the pages of the range alone.

#include "common/runtime/macro_error.h"
#include "control/automation/document/range_object.h"
#include "control/editing/range_unit.h"
#include "control/editing/text_pos.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

namespace {

constexpr int32_t kPrintOnlyFromBody = 0x01010A30;

}  // namespace

void CRangeObject::PrintOut(CMacroArgs&, CMacroValue& result) {
    if (range_ == nullptr || !live_.IsLive()) return;
    // Only a range of the body text has pages of its own to print.
    if (range_->GetStartPos().TextId != CTextPos::kBodyText) {
        result.SetLong(kPrintOnlyFromBody);
        return;
    }
    // Setting the range apart on pages of its own for the printer is not built yet.
    kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
}

}  // namespace vlk
