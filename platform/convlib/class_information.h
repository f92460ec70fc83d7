#pragma once
// The class information of a document file: which program's class the file belongs to, its
// version and flags, and the converter that wrote it. The conversion library reports it when it
// opens a file or a storage, and a save target gets the class information of the converter that
// writes it.
//
// A compound file keeps it in a stream of the library's own in its root, named U+0003
// "ClassInformation" (names beginning with U+0003 are the system's own; the document's streams
// never use them). Stream layout, big-endian: format word 1; class name (16-bit unit count, at
// most kMaxClassTextUnits, then UTF-16 units); version (16); flags (8); conversion bits (8); two
// element version words (16 each); converter name (count and units as the class name). Anything
// else is bad data.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/storage/storage.h"

namespace plat {

struct ClassInformation {
    std::u16string className;      // empty: unknown
    uint16_t version = 0;
    uint8_t flags = 0;             // bit 0: template
    uint8_t conversionBits = 0;    // bit 1: the format needs a code-set conversion
    uint16_t elementVersions[2] = {};
    std::u16string converterName;  // the converter that wrote the file
};

inline constexpr size_t kMaxClassTextUnits = 64;
inline constexpr std::u16string_view kClassInformationStream = u"\u0003ClassInformation";

// Reads the class information of a storage. STG_E_FILENOTFOUND when it has none,
// STG_E_DOCFILECORRUPT for a stream that does not follow the layout, else the storage's result.
[[nodiscard]] HRESULT ReadClassInformation(IStorage* storage, ClassInformation& out);

// Writes (replacing) the class information of a storage. E_INVALIDARG for a text longer than
// kMaxClassTextUnits.
[[nodiscard]] HRESULT WriteClassInformation(IStorage* storage, const ClassInformation& info);

}  // namespace plat
