/*
 * Drives the control's window through a series of pictures, with timers running on a virtual clock
 * instead of real time. Both entry points install such a clock and hand it down to ShowZooms,
 * which opens the window, finds its tile and, for each zoom, changes the view settings, writes a
 * picture, scrolls and writes another. The steps depend on that order: the tile is looked up only
 * once the window is open, and the clock is settled before pixels are read. The first step to fail
 * ends the run with false, and pictures already written stay in the folder.
 */
#include "host/demo/demo_window_steps.h"

#include <iostream>
#include <string>

#include "control/document/document_engine.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/lazy_text_store.h"
#include "control/view/panes/page_arrangement.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/sheets/vire_sheet.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/control_window.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/pane_state_ops.h"
#include "control/window/tiles/tile_child.h"
#include "host/demo/demo_document.h"
#include "host/demo/demo_report.h"
#include "host/demo/demo_sample_text.h"
#include "host/screen/screen_window.h"
#include "platform/base/clock.h"
#include "platform/win/windows.h"

namespace khost::demo {

namespace {

constexpr plat::gfx::Size kWindowSize{1024, 768};
constexpr int32_t kZooms[] = {50, 100};
// The print-image screen type, and the target code of the image block of the view settings.
constexpr int32_t kImageScreenType = 1;
constexpr int32_t kImageTarget = 1;

// The control's window over a laid-out document; taken down before the document goes.
class ShownDocument {
public:
    explicit ShownDocument(DemoDocument& document) : document_(document) {}
    // Runs on every way out of ShowZooms, so an early return after a failed picture takes the
    // window down too. Copying is deleted because a copy would destroy the same control's window a
    // second time.
    ~ShownDocument() { vlk::DestroyControlWindow(document_.Control()); }
    ShownDocument(const ShownDocument&) = delete;
    ShownDocument& operator=(const ShownDocument&) = delete;

