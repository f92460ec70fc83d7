#pragma once
// The outline folds of the body text. While the panes show paragraphs only up to a rank (the
// rank display level), a heading's body may be unfolded so that it shows too: each unfolded
// paragraph is covered by one of the document's abstract ranges of key 2, which the area
// contexts read when they decide whether a paragraph is shown, which are saved with the
// document and whose changes the undo journal takes back. A heading is a paragraph of rank 1 or
// more (its own rank entry, else its style's); its body runs to the next paragraph of the same
// rank or a higher one (a smaller number). Lines are the body text's line-table lines. A fold or
// an unfold lays its lines out again, so that the pages and the draft view leave the folded
// paragraphs out.

#include <cstdint>

#include "control/editing/para_cursor.h"
#include "control/links/abstract_range_access.h"

namespace vlk {

class CEditPublic;

class COutlineFold {
public:
    // The abstract-range key of the unfolded paragraphs.
    static constexpr int16_t kUnfoldedKey = CAbstractRangeTable::kHiddenBySelectList;
    // The rank display level that shows every paragraph.
    static constexpr int32_t kAllRanks = -1;

    explicit COutlineFold(CEditPublic& root);
    COutlineFold(const COutlineFold&) = delete;
    COutlineFold& operator=(const COutlineFold&) = delete;

    // False when the body text cannot be had; every other call then answers as for no line.
    bool IsReady() const { return ready_; }
    // The first and last line of the paragraph that holds a line; -1 when the line is missing.
    int32_t ParaFirstLine(int32_t line);
    int32_t ParaLastLine(int32_t line);
    int32_t GetLastLine() { return ready_ ? cursor_.GetTable().GetLastParaIndex() : -1; }
    // The rank of the paragraph that holds a line (0 none); -1 when it cannot be read.
    int32_t GetParaRank(int32_t line);
    // Whether the paragraph that holds a line is shown at a rank display level: every paragraph
    // at kAllRanks; else the headings up to the level, the unfolded paragraphs and the text's
    // closing paragraph.
    bool IsParaShown(int32_t line, int32_t level);
    // Whether the paragraph that holds a line is unfolded.
    bool IsUnfolded(int32_t line);
    // Unfolds the body of the heading whose paragraph holds the line: 1 when a paragraph was
    // unfolded, 0 for a line that is no heading's, a heading without body or a body that shows
    // already.
    [[nodiscard]] int ExpandAt(int32_t line);
    // Folds the body of the heading whose paragraph holds the line, or, for a paragraph that is
    // no heading or whose body is folded already, the body that holds the paragraph: 1 when a
    // paragraph was folded, else 0.
    [[nodiscard]] int CollapseAt(int32_t line);

private:
    // The lines of the body of the heading at a paragraph's first line; false without a body.
    bool FindBody(int32_t headingLine, int32_t& first, int32_t& last);
    // The heading whose body holds the paragraph at a first line; -1 when none does.
    int32_t FindHeadingAbove(int32_t paraFirstLine);
    // Folds the paragraphs of lines first..last: how many were folded.
    int32_t FoldLines(int32_t first, int32_t last);
    int32_t ParaStartIndex(int32_t line);
    // Lays lines first..last out again after their paragraphs were folded or unfolded.
    void LayOutAgain(int32_t first, int32_t last);

    CParaCursor cursor_;
    CAbstractRangeAccess ranges_;
    bool ready_ = false;
};

}  // namespace vlk
