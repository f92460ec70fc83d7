// CHtmlReader's steps that stand on the conversion's other pieces: the HTML options, the style
// set, the page metrics, the links, the table importer, the object builders and step, and the
// linked-file list.

#include <new>

#include "control/core/runtime/runtime_library_entries.h"
#include "control/html/html_attribute_mapping.h"
#include "control/html/html_import_site.h"
#include "control/html/html_link_converter.h"
#include "control/html/html_link_list.h"
#include "control/html/html_object_builder.h"
#include "control/html/html_object_calls.h"
#include "control/html/html_object_step.h"
#include "control/html/html_object_table.h"
#include "control/html/html_options.h"
#include "control/html/html_page_metrics.h"
#include "control/html/html_reader.h"
#include "control/html/html_style_set.h"
#include "control/html/html_table_importer.h"
#include "control/styles/layout_style_sheet.h"

namespace vlk {

std::optional<std::u16string> CHtmlReader::ReadRuleOption() {
    std::u16string rule;
    // A result of 0 from the read gives nullopt, which keeps a missing value apart from a value
    // that was read.
    if (ReadHtmlOptionString(kHtmlRuleValue, rule, kHtmlRuleByteLimit) == 0) return std::nullopt;
    return rule;
}

// The role styles, and "P" with them: a page's paragraphs keep no style of their own, but the
// document holds the paragraph style of the element they came from, as the writer gives it back.
bool CHtmlReader::CreateStyleSet() {
    CLayoutStyleSheet* styles = site_.StyleSheet();
    CFontTable* fonts = site_.FontTable();
    uint16_t paragraphStyle = 0;
    // CreateHtmlStyleSet leaves P out, so P is ensured separately, after the others. The id is not
    // needed here, only the style's presence. The chain stops at the first failure, and styles
    // added before it stay in the sheet.
    return styles != nullptr && fonts != nullptr && CreateHtmlStyleSet(*styles, *fonts) != 0 &&
           EnsureParaStyle(*styles, *fonts, html_para::kP, paragraphStyle);
}

void CHtmlReader::ReadPageMetrics() {
    const CLayoutStyleSheet* styles = site_.StyleSheet();
    // Without a style sheet the metrics are still asked for, with a null layout, so that all three
    // session fields are set in either case.
    const HtmlPageMetrics metrics = PageTextMetrics(styles != nullptr ? &styles->DocPageLayout() : nullptr);
    session_.charsPerLine = metrics.charsPerLine;
    session_.textWidth = metrics.textWidth;
    session_.textHeight = metrics.textHeight;
}

bool CHtmlReader::AddBackgroundImage(const std::u16string& url) {
    return html_calls::AddLinkUse(session_, link_cell_kind::kBackground, nullptr, 0, -1, -1, url);
}

bool CHtmlReader::ResolveLinkedObjects() { return ResolveHtmlObjects(session_) != 0; }

void CHtmlReader::FreeLinkedFiles() {
    CHtmlLinkList* links = session_.links;
    if (links == nullptr) return;
    // The use cells are deleted one by one before Clear, since the list is what leads to them:
    // once it is emptied they could no longer be reached. A use that GetUse does not give is
    // passed over.
    for (int32_t i = 0; i < links->Count(); ++i) {
        const int32_t uses = links->GetUseCount(i);
        for (int32_t use = 0; use < uses; ++use) {
            HtmlLinkCell* cell = nullptr;
            int32_t frame = 0;
            if (links->GetUse(i, use, cell, frame)) delete cell;
        }
    }
    links->Clear();
}

bool CHtmlReader::IsLinkWithFile(std::u16string_view url) { return IsLinkSchemeWithoutFile(url) != 0; }

bool CHtmlReader::ApplyParagraphStyle(int32_t p, const plat::html::HtmlParaInfo& info) {
    CLayoutStyleSheet* styles = site_.StyleSheet();
    CFontTable* fonts = site_.FontTable();
    if (styles == nullptr || fonts == nullptr) return false;
    uint16_t style = kNoHtmlStyle;
    // The style is made now if the sheet lacks it. A plain paragraph succeeds too, with
    // kNoHtmlStyle as its style.
    if (!ParaStyleIdOf(*styles, *fonts, info.record.element, style)) return false;
    int32_t inserted = 0;
    const bool applied = ApplyParaAttrs(*session_.body, info.record, p, style, inserted);
    // Units that ApplyParaAttrs put into the body are repeated in the model at the same place,
    // even when it reports failure. Otherwise every later model position would be off by that
    // number.
    if (inserted > 0) static_cast<void>(rtlib::HteInsertText(session_.model, p, inserted, kModelText));
    return applied;
}

bool CHtmlReader::ConvertLinks() { return ConvertHtmlLinks(session_) != 0; }

int32_t CHtmlReader::BuildTableAt(int32_t pos, int32_t key) {
    HtmlObjectWord words[kMaxHtmlObjectWords]{};
    // -1 tells the caller that the key has no table record.
    if (!session_.objects->Get(html_kind::kTable, key, words)) return -1;
    // The importer is a temporary that lives for this one Build, so nothing it holds carries over
    // to the next table.
    return CHtmlTableImporter(session_).Build(HtmlTableRecord::FromWords(words), pos);
}

bool CHtmlReader::BuildObjectAt(int32_t kind, std::span<const HtmlObjectWord> words, int32_t q) {
    return BuildHtmlObject(session_, kind, words, q) != 0;
}

}  // namespace vlk
