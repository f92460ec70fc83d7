#pragma once
// The automation panes collection (IPanes) of a control: made once by the control's engine build
// right after the document object and kept for the control's life (the control holds one
// reference). It keeps one pane object (IPane, vireon_pane.h) for every tile of the control, in
// the order the tiles were made: the pane manager tells it of each tile that comes and goes
// (ITileListObserver). It also carries the settings that apply to every pane at once (screen
// type, pages side by side, picked-out contents, the rank up to which the panes show
// paragraphs). Once the control is gone (a host may keep the collection) it answers nothing.

#include <cstdint>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"
#include "control/window/tiles/tile_list_observer.h"
#include "platform/win/messages.h"
#include "platform/com/unknown.h"

namespace vlk {

class CVireonControl;
class CVireonPane;

class CVireonPanes final
    : public kelto::CAutomationObject<CVireonPanes, CLiveControlDispatchPart<CVireonPanes>>,
      public ITileListObserver {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from panes.members

    // The control's status flags kept by the collection: more than one pane, a single pane.
    static constexpr int32_t kFlagSeveralPanes = 17;
    static constexpr int32_t kFlagSinglePane = 18;

    // Made with new by the control's engine build, which holds the first reference.
    explicit CVireonPanes(CVireonControl& control) : control_(control), live_(control) {}
    // Every pane object kept lets its tile go.
    ~CVireonPanes() override;
    CVireonPanes(const CVireonPanes&) = delete;
    CVireonPanes& operator=(const CVireonPanes&) = delete;

    bool IsControlLive() const { return live_.IsLive(); }
    // The number of the control's tile children (0 before its window exists).
    int16_t Count() const;

    // ---- The pane objects ----
    // A pane object named anew for the tile, kept at the end; with more than one pane, status
    // flag 17 is set and 18 cleared. 0 (nothing kept) when memory runs out, else 1.
    int32_t AddPane(plat::win::WindowHandle tile);
    // The first pane of the tile is let go; with one pane left, flag 17 is cleared and 18 set. 1.
    int32_t RemovePane(plat::win::WindowHandle tile);
    // The number of pane objects kept.
    int32_t GetPaneCount() const { return static_cast<int32_t>(entries_.size()); }
    // The pane object at `index` (0 the first made); null outside the list.
    CVireonPane* GetPaneAt(int32_t index) const;
    // The pane object of the tile; null when none.
    CVireonPane* FindPane(plat::win::WindowHandle tile) const;

    void TileCreated(CTileChild& tile) override;
    void TileDestroyed(CTileChild& tile) override;

    // ---- Handlers (vireon_panes.cpp) ----
    void GetApplication(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Parent: the control's IVLKelto object with one added reference; empty when it has none.
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Item(Index): the pane object Index (1 the first made) for an integer Index; Empty for
    // any other Index or one outside the list.
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // A new enumerator over the pane objects (enum_vire_pane.h).
    void NewEnum(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The pane object of the active tile; Empty without an active tile, Nothing when no pane
    // object is the active tile's.
    void GetCurrentPage(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Every pane leaves both link chains.
    void ReleaseLink(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The active pane's screen type + 1; a put of 1 draft, 2 image or 3 print reaches every
    // pane and the default settings (out of the print screen type only 1 and 2).
    void GetScreenType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutScreenType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The active pane's pages side by side; a put reaches every pane.
    void GetMultiPageNumber(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutMultiPageNumber(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Whether the panes show the contents picked out; a change is an undo step.
    void GetPickOutContents(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutPickOutContents(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The rank up to which the panes show paragraphs (0: every rank); set, it switches the
    // print-image panes to the draft view.
    void GetRankDisplay(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutRankDisplay(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // RankShift(Mode): in one undo step, unfolds (Mode true) or folds (false) the body of the
    // caret's heading in the draft view; 1 done, 0 refused.
    void RankShift(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    struct Entry {
        plat::ComPtr<kelto::CDispatchPart> reference;  // the collection's reference
        CVireonPane* pane = nullptr;
    };

    CVireonControl& control_;
    CLiveControlRef live_;
    std::vector<Entry> entries_;
};

}  // namespace vlk
