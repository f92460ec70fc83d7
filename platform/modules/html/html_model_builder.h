#pragma once
// Builds an HtmlModelDocument from the parser's three data blocks (head, body attributes, body
// text), each read through the HtmlTagStream under one of its tag-data handles.
//
// What the elements become:
// - paragraphs: one per paragraph end (unit 10) of the body text, with the element code of the
//   innermost P, H1-H6, ADDRESS, DD, DT or LI (the first paragraph of an LI only; its list's
//   TYPE, START and the LI's VALUE give the kind 12-19 and the counter), 20 inside a table
//   (list items keep their kind) or when it holds nothing but one picture, applet, plug-in or
//   marquee; the innermost ALIGN of P, H1-H6, DIV or CENTER; one indent step per BLOCKQUOTE
//   (both sides), DD and list level; wide spacing when a STYLE of the paragraph's blocks sets a
//   line-height above 140 percent;
// - character runs: the phrase and font elements' flags, FONT SIZE (BASEFONT the base of
//   relative sizes), COLOR and FACE;
// - links: A HREF with its TARGET, in order (an A inside an A is not a link of its own);
// - solids at their kSolidUnit: IMG, A NAME, HR, APPLET (its PARAMs), EMBED, MARQUEE, SCRIPT,
//   STYLE, comments (a comment whose text begins "NOTE:" is a note, solid 506) and elements the
//   model does not know (kept, 599);
// - tables: the outermost TABLE elements with their grids (TR, TD, TH, spans);
// - maps: MAP with its AREAs, by NAME; the document information from the head (TITLE, META
//   keywords, BASE) and the BODY element.
// Nesting, spans, grid sizes, areas and texts are bounded (the k* limits below); what lies past
// a bound is dropped, never read further.

#include <cstdint>

#include "platform/modules/html/html_model_document.h"
#include "platform/modules/html/html_model_records.h"

namespace plat::html {

inline constexpr size_t kMaxModelNesting = 512;      // deeper elements add nothing
inline constexpr int32_t kMaxTableColumns = 256;
inline constexpr int32_t kMaxTableRows = 20000;
inline constexpr int32_t kMaxColumnSpan = 64;
inline constexpr int32_t kMaxRowSpan = 1000;
inline constexpr size_t kMaxMapAreas = 1024;
inline constexpr size_t kMaxModelText = size_t{1} << 20;  // units of one stored text
inline constexpr int32_t kMaxIndentSteps = 20;

// Rebuilds document from the blocks (each may be null). False when the body text is longer than
// the model can map; the document is then empty.
[[nodiscard]] bool BuildHtmlModel(HtmlModelDocument& document, const HtmlDataBlock* head,
                                  const HtmlDataBlock* bodyAttributes, const HtmlDataBlock* body);

// The stream under the first of a block's handles that holds one; null when none does.
[[nodiscard]] const HtmlTagStream* StreamOfBlock(const HtmlDataBlock& block);

}  // namespace plat::html
