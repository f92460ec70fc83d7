#pragma once
// Split mode: a split line steered by the keyboard or a program instead of dragged out of a
// split box. The operation is the control's point-mode object while the mode lasts (function
// mode 15, status flag 129, the keyboard locked through xvlLock); the split tracker's absorber
// window hands it the mouse over the whole control, the control's split-mode commands move the
// line, switch its direction or its tile, confirm (33039) or cancel (33040). Confirming splits
// the tracked tile at the line, joins the new tile to the old one in the link chains asked for
// and records the split for macros (function 332). Deleting the operation ends the mode.

#include <cstdint>
#include <memory>
#include <utility>

#include "common/dispatch/dispatch_part.h"
#include "control/core/shell/point_mode_object.h"
#include "platform/com/unknown.h"

namespace vlk {

class CPaneManager;
class CSplitTracker;
class CTileChild;

class CSplitOperation final : public CPointModeObject {
public:
    // Directions: a vertical line (the new tile to the left); any other value a horizontal line
    // (the new tile above).
    static constexpr int32_t kVerticalLine = 0;
    static constexpr int32_t kHorizontalLine = 1;
    // The step kinds of the arrow commands: 2048, 64, 16 and 1 pixels.
    static constexpr int32_t kStepKinds = 4;

    // Sets status flag 129 and fires xvlLock (focus locked, menu not).
    explicit CSplitOperation(CVireonControl& control);
    // Ends the mode: the line goes, function mode 15 returns to 1, flag 129 is cleared and
    // xvlLock released.
    ~CSplitOperation() override;

    // Begins split mode on the control: a new operation started on `tile` (the active tile when
    // null) becomes the control's point-mode object. The operation; null when it cannot start.
    static CSplitOperation* Begin(CVireonControl& control, int32_t direction, CTileChild* tile);
    // The control's running split operation; null when none.
    static CSplitOperation* Of(const CVireonControl& control);

    // Puts a new line through the centre of the tile's client area in keyboard mode, switches
    // to function mode 15 and hides the edit caret: 1; 0 when the line cannot be made.
    int32_t Start(int32_t direction, CTileChild* tile);
    // Another direction starts the line again on the same tile; 1.
    int32_t SetDirection(int32_t direction);
    int32_t GetDirection() const { return direction_; }
    // The link chains the new tile joins: 1 chain 1, 2 chain 2, 3 both, anything else none.
    void SetLink(int32_t value);
    int32_t GetLink() const;
    // Moves the line by a step of the kind (0 to 3; others do not move); while the button is
    // pressed on the absorber the mouse follows the line.
    void MoveBy(int32_t dx, int32_t dy, int32_t stepKind);
    // The line goes to the centre of the next (2) or previous (3) tile of the list.
    void NextTile(int32_t direction);
    // While not pressing, the line goes back to the centre of its tile.
    void Recentre();
    // Splits at the line (see the header comment); the mode returns to 1.
    void Determine();
    // Moves the line to the tile's client point first.
    void DetermineAt(CTileChild& tile, int32_t x, int32_t y);
    // The line goes and the mode returns to 1.
    void Cancel();

    // The absorber's mouse (control client coordinates).
    void OnPress(int32_t x, int32_t y);
    void OnMove(int32_t x, int32_t y);
    void OnRelease();
    void OnRightPress();
    bool IsPressing() const { return pressing_; }
    CSplitTracker* GetTracker() const { return tracker_.get(); }
    // The operation's automation face (its ISplitter object, made above the panes), held with
    // one reference until the operation ends; null when none was given. A face tells whether
    // it still answers for a running operation by finding itself here.
    kelto::CDispatchPart* GetFace() const { return face_.Get(); }
    void SetFace(plat::ComPtr<kelto::CDispatchPart> face) { face_ = std::move(face); }

    // The split-mode commands; 1 for those of the mode, 0 for others.
    int32_t RunKeyCommand(uint32_t command, int32_t step) override;

private:
    CPaneManager* Manager() const;
    // Re-places the edit caret after the mode's line went.
    void PlaceEditCaret() const;
    // Puts the mouse on the line along the tracked axis.
    void FollowWithMouse() const;

    std::unique_ptr<CSplitTracker> tracker_;
    plat::ComPtr<kelto::CDispatchPart> face_;
    bool pressing_ = false;
    bool linkFirst_ = false;
    bool linkSecond_ = false;
    int32_t direction_ = kVerticalLine;
};

}  // namespace vlk
