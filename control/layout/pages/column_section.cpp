// The layout cursor at the lines that start, leave and end column sections: the section before
// is balanced or trimmed and a new one built, and the flow begins again where the manager's
// restart fields say.

#include <algorithm>

#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/column_balance.h"
#include "control/layout/pages/layout_cursor.h"
#include "control/layout/pages/layout_manager.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

// Restart codes of the flow that the section operations set and read.
constexpr int32_t kRestartSection = 1;
// Set by the first pass of EndColumns and cleared when the flow comes back to the line kept in
// sectionEndLine_.
constexpr int32_t kRestartSectionEnd = 2;
// Asked for once the new boxes stand. Being neither 0 nor kRestartSection, it makes StartColumns
// leave a single column as it is, so the repeated line does not split its box again.
constexpr int32_t kRestartLine = 7;

}  // namespace

// The request is only noted in the manager; the callers here return 0 after it. The mark is the
// line that a balanced section has to reach, or -1 when there is none.
void CALayoutCursor::RequestRestart(int32_t line, int32_t mark, int32_t code) {
    manager_.restartRequest_ = 1;
    manager_.restartLine_ = line;
    manager_.restartMark_ = mark;
    manager_.restartCode_ = code;
}

void CALayoutCursor::PreparePage(int32_t page) {
    if (IsKeepingPageFlags() == 0) manager_.SetFlowPage(page);
}

// Line a starts a section of n + 1 columns, and b is the height used in the box so far. 1 means
// that the line may stay in the current box; 0 means that a restart was requested or that
// something failed. Balancing takes several passes: the first sets an estimated height and
// restarts with kRestartSection, and later ones check whether the lines fit and enlarge the
// columns until they do.
int CALayoutCursor::StartColumns(int32_t n, int32_t a, int32_t b) {
    n = HeldColumnCount(n);
    if (box_ == nullptr || box_->Kind() != layout_kind::kBody || box_->GetColumnCount() == n) return 1;
    CALayoutObject& B = *box_;
    const int32_t C = B.GetColumnCount();
    CALayoutObject& F = *B.GetFirstColumnBox();
    if (manager_.restartCode_ == kRestartSection) {
        // The section is laid out again.
        if (B.GetColumnIndex() == C) {
            // Columns 300 high cannot hold lines reaching 320, so the section is enlarged and laid
            // out again from its first plain line with the same code, which brings the flow back
            // to this test.
            if (F.GetBlockExtent() < b) {
                FitSection(F);
                RequestRestart(FirstPlainLine(F), a, kRestartSection);
                PreparePage(page_);
                return 0;
            }
            // The lines fit, so the section is cut to its lowest line, or further down where an
            // anchored frame needs the room, and the new section starts at its end.
            B.SetLastLine(a - 1);
            GrowSection(B, std::max(SectionBottom(B), FrameLimit(a)));
            if (BuildColumns(n, a, F.GetBlockEnd()) == 0) return 0;
        } else {
            // The flow reached line a before the last column. A box that already begins with a is
            // the new section itself and needs nothing; otherwise the later columns are left
            // without lines and go.
            if (a == B.GetFirstLine() && n > 0) return 1;
            TrimSectionEnd(B);
            DeleteColumnsAfter(B);
            B.SetLastLine(a - 1);
            if (BuildColumns(n, a, B.GetBlockEnd()) == 0) return 0;
        }
        // The old box would be left without a line, as the new column took a. BuildColumns may
        // have dropped it already, hence the null check.
        if (n == 0 && box_ != nullptr && box_->GetFirstLine() == a) DropBox(*box_);
    } else if (C != 0) {
        // The multi-column section before the line is balanced.
        CALayoutObject& S = F;
        const int32_t e = FirstPlainLine(S);
        // The count is one less than the number of columns, so C + 1 columns share the lines
        // before a.
        int32_t f = BalancedHeight(S.GetFirstLine(), a, C + 1);
        if (f != 0) {
            S.SetLastLine(e);
            // The missing columns must exist before SetSectionEnd runs, since that gives the same
            // end to the whole set.
            if (AddMissingColumns() == 0) return 0;
            // FrameLimit leaves out the line it is given, so the 1 added takes in frames anchored
            // in the first plain line itself.
            f = std::max(f, FrameLimit(FirstPlainLine(S) + 1));
            // Heights count from the section's start, ends from the parent's: height 240 in a
            // section starting at 100 ends at 340.
            const int32_t end = plat::SaturateInt32(int64_t{f} + S.GetBlockStart());
            SetSectionEnd(S, end);
            RequestRestart(e, std::max(e, a), kRestartSection);
            PreparePage(page_);
            (void)BuildColumns(n, a, end);
            return 0;
        }
        // No line before a has a height, so there is nothing to balance. The box shrinks to no
        // extent and the new section takes over from its first line.
        DeleteChainAfter(B);
        B.SetBlockEnd(B.GetBlockStart());
        B.SetLastLine(a);
        if (BuildColumns(n, B.GetFirstLine(), plat::SaturateInt32(int64_t{b} + B.GetBlockStart())) == 0) return 0;
    } else {
        // A single column ends above the new section.
        if (manager_.restartCode_ != 0) return 1;
        int32_t d = a;
        if (b != 0) {
            B.SetLastLine(a - 1);
            b = std::max(b, FrameLimit(a));
        } else {
            const bool plainBefore = FirstPlainLine(B) < a;
            // Without a plain line before a, the new section starts at the box's own first line.
            // BuildColumns then replaces the first column instead of adding columns below it.
            if (!plainBefore) d = B.GetFirstLine();
            B.SetLastLine(plainBefore ? a - 1 : a);
            b = BalancedHeight(B.GetFirstLine(), a, 1);
        }
        DeleteChainAfter(B);
        b = plat::SaturateInt32(int64_t{b} + B.GetBlockStart());
        B.SetBlockEnd(b);
        if (BuildColumns(n, d, b) == 0) return 0;
    }
    RequestRestart(a, -1, kRestartLine);
    PreparePage(page_);
    boxState_ = 2;
    return 0;
}

