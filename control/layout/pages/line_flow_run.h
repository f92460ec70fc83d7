#pragma once
// One run of the line flow: the lines of an area are built from a line on, the first into the
// box that holds it and each later one into the box the layout cursor moves on to, at the top
// that follows the line before it (the first line of a box at the top of the box). A line whose
// bottom passes the bottom of its box ends the box; the cursor moves on to the next column or
// ends the page, and the line starts the next box. A line ended by a page break ends the page
// of its body column. The run ends when the text ends, or at the end of a page for the
// pagination's end marker.
//
// A run told which lines an edit changed keeps the build of every other line that still stands
// as its last build left it, and only places it again: a line is built only when the edit
// changed it, when it is flagged for re-layout or its text changed, or when the lines before it
// now end elsewhere than where it starts (or in another paragraph state or depth). Building a
// line reads its text, its start, its paragraph state, its depth and the length its box gives
// lines, never where in the box it stands, so a kept line is the line a new build would make.
// Where a changed paragraph now takes more lines or fewer, lines are put in or taken out in
// front of the next paragraph (in the last column of a page, whose end ends the run), so that
// the paragraphs after it keep their lines, placed one line further on or back.

#include <cstdint>
#include <vector>

#include "control/layout/line_records.h"

namespace vlk {

class CAAreaLayout;
class CALayoutCursor;
class CALayoutLine;

class CALineFlowRun {
public:
    // End arguments of Run.
    static constexpr int32_t kToTextEnd = -1;  // across pages until the text ends
    static constexpr int32_t kToPageEnd = -2;  // until a page is full (the pagination's end marker)

    // Both borrowed; the cursor is the area's.
    CALineFlowRun(CAAreaLayout& area, CALayoutCursor& cursor) : area_(area), cursor_(cursor) {}

    // Lines `first` to `last` were changed by an edit: the run builds them and keeps the build
    // of the unchanged lines around them (see above). Without this call every line is built.
    // The builds kept reach to the last laid-out line, or to `keptThrough` past it when an
    // earlier run left the builds of the lines up to there standing.
    void KeepUnchangedLines(int32_t first, int32_t last, int32_t keptThrough = -1);
    // The last line whose earlier build still stands after the run (lines put in and taken out
    // counted); after a ruled-line row action no further than the lines laid out when it began.
    int32_t KeptThrough() const { return laidOutBefore_; }
    // Whether a ruled-line row action ran (it may put lines in or take them out).
    bool RowActed() const { return rowActed_; }

    // Lays out from line `first`. 1 when the text ended (out: the line after the last one);
    // 0 when the run stopped at a page end (out: the line that starts the next page), when no
    // box holds a line or a line could not be built (out: that line).
    [[nodiscard]] int Run(int32_t first, int32_t end, int32_t& out);

    // What the run found where it stopped at a page end: the line that starts the next page
    // had been laid out before with the start and paragraph state that the run gave it (the
    // layout after it is still good).
    bool CaughtUp() const { return caughtUp_; }
    int32_t LinesBuilt() const { return built_; }
    // Lines placed again with the build they had.
    int32_t LinesKept() const { return kept_; }
    // Lines put in (less those taken out) in front of the paragraphs after a changed one: the
    // lines after them stand that much further on.
    int32_t LinesAdded() const { return added_; }

private:
    // Places the footnotes whose references line s (built to end at `next`) holds: 1, or 0
    // when one did not fit and the line moves to the next box.
    [[nodiscard]] int PlaceFootnotes(int32_t s, CALayoutLine& line, int32_t next);
    // Places the frames anchored in line s (built to end at `next`): 1 the flow goes on; 0 a
    // frame did not fit below the line, which moves to the next box; 2 a frame now stands
    // elsewhere and the line is built again around it (once a line).
    [[nodiscard]] int PlaceAnchors(int32_t s, CALayoutLine& line, int32_t next);
    // Gives the line after a built one its start and paragraph state; records whether an
    // earlier layout had it the same.
    [[nodiscard]] bool PrepareNextLine(int32_t index, int32_t start, bool paragraphStart);
    // Whether line s keeps its build: see the header. `chained` says whether the lines before
    // it end where its build began, in its paragraph state and depth.
    [[nodiscard]] bool CanKeep(int32_t s, const CALayoutLine& line, bool chained) const;
    // The result of line s's last build, the line placed as that build would have placed it.
    int32_t Keep(int32_t s, CALayoutLine& line);
    // After line s was built to end at `next`: the old lines that now start inside it are taken
    // out, and a line is put in front of an old paragraph that starts after `next`.
    void MatchFollowingLines(int32_t s, int32_t next);

    CAAreaLayout& area_;
    CALayoutCursor& cursor_;
    // The line that an operation of the cursor asked the flow to begin again from, within the
    // run's budget of restarts: true with the line.
    bool Restart(int32_t s, int32_t& line);

    // Whether an object line that moved to the next page may move once more.
    bool MovesAgain(int32_t s);

    static constexpr int32_t kRestartsPerObjectLine = 3;
    static constexpr int32_t kMovesPerObjectLine = 2;
    int32_t movedLine_ = -1;
    int32_t moves_ = 0;
    int64_t restartedLines_ = 0;
    int32_t restartsLeft_ = 0;
    int32_t highestRestartFrom_ = -1;
    int32_t built_ = 0;
    int32_t kept_ = 0;
    int32_t added_ = 0;
    bool caughtUp_ = false;
    int32_t rebuiltForAnchors_ = -1;  // the last line built again around its frames
    // In-line frames whose anchor a line met before the character they stand at, which starts
    // the next line: placed with that line.
    std::vector<CAPendingAnchor> carriedAnchors_;
    int32_t carriedLine_ = -1;
    // KeepUnchangedLines: the changed lines, and the last line laid out when the run began.
    bool keeping_ = false;
    int32_t changedFirst_ = 0;
    int32_t changedLast_ = -1;
    int32_t keptThrough_ = -1;
    bool rowActed_ = false;
    int32_t laidOutBefore_ = -1;
    // PrepareNextLine: the next line starts where its last build began, in the same paragraph
    // state and depth.
    bool nextChained_ = false;
};

}  // namespace vlk
