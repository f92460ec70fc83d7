#pragma once
// The space window of the draft view (416 beside the main text, 417 beside the footnotes): a
// narrow strip left of the text where the mouse selects whole lines of the text sheet it serves
// (its partner, the main-text sheet 405), as line_selection_strip.h tells.

#include <cstdint>
#include <optional>

#include "control/window/sheets/line_selection_strip.h"
#include "control/window/sheets/tile_pane.h"

namespace vlk {

class CADSheetBase;
class CEditPublic;

class CADSpaceWnd final : public CTilePane {
public:
    using CTilePane::CTilePane;

    // The settings changed: the whole window is painted again. 1.
    int32_t OnSettingsChanged(const CTilePacket& old) override;

    bool IsCapturing() const { return selection_.IsSelecting(); }
    // The partner's auto-scroll timer this window runs (2 up, 3 down; 0 none) and its interval.
    uintptr_t GetAutoScrollTimer() const { return selection_.GetAutoScrollTimer(); }
    uint32_t GetAutoScrollInterval() const { return selection_.GetAutoScrollInterval(); }

protected:
    intptr_t WindowProc(const plat::win::Message& message) override;

private:
    // The update area filled with the current block's background colour.
    void Paint();
    // The window, the text sheet it serves and the engine, for the line selection.
    LineStripSite Site() const;
    // The text sheet the window serves; null when the tile has none.
    CADSheetBase* PartnerSheet() const;
    CEditPublic* EditRoot() const;

    CLineSelectionStrip selection_;
};

}  // namespace vlk
