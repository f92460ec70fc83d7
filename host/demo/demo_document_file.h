#pragma once
// The parts of a document that the engine can save so far, written into a storage and read
// back in the order of a whole-document save and load: "DocumentText",
// "DocumentTextPositionTables", the style streams, "Font" and "MarkTag" out; "MarkTag",
// "Font", "DocumentText", "DocumentTextPositionTables" and the style streams in.
//
// Results are 1 or the engine codes of a document save and load: -1 a stream cannot be
// created, -3 a write failed, -20 a file or stream cannot be opened, -32 a part failed to
// write or read, 0 the body text cannot be opened.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/storage/storage.h"

namespace khost::demo {

class DemoDocument;

// Before writing, every font of the table is marked used (as a fast save does): the walk over
// the texts that would keep only the fonts in use is not part of the engine yet. The caller
// commits the storage.
[[nodiscard]] int32_t SaveDocumentParts(DemoDocument& document, plat::IStorage* storage);
// Into a document whose engine was just built.
[[nodiscard]] int32_t LoadDocumentParts(DemoDocument& document, plat::IStorage* storage);

// The same with a compound file, made anew (and committed) or opened for reading; -20 when
// the file cannot be made or opened, -3 when its commit fails.
[[nodiscard]] int32_t SaveDocumentFile(DemoDocument& document, const std::string& path);
[[nodiscard]] int32_t LoadDocumentFile(DemoDocument& document, const std::string& path);
// The elements of the file's root in the file's order; false when it cannot be opened or
// listed.
[[nodiscard]] bool ListFileElements(const std::string& path, std::vector<plat::StatStg>& elements);

}  // namespace khost::demo
