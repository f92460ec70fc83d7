#pragma once
// The ruler titles of the draft view: the small panes left of the horizontal ruler that head
// the side columns: "Line" over the line numbers (421), the line-pitch unit ("mm", "inch" or
// "P") over the line pitches (422), and an empty strip over the space window (423). Each draws
// a raised frame in the system's 3-D colours with its text centred in it, and afterwards has
// the ruler next to it repaint its first pixels, which the frame's edge meets.

#include <cstdint>
#include <string>
#include <string_view>

#include "control/window/sheets/tile_pane.h"
#include "platform/gfx/geometry.h"

namespace plat::gfx {
class Device;
}

namespace vlk {

class CARulerTitle : public CTilePane {
public:
    using CTilePane::CTilePane;

    // A title repaints once the tile's painting resumes: when the packet before the change had
    // painting suspended (markFlags bit 0x20000) and the new one has not.
    int32_t OnSettingsChanged(const CTilePacket& old) override;

protected:
    intptr_t WindowProc(const plat::win::Message& message) override;
    // The text the title shows; none for the space title.
    virtual std::u16string TitleText() const = 0;
    // The raised frame over the client area.
    virtual void DrawTitleFrame(plat::gfx::Device& device, const plat::gfx::Rect& client) const;
    // The panes whose presence leaves the ruler's first pixels to another title: its own repaint
    // happens only when the tile has none of them.
    virtual bool StandsNextToRuler() const = 0;
    // Draws the text centred in the client area, in a font 8 pixels lower than the pane.
    static void DrawCenteredText(plat::gfx::Device& device, const plat::gfx::Rect& client, std::u16string_view text);
    // Whether the tile has a pane with the control id.
    bool TileHasPane(int32_t id) const;

private:
    void Draw();
    // The ruler to the right repaints its first 10 pixels.
    void RepaintRulerStart() const;
};

// 421: "Line".
class CALineNoRulerTitle final : public CARulerTitle {
public:
    using CARulerTitle::CARulerTitle;

protected:
    std::u16string TitleText() const override { return u"Line"; }
    bool StandsNextToRuler() const override;
};

// 422: the unit of the line pitches, read from the draft block's linePitchUnit when made and
// again whenever the tile's packet changes.
class CALineFeedRulerTitle final : public CARulerTitle {
public:
    explicit CALineFeedRulerTitle(CVireViewPacket* packet);
    int32_t OnSettingsChanged(const CTilePacket& old) override;
    int32_t GetPitchUnit() const { return pitchUnit_; }

protected:
    std::u16string TitleText() const override;
    bool StandsNextToRuler() const override;

private:
    int32_t CurrentPitchUnit() const;

    int32_t pitchUnit_ = 0;
};

// 423: a strip with no text over the space window.
class CASpaceRulerTitle final : public CARulerTitle {
public:
    using CARulerTitle::CARulerTitle;

protected:
    std::u16string TitleText() const override { return {}; }
    void DrawTitleFrame(plat::gfx::Device& device, const plat::gfx::Rect& client) const override;
    bool StandsNextToRuler() const override;
};

}  // namespace vlk
