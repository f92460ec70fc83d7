// Footnote numbers that follow the pagination: the pages the layout placed the references on,
// and after a pass one walk that numbers the footnotes again from the first whose page changed
// to the end of the run the changes reach.
#include <algorithm>
#include <climits>
#include <unordered_set>
#include <utility>

#include "control/links/footnote_manager.h"

namespace vlk {

int32_t CFootnoteManager::NoteReferencePage(int16_t id, int32_t page, int32_t position) {
    FootnoteLink link;
    if (!ReadLink(id, link)) return 0;
    reportedEnd_ = std::max(reportedEnd_, position);
    const auto group = static_cast<int16_t>(std::clamp(page, 0, 32767));
    if (link.pageGroup == group && (position < 0 || link.markPosition == position)) return 1;
    if (link.pageGroup != group) {
        link.pageGroup = group;
        link.numberValid = 0;
        pageChanged_.push_back(id);
    }
    if (position >= 0) link.markPosition = position;
    return WriteLink(id, link);
}

bool CFootnoteManager::RunBefore(const FootnoteLink& link, NumberingRun& run) const {
    run = {};
    FootnoteLink before;
    if (link.prev < 0) return true;
    if (!ReadLink(link.prev, before) || before.numberValid == 0) return false;
    run.previous = before.number;
    // The last numbered footnote before it: mostly the one before.
    int32_t steps = 0;
    while (before.numbered == 0 && before.prev >= 0 && steps++ <= count_) {
        if (!ReadLink(before.prev, before)) return false;
    }
    if (before.numbered == 0) return true;
    if (before.numberValid == 0) return false;
    run.haveNumbered = true;
    run.lastNumber = before.number;
    run.lastGroup = before.pageGroup;
    return true;
}

std::vector<CFootnoteManager::Redraw> CFootnoteManager::RenumberAfterPagination() {
    std::vector<Redraw> redraw;
    if (pageChanged_.empty()) return redraw;
    const std::vector<int16_t> changed = std::exchange(pageChanged_, {});
    const int32_t reportedEnd = std::exchange(reportedEnd_, -1);
    numberingMode_ = ReadNumberingMode();

    // The walk starts at the changed footnote whose mark comes first, or at the first footnote
    // when the numbers before that one are not valid.
    std::unordered_set<int16_t> pending;
    int16_t start = -1;
    int32_t startPosition = INT32_MAX;
    for (const int16_t id : changed) {
        FootnoteLink link;
        if (!ReadLink(id, link)) continue;
        pending.insert(id);
        if (link.markPosition < startPosition) {
            startPosition = link.markPosition;
            start = id;
        }
    }
    NumberingRun run;
    FootnoteLink link;
    if (start < 0 || !ReadLink(start, link) || !RunBefore(link, run)) {
        start = first_;
        run = {};
    }
    int32_t visited = 0;
    for (int16_t id = start; id >= 0 && visited <= count_; ++visited) {
        if (!ReadLink(id, link)) break;
        pending.erase(id);
        // Past the pages this pass laid out, a numbered footnote that starts a page in mode 0
        // numbers from 1 whatever comes before it: the changes reach no further.
        const bool startsPage = numberingMode_ == 0 && link.numbered != 0 && link.fixed == 0 &&
                                (!run.haveNumbered || run.lastGroup != link.pageGroup);
        if (pending.empty() && link.markPosition > reportedEnd && startsPage && link.numberValid != 0) break;
        bool renumbered = false;
        if (!NumberInRun(id, link, run, renumbered)) break;
        // A field whose place is not known yet is drawn by its first update.
        const int32_t mark = link.markDirty != 0 ? link.markPosition : -1;
        const int32_t area = link.areaDirty != 0 ? link.areaPosition : -1;
        if (mark >= 0 || area >= 0) redraw.push_back({id, mark, area, link.pageGroup});
        // A numbered footnote that kept its number leaves the run after it as it was.
        if (pending.empty() && !renumbered && link.numbered != 0) break;
        id = link.next;
    }
    return redraw;
}

}  // namespace vlk
