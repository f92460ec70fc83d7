#pragma once
// The control's built-in defaults of the link settings, read from its named data resources:
// style names stored as a 16-bit little-endian byte count (its first byte used) followed by
// code-page-932 text, and the footnote format "FOOTNOTEFORM".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vlk {

namespace link_resource {
inline constexpr char kFootnoteForm[] = "FOOTNOTEFORM";
inline constexpr char kFootnoteStyleName[] = "CF_DEF_CHARFORM_FOOTNOTE";
inline constexpr char kFootnoteAreaStyleName[] = "CF_DEF_CHARFORM_FN_REFER";
inline constexpr char kNumberingForm[] = "AUTONUMFORM";
inline constexpr char kDefaultStyleName[] = "CF_DEF_CHARFORM";
inline constexpr char kPageReferenceForm[] = "PAGEREFFORM";
}  // namespace link_resource

// The name of the standard text style, the fallback of every numbering style name.
inline constexpr std::u16string_view kStandardStyleName = u"標準";

// The longest style name a link setting holds, in units.
inline constexpr size_t kLinkStyleNameUnits = 32;

// The name a count-prefixed resource holds, cut at kLinkStyleNameUnits units; nullopt when the
// resource is missing or its bytes do not make a name.
[[nodiscard]] std::optional<std::u16string> ResourceStyleName(const char* resource);

// The default footnote format: its text and the 0-based position of its placeholder unit
// (-1 when the position names no unit); nullopt when the resource is missing or malformed.
struct DefaultFootnoteForm {
    std::u16string text;
    int32_t placeholder = -1;
    // Byte length of the code-page-932 text.
    int32_t byteLength = 0;
};
[[nodiscard]] std::optional<DefaultFootnoteForm> ResourceFootnoteForm();

}  // namespace vlk
