#pragma once
// The demo's frames: a chain of two layout boxes holding text, a named figure and a merge field
// are added to a fresh document, one of them is moved to the front and the move undone, the
// document is saved as a native file and loaded into another fresh document through the
// document's own save and load, and both frame tables are printed.

#include <string>

namespace khost::demo {

// True when every step worked and the loaded table equals the saved one. Prints what it did.
[[nodiscard]] bool ShowFrames(const std::string& path);

}  // namespace khost::demo
