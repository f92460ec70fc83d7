#pragma once
// The ruled-line cursor: the object of caret mode 2 (control function mode 2, ruled-line drawing
// and modification). It keeps the ruled-line track: the operation kind running and the key flags
// it runs with.

#include <cstdint>

#include "control/automation/edit/mode_object.h"

namespace vlk {

class CKeisenCursor final : public CModeObject {
public:
    // Operation kinds of a track (0 when none runs): 1 draw, 2 erase, 3 modify, 4 move, 5 the
    // column operation, 10 and 11 the line kind and colour steps.
    enum Operation : int32_t { kNoOperation = 0, kDraw = 1, kErase = 2, kModify = 3, kMove = 4, kColumn = 5 };

    CKeisenCursor() = default;

    [[nodiscard]] bool Start(int32_t /*stage*/) override { return true; }
    // Leaving the caret mode cancels a running track.
    void Finish() override { CancelTrack(); }
    // The operation state: the kind of the running track, 0 while none runs.
    int32_t State() const override { return tracking_ ? operation_ : 0; }
    // 32811, 32912, 32913, 32914 begin a track with key flags 0, 4, 8, 16 or, while one runs,
    // end it at the caret.
    [[nodiscard]] int32_t RunCommand(uint32_t command) override;

    // Begins a track of the operation with the key flags: 1; 0 while a track runs.
    [[nodiscard]] int32_t BeginTrack(int32_t operation, int32_t keyFlags);
    // Ends the running track: 1; 0 when none runs.
    [[nodiscard]] int32_t EndTrack();
    void CancelTrack();

    bool IsTracking() const { return tracking_; }
    int32_t KeyFlags() const { return keyFlags_; }

private:
    bool tracking_ = false;
    int32_t operation_ = kNoOperation;
    int32_t keyFlags_ = 0;
};

}  // namespace vlk
