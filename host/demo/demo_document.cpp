/*
 * Builds a document engine on a control, hands out its body text and mark table, and fills demo
 * documents with sample text. The constructor settles whether the document counts as open, and
 * SetVerticalWriting and MakeWritingPair test that before they touch the model or the body. A
 * vertical document gets its writing direction first and its text second.
 */
#include "host/demo/demo_document.h"

#include <iostream>
#include <string>

#include "control/areas/text_area_context.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/area_descriptor.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/lazy_text_store.h"
#include "control/textstore/text_position_table.h"
#include "host/demo/demo_report.h"
#include "host/demo/demo_sample_text.h"

namespace khost::demo {

vlk::CDocumentModel& DemoDocument::Model() const {
    return *vlk::GetDocumentModel(control_);
}

DemoDocument::DemoDocument() {
    openResult_ = CreateEngine(control_, site_);
    // An engine that was built but lacks a piece-table body or a mark table counts as not open,
    // because Body() and Marks() dereference these lookups unchecked.
    if (openResult_ == 1 && (FindBody() == nullptr || FindMarks() == nullptr)) openResult_ = 0;
}

vlk::CLazyTextStore* DemoDocument::FindBody() const {
    vlk::CTextStore* body = nullptr;
    if (!Model().GetTextStores()->GetStore(vlk::CDocTextStores::kBodyStoreId, body)) return nullptr;
    return dynamic_cast<vlk::CLazyTextStore*>(body);
}

vlk::CTextPositionTable* DemoDocument::FindMarks() const { return Model().GetPositionTable(1); }

// site_ is declared after control_ and so is destroyed before it; the engine built around the site
// has to go before either.
DemoDocument::~DemoDocument() { control_.DestroyEngine(); }

namespace {

// The text is repeated until the document holds at least this many units: a few pages.
constexpr size_t kFewPagesUnits = 4000;

}  // namespace

std::u16string FewPagesText(std::u16string_view text, int32_t& copies) {
    std::u16string pages;
    copies = 0;
    // Whole copies are added, so the result can pass the limit: a text of 1500 units is taken 3
    // times and gives 4500. Without the empty test an empty text would loop forever.
    while (!text.empty() && pages.size() < kFewPagesUnits) {
        pages += text;
        ++copies;
    }
    return pages;
}

bool SetVerticalWriting(DemoDocument& document) {
    vlk::CLayoutStyleSheet* sheet = document.IsOpen() ? document.Model().GetStyleSheet() : nullptr;
    vlk::CDocPageLayout layout{};
    if (sheet == nullptr || sheet->GetDocPageLayout(layout) != 1) return false;
    // The layout was read from the sheet first, so writing it back changes nothing but the
    // direction.
    layout.TextFlow = kVerticalTextFlow;
    return sheet->SetDocPageLayout(layout, 0) == 1;
}

bool MakeVerticalDocument(DemoDocument& document, std::u16string_view text) {
    return SetVerticalWriting(document) && ImportSampleText(text, document.Body(), 0) > 0;
}

bool MakeWritingPair(std::u16string_view text, DemoDocument& horizontal, DemoDocument& vertical) {
    int32_t copies = 0;
    const std::u16string pagesText = FewPagesText(text, copies);
    return horizontal.IsOpen() && ImportSampleText(pagesText, horizontal.Body(), 0) > 0 &&
           MakeVerticalDocument(vertical, pagesText);
}

bool ShowInAreaContext(DemoDocument& document, std::string_view title, const vlk::AreaDescriptor& area,
                       const std::function<bool(vlk::CTextAreaContext&)>& show) {
    void* made = nullptr;
    if (document.Model().CreateAreaObject(vlk::area_object_type::kAreaContext, made, &area) == 0) {
        return ReportFailure("opening the area context of " + std::string(title));
    }
    // The pointer came out as void*, so it is cast to the base class first and from there to the
    // context; the cast down can then adjust the address if the base does not lie at the start.
    auto* context = static_cast<vlk::CTextAreaContext*>(static_cast<vlk::CAreaObject*>(made));
    std::cout << ' ' << title << '\n';
    const bool shown = show(*context);
    context->Release();
    return shown;
}

}  // namespace khost::demo
