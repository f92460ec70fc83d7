#pragma once
// The print command: the print dialog ("印刷01", or "印刷02" for the variety print) opens with
// the library's start values, and the values it leaves become one print request handed to one
// of the document's print methods (labels, ranges one by one, expanded or plain). Print result
// codes reach the user through PRINTINGERRORMSG.

#include <cstdint>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

namespace print_code {
// Shown as guidance and taken as success.
inline constexpr int32_t kGuidanceOnly = 0x1010a28;
// Shown as a report.
inline constexpr int32_t kReport = 0x1010a2b;
// A range print that asks for the ranges again.
inline constexpr int32_t kRangeRetry = 0x1010a30;
}  // namespace print_code

// Reports a print result code: 0 for the guidance code, else the answer of its message.
int32_t PrintingErrorMessage(int32_t code);
// Runs one print from a copy of the print-dialog arguments; the result code, already reported
// when not 0.
int32_t ExecutePrintRequest(const kelto::CMacroValue& args);
void FilePrint(std::u16string_view caption);

// FILEPRINT(caption), PRINTINGERRORMSG(code).
void FilePrintProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void PrintingErrorMessageProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
