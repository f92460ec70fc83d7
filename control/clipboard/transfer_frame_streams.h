#pragma once
// The frames a transfer document carries: written by the frame table into the document's
// storage (records, names, texts, figures and paste hints), and what "PasteProperty" says of
// their types.

#include <cstdint>
#include <span>

#include "platform/storage/storage.h"

namespace vlk {

class CDocFrameTable;
struct CPasteProperty;

// Writes the frames (by index) into the storage; throws CpErrorCode(-3) when the table fails.
void WriteTransferFrames(CDocFrameTable& table, std::span<const uint32_t> frames, plat::IStorage* storage);
// Notes in the property whether frames of type 1, of type 2 and of other types are among them.
void NoteFrameTypes(const CDocFrameTable& table, std::span<const uint32_t> frames, CPasteProperty& property);

}  // namespace vlk
