#pragma once
// The object that the outline-rank commands make over a control for one call: it keeps the
// control and the control's edit root object and sets, steps and clears the outline rank of the
// caret's paragraph or of a range's paragraphs. Rank 0 is no rank; ranks 1 to the style sheet's
// rank count tie a paragraph to the heading style of that rank. The caret
// operations act only in the body text. Refusals answer 0 and change nothing.

#include <cstdint>
#include <optional>

#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_public.h"

namespace vlk {

class CLayoutStyleSheet;
class COutlineFold;
class CRangeUnit;

class CRankOp {
public:
    // The control's status flag while a rank display level is in force.
    static constexpr int32_t kFlagRankDisplay = 54;
    // CheckRangeInBody's answer for a range outside the body text.
    static constexpr int32_t kErrorNotInBody = 0x10123F2;

    explicit CRankOp(CVireonControl& control)
        : control_(control), root_(dynamic_cast<CEditPublic*>(control.GetEditRoot())) {}
    virtual ~CRankOp() = default;
    CRankOp(const CRankOp&) = delete;
    CRankOp& operator=(const CRankOp&) = delete;

    CVireonControl& GetControl() const { return control_; }
    // Null when the control has no edit root object.
    CEditPublic* GetEditRoot() const { return root_; }

    // The style sheet's rank count; 0 without a style sheet.
    int32_t GetHighestRank() const;
    // The caret's paragraph gets rank n (0 clears it): 1, or 0 for n outside 0..highest, a
    // missing heading style or a caret outside the body text.
    [[nodiscard]] int SetRank(int32_t n);
    // The same for every paragraph of the range.
    [[nodiscard]] int SetRangeRank(const CRangeUnit& unit, int32_t n);
    // Every ranked paragraph of the range moves by s ranks: below rank 1 it stays at 1, past the
    // highest rank it loses its rank; one whose new rank has no heading style keeps its rank.
    // Paragraphs without a rank are left alone. 0 for s = 0 or |s| above the highest rank.
    [[nodiscard]] int ShiftRangeRank(const CRangeUnit& unit, int32_t s);
    // One rank up (towards rank 1; rank 1 clears it) or down for the caret's paragraph; a
    // paragraph without a rank starts from its style's own rank.
    [[nodiscard]] int RankUp();
    [[nodiscard]] int RankDown();
    // The caret paragraph's rank (0 none); nothing when the caret is outside the body text or
    // the rank cannot be read.
    std::optional<int32_t> GetRank() const;
    // The rank up to which the panes show paragraphs; 0 when they show every rank.
    int32_t GetRankDisplay() const;
    // The panes show paragraphs up to rank n (0: every rank); ignored unless 0 <= n <= highest.
    // A level switches the print-image panes to the draft view, and the first one closes the
    // active pane's footnote pane; status flag 54 is set while a level is in force. The caret
    // is refreshed.
    void SetRankDisplay(int32_t n);
    // In the draft view only, on the caret's paragraph in the body text. Collapse folds the
    // body of the caret's heading (or the body that holds the caret's paragraph); when the
    // caret's paragraph is no longer shown the caret goes to the last line of the nearest
    // earlier shown paragraph. Expand unfolds the body of the caret's heading and puts the caret
    // on the first line of the last paragraph that became shown. 1 done, 0 refused or nothing to
    // fold (COutlineFold keeps the folds).
    [[nodiscard]] int Collapse();
    [[nodiscard]] int Expand();
    // 0 when the range starts in the body text, else kErrorNotInBody.
    static int32_t CheckRangeInBody(const CRangeUnit& unit);

private:
    CLayoutStyleSheet* StyleSheet() const;
    // Whether rank n has its heading style (the built-in one made on first use).
    bool HasHeadingStyle(int32_t n) const;
    // The own rank of the caret paragraph's style: 0 when the style has none, kNoStyle without a
    // style.
    static constexpr int32_t kNoStyle = -1;
    int32_t CaretStyleRank() const;
    bool CaretInBody() const;
    // Writes rank n (0 clears) on the caret's paragraph, the caret kept on its character.
    int WriteCaretRank(int32_t n);

    // Draft view, caret in the body text, its paragraph's first line not flagged (line bit 3):
    // that line, else -1.
    int32_t FoldableCaretPara(COutlineFold& fold) const;

    CVireonControl& control_;
    CEditPublic* root_;
};

}  // namespace vlk
