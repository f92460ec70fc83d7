// The footnote text's lines beyond the placed footnotes: the footnote area box after the last
// placed footnote is followed by further area boxes {17, n + 1}, one a step, each laying out
// the lines after the one before, so that every line of the footnote text finds a box (the
// draft view's footnote pane and the record streams read them).

#include <algorithm>
#include <iterator>
#include <limits>
#include <tuple>

#include "control/layout/line_table.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

CALayoutObject* CALayoutManager::FindFootnoteLineBox(int32_t line) const {
    if (footnoteArea_ == nullptr || line < 0) return nullptr;
    // Pages that only continue a footnote are not set up: every record up to the last shown
    // page counts. The boxes that can show the line are the footnote boxes the manager keeps by
    // id and the footnote area's boxes on page 0; of those that do, the one a walk of the pages
    // meets first wins: the lowest page, its first list before its main list, the earlier in it.
    const int32_t last = std::min(GetLastShownPage(), static_cast<int32_t>(pages_.size()) - 1);
    struct WalkPlace {
        int32_t Page = std::numeric_limits<int32_t>::max();
        int32_t List = 0;
        int64_t Index = 0;
        bool operator<(const WalkPlace& other) const {
            return std::tie(Page, List, Index) < std::tie(other.Page, other.List, other.Index);
        }
    };
    CALayoutObject* best = nullptr;
    WalkPlace bestPlace;
    const auto consider = [&](CALayoutObject& top) {
        const CALayoutObjectList* list = top.GetOwnerList();
        if (top.GetParent() != nullptr || list == nullptr) return;
        CALayoutObject* shown = top.FindByLine(footnoteArea_, line);
        if (shown == nullptr) return;
        for (int32_t page = 0; page <= last && page <= bestPlace.Page; ++page) {
            const CALayoutPage* record = GetPage(page);
            if (record == nullptr) return;
            const int32_t which = list == &record->FirstList ? 0 : list == &record->MainList ? 1 : -1;
            if (which < 0) continue;
            const WalkPlace place{page, which, std::distance(list->begin(), CALayoutObjectList::const_iterator(top.GetOwnerNode()))};
            if (place < bestPlace) {
                best = shown;
                bestPlace = place;
            }
            return;
        }
    };
    for (const auto& [id, parts] : footnoteParts_) {
        for (CALayoutObject* part : parts) consider(*part);
    }
    if (const CALayoutPage* first = GetPage(0)) {
        for (const std::unique_ptr<CALayoutObject>& object : first->MainList) {
            if (object->Kind() == layout_kind::kFootnoteArea) consider(*object);
        }
    }
    return best;
}

int32_t CALayoutManager::LineAfterPlacedFootnotes() const {
    int32_t after = 0;
    const int32_t limit = FootnoteWalkLimit();
    int32_t id = GetFirstFootnote();
    for (int32_t guard = 0; IsFootnoteId(id) && guard < limit; ++guard, id = GetNextFootnote(id)) {
        int32_t page = -1;
        if (const CALayoutObject* part = LastPart(FindFootnoteBox(id, page))) after = std::max(after, LineAfterPart(*part));
    }
    return after;
}

