// The indent marks of a line: which glyphs stand where, in which colour, alignment and face.

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "control/view/decorations/indent_mark_text.h"
#include "control/view/decorations/line_draw_context.h"
#include "control/view/units/view_indent.h"
#include "tests/control/view/canvas/trace_canvas.h"

namespace vlk {
namespace {

// A trace canvas that keeps the fonts selected on it.
class FontRecordingCanvas : public testing::TraceCanvas {
public:
    // The font is noted before the call goes on to the trace canvas, so the vector holds one entry
    // for each selection, in drawing order.
    int32_t SelectFont(const CRirTextObject& text, bool forced) override {
        made.push_back(text.font);
        return TraceCanvas::SelectFont(text, forced);
    }
    std::vector<plat::gfx::Font> made;
};

TEST(ViewIndentTest, IndentMarksTakeTheirGlyphColourAndAlignment) {
    for (const bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        FontRecordingCanvas canvas;
        CLineDrawContext context;
        context.canvas = &canvas;
        context.vertical = vertical;
        CLineIndents indents;
        indents.left = 100;
        indents.right = 9000;
        // The first two items have a first number above their second, 500 over 400 and 700 over
        // 600. The last has 800 under 900 and adds no font, which leaves two item marks and two
        // grey ones.
        indents.items = {{500, 400, 1}, {700, 600, 2}, {800, 900, 1}};  // the last is no mark
        indents.baseline = 900;
        indents.size = 1000;
        CViewIndent(context).Draw(indents);
        struct Expected {
            plat::gfx::Colour colour;
            uint32_t alignment;
        };
        const Expected expected[] = {
            {kIndentItemFirst, kIndentMarkAfter},
            {kIndentItemOther, kIndentMarkAfter},
            {kIndentGrey, kIndentMarkAfter},
            {kIndentGrey, kIndentMarkBefore},
        };
        // The count must stop the test when it is wrong, because the loop indexes the expected
        // table by the number of fonts made.
        ASSERT_EQ(canvas.made.size(), std::size(expected));
        for (size_t i = 0; i < canvas.made.size(); ++i) {
            EXPECT_EQ(canvas.made[i].textColour, expected[i].colour) << i;
            EXPECT_EQ(canvas.made[i].alignment, expected[i].alignment) << i;
            EXPECT_EQ(canvas.made[i].height, 1000);
            // A leading @ in a face name asks for the variant with glyphs turned for vertical
            // writing, so only the vertical pass has it.
            EXPECT_EQ(canvas.made[i].face, vertical ? u"@VellEditMark" : u"VellEditMark");
        }
    }
    // Nothing to mark: no font is selected.
    FontRecordingCanvas canvas;
    // Left and right keep their defaults here and the single item has 100 under 200, so neither
    // the edges nor the items give a mark. A size alone must not select a font.
    CLineDrawContext context;
    context.canvas = &canvas;
    CLineIndents none;
    none.size = 1000;
    none.items = {{100, 200, 1}};
    CViewIndent(context).Draw(none);
    EXPECT_TRUE(canvas.made.empty());
}

}  // namespace
}  // namespace vlk
