// The summary's highlight: the attribute records of the units behind the selected results
// carry highlight level 1, those of every other unit none.

#include <algorithm>
#include <array>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "control/core/shell/edit_root_link.h"
#include "control/core/shell/vireon_control.h"
#include "control/search/summary_codes.h"
#include "control/search/summary_interface.h"
#include "control/search/summary_text_scanner.h"
#include "control/textstore/store_unit_cursor.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_store.h"

namespace vlk {

using namespace summary_code;

namespace {

// One 40 KB record buffer: a run of the text's records is read, changed and written back at once.
constexpr int32_t kMostUnitsPerRun = 1024;
constexpr char16_t kHighlightedWithSpan = 6;

constexpr uint32_t kHighlightLevelBits = 3U << CTextAttrRecord::kMarkShift;

// Sets the level of each position's record (positions ascending), in runs of neighbouring
// positions; a run is written back only when a record changed.
void SetLevelAt(CTextStore& body, const int32_t* positions, size_t count, int32_t level) {
    const int32_t end = body.GetCount() - 1;  // the end-of-text unit carries no level
    CTextAttrRecord records[kMostUnitsPerRun];
    for (size_t i = 0; i < count;) {
        const int32_t start = positions[i];
        size_t n = 1;
        while (i + n < count && n < kMostUnitsPerRun && positions[i + n] == start + static_cast<int32_t>(n)) ++n;
        i += n;
        if (start < 0 || start >= end) continue;
        const auto units = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(n), end - start));
        if (body.GetCharAttrs(start, units, records) != units) continue;
        bool changed = false;
        for (int32_t k = 0; k < units; ++k) {
            const uint32_t before = records[k].Flags;
            records[k].SetMark(level);
            changed = changed || records[k].Flags != before;
        }
        if (changed) static_cast<void>(body.SetCharAttrs(start, units, records));
    }
}

// Whether a unit of the body carries a level, its records read by runs of equal ones (a text
// usually holds few distinct records, so this is far quicker than reading them one by one).
bool AnyUnitHighlighted(CTextStore& body) {
    bool any = false;
    static_cast<void>(body.ReadRecordRuns(0, body.GetCount() - 1, [&any](const CTextAttrRecord& record, int32_t) {
        any = any || (record.Flags & kHighlightLevelBits) != 0;
    }));
    return any;
}

// Gives every unit the level levels[pos] asks for (0 or 1; kSummaryKeepLevel and units past the
// array keep theirs). The records are read by runs of equal ones; the units whose record the
// level changes are written back in runs of neighbouring units of one record, made from that
// record without reading the units again.
void ApplyLevels(CTextStore& body, const std::vector<uint8_t>& levels) {
    struct Change {
        int32_t first = 0;
        int32_t end = 0;
        CTextAttrRecord record;  // the record of every unit of [first, end), its level set
    };
    const int32_t end = std::min(body.GetCount() - 1, static_cast<int32_t>(levels.size()));
    std::vector<Change> changes;
    int32_t at = 0;
    static_cast<void>(body.ReadRecordRuns(0, end, [&](const CTextAttrRecord& record, int32_t count) {
        std::array<CTextAttrRecord, 2> marked{record, record};
        marked[0].SetMark(0);
        marked[1].SetMark(1);
        const std::array<bool, 2> differs{marked[0].Flags != record.Flags, marked[1].Flags != record.Flags};
        const int32_t runEnd = at + count;
        if (differs[0] || differs[1]) {
            for (int32_t pos = at; pos < runEnd; ++pos) {
                const uint8_t level = levels[static_cast<size_t>(pos)];
                if (level > 1 || !differs[level]) continue;
                if (!changes.empty() && changes.back().end == pos && changes.back().record == marked[level]) {
                    ++changes.back().end;
                } else {
                    changes.push_back({pos, pos + 1, marked[level]});
                }
            }
        }
        at = runEnd;
    }));
    CTextAttrRecord records[kMostUnitsPerRun];
    for (const Change& change : changes) {
        for (int32_t start = change.first; start < change.end; start += kMostUnitsPerRun) {
            const int32_t units = std::min(change.end - start, kMostUnitsPerRun);
            std::fill_n(records, units, change.record);
            static_cast<void>(body.SetCharAttrs(start, units, records));
        }
    }
}

}  // namespace

