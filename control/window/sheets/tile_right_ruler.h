#pragma once
// The right ruler of a tile (403, and 415 beside the footnotes): the column with the vertical
// scroll bar of the sheet it follows and, with the view's split boxes on, the split box below
// the bar (ruler_layout.h).

#include "control/window/sheets/scroll_bar_ruler.h"

namespace vlk {

class CTileRightRuler : public CScrollBarRuler {
public:
    explicit CTileRightRuler(CVireViewPacket* packet) : CScrollBarRuler(packet, true) {}

    // New settings: laid out again, the bar brought in step.
    int32_t OnSettingsChanged(const CTilePacket& old) override;

protected:
    intptr_t WindowProc(const plat::win::Message& message) override;
    void LayOut() override;

private:
    void Paint();
};

}  // namespace vlk
