/*
 * Breaks the body text into lines and prints where each ends and why, once per writing direction.
 * ShowLineLayout looks up the vertical page style and calls ShowLines for two area descriptors;
 * PrintLines receives the area context for each and wires a line table to the text, the
 * measurement and the breaking rules. Lines are built strictly in sequence, because the end of one
 * gives the start position and flags of the next. The printed text comes from the table's item
 * array, so it is read right after its line is built.
 */
#include "host/demo/demo_line_steps.h"

#include <iostream>
#include <string>
#include <string_view>

#include "control/areas/text_area_context.h"
#include "control/document/document_model.h"
#include "control/layout/area_line_context.h"
#include "control/layout/area_measure_context.h"
#include "control/layout/font_line_measure.h"
#include "control/layout/japanese_break_rules.h"
#include "control/layout/line_break_settings.h"
#include "control/layout/line_table.h"
#include "control/layout/measuring_devices.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/area_descriptor.h"
#include "host/demo/demo_document.h"
#include "host/demo/demo_report.h"

namespace khost::demo {

namespace {

// An upper limit; a short text ends the loop sooner.
constexpr int32_t kShownLines = 12;
// Must match the style's name in the document's style sheet, or ShowLineLayout fails before
// printing a line.
constexpr std::u16string_view kVerticalStyleName = u"縦書き";

// The switch has no default, so a compiler can warn about an enumerator that is missing; a value
// outside the enumeration gives "?".
const char* RuleName(vlk::LineEndRule rule) {
    using enum vlk::LineEndRule;
    switch (rule) {
        case None: return "none";
        case TextEnd: return "end of text";
        case BreakCode: return "break code";
        case LimitCut: return "cut at the limit";
        case Tab: return "tab";
        case HeadPushIn: return "head list, pushed in";
        case HeadPushOut: return "head list, pushed out";
        case TailPushIn: return "tail list, pushed in";
        case TailPushOut: return "tail list, pushed out";
        case Hanging: return "hanging punctuation";
        case UndividedRun: return "undivided run";
        case WordWrap: return "word wrap";
        case Hyphenation: return "hyphenation";
    }
    return "?";
}

// The rule that ended a line: that of its last segment that took text.
vlk::LineEndRule EndRuleOf(const vlk::CALayoutLine& line) {
    // Walks from the back, so trailing segments that took no text are passed over. With the rules
    // Tab, WordWrap, None the answer is WordWrap.
    for (auto segment = line.Segments.rbegin(); segment != line.Segments.rend(); ++segment) {
        if (segment->EndRule != vlk::LineEndRule::None) return segment->EndRule;
    }
    return vlk::LineEndRule::None;
}

// What the line just built shows: the printable codes of its measured items.
std::u16string BuiltLineText(vlk::CALineTable& table) {
    std::u16string text;
    // The end index is exclusive. The items are those of the latest BuildLine call, so this must
    // run before the next line is built.
    for (int32_t index = 0; table.ItemArray != nullptr && index < table.LineEndIndex; ++index) {
        const vlk::CALineItem* item = table.ItemArray->RecordOfItem(index);
        if (item == nullptr) break;
        // Drops control codes such as a line feed (0x0A) as well as the end-of-text code, which
        // have no visible character.
        if (item->Code >= 0x20 && item->Code != vlk::layout_code::kEndOfText) {
            text.push_back(static_cast<char16_t>(item->Code));
        }
    }
    return text;
}

// The table's base format: that of the first position without local attributes (the heading
// is set bold in a font of its own), else that of the last position.
void ReadBaseFormat(vlk::CAreaMeasureContext& measureContext, vlk::CALineTable& table) {
    // Each call writes into the table's format, so the last one read simply stays when no position
    // qualifies. The end position is included, so even an empty text gets one reading.
    for (int32_t pos = 0; pos <= table.TextEnd(); ++pos) {
        if (measureContext.LocalFormatAt(pos, *table.CharFormat)) return;
    }
}

// Builds and prints the first lines of the area's text, the area context wired to the line
// table as the layout does it: its line settings and segments, measurement over the document's
// fonts, and the breaking rules with the context's settings and head and tail lists.
[[nodiscard]] bool PrintLines(DemoDocument& document, vlk::CTextAreaContext& context) {
    vlk::CALineTable table(nullptr, nullptr);
    // Makes the table's first line, which is fetched by index 0 below.
    if (table.Reset(0) != 1) return ReportFailure("making a line table");
    table.BindText(context.GetTextStore(), context.GetFieldAccess());
    table.AreaContext = &context;
    vlk::CAreaMeasureContext measureContext(table, context, *document.Model().GetFontTable(), vlk::MeasureSettings{});
    ReadBaseFormat(measureContext, table);
    vlk::CMeasuringDevice devices;
    vlk::CFontLineMeasure measure(measureContext, devices);
    vlk::CJapaneseBreakRules rules;
    vlk::CAreaLineContext lineContext(context);
    // The table is given the addresses of locals, so these must live as long as lines are being
    // built.
    table.BindBuilding(&lineContext, &measure, &rules);

    std::cout << "  " << (context.IsVertical() != 0 ? "vertical" : "horizontal") << " writing, line length "
              << context.GetLineLength() << ":\n";
    // The first line has no predecessor to set its flags, so they are set by hand; the end of the
    // loop does this for later lines.
    table.GetLine(0)->Flags |= vlk::line_flag::kParagraphStart | vlk::line_flag::kBoxStart;
    for (int32_t index = 0; index < kShownLines; ++index) {
        vlk::CALayoutLine& line = *table.GetLine(index);
        const int32_t start = line.StartPos();
        // A line that starts exactly at the text end is still built, and one past it ends the
        // loop.
        if (start > table.TextEnd()) break;
        // The settings are read again when LoadParagraph reports a nonzero result; otherwise the
        // rules keep those of the line before.
        if (context.LoadParagraph(start) != 0) rules.SetSettings(vlk::ReadLineBreakSettings(context));
        const int32_t next = table.BuildLine(index);
        // Each line must move forward. Without this test the loop would lay out the same position
        // again.
        if (next <= start) return ReportFailure("building line " + std::to_string(index));
        std::cout << "    " << Padded(std::to_string(start), 5) << Padded(std::to_string(line.UsedWidth), 7)
                  << Padded(RuleName(EndRuleOf(line)), 23) << Quoted(BuiltLineText(table)) << '\n';
        // A line can have several segments, and a single one with the flag is enough to end the
        // paragraph.
        bool endsParagraph = false;
        for (const vlk::CALineSegment& segment : line.Segments) {
            endsParagraph |= (segment.Flags & vlk::segment_flag::kEndsParagraph) != 0;
        }
        vlk::CALayoutLine* following = table.GetOrAppendNextLine(index);
        if (following == nullptr) return ReportFailure("adding a line");
        // Continues without a gap: if a line starts at 0 and BuildLine returns 38, the next starts
        // at 38. The flags are assigned, not added, so old ones do not remain.
        following->Segments.front().StartPos = next;
        following->Flags = endsParagraph ? vlk::line_flag::kParagraphStart : 0;
    }
    return true;
}

[[nodiscard]] bool ShowLines(DemoDocument& document, std::string_view title, const vlk::AreaDescriptor& area) {
    return ShowInAreaContext(document, title, area,
                             [&document](vlk::CTextAreaContext& context) { return PrintLines(document, context); });
}

}  // namespace

bool ShowLineLayout(DemoDocument& document, bool fixedFonts) {
    PrintSection("Lines of the body (start, width, the rule that ended the line, text)");
    // Kept as a named local so that it lasts until both writings are printed; a temporary would be
    // gone after this statement.
    const DemoMeasuring measuring(fixedFonts);

    uint16_t verticalId = 0;
    if (document.Model().GetStyleSheet()->GetPageStyleByName(kVerticalStyleName, &verticalId, nullptr) == 0) {
        return ReportFailure("finding the page style \"縦書き\"");
    }
    using vlk::AreaDescriptor;
    // The two descriptors differ in their third value alone: 0 for the document's page layout, the
    // style's id for the vertical one. The second is skipped when the first fails.
    return ShowLines(document, "body, document page layout:", {AreaDescriptor::kBody, 0, 0, 0}) &&
           ShowLines(document, "body, page style \"縦書き\":", {AreaDescriptor::kBody, 0, verticalId, 0});
}

}  // namespace khost::demo
