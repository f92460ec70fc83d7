#pragma once
// Sheets for feedback marks in tests, fuzz targets and benchmarks: each a canvas over a white
// 24-bit bitmap (pixel mapping unless told), showing the pages it is given at fixed origins,
// so that a caller reads the pixels a mark left.

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "control/view/canvas/rir_canvas.h"
#include "control/view/feedback/mark_sheets.h"
#include "control/view/panes/view_settings.h"
#include "platform/gfx/devices.h"

namespace vlk::testing {

class FakeMarkSheet final : public IMarkSheet {
public:
    explicit FakeMarkSheet(int32_t tile, plat::gfx::Size size = {400, 300}, int32_t mapping = kMappingPixel)
        : tile_(tile), width_(size.width), height_(size.height) {
        bitmap_ = plat::gfx::CreateBitmapDevice({0, 0, width_, height_}, 24, plat::gfx::kWhite);
        (void)canvas_.Open(&size, nullptr);
        (void)canvas_.AttachDC({bitmap_.get(), {bitmap_->Pixels(), {0, 0}, bitmap_->Pixels()->Bounds()}});
        (void)canvas_.SetMapping(mapping);
    }
    // Opaque fills (the anchor mark) leave the pixels alone, for callers that compare what
    // exclusive-or drawing left.
    bool skipOpaque = false;

    // The page shows with its origin at the canvas point.
    void ShowPage(int32_t page, plat::gfx::Point origin) {
        pages_.push_back(DrawHint{0, page});
        origins_[page] = origin;
    }
    CViewSettings& ViewSettings() { return settings_; }
    plat::gfx::Colour At(int32_t x, int32_t y) const {
        bitmap_->Pixels()->Flush();
        return bitmap_->Pixels()->ColourAt({x, y});
    }
    // The pixels that are not white.
    int32_t Inked() const {
        bitmap_->Pixels()->Flush();
        int32_t count = 0;
        for (int32_t y = 0; y < height_; ++y)
            for (int32_t x = 0; x < width_; ++x) count += bitmap_->Pixels()->ColourAt({x, y}) != plat::gfx::kWhite ? 1 : 0;
        return count;
    }
    // Every pixel, for comparing two pictures.
    std::vector<plat::gfx::Colour> Picture() const {
        bitmap_->Pixels()->Flush();
        std::vector<plat::gfx::Colour> pixels;
        for (int32_t y = 0; y < height_; ++y)
            for (int32_t x = 0; x < width_; ++x) pixels.push_back(bitmap_->Pixels()->ColourAt({x, y}));
        return pixels;
    }
    const std::vector<plat::gfx::Rect>& Invalidated() const { return invalidated_; }

    CRirCanvas* Canvas() override { return &canvas_; }
    std::optional<plat::gfx::Rect> ClientRect() const override { return plat::gfx::Rect{0, 0, width_, height_}; }
    const void* Tile() const override { return &tile_; }
    const CViewSettings* Settings() const override { return &settings_; }
    void VisiblePages(std::vector<DrawHint>& out) override { out = pages_; }
    std::optional<plat::gfx::Point> PageOrigin(const DrawHint& page) override {
        const auto found = origins_.find(page.page);
        if (found == origins_.end()) return std::nullopt;
        return found->second;
    }
    void Invalidate(const plat::gfx::Rect& client) override { invalidated_.push_back(client); }
    bool FillClient(const plat::gfx::Rect& client, plat::gfx::Colour colour) override {
        if (!skipOpaque) bitmap_->Pixels()->FillRect(client, colour);
        return true;
    }
    plat::gfx::Colour Background() const override { return plat::gfx::kWhite; }

private:
    int32_t tile_;
    int32_t width_;
    int32_t height_;
    std::unique_ptr<plat::gfx::Device> bitmap_;
    CRirCanvas canvas_;
    CViewSettings settings_;
    std::vector<DrawHint> pages_;
    std::map<int32_t, plat::gfx::Point> origins_;
    std::vector<plat::gfx::Rect> invalidated_;
};

// The tiles' sheets: each visited for the identifier 404; the first is the active tile.
class FakeMarkSheets final : public IMarkSheets {
public:
    explicit FakeMarkSheets(std::vector<FakeMarkSheet*> sheets) : sheets_(std::move(sheets)) {}

    void ForEachSheet(int32_t windowId, const SheetVisit& visit) override {
        if (windowId != 404) return;
        for (FakeMarkSheet* sheet : sheets_) visit(*sheet);
    }
    void WithSheet(const CTileSheet* /*sheet*/, const DeviceContext* /*dc*/, const SheetVisit& visit) override {
        visit(*sheets_.front());
    }
    const void* ActiveTile() const override { return sheets_.front()->Tile(); }
    std::optional<DrawHint> ActivePage(int32_t /*windowId*/) const override { return activePage; }
    const CViewSettings* ActiveSettings() const override { return sheets_.front()->Settings(); }

    std::optional<DrawHint> activePage = DrawHint{0, 0};

private:
    std::vector<FakeMarkSheet*> sheets_;
};

}  // namespace vlk::testing
