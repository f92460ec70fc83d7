#pragma once
// The scope of a document replacement: while a keeper lives, no tile paints (redraw is off on
// every tile of a visible control) and packets applied to the tiles are deferred (the tiles are
// held). ResetPanes after a successful replacement applies the document's view state and
// redraws; destruction, in every case, restores redraw and repaints the old or new document.

#include <vector>

#include "platform/win/messages.h"

namespace vlk {

class CDocViewState;
class CEditPublic;
class CTileChild;
class CVireonControl;
class CVireViewPacket;

class CPaneStateKeeper {
public:
    // Registers with the pane manager as its keeper unless an outer keeper is registered,
    // clears the caret record's last two words, turns redraw off and holds every tile not yet
    // held, copies the active tile's full-screen flag into the document view state and clears
    // it.
    explicit CPaneStateKeeper(CVireonControl& control);
    // Discards the unapplied view state, binds the panes to the document the control now holds,
    // releases the tiles held here, unregisters the manager's keeper, turns redraw back on,
    // invalidates the whole control and repaints the active tile.
    ~CPaneStateKeeper();
    CPaneStateKeeper(const CPaneStateKeeper&) = delete;
    CPaneStateKeeper& operator=(const CPaneStateKeeper&) = delete;

    // After a successful replacement: binds the panes to the new document, applies the
    // document view state (dropped when there is no packet to take it), scrolls every tile's
    // current sheet to the origin, releases the held tiles, scrolls each print-image sheet to
    // where a new sheet starts, redraws every sheet and recomputes the view-state flags.
    void ResetPanes();

    CVireonControl& GetControl() const { return control_; }
    // The control's document view state; null when the control has none.
    CDocViewState* GetDocViewState() const { return viewState_; }

private:
    // A tile this keeper holds, with its window: a tile whose window went is not released.
    struct HeldTile {
        CTileChild* tile;
        plat::win::WindowHandle window;
    };
    // Once a keeper: binds the panes to the document the control now holds, making every tile's
    // panes again before anything uses them. A failure leaves the panes as they are.
    void BindToDocument();
    // Releases the held tiles that still exist, empties the list and binds what the packets
    // deferred during the replacement brought.
    void ReleaseHeldTiles();

    CVireonControl& control_;
    CDocViewState* viewState_;
    std::vector<HeldTile> held_;
    bool bound_ = false;
};

// A replacement may give the document a new layout manager and edit root object. The packet
// takes the control's current layout manager and `root`; false when it held them already.
bool BindPacketToDocument(CVireViewPacket& packet, const CVireonControl& control, CEditPublic* root);
// Binds the default packet and every tile's packet to the control's current document objects
// (the edit root object made when the document has none yet) and makes the panes again of every
// tile (`everyTile`) or of the tiles whose packets changed: the sheets keep what they took from
// the document they showed (its papers and pictures). The edit root object gets the panes' view
// site when it is a new one.
void RebindPanesToDocument(CVireonControl& control, bool everyTile);
// Binds the default packet and every tile's packet to the control's current layout manager and
// its current edit root object (null when none is made yet), making no panes again: what a
// document reset leaves the panes while a load is still building the document.
void UnbindPanesFromDocument(CVireonControl& control);

}  // namespace vlk
