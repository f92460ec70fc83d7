// IRange WholeLineSpacing: the range's paragraphs spaced so that they fill a total height.

#include <cmath>
#include <limits>

#include "control/automation/document/range_object.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_public.h"
#include "control/editing/style_para_cursor.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

namespace {

// Total in millimetres as hundredths, truncated toward zero and held to 32 bits; 0 for a value
// that is no number.
int32_t TotalHundredths(const CMacroArgs& args) {
    const double hundredths = args.GetItem(0)->ToDouble() * 100.0;
    if (std::isnan(hundredths)) return 0;
    constexpr double kLow = std::numeric_limits<int32_t>::min();
    constexpr double kHigh = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::trunc(std::clamp(hundredths, kLow, kHigh)));
}

}  // namespace

void CRangeObject::WholeLineSpacing(CMacroArgs& args, CMacroValue& result) {
    if (range_ == nullptr || !live_.IsLive()) return;
    CEditPublic* root = GetEditRoot(control_);
    if (root == nullptr) return;
    const int32_t total = TotalHundredths(args);
    int32_t code = 0;
    static_cast<void>(RunRangeEdit(*root, true, [&] {
        CStyleParaCursorEx cursor(root->GetLayoutState());
        static_cast<void>(cursor.WholeLineSpacing(*range_, total, code));
    }));
    result.SetLong(code);
}

}  // namespace vlk
