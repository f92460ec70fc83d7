#pragma once
// The text of an RTF document: its paragraphs without their formatting. The reader knows
// groups, control words with their parameters, control symbols, \par (a paragraph end), \line,
// \tab and \page, \uN with the \ucN fallback count, \'hh bytes and plain bytes of the
// document's 8-bit code page (932), and the binary data of \binN (skipped); the destinations of
// the header (font, colour and style tables, information, pictures, and every group that starts
// with \*) are skipped.
//
// It reads in one pass with bounded nesting; a document that does not start with "{\rtf", nests
// too deeply, closes a group it did not open, ends inside a group or inside binary data gives bad
// data.

#include <cstdint>
#include <span>
#include <string>

namespace vlk {

// Groups nested deeper than this give bad data.
inline constexpr int32_t kMaxRtfNesting = 256;

// 1 and the text (paragraph ends 10, line ends 10, tabs 9, page breaks 12), or -2 bad data.
[[nodiscard]] int32_t ReadRtfText(std::span<const uint8_t> rtf, std::u16string& text);

}  // namespace vlk
