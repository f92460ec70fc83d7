#pragma once
// What hears of the control's tiles as they come and go: the control's automation panes
// collection keeps one pane object for every tile. The pane manager finds it as the control's
// panes object (CVireonControl::GetPanesObject) and tells it after a tile's window is made and
// while a tile's window is being destroyed; a control whose panes object is no observer (or
// that has none) is told nothing.

namespace plat {
class CCmdTarget;
}

namespace vlk {

class CTileChild;
class CVireonControl;

class ITileListObserver {
public:
    // The tile's window exists (it is not in the manager's list yet).
    virtual void TileCreated(CTileChild& tile) = 0;
    // The tile's window is being destroyed; nothing may keep the tile after this.
    virtual void TileDestroyed(CTileChild& tile) = 0;

protected:
    ~ITileListObserver() = default;
};

// The observer of the control's tiles; null when there is none.
ITileListObserver* FindTileListObserver(const CVireonControl& control);

}  // namespace vlk
