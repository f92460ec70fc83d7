/*
 * Prints how sample positions in a document resolve their character, paragraph and geometry
 * values, and for the cascaded ones which level supplied them. ShowAreaContexts first changes the
 * body by styling its second paragraph, then runs PrintArea in a context for each sample. Inside a
 * context the paragraph is loaded and the position selected before the levels are read. The style
 * change stays in the document afterwards, with an undo step stored ahead of it.
 */
#include "host/demo/demo_area_steps.h"

#include <array>
#include <iostream>
#include <string>
#include <string_view>

#include "control/areas/attribute_cascade.h"
#include "control/areas/text_area_context.h"
#include "control/core/shell/undo_journal.h"
#include "control/document/document_model.h"
#include "control/styles/header_footer_record.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/area_descriptor.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/char_format.h"
#include "control/textstore/lazy_text_store.h"
#include "host/demo/demo_document.h"
#include "host/demo/demo_report.h"

namespace khost::demo {

namespace {

constexpr std::u16string_view kBodyStyleName = u"本文";
constexpr uint16_t kStyleIdKey = 0;
constexpr size_t kAreaLabelWidth = 26;

// Gives the wording printed in brackets after a resolved value; a source outside the listed levels
// prints as "?".
const char* LevelName(vlk::AttrSource source) {
    switch (source) {
        case vlk::AttrSource::CharRecord: return "character record";
        case vlk::AttrSource::CharStyle: return "character style";
        case vlk::AttrSource::EnclosingField: return "enclosing field";
        case vlk::AttrSource::ParaData: return "paragraph data";
        case vlk::AttrSource::ParaStyle: return "paragraph style";
        case vlk::AttrSource::AreaRecord: return "area format";
        case vlk::AttrSource::PageStyle: return "page style";
        case vlk::AttrSource::DocPageLayout: return "document page layout";
    }
    return "?";
}

// For values that come from the cascade; PrintValue serves those that have no source level to
// show.
void PrintResolved(std::string_view label, const std::string& value, vlk::AttrSource source) {
    std::cout << "    " << Padded(label, kAreaLabelWidth) << Padded(value, 12) << "(" << LevelName(source) << ")\n";
}

void PrintValue(std::string_view label, const std::string& value) {
    std::cout << "    " << Padded(label, kAreaLabelWidth) << value << '\n';
}

// The unit of the number depends on the flag, so the suffix must go with it: 50 with Absolute set
// reads "50 abs", otherwise "50 rel".
std::string Spacing(vlk::SpacingPair pair) {
    return std::to_string(pair.Value) + (pair.Absolute != 0 ? " abs" : " rel");
}

// The position right after the first paragraph end of the store, or -1.
int32_t SecondParagraphStart(vlk::CTextStore& store) {
    constexpr int32_t kWindow = 256;
    std::array<char16_t, kWindow> units{};
    // Reads the store in windows of up to 256 units. A paragraph end at index 3 of the window that
    // starts at 256 gives 256 + 3 + 1 = 260.
    for (int32_t pos = 0; pos < store.GetCount();) {
        const int32_t read = store.GetChars(pos, kWindow, units.data());
        // A read that brings nothing would leave pos where it is and loop forever, so it ends the
        // search.
        if (read <= 0) return -1;
        for (int32_t i = 0; i < read; ++i) {
            if (units[static_cast<size_t>(i)] == u'\r' || units[static_cast<size_t>(i)] == u'\n') return pos + i + 1;
        }
        // Moves on by what was really read, as a window may come back shorter than asked.
        pos += read;
    }
    return -1;
}

// Gives the paragraph at start the text style named name through an attribute block.
[[nodiscard]] bool SetParagraphStyle(DemoDocument& document, int32_t start, std::u16string_view name) {
    // The sheet is dereferenced untested, so the document's model must already have one.
    const vlk::CLayoutStyleSheet& sheet = *document.Model().GetStyleSheet();
    for (size_t index = 0; index < sheet.GetTextStyleCount(); ++index) {
        uint16_t id = 0;
        std::u16string styleName;
        // Styles that cannot be read are skipped like those of another name; the first match
        // decides the result.
        if (sheet.GetTextStyleAt(index, &id, nullptr, &styleName) == 0 || styleName != name) continue;
        // The undo step is stored before the block touches the body, and only once the style is
        // known to exist.
        document.Journal().StoreUndoStep();
        vlk::CAttrBlock block(&document.Body());
        int32_t length = 0;
        int32_t delta = 0;
        const char16_t value = static_cast<char16_t>(id);
        // The value is one unit long, the style's id. It is set only if the block was created.
        return block.Create(start, length) != 0 && block.SetValue(kStyleIdKey, 1, &value, delta) != 0;
    }
    return false;
}

// What one area context resolves at text position pos of its area.
void PrintArea(vlk::CTextAreaContext& context, int32_t pos) {
    // The paragraph has to be loaded before a position in it is selected. If that fails nothing is
    // printed, yet ShowArea still reports success.
    if (context.LoadParagraph(pos) == 0) return;
    static_cast<void>(context.SelectPosition(pos));  // the flags answer is not needed here
    // Taken after the selection, so that the levels belong to pos.
    const vlk::AreaLevels levels = context.Levels();
    std::cout << "  character at " << pos << ":\n";
    const vlk::Resolved<uint32_t> color = vlk::ResolveCharColor(levels);
    // Drops the first ten characters of the hex text, which must be at least that long because
    // substr throws beyond the end.
    PrintResolved("colour", Hex(color.Value).substr(10), color.Source);
    const vlk::Resolved<int32_t> size = vlk::ResolveCharSize(levels);
    PrintResolved("paragraph character size", std::to_string(size.Value), size.Source);
    const vlk::CCharFormat format = context.GetCharFormatAt();
    // Only the first font entry is shown, and "bold" only when its flag is exactly 1.
    PrintValue("font, with its record", std::to_string(format.FontIds[0]) + (format.Bold[0] == 1 ? " bold" : ""));
    std::cout << "  paragraph:\n";
    const vlk::Resolved<int32_t> alignment = context.GetAlignment();
    PrintResolved("alignment", std::to_string(alignment.Value), alignment.Source);
    const vlk::Resolved<vlk::IndentSet> indents = context.GetIndentSet();
    PrintResolved("head indent", std::to_string(indents.Value.Head) + (indents.Value.Mode != 0 ? " abs" : " rel"),
                  indents.Source);
    const vlk::Resolved<int32_t> forbidden = context.GetForbiddenMode();
    PrintResolved("forbidden characters", std::to_string(forbidden.Value), forbidden.Source);
    const vlk::Resolved<int32_t> hanging = context.GetHangingMode();
    PrintResolved("hanging punctuation", std::to_string(hanging.Value), hanging.Source);
    const vlk::Resolved<int32_t> pitchMode = context.ResolvePitchModeHere();
    // Any mode other than 1 is printed as "count".
    PrintResolved("pitch mode", pitchMode.Value == 1 ? "pitch" : "count", pitchMode.Source);
    std::cout << "  geometry (1/100 mm):\n";
    const vlk::AreaSize text = context.GetTextAreaSize();
    PrintValue("writing", context.IsVertical() != 0 ? "vertical" : "horizontal");
    PrintValue("text area", std::to_string(text.Width) + " x " + std::to_string(text.Height));
    PrintValue("line length", std::to_string(context.GetLineLength()));
    PrintValue("characters per line", std::to_string(context.GetCharsPerLine()));
    PrintValue("half pitch", std::to_string(context.GetHalfPitch()));
    PrintValue("character spacing", Spacing(context.GetCharSpace()));
    PrintValue("line gap", std::to_string(context.GetLineGapAbsolute()));
    // The context counts the gaps between columns, so 2 gaps mean 3 columns and none means 1.
    PrintValue("columns", std::to_string(context.GetColumnGapCount() + 1));
}

// Runs PrintArea in a context made for the area. Since the callback answers true in every case, a
// false result comes from ShowInAreaContext itself.
[[nodiscard]] bool ShowArea(DemoDocument& document, std::string_view title, const vlk::AreaDescriptor& area,
                            int32_t pos) {
    return ShowInAreaContext(document, title, area, [pos](vlk::CTextAreaContext& context) {
        PrintArea(context, pos);
        return true;
    });
}

}  // namespace

bool ShowAreaContexts(DemoDocument& document) {
    PrintSection("Area contexts (value and the level it came from)");
    const int32_t second = SecondParagraphStart(document.Body());
    // The position is tested first, so a body without a paragraph end never reaches the styling
    // with -1.
    if (second < 0 || !SetParagraphStyle(document, second, kBodyStyleName)) {
        return ReportFailure("giving the second paragraph its style");
    }
    using vlk::AreaDescriptor;
    // The first sample that fails stops the chain, and the later ones are not printed. The second
    // body sample relies on the style set above.
    return ShowArea(document, "body, first paragraph (bold heading font):", {AreaDescriptor::kBody, 0, 0, 0}, 0) &&
           ShowArea(document, "body, second paragraph (style \"本文\"):", {AreaDescriptor::kBody, 0, 0, 0},
                    second) &&
           ShowArea(document, "footnote area:", {AreaDescriptor::kFootnote, 0, 0, 0}, 0) &&
           ShowArea(document, "top decoration area:",
                    {AreaDescriptor::kDecoration, 0, 0, vlk::CHeaderFooterRecord::kOddTop}, 0);
}

}  // namespace khost::demo
