#pragma once
// The document control's view packet: the pane's view settings and the control's objects the
// panes work with (the layout manager, the edit root object and the active-tile record, none
// owned).

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "control/view/panes/tile_packet.h"
#include "control/view/panes/view_settings.h"

namespace vlk {

class CALayoutManager;
class CEditPublic;

class CVireViewPacket final : public CTilePacket {
public:
    CVireViewPacket() = default;
    // Copies the control's objects, the settings and the packet word, not the owner.
    CVireViewPacket(const CVireViewPacket& other);
    CVireViewPacket& operator=(const CVireViewPacket&) = delete;

    [[nodiscard]] std::unique_ptr<CTilePacket> Clone() const override;
    // Nothing when `other` is this packet; the settings and the packet word only when the
    // other packet has them.
    void Assign(const CTilePacket& other) override;
    int32_t LayoutChanged(const CTilePacket& old) const override { return 1; }
    int32_t NeedsRelayout(const CTilePacket& old) const override;
    CActiveTileInfo* GetActiveTileInfo() const override { return activeTileInfo_; }
    void SetActiveTileInfo(CActiveTileInfo* info) override { activeTileInfo_ = info; }
    int32_t BuildPaneIdList(std::vector<int32_t>& ids) const override;
    [[nodiscard]] int32_t CreatePane(int32_t id, const plat::gfx::Rect& rect, IPaneMaker& maker) const override;
    int32_t GetPaneRect(int32_t id, const TilePaneInputs& tile, plat::gfx::Rect& rect) const override;
    // Ten times the current block's zoom on both axes (1000 without settings).
    std::pair<int32_t, int32_t> GetZoomScale() const override;

    // The packet's settings; null until first set.
    const CViewSettings* GetViewSettings() const { return settings_.get(); }
    CViewSettings* GetViewSettings() { return settings_.get(); }
    // Makes the packet's settings on first use and assigns `settings` to them; when memory runs
    // out the packet is left without settings.
    void SetViewSettings(const CViewSettings& settings);

    // The packet's one-word cell; null until first set.
    const int32_t* GetPacketWord() const { return packetWord_.get(); }
    // Makes the cell on first use and stores `value`; when memory runs out the packet is left
    // without the cell.
    void SetPacketWord(int32_t value);

    CALayoutManager* GetLayoutManager() const { return layoutManager_; }
    void SetLayoutManager(CALayoutManager* manager) { layoutManager_ = manager; }
    CEditPublic* GetEditRoot() const { return editRoot_; }
    void SetEditRoot(CEditPublic* root) { editRoot_ = root; }

private:
    // The packet's settings, or the defaults while it has none.
    const CViewSettings& ShownSettings() const;

    CALayoutManager* layoutManager_ = nullptr;
    CEditPublic* editRoot_ = nullptr;
    CActiveTileInfo* activeTileInfo_ = nullptr;
    std::unique_ptr<CViewSettings> settings_;
    std::unique_ptr<int32_t> packetWord_;
};

// Whether panes showing `before` must be rebuilt to show `after`: a change of screen type, of
// a scroll bar, of a ruler, or of the draft view's side columns and footnote pane.
bool ViewSettingsNeedRelayout(const CViewSettings& after, const CViewSettings& before);

}  // namespace vlk