void CSmIFace::SetHighlightLevel(CTextStore& body, int32_t first, int32_t end, int32_t level) {
    const auto length = static_cast<int32_t>(extracted_.size());
    first = std::clamp(first, 0, length);
    end = std::clamp(end, first, length);
    if (first == end) return;
    SetLevelAt(body, positions_.data() + first, static_cast<size_t>(end - first), level);
    std::vector<int32_t> splits;
    ForSplitUnits(body, first, end, [&splits](int32_t pos) { splits.push_back(pos); });
    SetLevelAt(body, splits.data(), splits.size(), level);
}

template <class Take>
void CSmIFace::ForSplitUnits(CTextStore& body, int32_t first, int32_t end, Take take) const {
    // Units of code 6 between the unit before the span and the span's last unit go with it. The
    // extraction leaves them out, so they lie in the gaps between the positions of neighbouring
    // extracted units; a span without gaps reads nothing.
    std::optional<CStoreUnitCursor> cursor;
    int32_t from = first == 0 ? 0 : positions_[static_cast<size_t>(first - 1)] + 1;
    for (int32_t k = first; k < end; ++k) {
        const int32_t to = positions_[static_cast<size_t>(k)];
        if (from < to && !cursor) cursor.emplace(body, CStoreUnitCursor::Direction::kForward);
        for (int32_t pos = from; pos < to; ++pos) {
            if (cursor->UnitAt(pos) == kHighlightedWithSpan) take(pos);
        }
        from = to + 1;
    }
}

void CSmIFace::UpdateHighlight(CTextStore& body, int32_t newCount, int32_t oldCount) {
    const auto available = static_cast<int32_t>(results_.size());
    if (newCount < 0 || oldCount < 0 || newCount > available || oldCount > available || newCount == oldCount) return;
    const int32_t level = newCount > oldCount ? 1 : 0;
    const int32_t first = std::min(newCount, oldCount);
    const int32_t last = std::max(newCount, oldCount);
    for (int32_t i = first; i < last; ++i) {
        const ResultSpan& span = results_[static_cast<size_t>(i)];
        SetHighlightLevel(body, span.start, span.start + span.length, level);
    }
}

int32_t CSmIFace::ClearAllHighlight(CTextStore& body) {
    try {
        if (AnyUnitHighlighted(body)) ApplyLevels(body, CSummaryTextScanner(body).LevelsWithMarkersKept(0));
    } catch (const std::bad_alloc&) {
        return kNoMemory;
    }
    selectedCount_ = 0;
    return 0;
}

void CSmIFace::HighlightBest(CTextStore& body, int32_t count) {
    if (selectedCount_ != 0) {
        UpdateHighlight(body, count, selectedCount_);
        return;
    }
    const auto available = static_cast<int32_t>(results_.size());
    try {
        // Every unit takes its new level in one pass, the marker items' units left as they are;
        // only the records that change are written.
        std::vector<uint8_t> levels = CSummaryTextScanner(body).LevelsWithMarkersKept(0);
        const auto length = static_cast<int32_t>(extracted_.size());
        for (int32_t i = 0; count <= available && i < count; ++i) {
            const ResultSpan& result = results_[static_cast<size_t>(i)];
            const int32_t first = std::clamp(result.start, 0, length);
            const int32_t end = std::clamp(result.start + result.length, first, length);
            if (first == end) continue;
            for (int32_t k = first; k < end; ++k) levels[static_cast<size_t>(positions_[static_cast<size_t>(k)])] = 1;
            ForSplitUnits(body, first, end, [&levels](int32_t pos) {
                if (levels[static_cast<size_t>(pos)] != kSummaryKeepLevel) levels[static_cast<size_t>(pos)] = 1;
            });
        }
        ApplyLevels(body, levels);
        selectedCount_ = count >= 0 && count <= available ? count : 0;
        return;
    } catch (const std::bad_alloc&) {
        if (ClearAllHighlight(body) != kDone) return;
    }
    selectedCount_ = 0;
    UpdateHighlight(body, count, 0);
    if (count >= 0 && count <= available) selectedCount_ = count;
}

