#pragma once
// The positions of the character style's SetCharAttribute and CancelCharAttribute arguments
// that the decoration appliers and the attribute toggle fill (0-based, as passed).

namespace klib {

namespace set_arg {
inline constexpr int kUnderLine = 12, kUpperLine = 13, kStrikeThrough = 14, kCharBorder = 15, kPattern = 16,
                     kCharColor = 17, kDecoColor = 18, kRotate = 19, kAsideDot = 20, kReverse = 21,
                     kOpenFaceEdge = 22, kOpenFacePattern = 23, kShadow = 24, kShadowColor = 25, kDecoMode = 28;
}  // namespace set_arg

namespace cancel_arg {
inline constexpr int kFont = 6, kUnderLine = 7, kCharColor = 12, kRotate = 14, kAsideDot = 15, kReverse = 16,
                     kOpenFaceEdge = 17, kOpenFacePattern = 18, kShadow = 19, kShadowColor = 20, kItalic = 23,
                     kBold = 24;
// The decorations' part of the list: positions 0 to 22.
inline constexpr int kDecorationCount = 23;
}  // namespace cancel_arg

// The open face's edge width and fill pattern when it is set.
inline constexpr int kOpenFaceEdgeWidth = 20;
inline constexpr int kOpenFaceFill = 16;

}  // namespace klib
