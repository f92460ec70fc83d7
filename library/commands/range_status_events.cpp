/*
 * Turns a change of the document's range state into visible and recorded effects.
 * EventRangeStatusChanged sorts each event by kind and code, then hides the two range gadgets,
 * refreshes them from the number of ranges, or announces the new unit. Whether a macro is being
 * recorded is read once at the start and handed down to the helpers. The lock event is independent
 * of this and only forwards its flag.
 */
#include "library/commands/range_status_events.h"

#include "library/commands/command_state.h"
#include "library/commands/host_calls.h"
#include "library/commands/mode_gadgets.h"
#include "library/commands/range_units.h"
#include "library/frame/host_edition.h"
#include "library/frame/macro_recording.h"
#include "library/frame/procedure_call.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;

constexpr int32_t kRangeKind = 1;
constexpr int32_t kNoticeKind = 2;

// Statements recorded for a range state change.
constexpr int32_t kReleasedStatement = 1127;
constexpr int32_t kAddedStatement = 1117;
constexpr int32_t kExtendedStatement = 1124;
constexpr int32_t kUnitStatement = 1717;

void HideRangeGadgets() {
    HideMode(u"Bef_Range1");
    HideMode(u"Bef_Range2");
}

void ShowRangeMark() {
    xvlTLDisplayMode(u"Bef_Range1", EditionIndex() == host_edition::kHome ? u"範囲" : u"はんい");
}

void ShowRangeCount(int32_t code, bool recording) {
    // A cursor selection counts as one more range: no marked ranges but a live selection gives 0 +
    // 1, so the mark stays.
    const int32_t count = LongOnGlobal(u"Ranges", u"Count") + (BoolOnGlobal(u"Cursor", u"AsSelectRange") ? 1 : 0);
    if (count != 0) {
        ShowRangeMark();
        HideMode(u"Bef_Range2");
    } else {
        HideRangeGadgets();
    }
    if (!recording) return;
    // Codes 2 and 11 also arrive here, but they only refresh the gadgets and record nothing.
    if (code == 6) RecordLongs(kAddedStatement, {});
    if (code == 8) RecordLongs(kExtendedStatement, {});
}

void ShowRangeUnit(int32_t code, bool recording) {
    ShowRangeMark();
    const int32_t unit = LongOnGlobal(u"Document", u"UnitRange");
    CallProcedure(u"EVENT_RANGEUNITCHANGED", nullptr, CMacroArgSpec().SetLong(unit));
    // Code 51 announces the unit without recording it.
    if (code == 1 && recording && unit != kFromHereUnit && unit != kAllUnit) RecordLongs(kUnitStatement, {unit});
}

}  // namespace

void EventRangeStatusChanged(int32_t kind, int32_t code) {
    const bool recording = IsRecording();
    // This must precede the kind tests: kind 2 with code 7 then hides the gadgets instead of going
    // to the notice.
    if (code == 7 || code == 10 || code == 11) kind = kRangeKind;
    if (kind == kNoticeKind) {
        CallProcedure(u"NOTICERANGESTATUSCHANGED", nullptr, CMacroArgSpec().SetLong(code));
        return;
    }
    if (kind != kRangeKind) return;
    switch (code) {
        case 0:
        case 7:
        case 10:
            HideRangeGadgets();
            if (recording && code == 7) RecordLongs(kReleasedStatement, {});
            break;
        case 2:
        case 6:
        case 8:
        case 11: ShowRangeCount(code, recording); break;
        case 1:
        case 51: ShowRangeUnit(code, recording); break;
        default: break;
    }
}

void EventRangeStatusChangedProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    EventRangeStatusChanged(LongArgumentAt(args, 0), LongArgumentAt(args, 1));
}

void EventLockProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    ForbidChangeDocument(kelto::Dereferenced(*args.GetItem(0)).ToBool());
}

}  // namespace klib
