#pragma once
// The demo's ruled-line objects: a diagonal line and a brace with a free tip are anchored in the
// demo text; text is inserted and deleted before them and both edits undone; the range holding
// them is copied and pasted at the text's end; the document is saved as a native file and
// loaded into a fresh document. The anchors are printed after each step.

#include <string>
#include <string_view>

namespace khost::demo {

// True when every step worked and the anchors came back as they were. Prints what it did.
[[nodiscard]] bool ShowRuledLineObjects(std::u16string_view text, const std::string& path);

}  // namespace khost::demo
