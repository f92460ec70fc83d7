#pragma once
// The host's document windows as the document objects walk them: "Windows" by number from 1,
// each window's "Document", and the close of one window.

#include <cstdint>

#include "common/dispatch/dispatch_part.h"

namespace klib {

// The library error of a close the host refused without telling why.
inline constexpr int32_t kCloseRefusedError = 1;

// "Windows"."Count"; RPC_E_UNEXPECTED when the host does not answer it.
int32_t HostWindowCount(kelto::CDispatchPart& windows);
// "Windows"(index); null when there is no such window.
plat::ComPtr<kelto::CDispatchPart> HostWindowAt(kelto::CDispatchPart& windows, int32_t index);
// The window's "Document"; null when it has none.
plat::ComPtr<kelto::CDispatchPart> DocumentOfWindow(kelto::CDispatchPart& window);

// True while the window is one of the host's "Windows".
bool IsHostWindowOpen(kelto::CDispatchPart& window);

// Asks the window to "Close" with the save option (none when `option` is null). The library
// error of the outcome: -1 when the window is no longer one of the host's, else the close result
// that GETDOCCLOSERESULT tells, or error 1 when it tells none.
int32_t CloseHostWindow(kelto::CDispatchPart& window, const int32_t* option);

// The result code a refused new window is raised with: too many windows when the host holds the
// most it may, else too little memory.
uint32_t WindowLimitCode();

}  // namespace klib
