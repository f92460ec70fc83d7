#include "control/links/abstract_range_table.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "control/shell/core/undo_journal.h"
#include "control/shell/core/vireon_control.h"
#include "control/shell/document/document_engine.h"
#include "tests/control/shell/core/fake_undo_control_site.h"

namespace vlk {
namespace abstract_range_table_test {

// An add at an index beyond 16 bits is taken back at that index, not at its low 16 bits.
TEST(AbstractRangeTableTest, UndoOfAnAddRemovesTheRangeAtAnIndexBeyondSixteenBits) {
    test::FakeUndoControlSite site;
    CVireonControl control;
    ASSERT_EQ(CreateEngine(control, site), 1);
    CAbstractRangeTable& table = *GetDocumentModel(control)->GetAbstractRangeTable(1);
    constexpr int32_t kExisting = 0x10000;
    CAbstractRangeGroup* group = table.GetGroup(CAbstractRangeTable::kPickedOut);
    ASSERT_NE(group, nullptr);
    for (int32_t i = 0; i < kExisting; ++i) group->ranges.push_back({2 * i, 2 * i});

    CUndoJournal& journal = *control.GetUndoJournal();
    journal.StoreUndoStep();
    ASSERT_EQ(table.AddRange(2 * kExisting, 2 * kExisting + 1, CAbstractRangeTable::kPickedOut), 1);
    ASSERT_EQ(journal.Undo(), 1);

    ASSERT_EQ(table.RangeCount(CAbstractRangeTable::kPickedOut), kExisting);
    EXPECT_EQ(table.GetRange(0, CAbstractRangeTable::kPickedOut)->start, 0);
    EXPECT_EQ(table.GetRange(kExisting - 1, CAbstractRangeTable::kPickedOut)->start, 2 * (kExisting - 1));
}

}  // namespace abstract_range_table_test
}  // namespace vlk
