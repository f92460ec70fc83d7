#pragma once
// The automation pane object (IPane) of one tile of a control: made, named and kept by the
// control's panes collection (vireon_panes.h) while the tile exists. It holds no view state of
// its own: a display member copies the tile's view settings, changes the copy and applies it
// back to the tile. Split, link, delete and zoom go to the pane manager and the split mode
// (control/window/tiles). Its draft, image and print setup objects are made on their first read
// and kept while the pane lives. A pane whose tile has gone (a host may keep the object) or has no view
// settings answers the illegal-call error and changes nothing; once the control is gone the
// object answers nothing.

#include <cstdint>
#include <string>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"
#include "platform/com/unknown.h"
#include "platform/win/messages.h"

namespace vlk {

class CDraftSetup;
class CImageSetup;
class CTileChild;
class CViewSettings;
class CVireonControl;

class CVireonPane final : public kelto::CAutomationObject<CVireonPane, CLiveControlDispatchPart<CVireonPane>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from pane.members

    // The pane of the tile with window `tile`, named by MakePaneName.
    CVireonPane(CVireonControl& control, plat::win::WindowHandle tile);
    ~CVireonPane() override;
    CVireonPane(const CVireonPane&) = delete;
    CVireonPane& operator=(const CVireonPane&) = delete;

    bool IsControlLive() const { return live_.IsLive(); }
    // The tile's window; 0 once the tile has gone.
    plat::win::WindowHandle GetTileWindow() const { return tileWindow_; }
    // The tile among the pane manager's tiles; null once it has gone.
    CTileChild* GetTile() const;
    // The tile is going: the pane no longer reaches it.
    void DetachTile() { tileWindow_ = 0; }
    const std::u16string& GetName() const { return name_; }
    // "Pane" followed by the next number of a counter of the process that starts at 1 and goes
    // back to 1 after 0x7FFFFFFF.
    static std::u16string MakePaneName();

    // ---- Handlers (vireon_pane.cpp) ----
    void GetApplication(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The control's IVLKelto object.
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The display flags of pane_display_flags.def: GetDisplayTabMark, PutDisplayTabMark, ...
#define PANE_DISPLAY_FLAG(name, setter, bit, block)                                   \
    void GetDisplay##name(kelto::CMacroArgs& args, kelto::CMacroValue& result);       \
    void PutDisplay##name(kelto::CMacroArgs& args, kelto::CMacroValue& result);
#include "control/automation/document/pane_display_flags.def"
#undef PANE_DISPLAY_FLAG
    // Mark-word bit 0x4000 of the image block: 1 set, 2 clear; a put of any other value
    // changes nothing.
    void GetKeisenDisplayType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutKeisenDisplayType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // 1 draft, 2 print image, 3 print (the page view of the print image).
    void GetScreenType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutScreenType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The footnote area's height in percent of the active tile's draft text column; set, 0 (or
    // less) removes the area. Each change is an undo step (journal record 88).
    void GetFootnoteArea(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutFootnoteArea(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetKeisenWidthRate(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutKeisenWidthRate(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // ---- Setup objects (vireon_pane_setups.cpp): made on the first read, kept; empty when
    // one cannot be made (the next read tries again) ----
    void GetDraftSetup(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The image setup (the print-image view's block) and the print setup (the print block).
    void GetImageSetup(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPrintSetup(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // ---- Handlers (vireon_pane_commands.cpp) ----
    // Repeats times a line step (up, down, left, right) or a screen (back, forward) of the
    // caret's scroll; the repeats stop once a step moves nothing. 0.
    void ScrollUp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void ScrollDown(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void ScrollLeft(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void ScrollRight(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void ScrollPrev(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void ScrollNext(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Accepted and ignored.
    void HScroll(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void VScroll(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (PageNo, Position): the pane's main sheet scrolls on one axis to page PageNo (from 1),
    // Position hundredths of the way through it; nothing without a sheet.
    void V7HScroll(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void V7VScroll(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Split(vh): split mode on the active pane with a vertical (0) or horizontal (other) line;
    // the mode's ISplitter object, or Empty when the mode cannot start.
    void Split(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // In one undo step the pane manager deletes the active pane.
    void Delete(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Ends the control's split mode, if one runs.
    void DeleteSplitter(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // 1 when the pane is in a scroll link of chain 1, 2 of chain 2 (0-3); a put sets the link
    // chains of the running split mode, nothing without one.
    void GetLinkType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutLinkType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Link(Pane, Direction): 1 joins Pane to this pane's chain 1, 2 to chain 2.
    void Link(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // ReleaseLink(Direction): 1 takes this pane out of chain 1, 2 out of chain 2.
    void ReleaseLink(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Whether the active pane is maximized; a put maximizes or restores it (two panes at least).
    void GetZoom(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutZoom(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetForbidJumpPane(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutForbidJumpPane(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    // The tile with view settings; raises the illegal-call error without one.
    CTileChild& RequireTile() const;
    // A copy of the tile's view settings (RequireTile's error without them).
    CViewSettings CopySettings() const;
    // Applies the settings to the tile; raises the out-of-memory error when they cannot be.
    void ApplySettings(const CViewSettings& settings) const;
    // A display flag read from the current block or the image block.
    void GetFlag(uint32_t bit, bool imageBlock, kelto::CMacroValue& result) const;
    // Sets or clears a display flag through its setter, on every block or on the draft and
    // image blocks.
    void PutFlag(void (CViewSettings::*setter)(int32_t, int32_t), bool imageBlock, const kelto::CMacroArgs& args) const;
    // Repeats steps of the caret's line scroll (line) or page scroll.
    void RepeatScroll(const kelto::CMacroArgs& args, int32_t direction, bool line) const;
    void ScrollSheet(const kelto::CMacroArgs& args, bool vertical) const;

    CVireonControl& control_;
    CLiveControlRef live_;
    plat::win::WindowHandle tileWindow_;
    std::u16string name_;
    // Each setup held through its reference; the raw pointer tells it that the pane goes.
    CDraftSetup* draftSetup_ = nullptr;
    plat::ComPtr<kelto::CDispatchPart> draftSetupRef_;
    CImageSetup* imageSetup_ = nullptr;
    plat::ComPtr<kelto::CDispatchPart> imageSetupRef_;
    CImageSetup* printSetup_ = nullptr;
    plat::ComPtr<kelto::CDispatchPart> printSetupRef_;
};

}  // namespace vlk
