#pragma once
// The view settings of one pane's tile as the pane's setup objects (draft, image, print, grid)
// read and change them. The link remembers the tile by its window, so an object a host keeps
// after the tile went away finds no tile (window handles are not reused) and answers nothing.
// A change works on a copy of the tile's settings and applies the copy through a new view
// packet cloned from the tile's, so the tile repaints, lays its panes out again or rebuilds
// them as the change requires.

#include <cstdint>

#include "control/view/panes/view_settings.h"
#include "platform/win/messages.h"

namespace vlk {

class CTileChild;

class CTileViewLink {
public:
    // A null tile gives a link without a tile.
    explicit CTileViewLink(CTileChild* tile);

    // The tile while its window lives; null once it is gone.
    CTileChild* Tile() const;
    // The tile's view settings; null without a tile or when its packet holds none.
    const CViewSettings* Settings() const;

    // Copies the settings, lets `change` alter the copy and applies it to the tile; with
    // `held`, the tile keeps its panes while the copy is applied and changes them once when
    // let go. Nothing without settings; a tile that cannot take the copy keeps its settings.
    template <class Changer>
    void Change(Changer change, bool held = false) const {
        const CViewSettings* settings = Settings();
        if (settings == nullptr) return;
        CViewSettings copy(*settings);
        change(copy);
        Apply(copy, held);
    }

    // Applies `settings` to the tile through a new view packet (see Change).
    void Apply(const CViewSettings& settings, bool held) const;

private:
    plat::win::WindowHandle window_ = 0;
};

}  // namespace vlk
