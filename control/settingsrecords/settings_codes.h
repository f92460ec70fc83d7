#pragma once
// Result codes of the settings-record converters: 1 for success, a negative code for the
// first failure, which ends a driver and is passed up unchanged.

#include <cstdint>

namespace vlk::settings_records {

inline constexpr int32_t kOk = 1;
inline constexpr int32_t kNoMemory = -7;        // inserting text ran out of memory
inline constexpr int32_t kMissingLayout = -32;  // a page layout, text store or font is missing
inline constexpr int32_t kLayoutRefused = -12;  // the layout manager refuses the setting

// Range checks of the document's page setting.
inline constexpr int32_t kDocSizeRange = -184;   // character size outside 176..1765
inline constexpr int32_t kDocRatioDiffer = -185;  // width and height percentages differ
inline constexpr int32_t kDocCharsRange = -186;   // characters per line outside 6..255
// The same checks for a page-layout style.
inline constexpr int32_t kStyleSizeRange = -188;
inline constexpr int32_t kStyleRatioDiffer = -189;
inline constexpr int32_t kStyleCharsRange = -190;
// The character grid of a text style.
inline constexpr int32_t kGridSizeRange = -192;
inline constexpr int32_t kGridRatioDiffer = -193;
inline constexpr int32_t kGridCharsRange = -194;
// The paper of the document and of a page-layout style: width or height outside 1000..42000.
inline constexpr int32_t kDocPaperRange = -211;
inline constexpr int32_t kStylePaperRange = -212;

}  // namespace vlk::settings_records
