#pragma once
// The document demo's link tables: a page reference with its result, notes, a named range, index
// entries sorted by reading, hyperlink addresses and the merge items, saved as a native file and
// opened in a fresh engine; then the anchor of the reference deleted, and notes and a reference
// pasted into a second document.

#include <string>

namespace khost::demo {

// True when every step worked and the tables came back from the file as they were saved.
[[nodiscard]] bool ShowLinkTables(const std::string& path);

}  // namespace khost::demo
