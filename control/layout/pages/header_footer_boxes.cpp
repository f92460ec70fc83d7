// The header and footer boxes of a page: for each of the nine areas, a box against the paper
// edge of its side while the area shows on the page, none otherwise.

#include "control/areas/area_queries.h"
#include "control/areas/text_area_context.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/page_box_geometry.h"
#include "control/layout/pages/page_geometry.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/header_footer_record.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/page_layout_style.h"
#include "control/textstore/text_document.h"

namespace vlk {

namespace {

// The decoration record of area n under a page style: the style's own for areas 1 to 8, the
// document page layout's otherwise.
const CHeaderFooterRecord& DecorationRecord(const CLayoutStyleSheet& sheet, int32_t style, int32_t n) {
    const CPageLayoutStyle* record = style != 0 ? sheet.FindPageStyleRecord(static_cast<uint16_t>(style)) : nullptr;
    if (record != nullptr && n != 0) return record->HeaderFooter[n];
    return sheet.DocPageLayout().HeaderFooter[n];
}

// The side's margin: the decoration records keep no size of their own, so area 0 may take its
// whole margin.
int32_t SideMargin(const CAHeaderFooterRequest& r) {
    switch (r.side) {
        case CAHeaderFooterRequest::kTop: return r.topMargin;
        case CAHeaderFooterRequest::kBottom: return r.bottomMargin;
        case CAHeaderFooterRequest::kLeft: return r.leftMargin;
        default: return r.rightMargin;
    }
}

// The box of area n on the page's main list, or null.
CALayoutObject* FindHeaderFooterBox(CALayoutPage& page, int32_t n) {
    for (const std::unique_ptr<CALayoutObject>& object : page.MainList) {
        if (object->Kind() == layout_kind::kHeaderFooter && object->GetKey().Number == n) return object.get();
    }
    return nullptr;
}

// Places the box of one area on the page, or takes it away when the area does not show.
int PlaceHeaderFooterElement(CALayoutManager& manager, CALayoutPage& page, CAHeaderFooterRequest& request,
                             int32_t style) {
    const int32_t n = request.areaIndex;
    const CALayoutKey key{layout_kind::kHeaderFooter, n, style, 0, 0};
    const CAAreaKey areaKey{CAAreaKey::kHeaderFooter, 0, style, n};
    CALayoutObject* existing = FindHeaderFooterBox(page, n);
    if (!HeaderFooterShows(request)) {
        if (existing != nullptr) existing->Detach();  // the detached box is deleted here
        return 1;
    }
    std::unique_ptr<CALayoutObject> box = existing != nullptr ? existing->Detach() : manager.CreateForKey(key, areaKey, -1);
    CAAreaLayout* area = manager.GetHeaderFooterArea(n);
    if (box == nullptr || area == nullptr) return 0;
    box->SetFlowBox(0);
    box->SetKey(key, style, 0, 0);
    box->SetAreaKey(areaKey);
    box->SetAreaLayout(area);
    box->SetRect(HeaderFooterRect(request));
    box->SetFirstLine(0);
    box->SetLastLine(0);
    box->SetStyle(style);
    return manager.AddToPage(std::move(box), request.page) != nullptr ? 1 : 0;
}

}  // namespace

int CALayoutManager::BuildHeaderFooterBoxes(int32_t page) {
    CALayoutPage* record = GetPage(page);
    CTextAreaContext* context = GetPageStyle(page);
    const ITextDocument* document = GetTextDocument();
    const CLayoutStyleSheet* sheet = document != nullptr ? document->GetStyleSheet() : nullptr;
    if (record == nullptr || context == nullptr || sheet == nullptr) return 0;
    CALayoutRect pageRect;
    CALayoutRect body;
    if (!GetPageRect(page, context, pageRect) || !GetBodyRect(page, context, body)) return 0;
    const CAPageStyleValues values = ReadPageStyleValues(*context);
    const int32_t style = record->Style;
    CAHeaderFooterRequest base;
    base.page = page;
    base.facingParity = FacingParity(page);
    base.splitMode = values.SplitMode;
    base.mirrorMode = values.MirrorMode;
    base.topMargin = body.Top - pageRect.Top;
    base.bottomMargin = pageRect.Bottom - body.Bottom;
    base.leftMargin = body.Left - pageRect.Left;
    base.rightMargin = pageRect.Right - body.Right;
    base.bodyRect = body;
    currentPage_ = page;
    for (int32_t n = CHeaderFooterRecord::kAreaCount - 1; n >= 0; --n) {
        const CHeaderFooterRecord& decoration = DecorationRecord(*sheet, style, n);
        CAHeaderFooterRequest request = base;
        request.areaIndex = n;
        request.presence = decoration.Visible != 0 ? 1 : 0;
        request.isOn = request.presence == 1 ? 1 : 0;
        request.side = decoration.Position;
        request.mirrors = 0;
        request.size = SideMargin(request);
        // Stored offsets are bounded like the page's own margins: the box rectangle adds them up.
        const PageMargins offsets = BoundedPageMargins(
            GetAreaMargins(*sheet, nullptr, AreaDescriptor{AreaDescriptor::kDecoration, 0, style, n}));
        request.topOffset = offsets.Top;
        request.bottomOffset = offsets.Bottom;
        request.leftOffset = offsets.Left;
        request.rightOffset = offsets.Right;
        record->ElementMask &= ~(1u << n);
        // No cursor may go on walking a box that goes.
        CALayoutObject* existing = FindHeaderFooterBox(*record, n);
        if (existing != nullptr && !HeaderFooterShows(request)) ForgetCursorsIn(*existing);
        if (PlaceHeaderFooterElement(*this, *record, request, style) == 0) return 0;
    }
    return 1;
}

}  // namespace vlk