CALayoutObject* CALayoutManager::ExtendFootnoteArea(CALayoutObject& tail) {
    CAAreaLayout* area = GetFootnoteArea();
    CALayoutPage* record = GetPage(0);
    if (area == nullptr || record == nullptr || tail.GetOwnerList() != &record->MainList || tail.GetLastLine() < 0) {
        return nullptr;
    }
    const int32_t first = tail.GetLastLine() + 1;
    // A part made before stands already.
    const auto after = std::next(tail.GetOwnerNode());
    if (after != record->MainList.end() && (*after)->Kind() == layout_kind::kFootnoteArea &&
        (*after)->GetAreaLayout() == area && (*after)->GetFirstLine() == first) {
        return after->get();
    }
    const CALayoutLine* line = area->GetLine(first);
    if (line == nullptr || line->StartPos() < 0 || line->StartPos() > area->Table().TextEnd()) return nullptr;
    std::unique_ptr<CALayoutObject> made = CreateObject(layout_kind::kFootnoteArea);
    if (made == nullptr) return nullptr;
    made->SetKey(CALayoutKey{layout_kind::kFootnoteArea, tail.GetKey().Number + 1, 0, 0, 0}, 0, 0, 0);
    made->SetAreaKey(tail.GetAreaKey());
    made->SetFrameRoot(1);
    made->SetFlowBox(1);
    made->SetAnchorLine(-1);
    made->SetAnchorValue(-1);
    made->SetRect(tail.GetRect());
    // The part stands after the one it continues.
    const auto node = record->MainList.insert(std::next(tail.GetOwnerNode()), std::move(made));
    CALayoutObject& part = **node;
    part.SetOwner(&record->MainList, node, nullptr);
    part.SetAreaLayout(area);
    part.SetFirstLine(first);
    part.SetLastLine(first);
    const CAFootnoteFill fill = FillFootnoteBox(part, 0, first, std::numeric_limits<int64_t>::max());
    if (fill.Last < first) {
        DeleteLayoutObject(part);
        return nullptr;
    }
    part.SetLastLine(fill.Last);
    return &part;
}

CALayoutObject* CALayoutManager::GetFootnoteBox(int32_t line) {
    if (CALayoutObject* box = FindFootnoteLineBox(line)) return box;
    if (line < 0 || GetFootnoteArea() == nullptr || !IsFootnoteId(GetFirstFootnote())) return nullptr;
    const int32_t start = LineAfterPlacedFootnotes();
    if (line < start) return nullptr;
    // Each part takes at least one line: the walk ends within the lines asked for.
    CALayoutObject* tail = SetUpFootnoteArea(start);
    for (int32_t steps = 0; tail != nullptr && tail->GetLastLine() < line && steps <= line - start; ++steps) {
        tail = ExtendFootnoteArea(*tail);
    }
    return tail != nullptr && tail->GetFirstLine() <= line && line <= tail->GetLastLine() ? tail : nullptr;
}

void CALayoutManager::AddFootnoteAreaTail(int32_t id, int32_t line) {
    // The footnotes after `id` keep the lines they have when they are placed; those not placed
    // yet are laid out out of sight on page 0 to find where the next one begins.
    const int32_t limit = FootnoteWalkLimit();
    int32_t next = GetNextFootnote(id);
    for (int32_t guard = 0; IsFootnoteId(next) && guard < limit; ++guard, next = GetNextFootnote(next)) {
        int32_t page = -1;
        if (const CALayoutObject* part = LastPart(FindFootnoteBox(next, page))) {
            line = std::max(line, LineAfterPart(*part));
            continue;
        }
        if (PlaceFootnoteOutOfSight(next, 0, line, -1, -1) == -1) return;
        CALayoutObject* made = FindFootnoteBox(next, page, 0);
        if (made == nullptr) return;
        line = LineAfterPart(*made);
        DeleteLayoutObject(*made);
    }
    (void)SetUpFootnoteArea(line);
}

int32_t CALayoutManager::CountFootnoteLines() {
    if (!ReadFootnoteSettings().Exists) return 0;
    CAAreaLayout* area = GetFootnoteArea();
    if (area == nullptr) return 0;
    // The last footnote is placed once the pagination reaches its reference.
    int32_t last = kNoFootnote;
    const int32_t limit = FootnoteWalkLimit();
    int32_t id = GetFirstFootnote();
    for (int32_t guard = 0; IsFootnoteId(id) && guard < limit; ++guard, id = GetNextFootnote(id)) last = id;
    if (IsFootnoteId(last)) (void)LayoutUntilObject(CALayoutKey{layout_kind::kFootnote, last, 0, 0, 0});
    CALayoutObject* tail = SetUpFootnoteArea(LineAfterPlacedFootnotes());
    // Each part takes a line at least, and every line a character of the text.
    const int32_t steps = std::max(area->Table().TextEnd(), 0) + 2;
    for (int32_t step = 0; tail != nullptr && step < steps; ++step) tail = ExtendFootnoteArea(*tail);
    return area->GetLastLaidOutLine();
}

}  // namespace vlk
