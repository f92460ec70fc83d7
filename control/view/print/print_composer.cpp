/*
 * Fills page bodies with the lines of one continuous draft column and draws papers from the
 * result. Prepare carries a running draft position from paper to paper: ComposePaper opens a
 * window of the body's size there for each page, PlaceLines answers where the last fitting line
 * ends, and that end is the next page's start. A position of -1 means that composing is over.
 * DrawPaper prepares what it needs, draws the paper's units under changed settings and then flows
 * the stored stretches into their bodies.
 */
#include "control/view/print/print_composer.h"

#include <cstdint>
#include <memory>
#include <utility>

#include "control/areas/area_geometry.h"
#include "control/areas/text_area_context.h"
#include "control/layout/pages/layout_draft_interface.h"
#include "control/layout/pages/layout_interface.h"
#include "control/layout/pages/layout_manager.h"
#include "control/search/summary_interface.h"
#include "control/view/paint/paper_walk.h"
#include "control/view/panes/body_area_context.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/view_settings_blocks.h"
#include "control/view/print/draft_block_drawer.h"
#include "control/view/units/view_draw_context.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

// The frame display bits cleared while a composed paper draws: frames are not drawn.
constexpr uint32_t kFramesHidden = 0x1 | 0x10 | 0x8;
// Taken from the page line pitch to give the spacing added to a line's height: a pitch of 180
// gives 130, one below 50 a negative spacing.
constexpr int32_t kSpacingBase = 50;

}  // namespace

bool UsesPrintComposition(const CViewSettings& settings, const CSmIFace* summary) {
    if (settings.GetScreenType() != kScreenPrint || !settings.Draft().HasPickOutItems()) return false;
    return summary == nullptr || (summary->GetStatus() & kSummaryNoComposition) == 0;
}

CPrintComposer::CPrintComposer(CALayoutManager& layoutManager) : layoutManager_(layoutManager) {}

const CComposedPaper* CPrintComposer::Find(int32_t index) const {
    if (index < 0 || index >= GetComposedCount()) return nullptr;
    return &papers_[static_cast<size_t>(index)];
}

int CPrintComposer::GetPaper(int32_t index, std::vector<CALayoutRect>& targets, std::vector<CALayoutRect>& sources) const {
    const CComposedPaper* paper = Find(index);
    if (paper == nullptr) return 0;
    targets = paper->targets;
    sources = paper->sources;
    return 1;
}

int32_t CPrintComposer::GetVertical(int32_t index) const {
    const CComposedPaper* paper = Find(index);
    return paper != nullptr ? paper->vertical : 0;
}

int32_t CPrintComposer::GetSpacing(int32_t index) const {
    const CComposedPaper* paper = Find(index);
    return paper != nullptr ? paper->spacing : 0;
}

int32_t CPrintComposer::GetLastSourceEnd() const {
    if (papers_.empty()) return 0;
    if (exhausted_) return -1;
    // sources is not empty here, since ComposePaper stores a paper only after at least one of its
    // pages took text.
    return papers_.back().sources.back().Bottom;
}

// If text runs out on paper 2 during Prepare(4), three papers are stored and preparedCount_
// becomes 5; Prepare(7) then starts from -1 and skips the loop.
void CPrintComposer::Prepare(int32_t paperIndex) {
    if (paperIndex < preparedCount_) return;
    int32_t position = GetLastSourceEnd();
    for (int32_t j = GetComposedCount(); position != -1 && j <= paperIndex; ++j) {
        if (!ComposePaper(j, position)) break;
    }
    exhausted_ = exhausted_ || position == -1;
    preparedCount_ = paperIndex + 1;
}

// The first page sets direction and spacing for the whole paper. When text ends partway through,
// position becomes -1, but the pages already filled are kept and the answer is still true.
bool CPrintComposer::ComposePaper(int32_t j, int32_t& position) {
    CComposedPaper paper;
    const int32_t firstPage = layoutManager_.PaperToPage(j);
    int32_t pitch = 0;
    if (!WithBodyContext(&layoutManager_, [&](CTextAreaContext& context) {
            (void)context.UsePageStyleOfPage(firstPage);
            paper.vertical = context.IsVertical();
            pitch = context.GetPageLinePitch();
        })) {
        position = -1;
        return false;
    }
    paper.spacing = pitch - kSpacingBase;
    const int32_t pageCount = layoutManager_.GetPaperPageCount(j);
    for (int32_t page = firstPage; page < firstPage + pageCount; ++page) {
        CALayoutRect target;
        if (!layoutManager_.GetBodyRect(page, layoutManager_.GetPageStyle(page), target)) {
            position = -1;
            break;
        }
        CALayoutRect source{0, position, target.Width(), position + target.Height()};
        // In vertical writing the lines run along the body's height and flow across its width: a
        // body 400 wide and 600 high at position 1000 gives a window from 1000 to 1400, not 1000
        // to 1600.
        if (paper.vertical != 0) source = {0, position, target.Height(), position + target.Width()};
        position = PlaceLines(source, paper.spacing);
        if (position == -1) break;
        // The stretch ends at the last placed line, not at the window's bottom, so the next page
        // goes on right after that line.
        source.Bottom = position;
        paper.targets.push_back(target);
        paper.sources.push_back(source);
    }
    if (paper.targets.empty()) return false;
    papers_.push_back(std::move(paper));
    return true;
}

