// The page layout's entry to the re-layout of a range of lines (see line_services.h).

#include "control/layout/line_services.h"
#include "control/layout/line_table.h"

namespace vlk {

namespace {

// The two top bits of the document's status word, which a layout leaves as it found them.
constexpr uint32_t kLayoutStatusBits = 0xC0000000u;

}  // namespace

// The result is 1 when the relayout left nothing over or stopped just behind endPosition: for an
// endPosition of 40, a reported position of 41 counts as done. From the end mark on there are no
// laid-out lines, so only virtual lines are made and the result stays 1.
int CALineServices::LayoutFrom(int32_t line, int32_t endLine, int32_t endPosition, ILineRelayout& relayout,
                               int32_t& lineOut, int32_t& positionOut) {
    const int32_t endMark = EndMarkIndex();
    if (line < 0 || endMark < 0) return 0;
    ScopedLineContext scope(*this, line, ScopedLineContext::How::Always);
    if (scope.Get() == nullptr) return 0;
    scope.Get()->ResetLineState();
    table_.SingleLineRelayout = 0;
    const uint32_t statusBefore = relayout.GetDocumentStatus();
    int result = 1;
    if (line < endMark) {
        // A bounded range needs both its ends before the end of the table and text. Otherwise the
        // range is marked open with -1 and the cursor restarts at the line.
        if (endPosition < table_.TextEnd() && endLine < endMark) {
            table_.RelayoutRange[0] = endLine;
            table_.RelayoutRange[1] = endPosition;
        } else {
            table_.RelayoutRange[0] = -1;
            table_.RelayoutRange[1] = -1;
            cursor_->RestartAt(line);
        }
        relayout.LayoutRunsFrom(line);
        lineOut = table_.RelayoutRange[0];
        positionOut = table_.RelayoutRange[1];
        const bool nothingLeft = positionOut == -1;
        // The sum is taken in 64 bits so that the largest endPosition cannot overflow.
        const bool stoppedAfterEnd = endPosition >= -1 && int64_t{positionOut} == int64_t{endPosition} + 1;
        result = nothingLeft || stoppedAfterEnd ? 1 : 0;
    } else {
        lineOut = relayout.LayoutVirtualLines();
        positionOut = -1;
    }
    table_.CellsChanged = 0;
    table_.RowCheckRequest = 0;
    const uint32_t status = relayout.GetDocumentStatus();
    // The other status bits keep what the layout made of them.
    relayout.SetDocumentStatus((status & ~kLayoutStatusBits) | (statusBefore & kLayoutStatusBits));
    return result;
}

}  // namespace vlk
