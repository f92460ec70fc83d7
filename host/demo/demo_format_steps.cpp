/*
 * Gives an open document its fonts and styles through the engine's own tables and prints what came
 * of it, then shows how the engine writes numbers. SetUpFonts and SetUpStyles stop at the first
 * step that fails and report it; what was changed up to then stays in the document. The engine
 * calls do not agree on their success value, so each result is tested in its own way.
 */
#include "host/demo/demo_format_steps.h"

#include <iostream>
#include <string>
#include <vector>

#include "control/core/shell/undo_journal.h"
#include "control/document/document_model.h"
#include "control/links/number_style.h"
#include "control/links/number_to_text.h"
#include "control/styles/font_table.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/page_layout_style.h"
#include "control/styles/text_layout_style.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/lazy_text_store.h"
#include "host/demo/demo_document.h"
#include "host/demo/demo_report.h"
#include "platform/text/font_service.h"

namespace khost::demo {

namespace {

constexpr int32_t kRankedStyles = 3;
constexpr std::u16string_view kTopAreaText = u"社内報　第十二号";
// The largest number of page references, which bounds the kanji and formal numerals.
constexpr int16_t kNumberLimit = 32767;

void PrintTextStyles(const vlk::CLayoutStyleSheet& sheet) {
    std::cout << "  text styles:";
    for (size_t index = 0; index < sheet.GetTextStyleCount(); ++index) {
        std::u16string name;
        static_cast<void>(sheet.GetTextStyleAt(index, nullptr, nullptr, &name));  // the index is below the count
        std::cout << ' ' << Utf8(name);
    }
    std::cout << "\n  page styles:";
    for (size_t index = 0; index < sheet.GetPageStyleCount(); ++index) {
        std::u16string name;
        vlk::CPageLayoutStyle record{};
        // The record is fetched along with the name because the direction printed below is read
        // from it.
        static_cast<void>(sheet.GetPageStyleAt(index, nullptr, &record, &name));  // the index is below the count
        std::cout << ' ' << Utf8(name) << (record.TextFlow == kVerticalTextFlow ? " (vertical writing)" : "");
    }
    std::cout << '\n';
}

}  // namespace

// The document has to be open. fixedFonts only chooses the section title; the faces come from
// whichever font service is current, so the caller has to have set that up to match. With a
// firstParagraphEnd of 0 no text attributes are changed.
bool SetUpFonts(DemoDocument& document, int32_t firstParagraphEnd, bool fixedFonts) {
    PrintSection(fixedFonts ? "Fonts (fixed font set)" : "Fonts (fontconfig)");
    vlk::CFontTable& fonts = *document.Model().GetFontTable();
    int16_t japanese = vlk::CFontTable::kNoFont;
    int16_t roman = vlk::CFontTable::kNoFont;
    int16_t heading = vlk::CFontTable::kNoFont;
    const plat::FontDescription sans = plat::CurrentFontService().DefaultDescription(plat::DefaultFont::kA);
    // Each call hands its font id back through its first argument, and the first failure ends the
    // chain, so the ids are used only when all three were found.
    if (fonts.GetDefaultJapaneseFont(japanese) == 0 || fonts.GetDefaultRomanFont(roman) == 0 ||
        fonts.FindOrAddByName(heading, sans.FaceName()) == 0) {
        return ReportFailure("finding Japanese and Roman faces");
    }
    if (firstParagraphEnd > 0) {
        // Starts from the blank record, so apart from font and bold the paragraph gets blank
        // attributes.
        vlk::CTextAttrRecord record = vlk::CTextAttrRecord::Blank();
        record.Font = static_cast<uint16_t>(heading);
        record.SetBold(true);
        // SetCharAttrs reads one record for each unit, so the same record is repeated over the
        // whole range.
        const std::vector<vlk::CTextAttrRecord> records(static_cast<size_t>(firstParagraphEnd), record);
        document.Journal().StoreUndoStep();
        // The call returns how many units it set; fewer than asked for counts as a failure.
        if (document.Body().SetCharAttrs(0, firstParagraphEnd, records.data()) != firstParagraphEnd) {
            return ReportFailure("setting the first paragraph's font");
        }
    }
    for (const int16_t id : {japanese, roman, heading}) {
        vlk::CWString key;
        static_cast<void>(fonts.GetFontKey(id, key));  // an unknown font prints an empty key
        // Japanese is asked first, so a font that answers to both scripts is listed as Japanese.
        const char* script = fonts.IsJapaneseFont(id) ? "Japanese" : fonts.IsRomanFont(id) ? "Roman" : "other";
        std::cout << "  font " << id << ": " << Utf8(key.View()) << " (" << script << ")"
                  << (id == heading ? ", the first paragraph in bold" : "") << '\n';
    }
    std::cout << "  table: " << fonts.GetCount() << " fonts\n";
    return true;
}

bool SetUpStyles(DemoDocument& document) {
    PrintSection("Style sheet");
    vlk::CLayoutStyleSheet& sheet = *document.Model().GetStyleSheet();
    std::cout << "  ranked text styles:";
    bool ranked = true;
    // Ranks count from 1, and the loop ends after the first one that cannot be added; the failure
    // is reported once the printed line is closed.
    for (int32_t rank = 1; rank <= kRankedStyles && ranked; ++rank) {
        std::u16string name;
        ranked = sheet.AddBuiltinTextStyle(rank, nullptr, nullptr, &name) == 1;
        std::cout << ' ' << Utf8(name);
    }
    std::cout << '\n';
    if (!ranked) return ReportFailure("adding the ranked styles");

    vlk::CTextLayoutStyle body{};
    vlk::ResetTextLayoutStyle(body);
    // The four indents go together: the ones not set are 0, not left unset. The first line
    // starts at the shift base: equal to the head indent, it keeps no shift of its own.
    body.IndentMode = 0;  // in characters
    body.IndentHead = body.IndentHeadShiftBase = 1;
    body.IndentEnd = body.IndentEndShiftBase = 0;
    document.Journal().StoreUndoStep();
    // Here 0 means success, as with AddPageStyle below, whereas AddBuiltinTextStyle and
    // DocLayoutToPageStyle report success with 1.
    if (sheet.AddTextStyle(body, u"本文", nullptr, vlk::CLayoutStyleSheet::kAnyStyleId) != 0) {
        return ReportFailure("adding a text style");
    }

    const int32_t topArea = sheet.GetDecorationStoreId(0, vlk::CHeaderFooterRecord::kOddTop);
    vlk::CTextStore* top = nullptr;
    // A negative id means there is no such area and has to be caught before the cast to an
    // unsigned id. The text goes in at position 0, ahead of anything the store already holds.
    if (topArea < 0 || !document.Model().GetTextStores()->FindStore(static_cast<uint16_t>(topArea), top) ||
        top->InsertChars(0, static_cast<int32_t>(kTopAreaText.size()), kTopAreaText.data()) == 0) {
        return ReportFailure("writing the top decoration text");
    }

    // The page style takes copies of the layout's decoration texts in stores of its own.
    vlk::CPageLayoutStyle vertical{};
    // Has to follow the insertion above: the copies are taken now, so a text written later would
    // be missing from the page style.
    if (sheet.DocLayoutToPageStyle(vertical, true) != 1) return ReportFailure("making a page style");
    // Set on the new style only, so the document's own page layout keeps its direction.
    vertical.TextFlow = kVerticalTextFlow;
    if (sheet.AddPageStyle(vertical, u"縦書き", nullptr, vlk::CLayoutStyleSheet::kAnyStyleId) != 0) {
        return ReportFailure("adding a page style");
    }

    PrintTextStyles(sheet);
    std::cout << "  top decoration area: " << Quoted(kTopAreaText) << '\n';
    return true;
}

void PrintNumbers() {
    PrintSection("Numbers (kanji / formal / roman / iroha)");
    for (const int16_t value : {3, 12, 20, 48, 2026}) {
        // kNumberLimit is the largest int16_t, so no value of the list can exceed it; a sign in
        // place of a number comes from the range of the style itself.
        std::cout << "  " << value << ": " << Utf8(vlk::FormatNumber(value, vlk::number_style::kKanji, kNumberLimit))
                  << " / " << Utf8(vlk::FormatNumber(value, vlk::number_style::kDaiji, kNumberLimit)) << " / "
                  << Utf8(vlk::FormatNumber(value, vlk::number_style::kUpperRoman, kNumberLimit)) << " / "
                  << Utf8(vlk::FormatNumber(value, vlk::number_style::kKanaIroha, kNumberLimit)) << '\n';
    }
    std::cout << "  (\"=\" and \"==\" stand for a number outside the style's range)\n";
}

}  // namespace khost::demo
