#pragma once
// The delayed redraw requests of a sheet: painting can hold back classes of drawing (the mask
// of a request) and have them drawn 500 ms later by the sheet's delayed pass, when the delay
// timer (sheet timer 1) fires. Areas are logical units.

#include <cstdint>
#include <optional>
#include <vector>

#include "control/view/paint/paint_delay.h"
#include "platform/gfx/geometry.h"

namespace vlk {

class CTileSheet;

// One request: the areas recorded for it, its argument, the classes it holds back, its type.
struct DelayRequest {
    plat::gfx::Rect accumulated;  // union of the areas recorded
    plat::gfx::Rect last;         // the area last recorded
    int32_t value = 0;
    uint32_t mask = 0;
    int32_t type = 0;  // 1-6
};

// The mask a request of `type` starts with; nothing for a type outside 1-6.
std::optional<uint32_t> InitialDelayMask(int32_t type);

// The union of two rectangles; an empty one adds nothing.
plat::gfx::Rect UniteRects(const plat::gfx::Rect& a, const plat::gfx::Rect& b);

class CADelayObject {
public:
    explicit CADelayObject(CTileSheet& sheet) : sheet_(sheet) {}

    CTileSheet& GetSheet() const { return sheet_; }
    std::vector<DelayRequest>& Requests() { return requests_; }
    const std::vector<DelayRequest>& Requests() const { return requests_; }
    // The index of the request of `type`; -1 when none.
    int32_t Find(int32_t type) const;
    // The current request; null when none.
    DelayRequest* Current();
    int32_t GetCurrentIndex() const { return current_; }
    // -1, or an index past the end, leaves no current request.
    void SetCurrentIndex(int32_t index) { current_ = index; }
    // Copies the current request; false when there is none.
    [[nodiscard]] bool GetCurrent(DelayRequest& out) const;
    // Records a painted area on the current request: its last area, united into the
    // accumulated one; false when there is no current request.
    bool ExtendCurrent(const plat::gfx::Rect& rect);

    int32_t GetState() const { return state_; }
    void SetState(int32_t state) { state_ = state; }
    bool IsTimerRunning() const { return timerId_ != 0; }
    // Starts the delay timer on the sheet's window unless it runs: false when it cannot be
    // started (the state stays as it was). The state becomes 1.
    [[nodiscard]] bool StartTimer();
    // Kills a running timer and clears the timer and the state; with `reset` also removes
    // every request and leaves no current one. 1.
    int32_t StopTimer(bool reset);

private:
    CTileSheet& sheet_;
    std::vector<DelayRequest> requests_;
    int32_t current_ = -1;
    uintptr_t timerId_ = 0;
    int32_t state_ = kDelayIdle;  // one of the delay states of paint_delay.h
};

}  // namespace vlk
