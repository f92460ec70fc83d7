#pragma once
// The file commands that bring a file into the current document rather than a window:
// EXECUTEDOCUMENTLOADFORMAT takes over another file's formats, EXECUTEDOCUMENTPRINTMERGE sets the
// file whose records a print merge uses (or clears it), EXECUTEDOCUMENTINSERTFILE inserts a
// file at the cursor. Each takes its dialog's data (element 3 its parameter array), lets the
// document control do the work and records itself while a macro is recorded.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Messages of these commands.
namespace document_file_message {
inline constexpr int32_t kMergeFileMissing = 0x10307d8;  // the merge file is not there
}  // namespace document_file_message

// The result a format load or an insertion reports for the document control's raw answer: the
// bit 0x8000 (below 0xFFFF) shows 0x103084e and is cleared; then 0 and 1 to 19 are success, 10
// after showing 0x103084b; other values stay.
int32_t NormalizeLoadResult(int32_t raw);

// The print merge's setting of the merge file (the body GETPRINTMERGEFILENAME also runs): 0, or
// the message code when the merge file named is not there (nothing changes then).
int32_t ExecutePrintMerge(const kelto::CMacroValue& data);

// EXECUTEDOCUMENTLOADFORMAT(dialog data): the reported load result.
void ExecuteDocumentLoadFormat(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// EXECUTEDOCUMENTPRINTMERGE(dialog data).
void ExecuteDocumentPrintMerge(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// EXECUTEDOCUMENTINSERTFILE(dialog data): the reported load result, -1 when the file check
// refuses the file.
void ExecuteDocumentInsertFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
