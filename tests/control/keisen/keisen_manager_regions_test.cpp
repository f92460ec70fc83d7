// The ruled-line manager's removal of the objects that lie wholly inside regions of lines.
#include <gtest/gtest.h>

#include <vector>

#include "control/core/shell/undo_journal.h"
#include "control/keisen/keisen_grid_point.h"
#include "control/keisen/keisen_manager.h"
#include "control/keisen/keisen_search.h"
#include "tests/control/keisen/keisen_manager_fixture.h"

namespace vlk {
namespace {

using KeisenManagerRegionsTest = test::KeisenManagerFixture;

// Lines [10, 19] and [20, 29] of text 1, cleared from x 1 to 9 and from x 5 to 17. An object goes
// when each end (a mirrored line's ends take the other x) lies in the region of its line; one
// end outside, an object of another text or a line whose shape names no direction stays.
TEST_F(KeisenManagerRegionsTest, ObjectsWithBothEndsInTheRegionsGo) {
    const std::vector<KeisenRowRegion> regions = {{10, 19, 1, 9}, {20, 29, 5, 17}};
    CKeisenObject mirrored = test::Diagonal(1, 12, 25, 5, 9);
    mirrored.SetShape(CKeisenObject::kMirrorBit);  // upper end at x 9, lower end at x 5
    CKeisenObject noDirection = test::Diagonal(1, 11, 12, 1, 9);
    noDirection.SetShape(4);
    CKeisenObject brace = test::FreeTipBrace(1, 20, 29, 3);
    brace.SetStartX(17);
    brace.SetEndX(17);
    struct Case {
        const char* what;
        CKeisenObject object;
        bool goes;
    };
    const Case cases[] = {
        {"inside one line, on the region's edges", test::Diagonal(1, 10, 19, 1, 9), true},
        {"across both lines", test::Diagonal(1, 15, 22, 1, 17), true},
        {"a mirrored line across both lines", mirrored, true},
        {"a brace on the second line's right edge", brace, true},
        {"one end right of the first region", test::Diagonal(1, 10, 19, 1, 10), false},
        {"one end left of the second region", test::Diagonal(1, 20, 21, 4, 9), false},
        {"one end on an uncleared line", test::Diagonal(1, 5, 12, 1, 9), false},
        {"one end past the last line", test::Diagonal(1, 25, 30, 5, 9), false},
        {"another text", test::Diagonal(2, 12, 13, 1, 9), false},
        {"a shape without a direction", noDirection, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(manager.EnsureList(), 1);
        ASSERT_EQ(manager.RemoveTextObjects(1), 1);
        ASSERT_EQ(manager.RemoveTextObjects(2), 1);
        Add(c.object);
        int32_t removed = -1;
        EXPECT_EQ(manager.DeleteInRegions(1, regions, CKeisenManager::kKindLines | CKeisenManager::kKindBraces, removed), 1);
        EXPECT_EQ(removed, c.goes ? 1 : 0);
        EXPECT_EQ(manager.GetObjectCount(), c.goes ? 0 : 1);
    }
}

// Through the search service: the hits go in one walk, the others keep their order, and the
// journal's undo brings the removed ones back in their places.
TEST_F(KeisenManagerRegionsTest, TheServiceRemovesEveryHitAndUndoBringsThemBack) {
    CUndoJournal& journal = document.Journal();
    const std::vector<CKeisenObject> drawn = {test::Diagonal(1, 10, 11), test::Diagonal(1, 12, 13, 1, 40),
                                              test::Diagonal(1, 14, 15), test::Diagonal(1, 16, 17)};
    {
        CUndoSuspension unrecorded(&journal);
        for (const CKeisenObject& object : drawn) Add(object);
    }
    journal.StoreUndoStep();
    CKeisenSearch search(manager);
    int32_t removed = 0;
    const std::vector<KeisenRowRegion> regions = {{10, 19, 1, 9}};
    EXPECT_EQ(search.DeleteInRegions(1, regions, removed), 1);
    EXPECT_EQ(removed, 3);
    ASSERT_EQ(manager.GetObjectCount(), 1);
    EXPECT_EQ(At(0), drawn[1]);
    ASSERT_EQ(journal.Undo(), 1);
    ASSERT_EQ(manager.GetObjectCount(), 4);
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(At(i), drawn[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(search.DeleteInRegions(1, {}, removed), 1);
    EXPECT_EQ(removed, 0);
}

}  // namespace
}  // namespace vlk
