// The ruled-table fit checks of changes that do not concern pages: a layout-box frame's new
// size, a changed paragraph style, and paragraph values and attributes about to be set on a
// range of lines. Each tries the change on a trial area context of the lines' boxes (see
// table_fit_checks.cpp for the fit rule and the re-fitting of the rows).

#include <algorithm>
#include <climits>

#include "control/areas/area_queries.h"
#include "control/areas/paragraph_trial.h"
#include "control/areas/text_area_context.h"
#include "control/frames/doc_frame_table.h"
#include "control/layout/line_records.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/table_fit_rules.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/text_document.h"

namespace vlk {

namespace {

// The setting travels as an untyped pointer so that different kinds of trial share one callback
// shape. The cast is unchecked, so a pass given this function must also be given a ParagraphTrial.
void TryParagraphSetting(CTextAreaContext& trial, const void* setting) {
    trial.TryParagraphChange(*static_cast<const ParagraphTrial*>(setting));
}

// A resize leaves the trial context as it is; the new size reaches the fit test as the available
// width handed to FitBoxLines.
void KeepFrameSettings(CTextAreaContext&, const void*) {}

constexpr uint16_t kParagraphStyleKey = 0;

bool LineCrossesCells(const CALayoutLine& line) { return line.Cells != nullptr && !line.Cells->Cells.empty(); }

}  // namespace

// Steps through the lines one box at a time, because the lines of one box share a trial context,
// and folds each box's verdict into the result. The range is first cut to the area's lines, so
// callers may pass 0 and INT32_MAX, and an empty range counts as untouched.
int CALayoutManager::RunAreaFitPass(CAAreaLayout& area, int32_t first, int32_t last, TableFitSetting apply,
                                    const void* setting, bool boxlessRefuses, TableFitRows& rows) {
    first = std::max(first, 0);
    last = std::min(last, area.GetLastLineIndex());
    if (first > last) return kTableFitUntouched;
    // Boxes are looked up below, so layout has to reach the last line first; if it cannot, a
    // strict pass refuses rather than judge lines it cannot place.
    if (boxlessRefuses && EnsureLineLaidOut(area, last) < 0) return kTableFitRefused;
    int result = kTableFitUntouched;
    for (int32_t n = first; n <= last;) {
        const CALayoutLine* line = area.GetLine(n);
        if (line == nullptr) break;
        const CALayoutBoxOnPage at = FindLatestBoxOfLine(&area, n);
        // The box found may not hold this line, so its range is checked too, and a box that misses
        // the line counts as none.
        if (at.Box == nullptr || at.Box->GetFirstLine() > n || at.Box->GetLastLine() < n) {
            // Without a box there is no width to test against, so a strict pass refuses a line
            // with cells unless it carries the paragraph property flag. Other boxless lines are
            // skipped one at a time.
            if (boxlessRefuses && LineCrossesCells(*line) && (line->Flags & line_flag::kParagraphProperty) == 0) {
                return kTableFitRefused;
            }
            ++n;
            continue;
        }
        const int32_t to = std::min(last, at.Box->GetLastLine());
        result = CombineTableFit(result, FitBoxLines(*at.Box, at.Page, n, to, apply, setting, rows));
        if (result == kTableFitRefused) return result;
        n = to + 1;
    }
    return result;
}

// Tests the frame's present lines against the width the new size would leave between the margins.
// A missing box, area layout or style sheet refuses the change, as nothing could be measured.
int CALayoutManager::CheckFrameResize(int32_t frame, int32_t width, int32_t height) {
    return DecideTableFit([&](TableFitRows& rows) {
        CALayoutObject* box = FindObject(CALayoutKey{layout_kind::kLayoutBoxFrame, frame, 0, 0, 0});
        if (box == nullptr || box->GetAreaLayout() == nullptr) return kTableFitRefused;
        const ITextDocument* document = GetTextDocument();
        const CLayoutStyleSheet* sheet = document != nullptr ? document->GetStyleSheet() : nullptr;
        if (sheet == nullptr) return kTableFitRefused;
        const PageMargins insets = GetAreaMargins(*sheet, GetFrameTable(), box->GetAreaKey().ToDescriptor());
        const bool vertical = box->IsVerticalWriting() != 0;
        // Lines run down the frame in vertical writing, so the height then limits them. The
        // subtraction is 64-bit, and margins larger than the frame give 0 instead of a negative
        // width: a width of 1000 with margins 600 and 500 leaves 0.
        const int64_t inner = vertical ? int64_t{height} - insets.Top - insets.Bottom
                                       : int64_t{width} - insets.Left - insets.Right;
        const int32_t available = static_cast<int32_t>(std::clamp<int64_t>(inner, 0, INT32_MAX));
        return FitBoxLines(*box, GetPageOfObject(box), box->GetFirstLine(), box->GetLastLine(), KeepFrameSettings,
                           nullptr, rows, available);
    });
}

// The trial only points at the caller's record, which therefore has to outlive the check.
int CALayoutManager::CheckStyleItemChange(int32_t style, const CTextLayoutStyle& record) {
    ParagraphTrial trial;
    trial.StyleId = style;
    trial.StyleRecord = &record;
    return DecideTableFit([&](TableFitRows& rows) {
        // The passes below are not strict and skip boxless lines without complaint, so the whole
        // document must be laid out first or affected tables could go untested.
        if (LayoutAll() != 1) return kTableFitRefused;
        int result = kTableFitUntouched;
        for (const std::unique_ptr<CAAreaLayout>& area : areaLayouts_) {
            result = CombineTableFit(result, RunAreaFitPass(*area, 0, INT32_MAX, TryParagraphSetting, &trial, false, rows));
            if (result == kTableFitRefused) return result;
        }
        return result;
    });
}

int CALayoutManager::CheckParagraphAttributeSet(CAAreaLayout& area, int32_t first, int32_t last,
                                                const ParagraphTrial& attributes) {
    return DecideTableFit([&](TableFitRows& rows) {
        return RunAreaFitPass(area, first, last, TryParagraphSetting, &attributes, true, rows);
    });
}

int CALayoutManager::CheckParagraphValue(CAAreaLayout& area, int32_t first, int32_t last, int32_t value) {
    ParagraphTrial trial;
    trial.Entries.push_back({kParagraphStyleKey, {static_cast<char16_t>(value)}});
    return CheckParagraphAttributeSet(area, first, last, trial);
}

// Both sets are tried as one, since each alone might fit while their combination does not. The
// order of the arguments matters: if both hold key 5, only the entry from more remains.
int CALayoutManager::CheckParagraphAttributes(CAAreaLayout& area, int32_t first, int32_t last,
                                              const ParagraphTrial& attributes, const ParagraphTrial& more) {
    ParagraphTrial both = attributes;
    both.DropStored = attributes.DropStored || more.DropStored;
    // The second set wins where both name a key.
    for (const ParagraphTrialEntry& entry : more.Entries) {
        // Removing before appending keeps one entry for the key, and also lets a later duplicate
        // within the second set replace an earlier one.
        std::erase_if(both.Entries, [&](const ParagraphTrialEntry& held) { return held.Key == entry.Key; });
        both.Entries.push_back(entry);
    }
    return CheckParagraphAttributeSet(area, first, last, both);
}

int CALayoutManager::CheckParagraphs(CAAreaLayout& area, int32_t first, int32_t last) {
    ParagraphTrial trial;
    // The trial has no entries of its own, so the lines are tested with nothing but the DropStored
    // switch set.
    trial.DropStored = true;
    return CheckParagraphAttributeSet(area, first, last, trial);
}

}  // namespace vlk
