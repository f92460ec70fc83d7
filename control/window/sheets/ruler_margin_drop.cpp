#include "control/window/sheets/ruler_margin_drop.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>

#include "control/areas/text_area_context.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_object.h"
#include "control/layout/pages/page_geometry.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/page_layout_style.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

// A style number that names a page-layout style (0 and -1 name the document page layout).
bool NamesPageStyle(int32_t style) { return style > 0 && style <= UINT16_MAX; }

// The margin field of a record, in record order.
template <typename Record>
int32_t& MarginField(Record& record, int32_t field) {
    switch (field) {
        case page_margin::kTop: return record.TopMargin;
        case page_margin::kBottom: return record.BottomMargin;
        case page_margin::kLeft: return record.LeftMargin;
        default: return record.RightMargin;
    }
}

}  // namespace

bool ReadRulerPageFrame(CALayoutManager& layout, int32_t page, RulerPageFrame& out) {
    const CTextAreaContext* context = layout.GetPageStyle(page);
    if (context == nullptr || context->GetPageSplitMode() != CAPageStyleValues::kWhole) return false;
    RulerPageFrame frame;
    if (!layout.GetPageRect(page, context, frame.page) || !layout.GetBodyRect(page, context, frame.body)) return false;
    frame.style = layout.GetPageStyleNumber(page);
    out = frame;
    return true;
}

bool HasColumnBeyond(CALayoutManager& layout, int32_t page, int32_t kind, const CALayoutRect& area, bool verticalRuler,
                     bool startEdge) {
    CALayoutObject* root = layout.GetPageRoot(page);
    if (root == nullptr || root->HasChildren() == 0) return false;
    const auto middle = [verticalRuler](const CALayoutRect& r) {
        return verticalRuler ? (int64_t{r.Top} + r.Bottom) / 2 : (int64_t{r.Left} + r.Right) / 2;
    };
    const int64_t own = middle(area);
    for (const std::unique_ptr<CALayoutObject>& child : root->GetChildren()) {
        if (child->GetKey().Kind != kind) continue;
        const int64_t other = middle(child->GetAbsoluteRect());
        // The area's own column has its middle (nearly) where the area's is.
        const int64_t half = (verticalRuler ? area.Height() : area.Width()) / 2;
        if (startEdge ? other < own - half : other > own + half) return true;
    }
    return false;
}

PageMarginEdit MarginOfDrop(const RulerPageFrame& frame, bool verticalRuler, bool startEdge, int32_t point) {
    const CALayoutRect& page = frame.page;
    const int64_t fromStart = int64_t{point} - (verticalRuler ? page.Top : page.Left);
    const int64_t extent = verticalRuler ? page.Height() : page.Width();
    PageMarginEdit edit;
    if (verticalRuler) {
        edit.field = startEdge ? page_margin::kTop : page_margin::kBottom;
    } else {
        edit.field = startEdge ? page_margin::kLeft : page_margin::kRight;
    }
    edit.value = plat::SaturateInt32(std::max<int64_t>(startEdge ? fromStart : extent - fromStart, 0));
    return edit;
}

std::pair<int32_t, int32_t> MarginLimits(const RulerPageFrame& frame, bool verticalRuler, bool startEdge) {
    const int64_t pageStart = verticalRuler ? frame.page.Top : frame.page.Left;
    const int64_t pageEnd = verticalRuler ? frame.page.Bottom : frame.page.Right;
    const int64_t bodyStart = verticalRuler ? frame.body.Top : frame.body.Left;
    const int64_t bodyEnd = verticalRuler ? frame.body.Bottom : frame.body.Right;
    const int64_t low = startEdge ? pageStart : std::min(bodyStart + kNarrowestBody, pageEnd);
    const int64_t high = startEdge ? std::max(bodyEnd - kNarrowestBody, pageStart) : pageEnd;
    return {plat::SaturateInt32(low), plat::SaturateInt32(std::max(high, low))};
}

bool WritePageMargin(CLayoutStyleSheet& styles, int32_t style, const PageMarginEdit& edit) {
    if (NamesPageStyle(style)) {
        const auto id = static_cast<uint16_t>(style);
        auto record = std::unique_ptr<CPageLayoutStyle>(new (std::nothrow) CPageLayoutStyle());
        if (record == nullptr || styles.GetPageStyleById(id, record.get(), nullptr) == 0) return false;
        MarginField(*record, edit.field) = edit.value;
        return styles.ModifyPageStyle(id, record.get(), std::nullopt, 0) != 0;
    }
    // The document page layout is a large record: a copy that cannot be had changes nothing.
    auto record = std::unique_ptr<CDocPageLayout>(new (std::nothrow) CDocPageLayout());
    if (record == nullptr || styles.GetDocPageLayout(*record) == 0) return false;
    MarginField(*record, edit.field) = edit.value;
    return styles.SetDocPageLayout(*record, 0) != 0;
}

}  // namespace vlk
