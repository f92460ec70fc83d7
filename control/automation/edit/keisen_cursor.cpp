// The ruled-line cursor: the ruled-line track begun and ended by the track keys.

#include "control/automation/edit/keisen_cursor.h"

namespace vlk {

namespace {

// The track keys and their key flags: Enter 0, Shift+Enter 4 (Shift), Ctrl+Enter 8 (Control),
// Alt+Enter 16.
struct TrackKey {
    uint32_t command;
    int32_t keyFlags;
};
constexpr TrackKey kTrackKeys[] = {{32811, 0}, {32912, 4}, {32913, 8}, {32914, 16}};

}  // namespace

int32_t CKeisenCursor::RunCommand(uint32_t command) {
    for (const TrackKey& key : kTrackKeys) {
        if (key.command != command) continue;
        return tracking_ ? EndTrack() : BeginTrack(kDraw, key.keyFlags);
    }
    return 0;
}

int32_t CKeisenCursor::BeginTrack(int32_t operation, int32_t keyFlags) {
    if (tracking_) return 0;
    tracking_ = true;
    operation_ = operation;
    keyFlags_ = keyFlags;
    return 1;
}

int32_t CKeisenCursor::EndTrack() {
    if (!tracking_) return 0;
    CancelTrack();
    return 1;
}

void CKeisenCursor::CancelTrack() {
    tracking_ = false;
    operation_ = kNoOperation;
    keyFlags_ = 0;
}

}  // namespace vlk
