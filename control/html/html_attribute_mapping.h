#pragma once
// Paragraph and character attributes of an imported HTML page, from the model's records onto the
// body text: a paragraph's style, alignment, indents and wide spacing go into its attribute
// block; a run's decorations, size, colour, face and element style into its characters' records.

#include <cstdint>

#include "platform/modules/html/html_model_records.h"

namespace vlk {

class CFontTable;
class CLayoutStyleSheet;
class CTextStore;

// What the attributes are written into: the text and the tables its ids name.
struct HtmlAttributeTarget {
    CTextStore& text;
    CLayoutStyleSheet& styles;
    CFontTable& fonts;
};

// Attribute-block keys the mapping writes.
namespace html_block_key {
inline constexpr uint16_t kStyle = 0;         // the paragraph's text style
inline constexpr uint16_t kSpaceBefore = 34;  // wide spacing: 1.41 mm before
inline constexpr uint16_t kAlignment = 36;    // 0 left, 1 centre, 2 right
inline constexpr uint16_t kIndents = 38;      // {1 (0.01 mm), left, right, left, right}
}  // namespace html_block_key

// One indent step of the model in 0.01 mm.
inline constexpr int32_t kHtmlIndentStep = 925;

// The paragraph whose block governs `position` (its first unit) takes the record's attributes;
// styleId (kNoHtmlStyle none, from ParaStyleIdOf) goes under key 0. A plain paragraph with no
// attribute, or with an alignment code other than 5, 10 or 11, gets nothing. The block there is
// reused, else an empty one is made at `position`. `inserted` receives the units the text grew
// by (also when it fails part way). false when the block cannot be made or a value not written.
[[nodiscard]] bool ApplyParaAttrs(CTextStore& text, const plat::html::HtmlParaRecord& record, int32_t position,
                                  uint16_t styleId, int32_t& inserted);

// The `length` characters from `position` take the run's attributes over their own records:
// strike-through, underline, superscript or subscript (half width and height, raised or
// lowered), the HTML size, the colour (text and decoration), the first face of the list that
// the font service knows (as a regular font), bold, italic and the first character element of
// VAR, TT, STRONG, SAMP, KBD, EM, DFN, CODE, CITE as character style (STRONG after it adds bold;
// EM, DFN and CITE italic). With an explicit face, a run in an ADDRESS paragraph keeps italic and
// one in a heading bold (paraElement: the paragraph's element code). A record without any
// attribute changes nothing. false when a style cannot be added or the records cannot be read or
// written whole (the range must lie before the end mark).
[[nodiscard]] bool ApplyCharAttrs(const HtmlAttributeTarget& target, const plat::html::HtmlCharRecord& record,
                                  int32_t paraElement, int32_t position, int32_t length);

}  // namespace vlk
