#pragma once
// The load commands that bring a file into a window of the file menu's own choice:
// EXECUTEDOCUMENTLOAD replaces the current window's document with a file (asking first when
// the document is unsaved, embedded or the companion application's, and making a window when
// there is none), and the start-up load EXECUTEDOCUMENTKIDOULOAD, which loads one file or a list
// of files each into a new window and stops at the first that fails. Each takes its dialog's
// data (element 3 the load record) and records itself while a macro is recorded.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Messages of these loads.
namespace load_command_message {
inline constexpr int32_t kAskBeforeReplace = 0x10307d9;  // the current document would be replaced
}  // namespace load_command_message

// Loads the record into a new window; a load that fails closes the window again. -1 when no
// window could be made (`errorOutput`, when given, then receives the window limit's message
// code), else the load result.
int32_t LoadInNewWindow(const kelto::CMacroValue& record, int32_t* errorOutput);

// EXECUTEDOCUMENTLOAD(dialog data, load mode?, from network?): the load result; 0 when the user
// declines, -1 when no window could be made.
void ExecuteDocumentLoad(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// EXECUTEDOCUMENTKIDOULOAD(dialog data): the result of the last file loaded.
void ExecuteDocumentKidouLoad(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
