/*
 * Forwards lists of mode ids to KeltoStatus and holds the library's own switch for the menu
 * grayout. The four queueing procedures differ only in the method name they hand to two shared
 * loops, one of which also passes the active window's handle ahead of the id. The menu switch is a
 * flag kept here and read through IsGrayoutDisabled, whereas the menubar's switch is written
 * straight to KeltoStatus.
 */
#include "library/menus/grayout_modes.h"

#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// A flag and not a count: one SetGrayoutDisabled(false) ends the disabling however often it was
// set before.
bool grayoutDisabled = false;

// Calls `method` of KeltoStatus with each argument as a long, one call an argument.
void QueueEach(kelto::CMacroArgs& ids, const char16_t* method) {
    const auto status = RequireGlobal(u"KeltoStatus");
    // Ids are converted and sent one at a time, so an error at the third id leaves the first two
    // queued; nothing is taken back.
    for (uint16_t i = 0; i < ids.GetCount(); ++i) {
        if (!CallMethodByName(*status, method, nullptr, CMacroArgSpec().SetLong(ids.GetItem(i)->ToLong()))) {
            RaiseMissingMember();
        }
    }
}

void QueueEachForActiveWindow(kelto::CMacroArgs& ids, const char16_t* method) {
    const auto status = RequireGlobal(u"KeltoStatus");
    for (uint16_t i = 0; i < ids.GetCount(); ++i) {
        const int32_t id = ids.GetItem(i)->ToLong();
        const auto window = RequireGlobal(u"Window");
        const int32_t handle = RequireLongProperty(*window, u"WindowHandle");
        if (!CallMethodByName(*status, method, nullptr, CMacroArgSpec().SetLong(handle), CMacroArgSpec().SetLong(id))) {
            RaiseMissingMember();
        }
    }
}

}  // namespace

void SetGrayoutMode(kelto::CMacroArgs& ids) { QueueEach(ids, u"SetGrayoutQueue"); }

void ResetGrayoutMode(kelto::CMacroArgs& ids) { QueueEach(ids, u"ResetGrayoutQueue"); }

void SetGrayoutModeProcedure(kelto::CMacroArgs& args, CMacroValue&) { SetGrayoutMode(args); }

void ResetGrayoutModeProcedure(kelto::CMacroArgs& args, CMacroValue&) { ResetGrayoutMode(args); }

void SetGrayoutModeWin(kelto::CMacroArgs& args, CMacroValue&) {
    QueueEachForActiveWindow(args, u"SetWindowGrayoutQueue");
}

void ResetGrayoutModeWin(kelto::CMacroArgs& args, CMacroValue&) {
    QueueEachForActiveWindow(args, u"ResetWindowGrayoutQueue");
}

bool IsGrayoutDisabled() { return grayoutDisabled; }

void SetGrayoutDisabled(bool disabled) { grayoutDisabled = disabled; }

void DisableGrayout(kelto::CMacroArgs& args, CMacroValue& result) {
    // Saved before the write so that the caller can restore it: with the flag false,
    // DISABLEGRAYOUT(True) answers False, and passing that False back later restores the old
    // state.
    const bool previous = grayoutDisabled;
    grayoutDisabled = args.GetItem(0)->ToBool();
    result.SetBool(previous);
}

void DisableMenubarGrayout(kelto::CMacroArgs& args, CMacroValue&) {
    const auto status = RequireGlobal(u"KeltoStatus");
    if (!PutPropertyByName(*status, u"DisableMenubarGrayout", CMacroArgSpec().SetBool(args.GetItem(0)->ToBool()))) {
        RaiseMissingMember();
    }
}

}  // namespace klib
