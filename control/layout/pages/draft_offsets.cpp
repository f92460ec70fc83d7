// Where pages lie in the draft view: the draft offset of a page's first line, and the page at
// a draft offset, paginating as far as the walk needs.

#include "control/areas/area_geometry.h"
#include "control/layout/line_services.h"
#include "control/layout/pages/layout_manager.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

constexpr int32_t kNoOffset = 0x7FFFFFFF;

}  // namespace

int32_t CALayoutManager::DraftTopOfPage(CAAreaLayout& area, int32_t page) {
    const int32_t first = PageRecordFirstLine(page);
    return area.LinesAt(first).GetLineDraftY(first);
}

int32_t CALayoutManager::GetPageStartOffset(int32_t page, int32_t selector) {
    if (page < 0 || (selector != 0 && selector != 1)) return kNoOffset;
    const auto areaOf = [&] { return selector == 0 ? mainArea_ : footnoteArea_; };
    if (areaOf() == nullptr) (void)LayoutAll();
    CAAreaLayout* area = areaOf();
    if (area == nullptr || LayoutPapersTo(PageToPaper(page), 0) == 0 || PageRecordFirstLine(page) < 0) {
        return kNoOffset;
    }
    return DraftTopOfPage(*area, page);
}

int32_t CALayoutManager::PageAtFlowOffset(int32_t page, int32_t& offset) {
    if (mainArea_ == nullptr || PageRecordFirstLine(page) < 0) return 0;
    CAAreaLayout& main = *mainArea_;
    const bool forward = offset >= 0;
    const int64_t absolute = int64_t{offset} + DraftTopOfPage(main, page);
    offset = plat::SaturateInt32(absolute);
    int32_t result = page;
    for (int32_t next = page;;) {
        next += forward ? 1 : -1;
        if (next > pageCount_) return 0;
        if (next < 0) {
            // Above the first page: page 0, the offset made relative to its first line.
            result = 0;
            break;
        }
        if (IsPaperUpToDate(PageToPaper(next)) == 0) {
            (void)LayoutUntilLine(main, PageRecordFirstLine(next));
        }
        if (PageRecordFirstLine(next) < 0) return 0;
        const int32_t top = DraftTopOfPage(main, next);
        if (forward && top > absolute) {
            result = next - 1;
            break;
        }
        if (!forward && top < absolute) {
            result = next;
            break;
        }
    }
    offset = plat::SaturateInt32(absolute - DraftTopOfPage(main, result));
    return result;
}

}  // namespace vlk