// The counterpart of StartColumns for going back to a single column at line a. It uses the same
// passes, but a section that can no longer grow inside its parent ends the box instead of being
// enlarged.
int CALayoutCursor::ResetColumns(int32_t a, int32_t b) {
    if (box_ == nullptr || box_->Kind() != layout_kind::kBody) return 1;
    CALayoutObject& B = *box_;
    const int32_t C = B.GetColumnCount();
    CALayoutObject& F = *B.GetFirstColumnBox();
    if (manager_.restartCode_ == kRestartSection) {
        int32_t d = 0;
        if (B.GetColumnIndex() == C) {
            if (F.GetBlockExtent() < b) {
                const CALayoutObject* parent = B.GetParent();
                // A box with top 500 whose lines need 320 reaches 820, past a parent 800 high.
                // More height would not help then, so line a becomes the cursor's line and the box
                // is reported full.
                const bool pastParent =
                    parent == nullptr ||
                    (B.IsVerticalWriting() != 0 ? B.GetRect().Right - b < 1
                                                : int64_t{b} + B.GetRect().Top >= parent->GetRect().Height());
                if (pastParent) {
                    TrimSectionEnd(B);
                    DeleteChainAfter(B);
                    line_ = a;
                    BoxFull(0);
                } else {
                    FitSection(F);
                    RequestRestart(FirstPlainLine(F), a, kRestartSection);
                    PreparePage(page_);
                }
                boxState_ = 2;
                return 0;
            }
            B.SetLastLine(a - 1);
            d = std::max(SectionBottom(B), FrameLimit(a));
        } else {
            B.SetLastLine(a - 1);
            // The text ended before the last column, so the later columns go before SectionBottom
            // measures what is left.
            DeleteColumnsAfter(B);
            d = SectionBottom(B);
        }
        GrowSection(B, d);
        if (BuildColumns(0, a, B.GetBlockEnd()) == 0) return 0;
        RequestRestart(a, -1, kRestartLine);
        PreparePage(page_);
        boxState_ = 2;
        if (box_ != nullptr && box_->GetFirstLine() == a) DropBox(*box_);
        return 0;
    }
    if (C == 0) return 1;
    CALayoutObject& S = F;
    const int32_t e = FirstPlainLine(S);
    // The first plain line may lie after a; the balanced range and the mark then extend to it.
    const int32_t m = std::max(e, a);
    int32_t f = BalancedHeight(S.GetFirstLine(), m, C + 1);
    if (f == 0) {
        DeleteChainAfter(B);
        B.SetBlockEnd(B.GetBlockStart());
        B.SetLastLine(a);
        if (BuildColumns(0, B.GetFirstLine(), plat::SaturateInt32(int64_t{b} + B.GetBlockStart())) == 0) return 0;
        RequestRestart(a, -1, kRestartLine);
        PreparePage(page_);
        return 0;
    }
    S.SetLastLine(e);
    if (AddMissingColumns() == 0) return 0;
    f = std::max(f, FrameLimit(FirstPlainLine(S) + 1));
    const int32_t end = plat::SaturateInt32(int64_t{f} + S.GetBlockStart());
    SetSectionEnd(S, end);
    RequestRestart(e, m, kRestartSection);
    PreparePage(page_);
    (void)BuildColumns(0, a, end);
    return 0;
}

