#pragma once
// The settings and geometry that line building takes from a text area's context: the
// paragraph at the line's start is made current, and the line records its standard height,
// line gap, paragraph spaces, alignment, pitch and pitch spread from it. The line has one
// segment between the paragraph's head and end indents over the area's line length (the
// first-line shifts are not applied); lines that meet frames or ruled tables get their
// segments from the layout cursor instead, which is not built yet.

#include "control/layout/line_building_services.h"

namespace vlk {

class CTextAreaContext;

class CAreaLineContext : public ILineContextSource {
public:
    // Borrowed; outlives this object.
    explicit CAreaLineContext(CTextAreaContext& area) : area_(area) {}

    void PositionAt(int32_t pos, int32_t depth) override;
    void ReadSettings(bool paragraphStart, CALineSettings& out) override;
    [[nodiscard]] int32_t ComputeSegments(CALayoutLine& line, int32_t pass) override;
    [[nodiscard]] int32_t LineFits(CALayoutLine& line, bool& segmentsChanged) override;

private:
    // The area's line length, computed from the page set-up when nobody set it.
    int32_t LineLength();

    CTextAreaContext& area_;
};

}  // namespace vlk
