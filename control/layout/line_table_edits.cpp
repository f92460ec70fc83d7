// Removing, inserting and truncating lines of the table (see line_table.h).

#include <algorithm>
#include <iterator>
#include <memory>
#include <new>
#include <vector>

#include "control/layout/line_record_queries.h"
#include "control/layout/line_table.h"

namespace vlk {

namespace {

// The cached line is forgotten when it lies at or after index: the indices there move.
void ForgetCachedLineFrom(CALineTable& table, int32_t index) {
    if (table.CachedIndex >= index) {
        table.CachedIndex = -1;
        table.CachedLine = nullptr;
    }
}

}  // namespace

int32_t CALineTable::RemoveLines(int32_t first, int32_t last) {
    ++lineBuilds_;
    const int32_t count = LineCount();
    if (first < 0 || first >= count) return 0;
    if (last == -1) last = first;
    if (last < first) return 0;
    last = std::min(last, count - 1);
    const int32_t removed = last - first + 1;
    // The table keeps a line and its end mark.
    if (count - removed < 2) return 0;
    // What the removed lines owe passes on to the line after them.
    ApplyShifts(last);
    Lines.erase(Lines.begin() + first, Lines.begin() + last + 1);
    ForgetCachedLineFrom(*this, first);
    ShiftedThrough = std::min(ShiftedThrough - removed, LineCount() - 1);
    return removed;
}

CALayoutLine* CALineTable::InsertLine(int32_t index) { return InsertLines(index, 1); }

CALayoutLine* CALineTable::InsertLines(int32_t index, int32_t count) {
    ++lineBuilds_;
    if (index < 0 || index >= LineCount() || count < 1) return nullptr;
    // Lines up to index carry their shifts; what later lines owe stays on the line after.
    ApplyShifts(index);
    try {
        std::vector<std::unique_ptr<CALayoutLine>> fresh;
        fresh.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            fresh.push_back(std::make_unique<CALayoutLine>());
            (void)fresh.back()->Init();
        }
        Lines.insert(Lines.begin() + index, std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    ForgetCachedLineFrom(*this, index);
    ShiftedThrough += count;
    return Lines[static_cast<size_t>(index)].get();
}

int CALineTable::TruncateAfter(int32_t index) {
    if (index < 0 || index >= LineCount()) return 0;
    DropEmptyTail();
    if (index + 2 < LineCount()) (void)RemoveLines(index + 2, LineCount() - 1);
    CALayoutLine* end = GetOrAppendNextLine(index);
    if (end == nullptr) return 0;
    CALayoutLine& last = *GetLine(index);
    last.Flags |= line_flag::kLastLine;
    // A line that becomes the end mark keeps nothing of the text line it was.
    *end = CALayoutLine{};
    (void)end->Init();
    end->Segments.front().StartPos = TextEnd() + 1;
    end->Flags = LineEndsParagraph(last) ? line_flag::kParagraphStart : 0;
    end->Y = last.GetNextLineTop();
    end->DraftY = last.GetNextDraftY();
    return 1;
}

}  // namespace vlk
