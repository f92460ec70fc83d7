#pragma once
// A hyperlink requested on the command line ("/HLINK <context>/<path>#<mark>"): the document is
// shown (made current when a window has it, else opened), the place recorded in the history of
// its browse context and the cursor put on it; windows of the history that show an earlier place
// and have nothing to lose are closed.

#include <cstdint>
#include <string>

namespace klib {

// The browse context of a command-line option, with the path and mark of what follows it; 0
// (path and mark empty) when the option names none.
int32_t SplitHyperlinkOption(const std::u16string& option, std::u16string& path, std::u16string& mark);

void OpenHyperlinkTarget(const std::u16string& value);

}  // namespace klib
