#pragma once
// The samples the field dialogs show: the text a numeral, date or time field would give with the
// settings of the open dialog's controls or of the saved dialog data, formatted by the document
// control, and what the page-number and document-information dialogs will insert.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The date sample's text from "ThisDate"'s year/month/day: month/day/year for formats 3, 7 and
// 9, else as given. A text too short for the split is left as given.
std::u16string DateSampleText(std::u16string_view date, int32_t format);

// The run time's clock answers date serial numbers (days since 1899-12-30, the time of day as
// a fraction): the date as "yyyy/m/d" and the time as "h:mm:ss", as the samples read them. A
// serial outside the years 1-9999 gives the empty text.
std::u16string SerialDateText(double serial);
std::u16string SerialTimeText(double serial);

// DISPLAYSAMPLEOFNUMERALFIELD, DISPLAYSAMPLEOFDATEFIELD, DISPLAYSAMPLEOFTIMEFIELD (the dialog),
// RENEWSAMPLEAREA (the dialog, the field kind).
void DisplayNumeralSampleProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void DisplayDateSampleProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void DisplayTimeSampleProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void RenewSampleAreaProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
