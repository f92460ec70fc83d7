#pragma once
// The document demo's native file: the demo document saved as a native file through its
// document object's file object, and opened again with IDocument::Load in a fresh engine.

#include <cstdint>
#include <string>

namespace vlk {
class CVireonDocument;
}  // namespace vlk

namespace khost::demo {

class DemoDocument;

// Saves the document as a version-8 file under a new name, as IDocument::SaveAs does: the file
// layer's result.
[[nodiscard]] uint16_t SaveNative(vlk::CVireonDocument& document, const std::u16string& path);
// IDocument::Load with the file name as its only argument: 0 on success.
int32_t LoadByName(vlk::CVireonDocument& document, const std::u16string& path);

// True when the file was saved and loaded through the file layer and what came back equals the
// demo document.
[[nodiscard]] bool SaveAndOpenNativeFile(DemoDocument& document, const std::string& path);

}  // namespace khost::demo
