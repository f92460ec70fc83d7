#pragma once
// The document demo's round trip: the document saved into a compound file, loaded into a fresh
// engine and compared, and the file's streams listed.

#include <string>

namespace khost::demo {

class DemoDocument;

// True when the file was written and read back and the loaded document equals the saved one.
[[nodiscard]] bool SaveAndReload(DemoDocument& document, const std::string& path);

// Every element of the file's root with its size.
[[nodiscard]] bool ListStreams(const std::string& path);

}  // namespace khost::demo
