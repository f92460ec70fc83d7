/*
 * Checks how ruled-line flags turn into box-drawing characters, one for each four grid units. Flag
 * words are encoded as grid data, the writer is bound to that data and to an output array of
 * 16-bit units, and WriteRow or WriteCode then stores characters that the tests read back. Binding
 * comes first: after a refused one both writes return 0.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "control/keisen/rows/keisen_grid_text.h"
#include "control/records/line_grid_item.h"
#include "platform/util/record_array.h"

namespace vlk {
namespace {

// Grid flag bits: 1 a vertical line up, 2 down, 4 and 8 a horizontal line (top, bottom edge).
constexpr uint16_t kUp = 0x1;
constexpr uint16_t kDown = 0x2;
constexpr uint16_t kTop = 0x4;
constexpr uint16_t kBottom = 0x8;

std::vector<char16_t> GridData(const std::vector<uint16_t>& flags) {
    std::vector<LineGridEntry> entries(flags.size());
    for (size_t i = 0; i < flags.size(); ++i) entries[i].Flags = flags[i];
    return EncodeLineGridItem(entries);
}

std::u16string Written(const plat::RecordArray& out) {
    std::u16string text(out.Count(), u'\0');
    // The read count is ignored, because a short read leaves zero units in the text and the
    // comparison then fails.
    static_cast<void>(out.Read(0, text.data(), out.Count()));
    return text;
}

// One column of four grid units written as text.
std::u16string ColumnText(const std::vector<uint16_t>& flags) {
    plat::RecordArray out(sizeof(char16_t));
    CKeisenGridText writer;
    const std::vector<char16_t> data = GridData(flags);
    EXPECT_EQ(writer.Bind(out, data), 1);
    // A last unit of -1 takes the row to the grid's end, which is how eight flag words give two
    // characters.
    EXPECT_EQ(writer.WriteRow(0, 0, -1), 1);
    return Written(out);
}

TEST(KeisenGridTextTest, EachColumnBecomesTheCharacterOfTheLinesThatMeetThere) {
    struct Case {
        std::vector<uint16_t> flags;
        std::u16string text;
    };
    // In these codes down is 1, up 2, right 4 and left 8, so up and down are swapped against the
    // grid flags. A horizontal line in unit 0 counts as the left half and one in unit 1 as the
    // right: the crossing is 8 from unit 0 plus 2 + 1 + 4 from unit 1, which is 15.
    const Case cases[] = {
        {{0, 0, 0, 0}, u"\u3000"},                                   // no lines: ideographic space
        {{0, 0, kTop, kTop}, u"\u2500"},                             // only the right half: code 4
        {{kTop, kUp | kDown | kTop, 0, 0}, u"\u253C"},               // a crossing: code 15
        {{0, kDown | kBottom, 0, 0}, u"\u250C"},                     // down and right: code 5
        {{kTop, kUp, 0, 0}, u"\u2518"},                              // up and left: code 10
        {{0, 0, kUp | kDown, 0}, u"\u2502"},                         // a plain vertical
        {{kTop, 0, 0, 0}, u"\u2500"},                                // only the left half: code 8
        {{0, kUp | kTop, 0, 0, kBottom, kBottom, kBottom, kBottom}, u"\u2514\u2500"},
    };
    for (const Case& c : cases) EXPECT_EQ(ColumnText(c.flags), c.text) << c.flags.size();
}

TEST(KeisenGridTextTest, NullLinesShowNoCharacter) {
    // A top line over the column in the background colour, crossed by a plain vertical.
    std::vector<LineGridEntry> entries(4);
    for (LineGridEntry& entry : entries) {
        entry.Flags = kTop;
        SetNullLineSegment(entry, kTopSegment, true);
    }
    // If the null top line counted, its two halves would add 12 to the vertical's 3 and give the
    // crossing, code 15.
    entries[2].Flags |= kUp | kDown;
    plat::RecordArray out(sizeof(char16_t));
    CKeisenGridText writer;
    const std::vector<char16_t> data = EncodeLineGridItem(entries);
    ASSERT_EQ(writer.Bind(out, data), 1);
    ASSERT_EQ(writer.WriteRow(0, 0, -1), 1);
    EXPECT_EQ(Written(out), u"\u2502");
}

TEST(KeisenGridTextTest, EveryCodeHasItsUnit) {
    const std::u16string units = u"\u3000\u2502\u2502\u2502\u2500\u250C\u2514\u251C\u2500\u2510\u2518\u2524\u2500\u252C\u2534\u253C";
    for (int32_t code = 0; code < 16; ++code) EXPECT_EQ(CKeisenGridText::UnitOfCode(code), units[static_cast<size_t>(code)]) << code;
    EXPECT_EQ(CKeisenGridText::UnitOfCode(0x41), u'A') << "a code above 15 is the unit itself";
}

TEST(KeisenGridTextTest, ARowWritesOverTheColumnsFromItsFirstAndStopsAtTheGridsEnd) {
    plat::RecordArray out(sizeof(char16_t));
    const std::u16string before = u"ab";
    ASSERT_EQ(out.Append(before.data(), 2), 2u);
    CKeisenGridText writer;
    const std::vector<char16_t> data = GridData({kTop, kTop, kTop, kTop, 0, 0, 0, 0});
    ASSERT_EQ(writer.Bind(out, data), 1);
    // The grid's two columns go to output columns 1 and 2: the first replaces b, the second
    // extends the array by one.
    EXPECT_EQ(writer.WriteRow(1, 0, 0x7FFFFFF0), 1) << "a last unit past the grid ends with it";
    EXPECT_EQ(Written(out), u"a\u2500\u3000");
    EXPECT_EQ(writer.WriteCode(5, 15), 0) << "no column beyond the array's end";
    EXPECT_EQ(writer.WriteCode(0, 15), 1);
    EXPECT_EQ(Written(out), u"\u253C\u2500\u3000");
}

TEST(KeisenGridTextTest, DataThatIsNotAWholeGridBindsNothing) {
    plat::RecordArray out(sizeof(char16_t));
    CKeisenGridText writer;
    std::vector<char16_t> data = GridData({kTop, kTop});
    // One 16-bit unit short, the data no longer holds both entries whole.
    data.pop_back();
    EXPECT_EQ(writer.Bind(out, data), 0);
    EXPECT_EQ(writer.WriteRow(0, 0, -1), 0);
    EXPECT_EQ(writer.WriteCode(0, 1), 0);
    EXPECT_EQ(out.Count(), 0u);
    plat::RecordArray bytes(1);
    // The grid data is well formed here, so the one-byte record size is what gets refused.
    EXPECT_EQ(writer.Bind(bytes, GridData({kTop})), 0) << "the output takes 16-bit units";
}

}  // namespace
}  // namespace vlk
