#pragma once
// The settings and geometry that line building takes from a text area's context: the
// paragraph at the line's start is made current, and the line records its standard height,
// line gap, paragraph spaces, alignment, pitch and pitch spread from it. The line's segments
// come from the free stretches of its band that the layout cursor gives (frames the text flows
// around cut it), one segment over the area's line length without a cursor or an obstacle; the
// paragraph's head and end indents narrow the text segments (the first-line shifts are not
// applied). A paragraph that the outline view filter hides gets lines without height, in the
// draft view and on the pages.

#include "control/layout/free_stretches.h"
#include "control/layout/line_building_services.h"

namespace vlk {

class CTextAreaContext;
class ILineLayoutCursor;
class IOutlineViewFilter;

class CAreaLineContext : public ILineContextSource {
public:
    // Borrowed; outlives this object.
    explicit CAreaLineContext(CTextAreaContext& area) : area_(area) {}

    void PositionAt(int32_t pos, int32_t depth) override;
    void ReadSettings(bool paragraphStart, CALineSettings& out) override;
    [[nodiscard]] int32_t ComputeSegments(CALayoutLine& line, int32_t pass) override;
    [[nodiscard]] int32_t LineFits(CALayoutLine& line, bool& segmentsChanged) override;
    // The cursor that gives the free stretches of a line's band; null: every line has the whole
    // length. Borrowed.
    void SetStretchSource(ILineLayoutCursor* cursor) { cursor_ = cursor; }
    // The filter that decides which paragraphs are shown; null: every one (borrowed).
    void SetOutlineViewFilter(IOutlineViewFilter* filter) { filter_ = filter; }
    // Whether the filter hides the current paragraph.
    [[nodiscard]] bool IsParagraphHidden();

private:
    // The area's line length, computed from the page set-up when nobody set it.
    int32_t LineLength();
    // The stretches of the line's band as it stands into stretches_ (the whole length when the
    // cursor gives none): the cursor's answer, 1 without a cursor.
    int32_t ReadStretches(const CALayoutLine& line, int32_t length);

    CTextAreaContext& area_;
    ILineLayoutCursor* cursor_ = nullptr;
    IOutlineViewFilter* filter_ = nullptr;
    CAFreeStretchList stretches_;  // kept between lines: its storage is reused
};

}  // namespace vlk
