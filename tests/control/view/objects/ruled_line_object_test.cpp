/*
 * Draws ruled objects from a keisen manager's store by their id and checks the trace, the return
 * value and the manager's error state. The fixture fills the store with a diagonal and a connector
 * and prepares a place, which names the object and gives its rectangle, line width and character
 * height. Tests change the place and the settings, draw, and read the recorded lines. The order in
 * which the objects are added matters, because the tests address them as 0 and 1.
 */
#include "control/view/objects/ruled_line_object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/view/panes/view_settings.h"
#include "tests/control/keisen/keisen_manager_fixture.h"
#include "tests/control/view/canvas/trace_canvas.h"

namespace vlk {
namespace {

namespace gfx = plat::gfx;

// Each test gets its own store, settings and place, so flags changed in one test do not reach
// another.
class RuledLineObjectTest : public test::KeisenManagerFixture {
protected:
    RuledLineObjectTest() {
        CKeisenObject diagonal = test::Diagonal(0, 1, 2);
        diagonal.SetLineStyle(2);
        diagonal.SetLineColor(0x0000FF);
        // With shape 1 the line runs from the top right to the bottom left, the 1000,0 to 0,400
        // expected below.
        diagonal.SetShape(1);
        diagonal.SetEndArrow(1);
        Add(diagonal);
        CKeisenObject connector = test::Diagonal(0, 5, 6);
        connector.SetKind(CKeisenObject::kBrace);
        Add(connector);
        place.unitRect = {0, 0, 1000, 400};
        place.lineWidth = 160;
        place.characterHeight = 300;
    }

    // The trace lines of extended-pen drawing and rectangles.
    std::vector<std::string> Drawn(const testing::TraceCanvas& canvas) {
        // Keeps whole lines with their pens, and knob rectangles too, so tests that count entries
        // must switch the knobs off or expect them.
        std::vector<std::string> out;
        for (const std::string& line : canvas.Lines())
            if (line.rfind("extpen", 0) == 0 || line.rfind("ruledrect", 0) == 0 || line.rfind("rectangle", 0) == 0)
                out.push_back(line);
        return out;
    }

    CViewSettings settings;
    CRuledObjectPlace place;
};

TEST_F(RuledLineObjectTest, ObjectsDrawByKindInTheirOwnPen) {
    settings.Current().markFlags &= ~0x2000u;  // no knobs
    testing::TraceCanvas diagonal;
    EXPECT_EQ(DrawRuledLineObject(diagonal, manager, place, settings), 1);
    const auto lines = Drawn(diagonal);
    ASSERT_EQ(lines.size(), 2u);  // the line and its end arrow
    // Style 2 draws 160 / 8 = 20 wide in the object's own red.
    EXPECT_EQ(lines[0], "extpen line 1000,0 0,400 pen=2/20/0000ff/0/0");
    EXPECT_EQ(lines[1].rfind("extpen curves mode=0", 0), 0u);

    place.objectId = 1;
    testing::TraceCanvas connector;
    EXPECT_EQ(DrawRuledLineObject(connector, manager, place, settings), 1);
    ASSERT_EQ(Drawn(connector).size(), 1u);
    // The connector takes the straight form, whose rectangle reaches past the right edge by the
    // object's height: 1000 + 400 = 1400.
    EXPECT_EQ(Drawn(connector)[0].rfind("ruledrect 0,0,1400,400", 0), 0u);
}

// The result tells whether the object was found, not whether it was drawn: objects held back by a
// flag still give 1, and only the missing id 7 gives 0. Hiding needs both the object's mark and
// the line flag; either one missing lets it draw.
TEST_F(RuledLineObjectTest, HiddenCommentAndMissingObjects) {
    struct Case {
        bool hidden, comment;
        uint32_t lineFlags, markFlags;
        int32_t objectId;
        int32_t result;
        bool draws;
    };
    const Case cases[] = {
        {true, false, 0x4, 0, 0, 1, false},     // hidden under lineFlags 0x4
        {true, false, 0x0, 0, 0, 1, true},
        {false, true, 0, 0x0, 0, 1, false},     // a comment object without markFlags 0x400
        {false, true, 0, 0x400, 0, 1, true},
        {false, false, 0, 0, 7, 0, false},      // not in the store
    };
    for (const Case& c : cases) {
        settings.Current().lineFlags = c.lineFlags;
        // Overwrites the whole word, which also clears the knob flag 0x2000, so what is drawn
        // comes from the line itself.
        settings.Current().markFlags = c.markFlags;
        place.hiddenByLineFlag = c.hidden;
        place.comment = c.comment;
        place.objectId = c.objectId;
        // Cleared before each draw, so the check at the end of the loop shows that even a failed
        // lookup leaves no error behind.
        manager.SetError(0);
        testing::TraceCanvas canvas;
        EXPECT_EQ(DrawRuledLineObject(canvas, manager, place, settings), c.result);
        EXPECT_EQ(!Drawn(canvas).empty(), c.draws);
        EXPECT_EQ(manager.GetLastError(), 0);
    }
}

TEST_F(RuledLineObjectTest, RequestsPickTheObjectTheirColoursAndParts) {
    place.objectId = 1;
    testing::TraceCanvas other;
    // The place names object 1 while the request's second value is 0; nothing is drawn, yet the
    // call returns 1.
    EXPECT_EQ(DrawRuledLineObjectWith(other, manager, place, settings, CRuledObjectRequest{0, 0, 1, 1, 1}), 1);
    EXPECT_TRUE(Drawn(other).empty());

    testing::TraceCanvas knobsOnly;
    EXPECT_EQ(DrawRuledLineObjectWith(knobsOnly, manager, place, settings, CRuledObjectRequest{0, 1, 0, 0, 1}), 1);
    // White knobs of 80 by 80 centred on the corners (0, 0) and (1000, 400), with no connector
    // line among them.
    const std::vector<std::string> expected = {
        "rectangle -40,-40,40,40 rop=cc pen=ffffff/1 brush=ffffff",
        "rectangle 960,360,1040,440 rop=cc pen=ffffff/1 brush=ffffff",
    };
    EXPECT_EQ(Drawn(knobsOnly), expected);
}

}  // namespace
}  // namespace vlk
