// The paper and page units: spreads left out in screen type 2, the page's grid, margin lines
// and crop marks, and the pages drawn on manuscript paper.

#include <algorithm>
#include <cstdint>

#include "control/areas/text_area_context.h"
#include "control/document/document_engine.h"
#include "control/layout/pages/layout_interface.h"
#include "control/layout/pages/layout_manager.h"
#include "control/view/decorations/margin_painter.h"
#include "control/view/canvas/rir_attributes.h"
#include "control/view/grid/grid_painter.h"
#include "control/view/panes/page_arrangement.h"
#include "control/view/panes/view_settings.h"
#include "control/view/units/page_lines.h"
#include "control/view/units/view_unit.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

constexpr int32_t kFirstManuscriptPaper = 11;
constexpr int32_t kLastManuscriptPaper = 16;

CALayoutManager* ManagerOf(const CViewDrawContext& context) {
    return context.control != nullptr ? GetLayoutManager(*context.control) : nullptr;
}

// The grid of the pages drawn on manuscript paper in a view without the grid.
void PutManuscriptGrid(CGridSettings& grid) {
    grid.pattern = grid_pattern::kFramedManuscript;
    grid.lineStyle = 2;
    grid.unit = 3;
    grid.lcHInterval = 2;
    grid.lcVInterval = 1;
    grid.display = 1;
    grid.snapMode = 0;
    grid.isAdjustMargin = 1;
}

// The framed manuscript's frame: the margin line's pattern and colour, in the grid colour
// outside the image screen type and in black where the margin line is coloured like the grid.
CRirPen GridFramePen(const CViewSettings& settings) {
    const CPageLine& line = settings.GetMarginLine(kTargetCurrent);
    uint32_t colour = line.color;
    if (settings.GetScreenType() != kScreenImage) {
        colour = settings.Grid().color;
    } else if (colour == settings.Grid().color) {
        colour = plat::gfx::kBlack;
    }
    return CRirPen{line.pattern, 0, colour & 0xFFFFFF, false};
}

// Puts back the grid and the page-line switches that a manuscript page changes.
class ManuscriptScope {
public:
    explicit ManuscriptScope(CViewSettings& settings)
        : settings_(settings),
          grid_(settings.Grid()),
          betweenLine_((settings.Current().lineFlags & kLineBetweenLine) != 0),
          marginLine_(settings.HasPageDeco(kDecoMarginLine, kTargetCurrent)),
          tombo_(settings.HasPageDeco(kDecoTombo, kTargetCurrent)) {
        PutManuscriptGrid(settings.Grid());
        settings.SetBetweenLine(0, kTargetCurrent);
        settings.SetMarginLine(0, kTargetCurrent);
        settings.SetTombo(0, kTargetCurrent);
    }
    ~ManuscriptScope() {
        settings_.SetBetweenLine(betweenLine_ ? 1 : 0, kTargetCurrent);
        settings_.SetMarginLine(marginLine_ ? 1 : 0, kTargetCurrent);
        settings_.SetTombo(tombo_ ? 1 : 0, kTargetCurrent);
        settings_.Grid() = grid_;
    }
    ManuscriptScope(const ManuscriptScope&) = delete;
    ManuscriptScope& operator=(const ManuscriptScope&) = delete;

private:
    CViewSettings& settings_;
    CGridSettings grid_;
    bool betweenLine_;
    bool marginLine_;
    bool tombo_;
};

}  // namespace

// ---- paper ----

CAUPaper::CAUPaper(CViewDrawContext& context, const plat::gfx::Rect& rect)
    : CAVUnit(context, nullptr, rect), paper_(context.layout != nullptr ? context.layout->PaperIndex() : 0) {}

int32_t CAUPaper::Draw() {
    const CViewSettings* settings = context_.settings;
    CALayoutManager* manager = ManagerOf(context_);
    if (settings != nullptr && manager != nullptr && settings->GetScreenType() == kScreenPrint &&
        (settings->Print().imageFlags & kImagePaperCache) == 0 &&
        CLayoutArrangedPapers(*manager).SpreadOf(paper_).first == paper_) {
        return 0;
    }
    return CAVUnit::Draw();
}

const plat::gfx::Rect& CAUPaper::GetBodyRect() {
    // A paper of two pages has a body for each: the cache holds the body of one page, and
    // nothing is kept while the cursor gives none (at the paper's own level).
    const bool onPaper = context_.layout == nullptr || context_.layout->Level() == walk_level::kPaper;
    const int32_t page = onPaper ? kNoBodyPage : context_.layout->PageIndex();
    if (page != kNoBodyPage && page == bodyPage_) return body_;
    CALayoutRect body;
    const bool found = !onPaper && context_.layout->GetBodyRect(body) != nullptr;
    body_ = found ? ToDrawRect(body) : plat::gfx::Rect{};
    bodyPage_ = found ? page : kNoBodyPage;
    return body_;
}

