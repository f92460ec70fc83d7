// Files dropped as the shell drops them: on the deepest window under the point that takes files,
// or its nearest ancestor that does, with the point in that window's client coordinates.
#include "platform/win/drop_files.h"

#include <string>
#include <vector>

#include "tests/platform/win/window_fixture.h"

namespace plat::win {
namespace {

class DropFilesTest : public WindowTest {
protected:
    // The drops a window got: its handle and the drop's point and first name.
    struct Got {
        WindowHandle window;
        gfx::Point point;
        std::u16string name;
    };
    WindowHandle MakeTaker(WindowHandle parent, gfx::Rect rect) {
        return CreateWindow(WindowDescription{u"taker", parent, rect, true, [this](const Message& m) {
                                                  if (m.message != WM_DROPFILES) return intptr_t{0};
                                                  Got got{m.window, {}, {}};
                                                  EXPECT_TRUE(DragQueryPoint(m.wParam, got.point));
                                                  EXPECT_TRUE(DragQueryFile(m.wParam, 0, got.name));
                                                  DragFinish(m.wParam);
                                                  drops_.push_back(got);
                                                  return intptr_t{0};
                                              }});
    }
    std::vector<Got> drops_;
};

TEST_F(DropFilesTest, TheDeepestWindowThatTakesFilesGetsThemAtItsOwnPoint) {
    const WindowHandle top = MakeTaker(0, {100, 100, 500, 400});
    const WindowHandle tile = MakeTaker(top, {10, 10, 310, 260});
    const WindowHandle sheet = MakeTaker(tile, {20, 30, 220, 230});
    EXPECT_FALSE(AcceptsDroppedFiles(sheet)) << "off when made";
    DragAcceptFiles(top, true);
    DragAcceptFiles(sheet, true);

    // On the sheet: the sheet, at its client point.
    EXPECT_EQ(DropFilesAt(top, {100 + 10 + 20 + 5, 100 + 10 + 30 + 7}, {u"a.txt"}), sheet);
    // On the tile beside the sheet (it takes none): the top window.
    EXPECT_EQ(DropFilesAt(top, {100 + 12, 100 + 12}, {u"b.txt"}), top);
    ASSERT_EQ(drops_.size(), 2u);
    EXPECT_EQ(drops_[0].window, sheet);
    EXPECT_EQ(drops_[0].point, (gfx::Point{5, 7}));
    EXPECT_EQ(drops_[0].name, u"a.txt");
    EXPECT_EQ(drops_[1].window, top);
    EXPECT_EQ(drops_[1].point, (gfx::Point{12, 12}));

    // Switched off, the sheet's drops go to the top window; nothing takes them when it does not.
    DragAcceptFiles(sheet, false);
    EXPECT_EQ(DropFilesAt(top, {100 + 10 + 20 + 5, 100 + 10 + 30 + 7}, {u"c.txt"}), top);
    DragAcceptFiles(top, false);
    EXPECT_EQ(DropFilesAt(top, {100 + 10 + 20 + 5, 100 + 10 + 30 + 7}, {u"d.txt"}), 0u);
    EXPECT_EQ(drops_.size(), 3u);
    // An unknown window takes nothing and answers off.
    DragAcceptFiles(9999, true);
    EXPECT_FALSE(AcceptsDroppedFiles(9999));
    EXPECT_EQ(DropFilesAt(9999, {0, 0}, {u"e.txt"}), 0u);
}

}  // namespace
}  // namespace plat::win
