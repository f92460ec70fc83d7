// The manager's side of the layout interfaces: their creation, and the cache of per-line
// character metrics that is on while an interface exists.

#include <new>

#include "control/layout/line_records.h"
#include "control/layout/line_services.h"
#include "control/layout/pages/layout_draft_interface.h"
#include "control/layout/pages/layout_interface.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/area_layout.h"

namespace vlk {

// Builds the interfaces over the manager's pages and serves line character sizes through a small
// ring of cached entries. The paper interface is allocated before the layout runs, so a failed
// allocation returns null without laying anything out; the layout result is ignored and the
// interface is returned either way. The height, width and centre calls all go through
// LineMetricsOf, which uses the ring only while lineCacheMode_ is not negative.
std::unique_ptr<CALayoutInterface> CALayoutManager::CreateInterface(int32_t paper, int32_t betweenLine) {
    std::unique_ptr<CALayoutInterface> layoutInterface;
    try {
        layoutInterface = std::make_unique<CALayoutInterface>(*this, paper, betweenLine);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // A paper that cannot be laid out is walked as far as it stands: it shows no page.
    (void)LayoutPapersTo(paper, 0);
    return layoutInterface;
}

std::unique_ptr<CALayoutDraftInterface> CALayoutManager::CreateDraftInterface(const CALayoutRect* clip,
                                                                              int32_t startPage, int16_t areaId,
                                                                              bool visitDiagrams) {
    if (clip == nullptr) return nullptr;
    try {
        return std::make_unique<CALayoutDraftInterface>(
            *this, CALayoutDraftInterface::Request{*clip, areaId, startPage, visitDiagrams});
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// lineCacheMode_ is switch and write position in one: -1 means off, 0 or more means on and names
// the slot the next miss fills. Clearing Area empties a slot, because lookups compare it with the
// address of a real area.
void CALayoutManager::SwitchLineCacheOn() {
    lineCacheMode_ = 0;
    for (CALineMetricsEntry& entry : lineCache_) entry.Area = nullptr;
}

void CALayoutManager::SwitchLineCacheOff() { lineCacheMode_ = -1; }

CALineMetricsEntry CALayoutManager::LineMetricsOf(CAAreaLayout& area, int32_t line) {
    if (lineCacheMode_ >= 0) {
        for (const CALineMetricsEntry& entry : lineCache_) {
            if (entry.Area == &area && entry.Line == line) return entry;
        }
    }
    CALineMetricsEntry entry{&area, line, 0, 0};
    area.LinesAt(line).GetLineCharSize(line, entry.CharWidth, entry.CharHeight);
    if (lineCacheMode_ >= 0) {
        lineCache_[static_cast<size_t>(lineCacheMode_)] = entry;
        // Slots are refilled in turn, so once the ring is full a miss replaces the oldest entry.
        lineCacheMode_ = static_cast<int16_t>((lineCacheMode_ + 1) % kLineCacheEntries);
    }
    return entry;
}

int32_t CALayoutManager::GetLineCharHeight(CAAreaLayout& area, int32_t line) {
    return LineMetricsOf(area, line).CharHeight;
}

int32_t CALayoutManager::GetLineCharWidth(CAAreaLayout& area, int32_t line) {
    return LineMetricsOf(area, line).CharWidth;
}

int32_t CALayoutManager::GetLineCentre(CAAreaLayout& area, int32_t line) {
    const CALayoutLine* record = area.GetLine(line);
    // The line at GetLastLineIndex() is refused like one out of range, before its size is asked
    // for.
    if (record == nullptr || line < 0 || line >= area.GetLastLineIndex()) return 0;
    // Y 100, SpaceBefore 10, Height 20 and a character height of 12 give 100 + 10 + 20 - 6 = 124.
    return record->Y + record->SpaceBefore + record->Height - GetLineCharHeight(area, line) / 2;
}

}  // namespace vlk
