#pragma once
// The number format of the chart's selected element, set through the number-format dialog or
// put back to the general format, and the character and figure formats cleared.

#include <cstdint>
#include <string>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Answers of the chart's number-format dialog.
inline constexpr int32_t kNumberFormatConfirmed = 0;
inline constexpr int32_t kNumberFormatNotConfirmed = 1;
inline constexpr int32_t kNumberFormatConfirmedTagged = 2;

// "sd形式" with the caption, the format and the two buttons for the document. Confirmed:
// `format` becomes the dialog's and the answer 0 (2 when the dialog's (3, 3) is true); else 1,
// `format` unchanged.
int32_t OpenChartNumberFormatDialog(const char16_t* caption, std::u16string& format, bool selectButton,
                                    bool tagButton, kelto::CDispatchPart& document);

// GRAPHFORMVALUE: the selection's `NumberFormat` chosen in the dialog.
void ChartFormValueProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GRAPHFORMCLEARCHAR, GRAPHFORMCLEARFIGURE: `ClearFormats` 2075 or 2076 on the selection (the
// chart without one).
void ChartFormClearCharProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChartFormClearFigureProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GRAPHFORMCLEARNUMBER: the selection back to "[L;General]" linked to its cells; a data label
// takes its series' label format.
void ChartFormClearNumberProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