    [[nodiscard]] bool Open(plat::VirtualClock& clock) {
        window_ = screen::OpenControlWindow(document_.Control(), kWindowSize, clock);
        return window_ != 0;
    }
    plat::win::WindowHandle Window() const { return window_; }
    // Asks the control for its pane manager on each call rather than keeping a pointer; null when
    // there is no manager, which the caller has to check.
    vlk::CTileChild* Tile() {
        vlk::CPaneManager* manager = vlk::GetPaneManager(&document_.Control());
        return manager != nullptr ? manager->GetFirstTile() : nullptr;
    }

private:
    DemoDocument& document_;
    plat::win::WindowHandle window_ = 0;
};

// Shows the tile's print-image view at the zoom with the between-line marks on.
[[nodiscard]] bool SetZoom(vlk::CTileChild& tile, int32_t zoom, plat::VirtualClock& clock) {
    const vlk::CVireViewPacket* packet = tile.GetViewPacket();
    if (packet == nullptr || packet->GetViewSettings() == nullptr) return false;
    // The changes are made on a copy and handed over in one call, so the tile never shows a
    // half-changed set, such as the new screen type with the old zoom.
    vlk::CViewSettings settings(*packet->GetViewSettings());
    settings.SetScreenType(kImageScreenType);
    settings.SetZoomSpecial(0, kImageTarget);  // a zoom of its own, not a fitting code
    settings.SetZoom(zoom, kImageTarget);
    settings.SetBetweenLine(1, kImageTarget);
    return vlk::SetTileViewSettings(&tile, settings) == 1 && screen::Settle(clock);
}

[[nodiscard]] bool WritePicture(plat::win::WindowHandle window, vlk::CTileSheet& sheet,
                                const std::filesystem::path& path, plat::VirtualClock& clock) {
    // ScrollOneScreen does not settle the clock itself, so this is what lets a scroll finish
    // before the pixels are taken.
    if (!screen::Settle(clock) || !screen::WriteWindowPng(window, path.string()))
        return ReportFailure("writing " + path.string());
    // Read back from the sheet after settling, so the printed position is the one in the picture
    // and not merely the one asked for.
    const plat::gfx::Point origin = sheet.GetOrigin();
    std::cout << "  " << path.filename().string() << ": sheet at " << origin.x << ", " << origin.y << '\n';
    return true;
}

// Scrolls the sheet on by one screen the way its papers follow each other: down the rows, or
// leftwards across the columns of vertical writing.
void ScrollOneScreen(vlk::CTileSheet& sheet, const plat::gfx::Rect& client) {
    const auto* print = dynamic_cast<const vlk::CVireSheet*>(&sheet);
    // A sheet that is not a CVireSheet, or one without a page arrangement, counts as rows and is
    // scrolled down.
    const bool columns = print != nullptr && print->GetPageArrangement() != nullptr &&
                         print->GetPageArrangement()->IsColumnForm() != 0;
    const plat::gfx::Point origin = sheet.GetOrigin();
    // With the origin at 0, 0 and a client area of 1000 x 700, columns go to -1000, 0 and rows to
    // 0, 700.
    if (columns) {
        sheet.ScrollTo(origin.x - client.right, origin.y, 1);
    } else {
        sheet.ScrollTo(origin.x, origin.y + client.bottom, 1);
    }
}

// The pictures of one document: each zoom, before and after scrolling on one screen.
[[nodiscard]] bool ShowZooms(DemoDocument& document, const std::filesystem::path& folder, std::string_view name,
                             plat::VirtualClock& clock) {
    ShownDocument shown(document);
    if (!shown.Open(clock)) return ReportFailure("making the control window");
    vlk::CTileChild* tile = shown.Tile();
    if (tile == nullptr) return ReportFailure("finding the control window's tile");
    for (const int32_t zoom : kZooms) {
        if (!SetZoom(*tile, zoom, clock)) return ReportFailure("showing the document at " + std::to_string(zoom) + "%");
        // Fetched again for each zoom, after the settings have changed, so no sheet pointer is
        // carried over from the previous view.
        vlk::CTileSheet* sheet = tile->GetActiveSheet();
        // A missing sheet also ends up as nullopt, so the one check below covers both cases and
        // makes both dereferences further down valid.
        const auto client = sheet != nullptr ? plat::win::GetClientRect(sheet->GetHandle()) : std::nullopt;
        if (!client) return ReportFailure("finding the sheet");
        const std::string stem = std::string(name) + "-" + std::to_string(zoom);
        if (!WritePicture(shown.Window(), *sheet, folder / (stem + ".png"), clock)) return false;
        // Nothing here scrolls back afterwards, so the next zoom starts from wherever the sheet
        // stands after its settings change.
        ScrollOneScreen(*sheet, *client);
        if (!WritePicture(shown.Window(), *sheet, folder / (stem + "-scrolled.png"), clock)) return false;
    }
    return true;
}

}  // namespace

// Does no layout of its own: the document has to be laid out before the call. The clock is
// declared before its scope so that it outlives its installation.
bool ShowDocumentInWindow(DemoDocument& document, const std::filesystem::path& folder, std::string_view name) {
    plat::VirtualClock clock;
    const plat::ScopedClock clockScope(clock);
    return ShowZooms(document, folder, name, clock);
}

bool ShowDocumentWindows(std::u16string_view text, const std::filesystem::path& folder, bool fixedFonts) {
    PrintSection("Window");
    // The windows' timers run on a clock of their own, moved on until each picture has settled.
    plat::VirtualClock clock;
    const plat::ScopedClock clockScope(clock);
    const DemoMeasuring measuring(fixedFonts);

    DemoDocument horizontal;
    DemoDocument vertical;
    if (!MakeWritingPair(text, horizontal, vertical)) return ReportFailure("building the documents for the window");
    // Both documents are laid out before the first window opens, so a layout failure in the
    // vertical one leaves no pictures of the horizontal one behind.
    for (DemoDocument* document : {&horizontal, &vertical}) {
        vlk::CALayoutManager* manager = vlk::GetLayoutManager(document->Control());
        if (manager == nullptr || manager->LayoutAll() != 1) return ReportFailure("laying out the window's document");
    }
    std::cout << "  the control's window, " << kWindowSize.width << " x " << kWindowSize.height
              << ", print-image view with between-line marks; pictures before and after scrolling one screen:\n";
    // The first window is gone before the second opens, as each ShowZooms call owns its own; if
    // the horizontal pictures fail, the vertical ones are not tried.
    return ShowZooms(horizontal, folder, "demo-window", clock) &&
           ShowZooms(vertical, folder, "demo-window-vertical", clock);
}

}  // namespace khost::demo
