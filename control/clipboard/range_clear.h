#pragma once
// The range clear: removes what a range of characters covers without closing up the page. The
// characters and tabs that it covers on each line are deleted and replaced by as many spaces as
// they took half-width columns, so that the rest of the line stays where it was; the breaks,
// in-text items and field parameters in the range stay. The lines of ruled-line tables keep
// their cells' text: what a clear takes from them are the ruled lines drawn over the range
// (keisen_row_lines.h). The clear is one undo step; a step that fails rolls everything back.
//
// Built so far, for character ranges (types 0 and 1) and box ranges (the characters of every
// row, block_rows.h) in the space-filling states of the document: the text (codes 3 and 4), the
// ruled lines with the diagonals and braces that lie wholly over the cleared part of the lines
// (codes 3 and 5) and the frames anchored in the range (code 3, and code 6 on
// character ranges: each anchor removed and its frame deleted by the frame controller; not
// done when it keeps one). Code 5
// over a range without table rows, diagonals or braces and code 6 over a range without frames
// are done at once. In
// field mode (document state 1) a clear of all or of the text empties the input fields of the
// range whose texts may be cleared, and changes nothing else; clears of ruled lines or frames
// do nothing there.

#include <cstdint>
#include <vector>

#include "control/editing/para_cursor.h"
#include "control/keisen/keisen_grid_point.h"
#include "control/keisen/keisen_row_lines.h"

namespace vlk {

class CEditPublic;
class CRangeUnit;
class CTextStore;
class CTransferOp;
struct CTransferRange;

class CRangeClearOp final : public CParaCursor {
public:
    explicit CRangeClearOp(CEditPublic& root);

    // The clear of what a box cut or a box moved by dragging leaves: all, as code 3.
    static constexpr int32_t kClearBoxContents = 7;

    // Clears the range by the code (3 and 7 all, 4 the text, 5 the ruled lines, 6 the frames): 1 done;
    // else the text as before and: 0 not done (code 3 or 6 over a frame the frame controller
    // keeps), -90 a range of
    // whole lines or pages, -99 editing refused by the document's state, the transfer
    // operation's code for a range it refuses (-98 nothing in the range or no character in a
    // box range's rows, -90, -91, -92, -94, -95), -1 no text or layout for the range, -7 a
    // deletion or insertion that failed (rolled back).
    [[nodiscard]] int32_t Run(const CRangeUnit& range, int32_t code);

private:
    // The character spans the range clears: the range itself, or a box range's rows with
    // characters. 1 or a code as Run's.
    int32_t SpansOf(const CRangeUnit& range, std::vector<CTransferRange>& spans);
    // The spans of the range, each begun as a clear by transfer, their text selected; 1 or a
    // code as Run's.
    int32_t BeginSpans(const CRangeUnit& range, CTransferOp& transfer, std::vector<CTransferRange>& spans);
    // What is cleared on one line: a run of characters (its place, its units and the half-width
    // columns it takes), the ruled lines over the half positions of a table row that opens at
    // pos, or a frame anchor of units units with its frame.
    struct ClearedRun {
        int32_t pos = 0;
        int32_t units = 0;
        int32_t columns = 0;
        bool rowLines = false;
        KeisenHalfSpan halves;
        int32_t frame = -1;
    };
    // Adds the frame anchors of [start, end) to the runs, in text order, and drops the runs of
    // characters inside them (an anchor goes with its parameters). kOk, or 0 (not done) when the
    // frame controller keeps one of their frames; throws CpErrorCode (-90) for a damaged item.
    int32_t AddFrameAnchors(int32_t start, int32_t end, std::vector<ClearedRun>& runs);
    // Clears one run by its kind; false when the text refuses.
    bool ClearRun(const ClearedRun& run);

    // The runs of every line of [start, end) that the code clears, in text order, and the
    // regions of the lines whose diagonals and braces it clears, measured before anything
    // changes; false when a line cannot be reached.
    bool CollectRuns(int32_t start, int32_t end, int32_t code, std::vector<ClearedRun>& runs,
                     std::vector<KeisenRowRegion>& regions);
    // The region of the ruled-line grid over the half positions of a line.
    static KeisenRowRegion RegionOver(int32_t lineStart, int32_t lineLength, KeisenHalfSpan halves);
    // The region over the half-width columns that [from, to) of a line outside tables takes
    // after the columns before it, to the line's right end when the run reaches the line's end.
    KeisenRowRegion PlainLineRegion(int32_t lineStart, int32_t lineLength, int32_t from, int32_t to);
    // The half-width columns of the characters of [from, to), as CountColumns counts them.
    int32_t ColumnsOfChars(int32_t from, int32_t to);
    // Takes the row's ruled lines over the run's half positions out of its grid; false when the
    // text refuses.
    bool ClearRowLines(const ClearedRun& run);
    // Whether a diagonal or brace of the selected text has both ends in the regions, which it
    // puts in order first.
    bool HoldsObjects(std::vector<KeisenRowRegion>& regions);
    // Removes the diagonals and braces whose two ends lie in the ordered regions, before
    // anything moves them; throws CpErrorCode (-7) when the object list fails.
    void ClearObjects(const std::vector<KeisenRowRegion>& regions);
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
    // Removes one anchor and deletes its frame; false when either cannot go.
    bool ClearFrame(const FrameAnchor& anchor);

    // An input field of the range whose text a clear in field mode empties: its place and the
    // key and flags of its first parameter.
    struct InputField {
        int32_t pos = 0;
        uint16_t key = 0;
        uint16_t flags = 0;
    };
    // Field mode: the input fields of the range lose their texts.
    int32_t RunFieldClear(const CRangeUnit& range);
    // The input fields that start in [start, end), may be emptied and hold a text; throws
    // CpErrorCode (-90) for a field that cannot be read.
    std::vector<InputField> CollectInputFields(int32_t start, int32_t end);

    CEditPublic& root_;
};

}  // namespace vlk