int32_t CPrintComposer::PlaceLines(const CALayoutRect& window, int32_t spacing) {
    CALayoutDraftInterface walk(layoutManager_, {window, 0});
    int64_t running = window.Top;
    int32_t end = -1;
    bool placed = false;
    for (int more = walk.First(); more != 0; more = walk.Next()) {
        if (walk.IsContinuation() != 0 || walk.IsObjectLine() || walk.AtEnd() != 0 || walk.IsHiddenParagraph()) {
            continue;
        }
        const int32_t height = walk.DraftLineHeight();
        const int64_t bottom = int64_t{walk.DraftY()} + height;
        // Skips lines that end at or above the window's top, and a line whose bottom equals the
        // end already reached, so that lines sharing a bottom are not charged twice.
        if ((!placed && running >= bottom) || bottom == end) continue;
        placed = true;
        running += int64_t{spacing} + height;
        if (running <= window.Bottom) end = static_cast<int32_t>(bottom);
        if (walk.EndsComposedStretch()) break;
    }
    return end;
}

int32_t CPrintComposer::CountComposedPages() {
    const int32_t lastPage = layoutManager_.GetLastTextPage();
    if (lastPage >= 0) Prepare(layoutManager_.PageToPaper(lastPage));
    const int32_t count = GetComposedCount();
    if (count == 0) return 0;
    return layoutManager_.PaperToPage(count - 1) + layoutManager_.GetPaperPageCount(count - 1);
}

void CPrintComposer::DrawPaper(int32_t paperIndex, const plat::gfx::Rect& paperRect, CViewDrawContext& context) {
    if (context.settings == nullptr || context.canvas == nullptr) return;
    Prepare(paperIndex);
    CViewSettings& settings = *context.settings;
    {
        // The whole settings are copied because the flags below are cleared in place; the draft
        // drawer further down is given the same object and must find it restored.
        const CViewSettings saved = settings;
        for (CFrameDisplayRecord* record :
             {settings.GetOleFrameFlags(kTargetCurrent), settings.GetLayoutFrameFlags(kTargetCurrent),
              settings.GetInsertFrameFlags(kTargetCurrent), settings.GetAtlasFrameFlags(kTargetCurrent)}) {
            if (record != nullptr) record->flags &= ~kFramesHidden;
        }
        const int32_t betweenLine = (settings.Current().lineFlags & kLineBetweenLine) != 0 ? 1 : 0;
        std::unique_ptr<CALayoutInterface> layout = layoutManager_.CreateInterface(paperIndex, betweenLine);
        if (layout != nullptr) {
            CALayoutCommonInterface* before = context.layout;
            context.layout = layout.get();
            DrawPaperUnits(context, paperRect, nullptr);
            // layout dies at the end of this block, so the context must not keep pointing at it.
            context.layout = before;
        }
        settings = saved;
    }
    const CComposedPaper* paper = Find(paperIndex);
    if (paper == nullptr) return;
    for (size_t i = 0; i < paper->targets.size(); ++i) {
        const CALayoutRect& target = paper->targets[i];
        CALayoutRect source = paper->sources[i];
        // The body, (0, 0)-based and moved along the flow to the stretch's start (along x in
        // vertical writing, where the flow runs from the right edge leftwards).
        const bool vertical = paper->vertical != 0;
        const int32_t width = target.Width(), height = target.Height();
        const CALayoutRect flowTarget = vertical ? CALayoutRect{source.Top, 0, plat::SaturateInt32(int64_t{source.Top} + width), height}
                                                 : CALayoutRect{0, source.Top, width, plat::SaturateInt32(int64_t{source.Top} + height)};
        // The area being drawn (the whole body without one) relative to the body's corner, in
        // the drawer's frame: the flow range on top and bottom, the other axis on left and right.
        plat::gfx::Rect area{target.Left, target.Top, target.Right, target.Bottom};
        if (context.paperRect != nullptr) area = *context.paperRect;
        const int64_t left = int64_t{area.left} - target.Left, right = int64_t{area.right} - target.Left;
        const int64_t top = int64_t{area.top} - target.Top, bottom = int64_t{area.bottom} - target.Top;
        // Vertical writing swaps the axes and mirrors the flow. For a body 400 wide with
        // source.Top 1000, flowTarget.Right is 1400; the right half of the body (200 to 400)
        // becomes the flow range 1000 to 1200, the beginning of the stretch.
        const CALayoutRect clip =
            vertical ? CALayoutRect{plat::SaturateInt32(top), plat::SaturateInt32(flowTarget.Right - right), plat::SaturateInt32(bottom),
                                    plat::SaturateInt32(flowTarget.Right - left)}
                     : CALayoutRect{plat::SaturateInt32(left), plat::SaturateInt32(top + source.Top), plat::SaturateInt32(right),
                                    plat::SaturateInt32(bottom + source.Top)};
        // The end is also the next stretch's start, so the range handed on stops one unit short of
        // it; source is a copy, and the stored stretch keeps its end.
        source.Bottom -= 1;
        const CDraftBlockCanvas draw{context.control, context.canvas, context.settings, {target.Left, target.Top}};
        CDraftBlockDrawer drawer(layoutManager_, &draw);
        (void)drawer.PaintBlock(clip, source, paper->vertical, flowTarget, paper->spacing, 0);
    }
}

}  // namespace vlk
