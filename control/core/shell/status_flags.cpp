/*
 * Sets, clears and tests a control's numbered flags in one of two places: an open session passes
 * the request to the host, and otherwise the control's own bit words are used. Nothing here copies
 * between the two, so a change made through the session leaves the local words as they were.
 * Numbers that IsStatusFlag rejects are ignored, and test as false.
 */
#include "control/core/shell/vireon_control.h"

namespace vlk {

namespace {

bool IsStatusFlag(int32_t flag) { return flag >= 1 && flag <= CVireonControl::kStatusFlagCount; }

// Flags count from 1, so flag 32 is bit 31 of word 0 and flag 38 is bit 5 of word 1. IsStatusFlag
// must hold first: flag 0 would wrap to a huge index.
size_t WordOf(int32_t flag) { return static_cast<size_t>(flag - 1) / 32; }
uint32_t BitOf(int32_t flag) { return uint32_t{1} << (static_cast<uint32_t>(flag - 1) % 32); }

// Set on a new control; the host gives every flag its meaning.
constexpr int32_t kInitialFlags[] = {8, 25, 28, 38, 39, 59, 64};

}  // namespace

CVireonControl::StatusFlagWords CVireonControl::InitialStatusFlags() {
    StatusFlagWords words{};
    for (const int32_t flag : kInitialFlags) words[WordOf(flag)] |= BitOf(flag);
    return words;
}

void CVireonControl::SetStatusFlag(int32_t flag) {
    if (!IsStatusFlag(flag)) return;
    if (session_.IsOpen()) {
        static_cast<void>(session_.Call(host_operation::kSetFlag, &flag, nullptr));
    } else {
        statusFlags_[WordOf(flag)] |= BitOf(flag);
    }
}

void CVireonControl::ClearStatusFlag(int32_t flag) {
    if (!IsStatusFlag(flag)) return;
    if (session_.IsOpen()) {
        static_cast<void>(session_.Call(host_operation::kClearFlag, &flag, nullptr));
    } else {
        statusFlags_[WordOf(flag)] &= ~BitOf(flag);
    }
}

bool CVireonControl::TestStatusFlag(int32_t flag) const {
    if (!IsStatusFlag(flag)) return false;
    if (session_.IsOpen()) return session_.TestFlag(flag) != 0;
    return (statusFlags_[WordOf(flag)] & BitOf(flag)) != 0;
}

void CVireonControl::SetStatusFlags(int32_t f1, int32_t f2, int32_t f3, int32_t f4, int32_t f5, int32_t f6,
                                    int32_t f7, int32_t f8) {
    // A zero argument is an unused place.
    for (const int32_t flag : {f1, f2, f3, f4, f5, f6, f7, f8}) {
        if (flag != 0) SetStatusFlag(flag);
    }
}

void CVireonControl::ClearStatusFlags(int32_t f1, int32_t f2, int32_t f3, int32_t f4, int32_t f5, int32_t f6,
                                      int32_t f7, int32_t f8) {
    for (const int32_t flag : {f1, f2, f3, f4, f5, f6, f7, f8}) {
        if (flag != 0) ClearStatusFlag(flag);
    }
}

}  // namespace vlk
