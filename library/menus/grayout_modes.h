#pragma once
// The grayout modes the library enters and leaves: mode ids queued into the host's
// command-status object ("KeltoStatus"), for the application or for the active window, which
// greys the commands a mode forbids; and the switches that stop the grayout of menus and of the
// menubar.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// SetGrayoutQueue (ResetGrayoutQueue) with each argument in turn, first to last, one call each;
// with no argument the object is only fetched. The host's errors pass on.
void SetGrayoutMode(kelto::CMacroArgs& ids);
void ResetGrayoutMode(kelto::CMacroArgs& ids);

// SETGRAYOUTMODE(id, ...), RESETGRAYOUTMODE(id, ...): the two above as named procedures.
void SetGrayoutModeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ResetGrayoutModeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// SETGRAYOUTMODEWIN(id, ...), RESETGRAYOUTMODEWIN(id, ...): the same for the window active when
// each id is queued (its WindowHandle, read anew for every id).
void SetGrayoutModeWin(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ResetGrayoutModeWin(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// The grayout switch of menus: while set, the grayout of popups changes nothing.
bool IsGrayoutDisabled();
void SetGrayoutDisabled(bool disabled);
// Switches the menu grayout off for its lifetime and puts the former setting back on every way
// out: around a popup the library shows itself.
class GrayoutOffWhileShown {
public:
    GrayoutOffWhileShown() : previous_(IsGrayoutDisabled()) { SetGrayoutDisabled(true); }
    ~GrayoutOffWhileShown() { SetGrayoutDisabled(previous_); }
    GrayoutOffWhileShown(const GrayoutOffWhileShown&) = delete;
    GrayoutOffWhileShown& operator=(const GrayoutOffWhileShown&) = delete;

private:
    bool previous_;
};
// DISABLEGRAYOUT(flag): sets the switch and answers its previous setting.
void DisableGrayout(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// DISABLEMENUBARGRAYOUT(flag): KeltoStatus.DisableMenubarGrayout = flag; no result.
void DisableMenubarGrayout(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
