#pragma once
// The character runs and in-text items of one paragraph (or one range of a table cell) as the
// HTML export describes them to the model: attribute changes become style, size, colour and
// face ranges; line breaks, notes, rules, named positions, kept elements and embedded objects
// become solids; ruby, tabs with leaders, hyperlinks and other fields are rewritten in the
// text. Every unit inserted into or removed from the text is reported to the model, so the
// ranges already given stay right.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "control/html/html_export_session.h"
#include "platform/modules/html/html_model_records.h"

namespace vlk {

class CConvAttrResolver;
class CConvTextWalker;
class CHtmlTextBuffer;
class CTextStore;

// The run state of a character: its style flags, HTML size, colour and face.
struct HtmlRunState {
    bool Any = false;  // some flag of Style applies
    plat::html::HtmlCharStyle Style{};
    int32_t Size = -1;     // HTML size 1-7; -1 none
    int32_t Colour = -1;   // 0x00BBGGRR, as the document and the model keep it; -1 none
    std::u16string Face;   // at most 32 units; empty none
    bool operator==(const HtmlRunState&) const = default;
};

// What a paragraph's run walk works on.
struct HtmlRunContext {
    HtmlExportSession& Session;
    plat::ModuleWord Model = 0;
    CTextStore& Text;              // the builder's working text, or the source of a cell's ranges
    CConvAttrResolver& Resolver;   // bound to Text
    CConvTextWalker& Walker;       // over Text
    int32_t TextWidth = 0;         // 0.01 mm: for tabs and space fields drawn as rules
};

// What AddRuns reports of a paragraph.
struct HtmlRunResult {
    int32_t Removed = 0;          // net units removed from the text (negative: inserted)
    int32_t LeadingNonText = 0;   // units marked non-character at the paragraph start
    bool Rule = false;            // the paragraph became a horizontal rule
};

// The HTML size 1-7 of a font size in 0.01 mm.
[[nodiscard]] int32_t HtmlSizeOf(int32_t size);
// The leader string of a tab leader type and kind, and its width in characters.
struct HtmlLeader {
    std::u16string_view Units;
    int32_t Width = 1;
};
[[nodiscard]] HtmlLeader LeaderCharsOf(int32_t leaderType, int32_t leaderKind);
// The URL through NormalizeLink when it is a link of a scheme without a file; none otherwise.
[[nodiscard]] std::optional<std::u16string> NormalizeLinkTarget(std::u16string_view url);

// The run state of the characters at pos.
[[nodiscard]] HtmlRunState FillRunState(HtmlRunContext& context, int32_t pos);
// The model calls for a paragraph's own character attributes over [start, end] (a final
// paragraph end excluded); record null for a paragraph without a record. defaults receives
// the bold, italic, strike-through and underline that every run of the paragraph takes.
[[nodiscard]] bool ParagraphCharDefaults(HtmlRunContext& context, const plat::html::HtmlParaRecord* record,
                                         plat::html::HtmlCharStyle& defaults, int32_t start, int32_t end);
// The runs and items of the paragraph [start, end] of the working text; end moves with the
// units removed and inserted.
[[nodiscard]] bool AddRuns(HtmlRunContext& context, const plat::html::HtmlCharStyle& defaults, int32_t start,
                           int32_t& end, HtmlRunResult& result);
// The same for the range [start, end) of a table cell: its text is appended to cell, whose
// length is the range's position in the cell text; lastRange drops a final paragraph end.
[[nodiscard]] bool AddRangeRuns(HtmlRunContext& context, int32_t start, int32_t end, CHtmlTextBuffer& cell,
                                bool lastRange);

}  // namespace vlk
