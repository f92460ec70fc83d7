// The text access's questions about pages: paper sizes, the page's rectangle, a box's inner
// rectangle, a rectangle in a box's coordinates, the boxes of a page by kind and number or by
// text area, and the box that holds a text on a page.

#include <algorithm>

#include "control/areas/text_area_context.h"
#include "control/editing/edit_layout_state.h"
#include "control/editing/text_access.h"
#include "control/editing/text_pos.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_object.h"

namespace vlk {

AreaSize CTextAccess::GetPageSize(int32_t page) {
    const CTextAreaContext* style = page >= 0 ? GetPageStyle(page) : nullptr;
    return style != nullptr ? style->GetPaperSize() : AreaSize{};
}

AreaSize CTextAccess::GetPaperFirstPageSize(int32_t paper) {
    const int32_t page = paper >= 0 ? GetLayoutManager().PaperToPage(paper) : -1;
    return page >= 0 && PaginateTo(page) != 0 ? GetPageSize(page) : AreaSize{};
}

CALayoutRect CTextAccess::GetPageRect(int32_t page) {
    const AreaSize size = GetPageSize(page);
    CALayoutRect rect{0, 0, size.Width, size.Height};
    if (state_.IsDraftView() || PaginateTo(page) == 0) return rect;
    CALayoutManager& manager = GetLayoutManager();
    CALayoutRect placed;
    if (manager.GetPageRect(page, manager.GetPageStyle(page), placed)) rect = placed;
    return rect;
}

CALayoutRect CTextAccess::MapRectToBox(int32_t page, const CALayoutKey& key, const CALayoutRect& rect, bool force) {
    if (key.Kind == kNoBox || rect == CALayoutRect{} || (state_.IsDraftView() && !force)) return rect;
    const CALayoutPoint a = PageToLocal(page, key, rect.Left, rect.Top, force);
    const CALayoutPoint b = PageToLocal(page, key, rect.Right, rect.Bottom, force);
    return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

int CTextAccess::GetBoxKeyAt(int32_t page, const CALayoutKey& key, int32_t index, CALayoutKey& out) {
    if (key.Kind == kNoBox || PaginateTo(page) == 0) return 0;
    const CALayoutObject* box = GetLayoutManager().FindObjectOnPageByKindAndNumber(page, key.Kind, index);
    return box != nullptr && box->GetDescriptor(out) != 0 ? 1 : 0;
}

int CTextAccess::QueryPageBox(int32_t page, int32_t kind, int32_t number, CALayoutRect& out) {
    if (PaginateTo(page) == 0) return 0;
    return GetLayoutManager().GetObjectInnerRectOnPage(page, kind, number, out);
}

int CTextAccess::QueryPageBox2(int32_t page, int32_t areaId, CALayoutKey& out) {
    if (PaginateTo(page) == 0) return 0;
    const CALayoutObject* box = GetLayoutManager().FindObjectByAreaIdOnPage(page, areaId);
    return box != nullptr && box->GetDescriptor(out) != 0 ? 1 : 0;
}

int CTextAccess::GetBoxInnerRect(const CALayoutKey* key, int32_t page, CALayoutRect& out) {
    const CALayoutObject* box = FindBoxOnPage(key != nullptr ? *key : CALayoutKey{layout_kind::kPageRoot}, page);
    if (box == nullptr) return 0;
    out = box->GetInnerRect();
    return 1;
}

int CTextAccess::GetTextBoxKey(uint16_t textId, int32_t page, CALayoutKey& out) {
    CAAreaLayout* area = GetAreaLayout(textId);
    if (area == nullptr || page < 0) return 0;
    if (textId == CTextPos::kBodyText) {
        const int32_t line = GetPageFirstPara(page);
        return line >= 0 ? GetParaKey(area, line, out) : 0;
    }
    // The text's lines stand on ascending pages: the first line on or after the page is found
    // by halving, so a long text costs a few page look-ups rather than one a line.
    int32_t low = 0;
    int32_t high = area->GetLastLineIndex() + 1;
    while (low < high) {
        const int32_t middle = low + (high - low) / 2;
        const int32_t linePage = GetParaPage(area, middle);
        if (linePage >= 0 && linePage < page) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    if (low > area->GetLastLineIndex() || GetParaPage(area, low) != page) return 0;
    return GetParaKey(area, low, out);
}

}  // namespace vlk
