/*
 * Brings a view's page arrangement in line with the view settings and the document's direction and
 * paper size. UpdateArrangement reads those facts from the layout manager and hands them to
 * SetUpArrangement, which keeps or replaces the arrangement object and then pushes kept sides,
 * gaps, outer margins, wrap extent and spread mode into it. The setters' results are or-ed into
 * one change flag that goes back to the caller; 0 also comes back when the facts can't be read or
 * a new arrangement can't be allocated.
 */
#include <algorithm>
#include <limits>
#include <new>

#include "control/areas/text_area_context.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/area_descriptor.h"
#include "control/textstore/area_object.h"
#include "control/textstore/text_document.h"
#include "control/view/panes/page_arrangement.h"
#include "control/view/panes/view_settings.h"

namespace vlk {

namespace {

// Gap and outer margin used on an axis whose margins are hidden.
constexpr int32_t kHiddenMarginGap = 400;
constexpr int32_t kHiddenOuterMargin = 325;

// Callers compute in 64 bits and narrow here, so a doubled gap or a page count times a paper size
// saturates instead of overflowing; `low` is 0 for the wrap extent, which turns a negative product
// into 0.
int32_t ToInt32Range(int64_t value, int64_t low) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, low, std::numeric_limits<int32_t>::max()));
}

// The writing direction and paper size of the document's body and the paper holding page 0,
// read through an area context of the body opened for the purpose; false when it cannot be.
[[nodiscard]] bool ReadDocumentFacts(CALayoutManager& manager, ArrangeDocumentFacts& facts) {
    ITextDocument* document = manager.GetTextDocument();
    const AreaDescriptor body{AreaDescriptor::kBody, 0, 0, 0};
    void* made = nullptr;
    if (document == nullptr || document->CreateAreaObject(area_object_type::kAreaContext, made, &body) == 0 ||
        made == nullptr) {
        return false;
    }
    CAreaObject* object = static_cast<CAreaObject*>(made);
    const auto* context = dynamic_cast<const CTextAreaContext*>(object);
    if (context != nullptr) {
        const AreaSize paper = context->GetPaperSize();
        facts.paperWidth = paper.Width;
        facts.paperHeight = paper.Height;
        facts.vertical = context->IsVertical() == 1 ? 1 : 0;
    }
    // Released on both outcomes of the cast; the paper size and direction are already copied, and
    // after this `context` is merely tested for null.
    object->Release();
    if (context == nullptr) return false;
    facts.firstPagePaper = manager.PageToPaper(0);
    return true;
}

}  // namespace

int UpdateArrangement(std::unique_ptr<CPageArrangement>& arrangement, CLayoutArrangedPapers& papers,
                      const CViewSettings& settings, int32_t currentPaper) {
    ArrangeDocumentFacts facts;
    CALayoutManager* manager = papers.GetManager();
    if (manager == nullptr || !ReadDocumentFacts(*manager, facts)) return 0;
    const int changed = SetUpArrangement(arrangement, papers, settings, facts);
    // The rows are built again as far as the paper in view.
    CALayoutRect rect;
    CALayoutPoint offset;
    if (arrangement != nullptr) (void)arrangement->GetPaperRect(currentPaper, rect, offset);
    return changed;
}

int SetUpArrangement(std::unique_ptr<CPageArrangement>& arrangement, IArrangedPapers& papers,
                     const CViewSettings& settings, const ArrangeDocumentFacts& facts) {
    constexpr int32_t kTarget = kTargetCurrent;
    const int column = facts.vertical != 0 ? 1 : 0;
    int changed = 0;
    // The two forms are separate classes, so a change of writing direction needs a new object. If
    // its allocation fails, the old one stays in place untouched.
    if (arrangement == nullptr || arrangement->IsColumnForm() != column) {
        CPageArrangement* made = column != 0 ? static_cast<CPageArrangement*>(new (std::nothrow) CColumnArrangement(papers))
                                             : new (std::nothrow) CRowArrangement(papers);
        if (made == nullptr) return 0;
        arrangement.reset(made);
        changed = 1;
    } else {
        arrangement->Clear();
    }
    CPageArrangement& target = *arrangement;

    const bool keepAll = settings.IsMarginAreaShown(kTarget) || settings.GetMultiPageNumber(kTarget) != 1;
    // With horizontal text, a multi-page number of 1 and hidden margins, just left and right are
    // kept: gapX is the vertical paper space and gapY is 400, with outer margins of twice that
    // space and 325.
    const uint32_t sides = keepAll ? kKeepAll : (column != 0 ? kKeepTop | kKeepBottom : kKeepLeft | kKeepRight);
    changed |= target.SetKeptSides(sides);

    const auto [vSpace, hSpace] = settings.GetPaperSpace(kTarget);
    const bool sidesX = (sides & (kKeepLeft | kKeepRight)) == (kKeepLeft | kKeepRight);
    const bool sidesY = (sides & (kKeepTop | kKeepBottom)) == (kKeepTop | kKeepBottom);
    const int32_t gapX = sidesX ? vSpace : kHiddenMarginGap;
    const int32_t gapY = sidesY ? hSpace : kHiddenMarginGap;
    changed |= target.SetGaps(gapX, gapY);
    const int64_t min32 = std::numeric_limits<int32_t>::min();
    changed |= target.SetOuterMargins(sidesX ? ToInt32Range(int64_t{2} * vSpace, min32) : kHiddenOuterMargin,
                                      sidesY ? ToInt32Range(int64_t{2} * hSpace, min32) : kHiddenOuterMargin);

    if (settings.HasPageDeco(kDecoRegistryPageNumber, kTarget)) {
        changed |= target.SetWrapExtent(0);
    } else {
        changed |= target.SetFirstMultiPaper(facts.firstPagePaper);
        // The wrap extent counts one gap per page: width 60000, gapX 1000 and 2 pages give 2 *
        // 61000 = 122000.
        const int64_t step = column != 0 ? int64_t{facts.paperHeight} + gapY : int64_t{facts.paperWidth} + gapX;
        changed |= target.SetWrapExtent(ToInt32Range(int64_t{settings.GetMultiPageNumber(kTarget)} * step, 0));
    }
    changed |= target.SetSpreadMode(settings.GetScreenType() == kScreenPrint ? 1 : 0);
    return changed;
}

}  // namespace vlk
