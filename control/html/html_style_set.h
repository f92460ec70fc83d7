#pragma once
// The HTML style set: the elements that give text a role (headings, addresses, definitions,
// emphasis, code ...) live in a document as text-layout styles named after the element. The
// import makes them (paragraph styles "P", "H1"-"H6", "ADDRESS", "DD", "DT"; character styles
// "CITE" ... "VAR"); the export recognises them by the same names. The element codes and names
// are listed here once, for both directions.
//
// A style is added only when the sheet has no style of its name: an existing one (a user's
// changed "H1", a second import) is left as it is.

#include <cstdint>
#include <string_view>

namespace vlk {

class CFontTable;
class CLayoutStyleSheet;

// Paragraph element codes (also the model's paragraph kinds): 1 P, 3-8 H1-H6, 9 ADDRESS, 10 DD,
// 11 DT; 12-19 are the list kinds, plain paragraphs like P.
namespace html_para {
inline constexpr int32_t kNone = 0;
inline constexpr int32_t kP = 1;
inline constexpr int32_t kH1 = 3;
inline constexpr int32_t kH6 = 8;
inline constexpr int32_t kAddress = 9;
inline constexpr int32_t kDd = 10;
inline constexpr int32_t kDt = 11;
inline constexpr int32_t kFirstList = 12;
inline constexpr int32_t kLastList = 19;
}  // namespace html_para

// Character element codes, in name order.
namespace html_char {
inline constexpr int32_t kNone = 0;
inline constexpr int32_t kCite = 1;
inline constexpr int32_t kCode = 2;
inline constexpr int32_t kDfn = 3;
inline constexpr int32_t kEm = 4;
inline constexpr int32_t kKbd = 5;
inline constexpr int32_t kSamp = 6;
inline constexpr int32_t kStrong = 7;
inline constexpr int32_t kTt = 8;
inline constexpr int32_t kVar = 9;
}  // namespace html_char

// The style id that stands for "no style".
inline constexpr uint16_t kNoHtmlStyle = 0xFFFF;

// Element names are compared without regard to ASCII case ("h1" is H1).
// "H1"-"H6" 3-8, "ADDRESS" 9, "DD" 10, "DT" 11; any other name (also "P") 0.
int32_t ParaElementOf(std::u16string_view name);
// "CITE" 1 ... "VAR" 9; any other name 0.
int32_t CharElementOf(std::u16string_view name);
// The style name of a paragraph element code ("P" for 1) or a character element code; "" for a
// code that names no style.
std::u16string_view ParaElementName(int32_t code);
std::u16string_view CharElementName(int32_t code);

// 0 for P and the list kinds (plain paragraphs), 1 for every other code.
int32_t IsPlainParaKind(int32_t code);

// HTML font sizes 1-7 in 0.01 mm: 222, 296, 370, 494, 617, 741, 1111; any other value 370.
int32_t SizeOfHtml(int32_t size);

// Adds the missing styles of the set (H1-H6, ADDRESS, DD, DT, then the nine character
// styles) in that order; 1, or 0 at the first style that cannot be added.
[[nodiscard]] int32_t CreateHtmlStyleSet(CLayoutStyleSheet& styles, CFontTable& fonts);

// The id of the paragraph style of an element code (P for 1), made when the sheet has none (P
// and the headings with 0.71 mm before and after). kNoHtmlStyle for a code without a style.
// false when the style could not be added.
[[nodiscard]] bool EnsureParaStyle(CLayoutStyleSheet& styles, CFontTable& fonts, int32_t code, uint16_t& outId);
// The same for the character styles; kNoHtmlStyle for a code without a style.
[[nodiscard]] bool EnsureCharStyle(CLayoutStyleSheet& styles, CFontTable& fonts, int32_t code, uint16_t& outId);
// The paragraph style that an imported paragraph of that element takes: EnsureParaStyle for the
// elements that are not plain paragraphs, kNoHtmlStyle for plain ones.
[[nodiscard]] bool ParaStyleIdOf(CLayoutStyleSheet& styles, CFontTable& fonts, int32_t code, uint16_t& outId);

// The font id of "face,style" (style "標準", "太字", "斜体" or "太字 斜体"), added to the table
// when new; CFontTable::kNoFont when the font service does not know it (nothing is added then).
[[nodiscard]] int16_t HtmlFontId(CFontTable& fonts, std::u16string_view face, std::u16string_view style);

}  // namespace vlk
