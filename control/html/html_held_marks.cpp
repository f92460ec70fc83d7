/*
 * Carries marks across a text replacement: the constructor remembers their ids and moves them
 * behind the range, and PlaceAt, called after the replacement, looks each one up again by id.
 */
#include "control/html/html_held_marks.h"

#include "control/textstore/text_position_table.h"

namespace vlk {

CHtmlHeldMarks::CHtmlHeldMarks(CTextPositionTable* marks, uint16_t storeId, int32_t pos, int32_t count)
    : marks_(marks), storeId_(storeId) {
    // With no ids collected, PlaceAt never touches a null table.
    if (marks_ == nullptr || count <= 0) return;
    for (uint32_t index = 0; index < marks_->GetCount(); ++index) {
        uint16_t id = 0;
        TextMark mark;
        if (marks_->GetAt(index, id, mark) && mark.storeId == storeId && mark.position >= pos && mark.position < pos + count) {
            ids_.push_back(id);
        }
    }
    // Runs after the scan, which tests the marks' original positions.
    if (!ids_.empty()) marks_->GatherRange(storeId, pos, count, pos + count);
}

void CHtmlHeldMarks::PlaceAt(int32_t pos) {
    for (const uint16_t id : ids_) {
        TextMark mark;
        // A mark that went meanwhile stays gone: AddMark would make it anew.
        if (!marks_->GetEntry(id, mark) || mark.storeId != storeId_) continue;
        static_cast<void>(marks_->AddMark(id, storeId_, pos, nullptr));
    }
    // A second call therefore moves nothing.
    ids_.clear();
}

}  // namespace vlk