// ---- page ----

int32_t CAUPage::Draw() {
    if (const CAUPaper* paper = FindAncestor<CAUPaper>()) rect_ = rect_.Intersect(paper->Rect());
    CALayoutRect body;
    frameInfo_ = context_.layout != nullptr && context_.layout->GetBodyRect(body) != nullptr ? ToDrawRect(body) : rect_;
    const int32_t page = context_.layout != nullptr ? context_.layout->PageIndex() : 0;
    if (IsSpecialPage(page)) {
        DrawSpecialPage(page);
        return 0;
    }
    if (context_.pageFilter != nullptr && context_.pageFilter->Accept(page) == 0) return 0;
    return CAVUnit::Draw();
}

void CAUPage::DrawGrid(const CViewSettings& settings, CRirCanvas& canvas) {
    CAUPaper* paper = FindAncestor<CAUPaper>();
    CALayoutManager* manager = ManagerOf(context_);
    const int32_t page = context_.layout != nullptr ? context_.layout->PageIndex() : 0;
    try {
        CGridPageFrame frame;
        frame.framePen = GridFramePen(settings);
        if (manager != nullptr && paper != nullptr) frame.paperPageCount = std::max(manager->GetPaperPageCount(paper->GetPaper()), 1);
        // The manuscript cells spread over the line the page's text body leaves.
        const std::unique_ptr<CGridPainter> painter =
            CGridPainter::Create(settings.Grid(), GridTextAreaOfPage(manager, page, &frameInfo_), frame);
        if (painter == nullptr) return;
        const plat::gfx::Rect paperBody = paper != nullptr ? paper->GetBodyRect() : frameInfo_;
        painter->DrawInRect(canvas, paperBody, frameInfo_, context_.paperRect != nullptr ? *context_.paperRect : rect_);
    } catch (const plat::CException&) {
        // The grid is left out of this paint; the page goes on.
    }
}

bool CAUPage::IsSpecialPage(int32_t page) const {
    if (context_.noGrid == 0 || context_.settings == nullptr) return false;
    CALayoutManager* manager = ManagerOf(context_);
    const CTextAreaContext* style = manager != nullptr ? manager->GetPageStyle(page) : nullptr;
    if (style == nullptr) return false;
    const int32_t kind = style->GetPaperKind();
    return kind >= kFirstManuscriptPaper && kind <= kLastManuscriptPaper;
}

void CAUPage::DrawSpecialPage(int32_t page) {
    const ManuscriptScope manuscript(*context_.settings);
    if (context_.pageFilter == nullptr || context_.pageFilter->Accept(page) != 0) {
        CAVUnit::Draw();
    } else {
        DrawSelf();
    }
}

void CAUPage::DrawSelf() {
    CViewSettings* settings = context_.settings;
    CRirCanvas* canvas = context_.canvas;
    if (settings == nullptr || canvas == nullptr) return;
    if (settings->Grid().display != 0) DrawGrid(*settings, *canvas);
    const bool marginLine = settings->HasPageDeco(kDecoMarginLine, kTargetCurrent);
    const bool cropMarks = settings->HasPageDeco(kDecoTombo, kTargetCurrent);
    if (!marginLine && !cropMarks) return;
    int32_t kept = context_.keptSides;
    CALayoutManager* manager = ManagerOf(context_);
    const CAUPaper* paper = FindAncestor<CAUPaper>();
    if (marginLine && static_cast<uint32_t>(kept) != kKeepAll && manager != nullptr && paper != nullptr &&
        manager->GetPaperPageCount(paper->GetPaper()) > 1 && context_.layout != nullptr) {
        const int32_t page = context_.layout->PageIndex();
        const int32_t first = manager->PaperToPage(paper->GetPaper());
        const int32_t last = first + manager->GetPaperPageCount(paper->GetPaper()) - 1;
        const CTextAreaContext* style = manager->GetPageStyle(page);
        if (style != nullptr) kept = KeptSidesOfSplitPage(kept, style->GetPageSplitMode(), page == first, page == last);
    }
    CMarginPainter painter(*settings, PageLineParts(kept, marginLine, cropMarks));
    painter.Draw(*canvas, rect_, frameInfo_);
}

}  // namespace vlk
