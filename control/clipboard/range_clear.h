#pragma once
// The range clear: removes what a range of characters covers without closing up the page. The
// characters and tabs that it covers on each line are deleted and replaced by as many spaces as
// they took half-width columns, so that the rest of the line stays where it was; the breaks,
// in-text items and field parameters in the range stay. The clear is one undo step; a step that
// fails rolls everything back.
//
// Built so far: the text (codes 3 and 4) of character ranges (types 0 and 1) and of box ranges
// (the characters of every row, block_rows.h) in the space-filling states of the document, and
// the frames anchored in a character range (code 6: each anchor removed and its frame deleted
// by the frame controller; a range without frames is done at once). Not built yet, answered
// without a change: the ruled lines drawn over the range (code 5 answers 0, and so does code 3
// for a range that holds a frame anchor or a line of a ruled-line table), and the clear of a
// form's input fields (document state 1: 0).

#include <cstdint>
#include <vector>

#include "control/editing/para_cursor.h"

namespace vlk {

class CEditPublic;
class CRangeUnit;
class CTextStore;
class CTransferOp;
struct CTransferRange;

class CRangeClearOp final : public CParaCursor {
public:
    explicit CRangeClearOp(CEditPublic& root);

    // Clears the range by the code (3 all, 4 the text, 5 the ruled lines, 6 the frames): 1 done;
    // else the text as before and: 0 not built yet (code 5, code 3 over frames or ruled lines,
    // code 6 over a frame the frame controller keeps, a form's input fields), -90 a range of
    // whole lines or pages, -99 editing refused by the document's state, the transfer
    // operation's code for a range it refuses (-98 nothing in the range or no character in a
    // box range's rows, -90, -91, -92, -94, -95), -1 no text or layout for the range, -7 a
    // deletion or insertion that failed (rolled back).
    [[nodiscard]] int32_t Run(const CRangeUnit& range, int32_t code);

private:
    // The character spans the range clears: the range itself, or a box range's rows with
    // characters. 1 or a code as Run's.
    int32_t SpansOf(const CRangeUnit& range, std::vector<CTransferRange>& spans);
    // A run of characters of one line to clear: its place, its units and the half-width
    // columns it takes.
    struct ClearedRun {
        int32_t pos = 0;
        int32_t units = 0;
        int32_t columns = 0;
    };

    // The runs of every line of [start, end), measured before anything changes; false when a
    // line cannot be reached. ruledLines is set when a line of a ruled-line table was passed
    // over.
    bool CollectRuns(int32_t start, int32_t end, std::vector<ClearedRun>& runs, bool& ruledLines);
    // The store of the text the cursor selected; throws CpErrorCode (-1) when there is none.
    CTextStore& SelectedText();
    // The half-width columns of a run: two for a full-width character, one for a half-width
    // one, a tab as laid out; 0 when the run cannot be read.
    int32_t CountColumns(int32_t pos, int32_t units);
    // Deletes the run and puts the spaces in its place; false when the text refuses.
    bool DeleteAndFill(const ClearedRun& run);
    // Lays the text out again from the start's line, places the caret at the start and
    // redraws the view.
    void Finish(int32_t start);

    // A frame anchor in the range: its place, its units and its frame.
    struct FrameAnchor {
        int32_t pos = 0;
        int32_t length = 0;
        int32_t frame = -1;
    };
    // Code 6 on a character range: the frames anchored in it go with their anchors.
    int32_t RunFrameClear(const CRangeUnit& range);
    // The frame anchors of [start, end) of the selected text; throws CpErrorCode (-90) for a
    // damaged item.
    std::vector<FrameAnchor> CollectAnchors(int32_t start, int32_t end);
    // Removes each anchor and deletes its frame; throws CpErrorCode (-7) when one cannot go.
    void ClearFrames(const std::vector<FrameAnchor>& anchors);

    CEditPublic& root_;
};

}  // namespace vlk
