#pragma once
// A new document window through the host's "Windows": the limits checked first (one message
// for the first refusal), the control made by its ProgID, the toolbox's screen buttons set, the
// automatic macro of the window's kind run, and the window's start recorded while a macro is
// recorded. The procedures KELTOFILENEW, KELTOFILENEWONEXEC, DOCUMENTMAXCHECK and CLEAREMBEDFLAG.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The most document windows open at once, and the messages of the limits.
inline constexpr int32_t kMaxDocumentWindows = 32;
namespace window_limit_message {
inline constexpr int32_t kLowResources = 0x1030962;
inline constexpr int32_t kTooManyWindows = 0x1030961;
inline constexpr int32_t kLowMemory = 0x103000C;
}  // namespace window_limit_message

// True when another window may be opened; a refusal shows its message and, when `code` is
// given, stores the message code there.
bool CheckDocumentWindowLimits(int32_t* code);
// Opens a document window, running automatic macro `autoMacroKind` (0: none) afterwards; false
// when a limit refused it (`code` then holds the message code).
bool CreateDocumentWindow(int32_t autoMacroKind, int32_t* code);

// KELTOFILENEW(kind): a second argument, where the internal entry takes its code output, is ignored.
void KeltoFileNew(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void KeltoFileNewOnExec(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void DocumentMaxCheck(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// The embedding mark it clears is kept by no part of this library: nothing to do.
void ClearEmbedFlag(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
