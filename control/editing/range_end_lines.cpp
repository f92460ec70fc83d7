/*
 * Reads the facts of range end lines through one cursor and keeps the last two lines in slots that
 * are reused in turn. ReadPlace and Read both go through Place, which selects the text, seeks the
 * line and fills a slot; Read then adds the items and origins, while IsHidden needs only the shown
 * state. A slot matches only while the line build count equals the one stored in it, so a later
 * build forces a new read.
 */
#include "control/editing/range_end_lines.h"

#include <algorithm>

#include "control/editing/edit_layout_state.h"
#include "control/editing/para_cursor.h"
#include "control/layout/line_records.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"

namespace vlk {

bool CRangeEndLines::Select(uint16_t textId) {
    // A repeated text is not selected again, so nothing else may switch the cursor's text while
    // the reader lives. A failed selection is tried again on the next call.
    if (selected_ && textId_ == textId) return true;
    selected_ = cursor_.SelectText(textId) != 0;
    textId_ = textId;
    return selected_;
}

uint32_t CRangeEndLines::LineBuilds() const {
    const CAAreaLayout* area = cursor_.GetAreaLayout();
    return area != nullptr ? area->Table().LineBuildCount() : 0;
}

CRangeEndLines::Line& CRangeEndLines::Find(uint16_t textId, int32_t line) {
    const uint32_t builds = LineBuilds();
    for (Line& kept : lines_) {
        if (kept.index == line && kept.textId == textId && kept.builds == builds) return kept;
    }
    // A miss overwrites the slot whose turn it is, so a Line reference from an earlier call may by
    // then describe another line.
    Line& fresh = lines_[next_];
    next_ = (next_ + 1) % kLinesKept;
    fresh.textId = textId;
    fresh.index = line;
    fresh.builds = builds;
    // Old facts and origins stay in the slot; these flags alone mark them as unread.
    fresh.placed = fresh.loaded = false;
    fresh.shown = -1;
    return fresh;
}

CRangeEndLines::Line* CRangeEndLines::Place(uint16_t textId, int32_t line) {
    if (line < 0 || !Select(textId)) return nullptr;
    Line* kept = &Find(textId, line);
    if (kept->placed) return kept;
    if (cursor_.SeekPara(line) != line) return nullptr;
    // Seeking may have laid lines out: the slot is taken for the count after it.
    kept = &Find(textId, line);
    RangeEndLine& facts = kept->facts;
    facts = RangeEndLine{};
    facts.start = cursor_.GetParaStart();
    facts.length = cursor_.GetParaLength();
    facts.page = cursor_.GetParaPage(line);
    facts.draftView = cursor_.GetState().IsDraftView();
    facts.printView = cursor_.GetState().IsPrintView();
    if (const CALayoutLine* laid = cursor_.GetTable().GetParaLine(line)) {
        // The cells of a ruled table's line may change without a build.
        facts.version = laid->Cells == nullptr ? laid->Version : 0;
        facts.top = laid->Y;
        facts.draftTop = laid->DraftY;
    }
    // The slot is not marked placed here, so the next call reads the line again.
    if (facts.start < 0) return nullptr;
    // Storing the count after the last read keeps the slot valid even if those reads built lines.
    kept->builds = LineBuilds();
    kept->placed = true;
    return kept;
}

bool CRangeEndLines::ReadPlace(uint16_t textId, int32_t line, RangeEndLine& out) {
    const Line* kept = Place(textId, line);
    if (kept == nullptr) return false;
    out = kept->facts;
    return true;
}

bool CRangeEndLines::Read(uint16_t textId, int32_t line, int32_t item, RangeEndLine& out) {
    Line* kept = Place(textId, line);
    if (kept == nullptr) return false;
    // Items are fetched on the first Read only; if the origins fail, loaded stays false and the
    // next call retries.
    if (!kept->loaded) {
        kept->facts.items = cursor_.GetTable().GetLastLine(line, false, false);
        if (!cursor_.GetTable().GetLineOrigins(line, kept->facts.draftView, kept->origins)) return false;
        kept->loaded = true;
    }
    out = kept->facts;
    const auto last = static_cast<int32_t>(kept->origins.size()) - 1;
    // The origin is chosen per call and set in the copy only, as ranges sharing the line may end
    // at different items. With three origins, item 7 takes index 2 and item -1 index 0.
    out.origin = kept->origins[static_cast<size_t>(std::clamp(item, 0, last))];
    return true;
}

bool CRangeEndLines::IsHidden(uint16_t textId, int32_t line, bool draft) {
    if (!Select(textId)) return false;
    if (line < 0) return true;
    Line& kept = Find(textId, line);
    // One view's answer is kept at a time, so asking for the other view queries the table again.
    if (kept.shown < 0 || kept.shownInDraft != draft) {
        kept.shown = cursor_.GetTable().IsShown(line, draft);
        kept.shownInDraft = draft;
    }
    return kept.shown == 0;
}

}  // namespace vlk
