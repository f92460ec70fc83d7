#pragma once
// Fields that keep HTML elements the document cannot show: a kept element (kind 74 in the
// head, 75 in the body) holding its source text, and a SCRIPT or STYLE element (kind 77) holding
// its name, its attributes and its content. Their texts are kept as they stand, never run.

#include <cstdint>
#include <string_view>

namespace vlk {

class CTextStore;

inline constexpr uint16_t kKeptHeadElementKind = 74;
inline constexpr uint16_t kKeptBodyElementKind = 75;
inline constexpr uint32_t kKeptElementFlags = 0x104404;
inline constexpr uint16_t kScriptFieldKind = 77;
inline constexpr uint32_t kScriptFieldFlags = 0x100404;

// The field of kind 74 or 75 at pos whose first parameter (key 0, value 0) holds text: the
// units inserted, or 0 with the text unchanged (another kind, or the text cannot grow).
[[nodiscard]] int32_t InsertKeptElementField(CTextStore& store, int32_t pos, std::u16string_view text, uint16_t kind);

// The field of kind 77 at pos: parameter 0 the element's name ("SCRIPT" or "STYLE"),
// parameters 1 and 2 its two texts. The units inserted, or 0 with the text unchanged: a field
// is made whole or not at all.
[[nodiscard]] int32_t InsertScriptField(CTextStore& store, int32_t pos, std::u16string_view name, std::u16string_view text1,
                                        std::u16string_view text2);

}  // namespace vlk
