// The sheet's delayed redraw requests.

#include "control/window/sheets/delay_object.h"
#include "control/window/sheets/tile_sheet.h"

namespace vlk {

using plat::gfx::Rect;

// Queues redraw requests in the sheet's delay object, one entry per type: an unknown type appends
// an entry, a known one extends it, and the entry touched becomes current. The timer is asked to
// stop before the list changes, and only the timed variant starts it again.
int32_t CTileSheet::AddDelayRequestNow(int32_t type, const Rect* rect, int32_t value) {
    return AddDelayRequest(type, rect, value, 0, 0);
}

int32_t CTileSheet::AddDelayRequestTimed(int32_t type, const Rect* rect, int32_t value, int32_t reset) {
    return AddDelayRequest(type, rect, value, reset, 1);
}

int32_t CTileSheet::AddDelayRequest(int32_t type, const Rect* rect, int32_t value, int32_t reset, int32_t timer) {
    CADelayObject* delay = delayObject_.get();
    if (delay == nullptr) return 0;
    (void)delay->StopTimer(false);
    const std::optional<uint32_t> mask = InitialDelayMask(type);
    if (!mask) {
        delay->SetCurrentIndex(-1);
        return -1;
    }
    const Rect area = rect != nullptr ? *rect : Rect{};
    const int32_t found = delay->Find(type);
    if (found >= 0) {
        delay->SetCurrentIndex(found);
        (void)delay->ExtendCurrent(area);
        // A merge keeps the earlier value unless reset is nonzero, so AddDelayRequestNow, which
        // passes 0, sets it only for a new entry.
        if (reset != 0) delay->Current()->value = value;
    } else {
        delay->Requests().push_back(DelayRequest{area, area, value, *mask, type});
        delay->SetCurrentIndex(static_cast<int32_t>(delay->Requests().size()) - 1);
    }
    if (type == 1 && lineChanged != 0) delay->Current()->mask |= 0x2000;
    // A failed timer start returns 0, yet the request stays in the list.
    if (timer != 0 && !delay->IsTimerRunning() && !delay->StartTimer()) return 0;
    return 1;
}

}  // namespace vlk
