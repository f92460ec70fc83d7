// The last note mark of a line and the data of the field that encloses a loaded item: what the
// walk answers, that it leaves the walker's pending lists alone, and that damaged field items
// answer nothing.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "control/layout/line_field_queries.h"
#include "tests/control/layout/line_building_fixture.h"
#include "tests/control/textstore/items/item_test_text.h"

namespace vlk::testing {
namespace {

using item_test::FieldItem;
using item_test::Param;

constexpr char16_t kNoteMarkKind = 14;
constexpr uint32_t kShownAsUnit = 0x1;
constexpr uint32_t kEnteredField = 0x4000;  // second flag byte 0x40: entered

TEST_F(LineBuildingTest, LastMarkIdOfALineFromAPosition) {
    // A note anchor's footnote link is its first data unit (its word is not).
    const std::u16string first = FieldItem(kNoteMarkKind, kShownAsUnit, std::u16string(1, u'\x7'), 70);
    const std::u16string second = FieldItem(kNoteMarkKind, kShownAsUnit, std::u16string(1, u'\x9'), 90);
    SetText(u"あ" + first + u"い" + second + u"う");
    ASSERT_EQ(LayOut().size(), 2u);
    const auto f = static_cast<int32_t>(first.size());
    const int32_t secondAt = 2 + f, lastChar = 2 + 2 * f;

    table.ClearPendingMarks();
    ASSERT_EQ(table.AddPendingMark(40, 0), 0);
    table.PendingMarks->Collecting = 0;
    EXPECT_EQ(GetLastMarkId(table, 0, 0), kNoMarkId) << "marks not collected for the line";
    table.GetLine(0)->Flags |= line_flag::kMarksProcessed;

    struct Case {
        int32_t line, position;
        uint16_t id;
    };
    const Case cases[] = {{0, 0, 9},        {0, 1, 9},          {0, secondAt, 9}, {0, secondAt + 1, kNoMarkId},
                          {0, lastChar, kNoMarkId}, {1, 0, kNoMarkId}, {-1, 0, kNoMarkId}, {5, 0, kNoMarkId}};
    for (const Case& c : cases) {
        EXPECT_EQ(GetLastMarkId(table, c.line, c.position), c.id) << c.line << " " << c.position;
    }
    ASSERT_EQ(table.PendingMarks->Entries.size(), 1u);
    EXPECT_EQ(table.PendingMarks->Entries[0].Id, 40);
    EXPECT_EQ(table.PendingMarks->Collecting, 0);
}

TEST_F(LineBuildingTest, EnclosingFieldDataOfTheCurrentItem) {
    struct Case {
        const char* name;
        std::u16string data;
        int32_t item;      // the loaded item made current: 0 before the field, 1 inside it
        size_t capacity;
        int result;
    };
    const Case cases[] = {
        {"inside a field with data", u"abc", 1, 8, 1},
        {"before the field", u"abc", 0, 8, 0},
        {"data longer than the buffer", u"abc", 1, 2, 0},
        {"field without data", u"", 1, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetText(u"あ" + FieldItem(3, kEnteredField, c.data) + Param(1, 0, u"xy") + u"い");
        LayOut();
        ASSERT_EQ(table.LoadLine(0, 2, 0), 1);
        table.ItemArray->CurrentIndex = c.item;
        std::array<char16_t, 8> buffer{};
        EXPECT_EQ(ReadEnclosingField(*table.ItemArray, std::span(buffer.data(), c.capacity)), c.result);
        if (c.result == 1) {
            EXPECT_EQ(std::u16string(buffer.data(), c.data.size()), c.data);
        }
    }
}

TEST_F(LineBuildingTest, DamagedEnclosingFieldAnswersNothing) {
    const std::u16string field = FieldItem(3, kEnteredField, u"abc");
    SetText(u"あ" + field + Param(1, 0, u"xy") + u"い");
    LayOut();
    ASSERT_EQ(table.LoadLine(0, 2, 0), 1);
    table.ItemArray->CurrentIndex = 1;
    // Both length words of the field item claim more units than the store holds.
    const char16_t huge[2] = {0xFFF0, 0x7FFF};
    ASSERT_EQ(store.SetChars(1 + 2, 2, huge), 2);
    ASSERT_EQ(store.SetChars(1 + static_cast<int32_t>(field.size()) - 4, 2, huge), 2);
    std::array<char16_t, 8> buffer{};
    EXPECT_EQ(ReadEnclosingField(*table.ItemArray, buffer), 0);
}

}  // namespace
}  // namespace vlk::testing