void CSmIFace::ShowHighlight(CTextStore& body, const std::array<int32_t, 3>& colours) {
    HideAbstract();
    SetStatus(kSummaryColoursShown);
    const int32_t selected = CountSelection(5);
    for (size_t level = 0; level < levels_.size(); ++level) levels_[level] = static_cast<plat::gfx::Colour>(colours[level]);
    HighlightBest(body, selected);
    selectedCount_ = selected;
}

int32_t CSmIFace::CollectResultRanges(std::vector<SummaryRange>& ranges, int32_t mode) {
    const bool wasRunning = TestStatus(kSummaryRunning);
    SetStatus(kSummaryRunning);
    int32_t code = kDone;
    try {
        ranges.clear();
        CTextStore* body = BodyStore();
        if (mode == 1 && body != nullptr) {
            // Runs of neighbouring units whose records carry a level, over every unit of the body.
            std::vector<int32_t> positions;
            CSummaryTextScanner(*body).CopyRawPositions(0, -1, positions);
            const int32_t last = body->GetCount() - 1;
            CTextAttrRecord records[kMostUnitsPerRun];
            int32_t runFirst = -1;
            int32_t runEnd = -1;
            const auto close = [&] {
                if (runFirst >= 0) ranges.push_back({runFirst, runEnd, 0});
                runFirst = -1;
            };
            for (size_t i = 0; i < positions.size();) {
                const int32_t start = positions[i];
                size_t n = 1;
                while (i + n < positions.size() && n < kMostUnitsPerRun && positions[i + n] == start + static_cast<int32_t>(n)) ++n;
                i += n;
                const auto units = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(n), last - start));
                if (start != runEnd) close();  // a gap in the positions ends a run
                if (units <= 0 || body->GetCharAttrs(start, units, records) != units) {
                    close();
                    continue;
                }
                for (int32_t k = 0; k < units; ++k) {
                    if ((records[k].Flags & (3U << CTextAttrRecord::kMarkShift)) == 0) {
                        close();
                        continue;
                    }
                    if (runFirst < 0) runFirst = start + k;
                    runEnd = start + k + 1;
                }
                if (units < static_cast<int32_t>(n)) close();
            }
            close();
        } else if (mode != 1) {
            const auto selected = static_cast<size_t>(std::clamp<int32_t>(CountSelection(5), 0, static_cast<int32_t>(results_.size())));
            std::vector<ResultSpan> chosen(results_.begin(), results_.begin() + static_cast<std::ptrdiff_t>(selected));
            std::sort(chosen.begin(), chosen.end(), [](const ResultSpan& a, const ResultSpan& b) { return a.start < b.start; });
            const auto length = static_cast<int64_t>(extracted_.size());
            for (const ResultSpan& span : chosen) {
                // Results were checked against the text they came from; a text extracted since is
                // shorter only when the results are stale, and then they are passed over.
                if (span.length <= 0 || span.start + static_cast<int64_t>(span.length) > length) continue;
                ranges.push_back({positions_[static_cast<size_t>(span.start)],
                                  positions_[static_cast<size_t>(span.start + span.length)], span.index});
            }
        }
    } catch (const std::bad_alloc&) {
        code = kNoMemory;
    }
    if (!wasRunning) ClearStatus(kSummaryRunning);
    return code;
}

int32_t CSmIFace::SelectAllHighlighted(CTextStore& body) {
    std::vector<SummaryRange> runs;
    if (CollectResultRanges(runs, 1) != kDone) return kDone;
    // Runs with nothing but fields, parameters, end marks and code-6 units between them are one.
    std::vector<IEditRootLink::BodySpan> spans;
    CSummaryTextScanner scanner(body);
    for (const SummaryRange& run : runs) {
        if (!spans.empty() && scanner.IsBridgeable(spans.back().end, run.first)) {
            spans.back().end = run.end;
        } else {
            spans.push_back({run.first, run.end});
        }
    }
    if (IEditRootLink* root = control_ != nullptr ? control_->GetEditRoot() : nullptr) root->SelectBodySpans(spans);
    return kDone;
}

void CSmIFace::RefreshView() {
    if (control_ == nullptr) return;
    if (IEditRootLink* root = control_->GetEditRoot()) root->RedrawView(0);
}

}  // namespace vlk
