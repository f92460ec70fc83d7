/*
 * Keeps a sheet's delayed redraw requests, one of them current by index, and the timer they wait
 * for. ExtendCurrent widens the current request, StartTimer arms the timer and StopTimer disarms
 * it, dropping the requests only on reset. A nonzero timer id marks the timer as running.
 */
#include "control/window/sheets/delay_object.h"

#include <algorithm>

#include "control/window/sheets/tile_sheet.h"
#include "platform/win/windows.h"

namespace vlk {

std::optional<uint32_t> InitialDelayMask(int32_t type) {
    switch (type) {
        case 1: return 0x1018;
        case 2: return 0x3FDA;
        case 3: return 0x10FD;
        case 4: return 0x0E02;
        case 5: return 0x0100;
        case 6: return 0x0018;
        default: return std::nullopt;
    }
}

plat::gfx::Rect UniteRects(const plat::gfx::Rect& a, const plat::gfx::Rect& b) {
    if (b.IsEmpty()) return a;
    if (a.IsEmpty()) return b;
    // For example, (0, 0, 10, 10) and (20, 5, 30, 40) give (0, 0, 30, 40), gap included.
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

int32_t CADelayObject::Find(int32_t type) const {
    for (size_t i = 0; i < requests_.size(); ++i) {
        if (requests_[i].type == type) return static_cast<int32_t>(i);
    }
    return -1;
}

DelayRequest* CADelayObject::Current() {
    // Requests() lets callers change the list without touching the index, so the index is checked
    // at each use.
    if (current_ < 0 || static_cast<size_t>(current_) >= requests_.size()) return nullptr;
    return &requests_[static_cast<size_t>(current_)];
}

bool CADelayObject::GetCurrent(DelayRequest& out) const {
    if (current_ < 0 || static_cast<size_t>(current_) >= requests_.size()) return false;
    out = requests_[static_cast<size_t>(current_)];
    return true;
}

bool CADelayObject::ExtendCurrent(const plat::gfx::Rect& rect) {
    DelayRequest* request = Current();
    if (request == nullptr) return false;
    request->last = rect;
    request->accumulated = UniteRects(request->accumulated, rect);
    return true;
}

bool CADelayObject::StartTimer() {
    // Setting a running timer again would restart its wait, and repeated calls could put off the
    // delayed pass.
    if (timerId_ != 0) return true;
    const uintptr_t id = plat::win::SetTimer(sheet_.GetHandle(), kDelayTimerId, kDelayTimerMs);
    if (id == 0) return false;
    timerId_ = id;
    state_ = kDelayTimerRunning;
    return true;
}

int32_t CADelayObject::StopTimer(bool reset) {
    if (timerId_ != 0) {
        (void)plat::win::KillTimer(sheet_.GetHandle(), kDelayTimerId);
        timerId_ = 0;
        state_ = kDelayIdle;
    }
    if (reset) {
        requests_.clear();
        current_ = -1;
    }
    return 1;
}

}  // namespace vlk
