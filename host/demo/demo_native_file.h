#pragma once
// The document demo's native file: the demo document saved as a native file through its
// document object's file object, and opened again with IDocument::Load in a fresh engine.

#include <string>

namespace khost::demo {

class DemoDocument;

// True when the file was saved and loaded through the file layer and what came back equals the
// demo document.
[[nodiscard]] bool SaveAndOpenNativeFile(DemoDocument& document, const std::string& path);

}  // namespace khost::demo
