#pragma once
// The window side of the control as the control holds it: the control owns the object and
// lets it go with itself; the panes layer (control/window/tiles/control_panes.h) gives its
// contents.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/win/messages.h"

namespace vlk {

class IControlPanes {
public:
    virtual ~IControlPanes() = default;
    // The control made its document empty: the layout manager and the edit root object the
    // panes worked on are gone, and new ones stand in their place.
    virtual void OnDocumentReset() = 0;
    // The container asked for a refresh of the active tile's rulers (the sheet's own refresh,
    // then rulers 0, 1 and 2), or of every sheet window of the control.
    virtual void RefreshActiveRulers() {}
    virtual void RefreshAllSheets() {}
    // The window of the tile child the active-tile record names; 0 when none is active.
    virtual plat::win::WindowHandle ActiveTileWindow() const { return 0; }
    // The window of that tile's active sheet (the print-image sheet, or the draft view's
    // main-text sheet); 0 when there is none.
    virtual plat::win::WindowHandle ActiveSheetWindow() const { return 0; }
    // Whether the window is one of the tile-child class.
    virtual bool IsTileChild(plat::win::WindowHandle /*window*/) const { return false; }
    // The rank up to which the panes show the body's paragraphs; -1 when they show every rank.
    virtual int32_t RankDisplayLevel() const { return -1; }
    // The summary's pick-out in the panes' view settings (the abstract view): whether the
    // default settings hold it, and setting or clearing it in the default settings and every
    // tile's.
    virtual bool IsSummaryPickShown() const { return false; }
    virtual void ShowSummaryPick(bool /*on*/) {}
    // The compact view records of the document settings stream (a record's tag and body,
    // untrusted while reading; `full` for format codes 4 and 9): read into the view settings of
    // the document being loaded, or appended to `body` from the panes' settings. Engine result
    // codes; panes that keep no view settings read nothing and write nothing (kElementAbsent).
    [[nodiscard]] virtual int32_t ReadCompactViewRecord(uint16_t /*tag*/, std::span<const uint8_t> /*body*/,
                                                        bool /*full*/) {
        return 1;
    }
    [[nodiscard]] virtual int32_t WriteCompactViewRecord(uint16_t /*tag*/, bool /*full*/,
                                                         std::vector<uint8_t>& /*body*/) {
        return 0;
    }
};

}  // namespace vlk
