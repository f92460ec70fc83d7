/*
 * Answers one query by walking the line again with an emptied pending mark list and reading what
 * the walk collects, the other by looking up the current item's text position in the table's field
 * access.
 */
#include "control/layout/line_field_queries.h"

#include <algorithm>
#include <vector>

#include "control/layout/line_table.h"
#include "control/layout/quiet_walk.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

uint16_t GetLastMarkId(CALineTable& table, int32_t line, int32_t position) {
    if (!table.PendingMarks || line < 0 || line >= table.LineCount() - 1) return kNoMarkId;
    const CALayoutLine* record = table.GetLine(line);
    if (record == nullptr || (record->Flags & line_flag::kMarksProcessed) == 0) return kNoMarkId;
    const CALayoutLine* next = table.GetLine(line + 1);
    const int32_t textEnd = table.TextEnd();
    // Both the next line's start and the text end are exclusive bounds; a missing or negative next
    // start falls back to the text end.
    const int32_t end = std::min(next != nullptr && next->StartPos() >= 0 ? next->StartPos() : textEnd, textEnd);

    const CAQuietWalk quiet(table);
    CAPendingList<CAPendingMark>& marks = *table.PendingMarks;
    std::vector<CAPendingMark> kept;
    kept.swap(marks.Entries);
    marks.Collecting = 1;
    // Walking from the unit before the position answers a mark that stands at the position.
    for (int32_t q = std::max(position, 0) - 1; q < end;) {
        const int32_t following = table.Walk(q, 0);
        // A walk that does not advance would otherwise loop forever.
        if (following <= q) break;
        q = following;
    }
    uint16_t id = kNoMarkId;
    for (const CAPendingMark& mark : marks.Entries) {
        // The walk can touch units outside the range: for position 5 and end 9 it starts from 4,
        // and marks at 4 or 9 are ignored. Later matches overwrite earlier ones.
        if (mark.Pos >= position && mark.Pos < end) id = mark.Id;
    }
    marks.Entries.swap(kept);
    return id;
}

int ReadEnclosingField(CALineItemArray& items, std::span<char16_t> buffer) {
    const CALineItem* item = items.Current();
    CTextFieldAccess* fields = items.Table != nullptr ? items.Table->FieldAccess() : nullptr;
    if (item == nullptr || fields == nullptr || item->Pos < 0) return 0;
    const int32_t field = fields->FindEnclosingField(item->Pos);
    if (field < 0) return 0;
    // Clamped before the cast so that a huge span cannot become a negative capacity.
    const auto capacity = static_cast<int32_t>(std::min<size_t>(buffer.size(), INT32_MAX));
    return fields->GetFieldData(field, buffer.data(), capacity) > 0 ? 1 : 0;
}

}  // namespace vlk
