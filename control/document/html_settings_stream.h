#pragma once
// The document's settings for saving it as HTML, kept in the stream "HtmlAdditionalData":
// two 32-bit 1s, then {16-bit kind, 32-bit length, data} for each setting that differs from its
// default (kinds 1 to 7 in order), ended by kind 0xFFFF with length 0. Strings are their UTF-16
// units (the length counts units), numbers 32-bit; everything big-endian.

#include <cstdint>
#include <string>

#include "control/fileio/doc_element_info.h"
#include "platform/storage/storage.h"

namespace vlk {

struct CHtmlSettings {
    std::u16string backImageFileName;  // kind 1
    std::u16string backImageFileURL;   // kind 2
    int32_t saveKind = 1;              // kind 3
    int32_t uploadKind = 1;            // kind 4
    std::u16string savePath;           // kind 5
    std::u16string uploadURL;          // kind 6
    int32_t expressKind = 1;           // kind 7

    bool operator==(const CHtmlSettings&) const = default;
};

inline constexpr char kHtmlSettingsStreamName[] = "HtmlAdditionalData";

// Writes the settings that differ from their defaults; with none, an older stream is removed.
// 1, the mapped creation result, or -3 (the stream is removed again).
[[nodiscard]] int32_t SaveHtmlSettings(const CHtmlSettings& settings, const CDocElementInfo& info, plat::IStorage* storage);

// Reads the stream into settings: absent is 1 with settings untouched, another open failure
// -20, an unknown kind, a numeric item whose length is not 4, a string longer than the stream,
// or a short read -2. Settings change only when the whole stream was read.
[[nodiscard]] int32_t LoadHtmlSettings(CHtmlSettings& settings, plat::IStorage* storage);

}  // namespace vlk
