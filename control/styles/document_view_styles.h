#pragma once
// The stream "DocumentViewStyles" of a style file: its named document page layouts as style
// records (tag 0x1111) in segments 3, 4, ..., with their decoration texts in the file's
// "Header" stream (segments 9 s .. 9 s + 8) and a name index.

#include <cstdint>

#include "platform/storage/storage.h"

namespace vlk {

class CDocLayoutList;

// Adds the stored layouts to the list: 1 (also without the stream), -2 bad data, -21 a stream
// of another version. A load that fails adds none.
[[nodiscard]] int32_t LoadDocumentViewStyles(plat::IStorage* storage, CDocLayoutList& layouts);
// 1 (nothing is written for an empty list), -1 when a stream cannot be made, -3 when writing
// fails.
[[nodiscard]] int32_t SaveDocumentViewStyles(plat::IStorage* storage, const CDocLayoutList& layouts);

}  // namespace vlk
