/*
 * Gives feedback marks a drawing surface on the sheets inside the pane manager's tiles.
 * TileMarkSheets picks the sheets, by window identifier across the tiles or as one given sheet,
 * and wraps each in a SheetMarkTarget for the length of one visit. The target binds the sheet's
 * canvas to a device context when it has none and unbinds it on destruction, so a visitor must not
 * keep the target.
 */
#include "control/window/tiles/tile_mark_sheets.h"

#include <algorithm>
#include <new>
#include <optional>

#include "control/view/canvas/device_context.h"
#include "control/view/canvas/rir_canvas.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/tile_child.h"
#include "platform/win/window_dc.h"
#include "platform/win/window_object.h"
#include "platform/win/windows.h"

namespace vlk {

namespace gfx = plat::gfx;

namespace {

// One sheet while a mark draws on it; the canvas goes back to its former context afterwards.
class SheetMarkTarget final : public IMarkSheet {
public:
    SheetMarkTarget(CTileSheet& sheet, const DeviceContext* dc) : sheet_(sheet) {
        CRirCanvas* canvas = sheet.GetCanvas();
        // A canvas that already has a context is used as it is. bound_ stays false, so the
        // destructor does not detach a binding made elsewhere.
        if (canvas == nullptr || canvas->GetDC() != nullptr) return;
        if (dc == nullptr || dc->device == nullptr) {
            window_ = plat::win::WindowDC::Get(sheet.GetHandle());
            // Without a window context the canvas stays unbound, and Canvas then answers null.
            if (window_ == nullptr) return;
            bound_ = canvas->AttachDC(DeviceContext{&window_->GetDevice(), window_->GetSurface()}) != 0;
        } else {
            bound_ = canvas->AttachDC(*dc) != 0;
        }
    }
    ~SheetMarkTarget() override {
        // The destructor body runs before the members are destroyed, so the canvas lets go of the
        // context while window_ still holds it.
        if (bound_) static_cast<void>(sheet_.GetCanvas()->DetachDC());
    }
    SheetMarkTarget(const SheetMarkTarget&) = delete;
    SheetMarkTarget& operator=(const SheetMarkTarget&) = delete;

    CRirCanvas* Canvas() override {
        CRirCanvas* canvas = sheet_.GetCanvas();
        return canvas != nullptr && canvas->GetDC() != nullptr ? canvas : nullptr;
    }
    std::optional<gfx::Rect> ClientRect() const override { return plat::win::GetClientRect(sheet_.GetHandle()); }
    const void* Tile() const override { return sheet_.GetTile(); }
    const CViewSettings* Settings() const override { return sheet_.GetViewSettings(); }
    void VisiblePages(std::vector<DrawHint>& out) override { sheet_.CollectVisiblePages(out); }
    std::optional<gfx::Point> PageOrigin(const DrawHint& page) override {
        gfx::Point origin;
        sheet_.PaperPointToClient(&page, {0, 0}, origin);
        return origin;
    }
    void Invalidate(const gfx::Rect& client) override {
        static_cast<void>(plat::win::InvalidateRect(sheet_.GetHandle(), &client));
    }
    bool FillClient(const gfx::Rect& client, gfx::Colour colour) override {
        CRirCanvas* canvas = Canvas();
        gfx::Device* device = canvas != nullptr ? canvas->GetDC()->device : nullptr;
        if (device == nullptr) return false;
        // The context's device takes client pixels.
        const gfx::Mapping mapping = device->Coordinates();
        // The replacement mapping keeps just the resolution, so the rectangle is not shifted or
        // scaled by the sheet's own mapping.
        device->Coordinates() = gfx::Mapping(mapping.DotsPerInchX(), mapping.DotsPerInchY());
        const bool filled = device->FillRect(client, colour);
        // The saved mapping is put back whether or not the fill succeeded, since later drawing
        // through this device depends on it.
        device->Coordinates() = mapping;
        return filled;
    }
    // The anchor mark stands on the paper, which the view paints white.
    gfx::Colour Background() const override { return gfx::kWhite; }

private:
    CTileSheet& sheet_;
    std::unique_ptr<plat::win::WindowDC> window_;
    bool bound_ = false;
};

class TileMarkSheets final : public IMarkSheets {
public:
    explicit TileMarkSheets(CPaneManager& manager) : manager_(manager) {}

    void ForEachSheet(int32_t windowId, const SheetVisit& visit) override {
        // A visit may change the tiles' windows (a paint); the list is copied first.
        const std::vector<CTileChild*> tiles = manager_.GetTiles();
        for (CTileChild* tile : tiles) {
            const auto& live = manager_.GetTiles();
            // An earlier visit may have destroyed a tile in the copy. Searching the live list
            // compares pointers alone, so a stale one is skipped without being followed.
            if (tile == nullptr || std::find(live.begin(), live.end(), tile) == live.end()) continue;
            const plat::win::WindowHandle child = plat::win::GetDlgItem(tile->GetHandle(), windowId);
            if (child == 0) continue;
            if (auto* sheet = dynamic_cast<CTileSheet*>(plat::win::WindowObject::FromHandle(child))) {
                SheetMarkTarget target(*sheet, nullptr);
                visit(target);
            } else {
                // A child with this identifier that is no sheet offers no canvas to draw on, so
                // its whole window is invalidated instead.
                static_cast<void>(plat::win::InvalidateRect(child, nullptr));
            }
        }
    }
    void WithSheet(const CTileSheet* sheet, const DeviceContext* dc, const SheetVisit& visit) override {
        if (sheet == nullptr) return;
        // Drawing on a sheet reads its scroll state only; the sheet is the caller's.
        SheetMarkTarget target(const_cast<CTileSheet&>(*sheet), dc);
        visit(target);
    }
    const void* ActiveTile() const override { return manager_.GetActiveTile(); }
    std::optional<DrawHint> ActivePage(int32_t windowId) const override {
        CTileChild* tile = manager_.GetActiveTile();
        const plat::win::WindowHandle child = tile != nullptr ? plat::win::GetDlgItem(tile->GetHandle(), windowId) : 0;
        auto* sheet = dynamic_cast<CTileSheet*>(plat::win::WindowObject::FromHandle(child));
        // No active tile, no child with the identifier and a child of another class all end here
        // without a page.
        if (sheet == nullptr) return std::nullopt;
        DrawHint page;
        sheet->GetCurrentPage(page);
        return page;
    }
    const CViewSettings* ActiveSettings() const override { return GetTileViewSettings(manager_.GetActiveTile()); }

private:
    CPaneManager& manager_;
};

}  // namespace

std::unique_ptr<IMarkSheets> MakeTileMarkSheets(CPaneManager& manager) {
    // Running out of memory gives null rather than an exception, so the caller has to check the
    // result.
    return std::unique_ptr<IMarkSheets>(new (std::nothrow) TileMarkSheets(manager));
}

}  // namespace vlk