// Handles a section that ends after line a, so the flow goes on at a + 1. The first pass, with
// restart code 0, opens the columns down to the parent's end and restarts; later passes hand lines
// to the next column, enlarge the section or close it.
int CALayoutCursor::EndColumns(int32_t a) {
    if (box_ == nullptr || box_->Kind() != layout_kind::kBody || box_->GetColumnCount() == 0) return 1;
    CALayoutObject& B = *box_;
    const int32_t C = B.GetColumnCount();
    CALayoutObject& F = *B.GetFirstColumnBox();
    line_ = a + 1;
    if (manager_.restartCode_ == 0) {
        if (B.GetParent() == nullptr) return 1;
        // The section reaches down the page until its columns are balanced.
        ExtendToParentEnd(F);
        if (AddMissingColumns() == 0) return 0;
        // ExtendToParentEnd leaves a horizontal box one unit past the parent, 801 in a height of
        // 800; trimming brings the set back to 800.
        TrimSectionEnd(F);
        DeleteChainAfter(*F.GetLastColumnBox());
        const int32_t k = FirstPlainLine(F);
        F.SetLastLine(k + 1);
        RequestRestart(k, -1, kRestartSectionEnd);
        PreparePage(page_);
        // Remembered so that the end of this method can tell when the restarted flow has reached
        // the same break.
        sectionEndLine_ = a;
        return 0;
    }
    if (manager_.restartCode_ == kRestartSection && B.GetNext() != nullptr) {
        if (B.GetColumnIndex() != C) {
            // The next column of the section takes the line after the break.
            B.SetLastLine(a);
            if (CALayoutObject* next = B.GetNextBox()) {
                next->SetFirstLine(a + 1);
                next->SetLastLine(a + 1);
            }
            RequestRestart(a + 1, -1, manager_.restartCode_ != 0 ? manager_.restartCode_ : kRestartLine);
            PreparePage(page_);
            manager_.columnIndex_ = C;
            if (CALayoutLine* line = area_.Table().GetLine(a)) line->Flags |= line_flag::kChainedBox;
            return 0;
        }
        const CALayoutLine* line = area_.Table().GetLine(a);
        const int64_t needed = line != nullptr ? int64_t{line->Y} + line->GetAdvance() : 0;
        const int64_t height = F.IsVerticalWriting() != 0 ? F.GetRect().Width() : F.GetRect().Height();
        // Another pass is needed when line a sticks out of the section, as with Y 290 and advance
        // 20 in a height of 300, or when the next box does not take line a + 1 and the section can
        // still grow.
        const bool retry = height < needed || (B.GetNext()->GetFirstLine() != a + 1 && !ReachesParentEnd(F));
        if (retry) {
            FitSection(F);
            boxState_ = 2;
            RequestRestart(FirstPlainLine(F), a, kRestartSection);
            PreparePage(page_);
            return 0;
        }
        TrimSectionEnd(B);
        // The line after the break needs a box that starts with it; when the next one starts
        // elsewhere, a single column is built for it.
        if (B.GetNext()->GetFirstLine() != a + 1) {
            DeleteChainAfter(B);
            (void)BuildColumns(0, line_, B.GetBlockEnd());
            boxState_ = 2;
        }
        manager_.restartCode_ = 0;
    }
    BoxFull(0);
    // The restarted flow has arrived at the recorded break. Clearing the code lets a later break
    // begin with its own first pass.
    if (manager_.restartCode_ == kRestartSectionEnd && a == sectionEndLine_) manager_.restartCode_ = 0;
    return 0;
}

}  // namespace vlk
