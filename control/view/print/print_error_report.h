#pragma once
// The report of a background print job that failed: the job's thread posts the registered
// message "WM_PRINTERRORDISP" to the owner control's window; the message carries the number of
// a kept block that holds the document's name and the job's result, and the control's window
// takes the block, formats it and shows it in a message box with an OK button. A number that
// names no kept block shows nothing.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/win/messages.h"

namespace vlk {

struct CPrintErrorBlock {
    char documentName[256] = {};  // code page 932, 0-terminated
    int32_t result = 0;           // the job's result (it does not change the text)
};

// The number of "WM_PRINTERRORDISP", registered on first use.
uint32_t PrintErrorMessage();

// Keeps the block and posts its number to the window as "WM_PRINTERRORDISP": true when posted
// (the block is kept until the window shows it); false leaves the block with the caller.
[[nodiscard]] bool PostPrintError(plat::win::WindowHandle window, std::unique_ptr<CPrintErrorBlock>& block);

// The text and caption of the report: the document name, "\n" and the background-printing
// message, cut to 511 bytes of code page 932 on a character boundary; the caption "印刷".
void FormatPrintErrorMessage(const CPrintErrorBlock& block, std::u16string& text, std::u16string& caption);

// The window's handler of "WM_PRINTERRORDISP": takes the kept block that lParam names
// (none: nothing), shows the report in a message box owned by the window and frees the block.
void ShowPrintError(plat::win::WindowHandle window, intptr_t lParam);

}  // namespace vlk
