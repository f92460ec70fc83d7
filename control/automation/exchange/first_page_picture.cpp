#include "control/automation/exchange/first_page_picture.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <new>
#include <vector>

#include "control/document/document_engine.h"
#include "control/layout/pages/layout_interface.h"
#include "control/layout/pages/layout_manager.h"
#include "control/view/canvas/ssf_canvas.h"
#include "control/view/paint/paper_walk.h"
#include "control/view/panes/view_settings.h"
#include "control/view/units/view_draw_context.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/pane_manager.h"
#include "platform/base/exceptions.h"
#include "platform/gfx/colour.h"
#include "platform/gfx/devices.h"
#include "platform/gfx/picture_image.h"

namespace vlk {

namespace gfx = plat::gfx;

namespace {

constexpr int64_t kHundredthMmPerInch = 2540;
// The page decorations that guide the eye on screen: margin lines, crop marks, frame links.
constexpr uint32_t kScreenGuideDecorations = kDecoMarginLine | kDecoMarginLine2 | kDecoTombo | kDecoTombo2 | kDecoFrameLink;

// The settings the page is drawn with: the print screen type of the pane manager's defaults
// (the class defaults without panes) at 100 %, every mark (rulers among them), screen guide
// and the grid switched off.
CViewSettings PictureSettings(const CVireonControl& control) {
    CViewSettings settings;
    if (const CPaneManager* panes = GetPaneManager(&control)) {
        if (const CViewSettings* defaults = panes->GetDefaultViewSettings()) settings.Assign(*defaults);
    }
    settings.SetScreenType(kScreenPrint);
    settings.SetPrintPreview(0);
    for (const int32_t target : {kTargetDraft, kTargetImage, kTargetPrint}) {
        CPaneSettingsBlock& block = settings.GetTargetBlock(target);
        block.markFlags = 0;
        block.zoom = 100;
    }
    // The frames' display records stay: a frame switched off hides its contents too, and the
    // print screen type already draws frames as they print.
    for (CImageSettings* block : std::initializer_list<CImageSettings*>{&settings.Image(), &settings.Print()}) {
        block->pageDeco &= ~kScreenGuideDecorations;
    }
    settings.Grid().display = 0;
    return settings;
}

// A length in hundredths of a millimetre as screen pixels, at least 1.
int32_t ScreenPixels(int32_t hundredthMm) {
    return static_cast<int32_t>(std::max<int64_t>(1, (int64_t{hundredthMm} * gfx::kScreenDotsPerInch + kHundredthMmPerInch / 2) /
                                                         kHundredthMmPerInch));
}

// The image's size: the recorded size scaled down in proportion to fit kPagePictureMaxSide.
gfx::Size ImageSize(gfx::Size recorded) {
    const int32_t longer = std::max(recorded.width, recorded.height);
    if (longer <= kPagePictureMaxSide) return recorded;
    const auto scaled = [longer](int32_t side) {
        return static_cast<int32_t>(std::max<int64_t>(1, int64_t{side} * kPagePictureMaxSide / longer));
    };
    return {scaled(recorded.width), scaled(recorded.height)};
}

// Records the paper of the first page into a picture of `recorded` pixels; null on failure.
std::unique_ptr<gfx::Picture> RecordFirstPaper(CVireonControl& control, CALayoutManager& manager, const gfx::Rect& paper,
                                               gfx::Size recorded) {
    CViewSettings settings = PictureSettings(control);
    const int32_t betweenLine = (settings.Current().lineFlags & kLineBetweenLine) ? 1 : 0;
    std::unique_ptr<CALayoutInterface> layout = manager.CreateInterface(manager.PageToPaper(0), betweenLine);
    if (layout == nullptr) return nullptr;

    CSsfCanvas canvas;
    if (!canvas.OpenPicture(gfx::Rect{0, 0, recorded.width, recorded.height}, 0, 0, 0, 0)) return nullptr;
    const bool mapped = canvas.SetMapping(kMappingHundredthMm) != 0;
    if (mapped) {
        CViewDrawState state;
        CViewDrawState::FromSettings(state, settings);
        const CAllPagesFilter filter;
        CViewDrawContext context{.control = &control,
                                 .canvas = &canvas,
                                 .layout = layout.get(),
                                 .settings = &settings,
                                 .state = &state,
                                 .pageFilter = &filter,
                                 .noGrid = 1};
        DrawPaperUnits(context, paper, nullptr);
    }
    PictureRecord record;
    if (!canvas.ClosePicture(record) || !mapped) return nullptr;
    return std::move(record.picture);
}

}  // namespace

plat::GlobalBlock DrawFirstPagePicture(CVireonControl& control) {
    CALayoutManager* manager = GetLayoutManager(control);
    CALayoutRect paperRect;
    if (manager == nullptr || !manager->GetPaperRectOfPage(0, paperRect)) return {};
    const gfx::Rect paper = ToDrawRect(paperRect);
    if (paper.IsEmpty() || paper.Width() > INT32_MAX || paper.Height() > INT32_MAX) return {};
    const gfx::Size page{static_cast<int32_t>(paper.Width()), static_cast<int32_t>(paper.Height())};
    // No page side beyond 5 m (the largest page of the graphics library).
    if (std::max(page.width, page.height) > gfx::MaxPageDots(static_cast<int32_t>(kHundredthMmPerInch))) return {};
    try {
        const gfx::Size recorded{ScreenPixels(page.width), ScreenPixels(page.height)};
        const std::unique_ptr<gfx::Picture> picture = RecordFirstPaper(control, *manager, paper, recorded);
        if (picture == nullptr) return {};
        const std::vector<uint8_t> image = gfx::EncodePicturePng(*picture, ImageSize(recorded), gfx::kWhite);
        if (image.empty()) return {};
        return plat::GlobalBlock::CopyOf(gfx::MakePictureBlock(page, image));
    } catch (const plat::CMemoryException&) {
        return {};
    } catch (const std::bad_alloc&) {
        return {};
    }
}

std::optional<PagePicture> ReadPagePicture(std::span<const uint8_t> bytes) {
    const std::optional<gfx::PictureBlockView> block = gfx::ReadPictureBlock(bytes);
    if (!block) return std::nullopt;
    return PagePicture{block->extent, block->image};
}

}  // namespace vlk
