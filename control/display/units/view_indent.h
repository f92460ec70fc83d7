#pragma once
// The indent marks of one line: small glyphs of the symbol font at the line's left and right
// indents (grey) and at its indent items (red for the first kind, magenta otherwise), standing
// on the line's mark baseline. Made on the stack by the line's text drawing when the view shows
// indent marks. The layout does not give indent positions with a line's items yet and the
// symbol font comes with the text drawing, so no mark is drawn yet.

#include "platform/base/runtime_class.h"

namespace vlk {

struct CLineDrawContext;

class CViewIndent : public plat::CObject {
public:
    explicit CViewIndent(const CLineDrawContext& line) : line_(line) {}

    // Draws the line's indent marks.
    void Draw();

private:
    const CLineDrawContext& line_;
};

}  // namespace vlk
