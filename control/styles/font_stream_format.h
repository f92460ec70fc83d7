#pragma once
// The records of the stream "Font": the tag "Font" and "V.01", a 16-bit count, then per font
// its 16-bit id and its description field by field, each name as UTF-16 units ended by a 0
// unit. All numbers big-endian.

#include <cstdint>
#include <vector>

#include "control/styles/font_entry.h"
#include "platform/storage/storage.h"

namespace vlk {

class CBufStreamWriter;

inline constexpr const char* kFontStreamName = "Font";

struct StoredFont {
    uint16_t id = 0;
    CFontDescription description;
};

void WriteFontStreamHeader(CBufStreamWriter& writer, uint16_t count);
void WriteStoredFont(CBufStreamWriter& writer, uint16_t id, const CFontDescription& description);

// The fonts of a "Font" stream; false when the stream is of another kind or version. Each
// name keeps at most the units its field holds, and every other field is brought into its range
// (plat::BringFontIntoRange). A stream that ends inside the fonts that its count announces
// raises the class library's archive exception.
[[nodiscard]] bool ReadFontStream(plat::IStream* stream, std::vector<StoredFont>& fonts);

}  // namespace vlk
