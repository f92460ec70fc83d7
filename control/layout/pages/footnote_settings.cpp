// What the footnote layout reads of the document: the footnote settings of its page layout and
// the order of its footnotes.

#include <algorithm>

#include "control/areas/area_queries.h"
#include "control/areas/text_area_context.h"
#include "control/layout/pages/layout_manager.h"
#include "control/links/footnote_manager.h"
#include "control/styles/doc_page_layout.h"
#include "control/textstore/text_document.h"

namespace vlk {

namespace {

// The answer of a footnote link: the identifier as 16 bits, kNoFootnote for none.
int32_t FootnoteId(int16_t id) { return id < 0 ? CALayoutManager::kNoFootnote : id; }

// Null both when there is no document and when the document gives no manager, so the callers below
// need a single null test.
const CFootnoteManager* Footnotes(const CALayoutManager& manager) {
    ITextDocument* document = manager.GetTextDocument();
    return document != nullptr ? document->GetFootnoteSettings(1) : nullptr;
}

}  // namespace

CALayoutManager::CAFootnoteSettings CALayoutManager::ReadFootnoteSettings() const {
    CAFootnoteSettings settings;
    ITextDocument* document = GetTextDocument();
    const CLayoutStyleSheet* sheet = document != nullptr ? document->GetStyleSheet() : nullptr;
    // Set before the style sheet test: a document with a footnote manager but no style sheet still
    // reports Exists, with the other fields left at their defaults.
    settings.Exists = Footnotes(*this) != nullptr;
    if (sheet == nullptr) return settings;
    DocFootnoteLayout layout;
    (void)GetDocFootnoteLayout(*sheet, &layout);
    settings.Position = layout.Position;
    // PlaceFootnote accepts just 0 and 1 here when Position is 1, and answers -1 for other values.
    settings.Continuation = layout.Shown;
    // A margin the record leaves unset or negative gives no strip.
    settings.SeparatorExtent = layout.Margin > 0 && layout.Margin != 0x7FFFFFFF ? layout.Margin : 0;
    return settings;
}

int32_t CALayoutManager::GetFirstFootnote() const {
    const CFootnoteManager* footnotes = Footnotes(*this);
    return footnotes != nullptr ? FootnoteId(footnotes->GetFirst()) : kNoFootnote;
}

int32_t CALayoutManager::GetNextFootnote(int32_t id) const {
    const CFootnoteManager* footnotes = Footnotes(*this);
    FootnoteLink link;
    // The range is tested before the cast to 16 bits. kNoFootnote itself is answered with
    // kNoFootnote, so a walk may feed each answer back in without a test of its own.
    if (footnotes == nullptr || id < 0 || id >= kNoFootnote) return kNoFootnote;
    return footnotes->ReadLink(static_cast<int16_t>(id), link) != 0 ? FootnoteId(link.next) : kNoFootnote;
}

int32_t CALayoutManager::GetPrevFootnote(int32_t id) const {
    const CFootnoteManager* footnotes = Footnotes(*this);
    FootnoteLink link;
    if (footnotes == nullptr || id < 0 || id >= kNoFootnote) return kNoFootnote;
    return footnotes->ReadLink(static_cast<int16_t>(id), link) != 0 ? FootnoteId(link.prev) : kNoFootnote;
}

int32_t CALayoutManager::FootnoteWalkLimit() const {
    const CFootnoteManager* footnotes = Footnotes(*this);
    // One step more than there are footnotes, so a walk can cover the whole chain and still ends
    // if the links form a ring: 3 footnotes give 4 steps, and no manager or a negative count gives
    // 1.
    return footnotes != nullptr ? std::max<int32_t>(footnotes->GetCount(), 0) + 1 : 1;
}

int CALayoutManager::IsPageVertical(int32_t page) {
    const CTextAreaContext* context = GetPageStyle(page);
    // A page without a style counts as horizontal.
    return context != nullptr && context->IsVertical() == 1 ? 1 : 0;
}

}  // namespace vlk
