#include <gtest/gtest.h>

#include <vector>

#include "control/keisen/table_calc.h"
#include "tests/control/keisen/table_calc_fake_text.h"

namespace vlk {
namespace {

// A kept calculation made by a real command: Ａ＋Ｂ＝Ｚ over two rows, two decimals, grouping.
std::vector<uint16_t> KeptRecord() {
    FakeCalcText text = FakeCalcText::Grid({{u"1", u"2", u""}, {u"3", u"4", u""}});
    CTableCalc calc;
    calc.SetText(&text);
    CalcSettings s;
    s.expression = Cp932Of(u"Ａ＋Ｂ＝Ｚ");
    s.decimals = 2;
    s.flags = CalcSettings::kKeep | CalcSettings::kGrouping | 1;
    s.repeatCount = 2;
    calc.SetCalculate(s);
    return text.rows[0].cells[2].data;
}

TEST(TableCalcRecordTest, RoundTripsThroughTheCellMark) {
    const std::vector<uint16_t> record = KeptRecord();
    ASSERT_FALSE(record.empty());
    EXPECT_EQ(record[0], 6u);  // ten bytes, the NUL and a pad byte
    CTableCalc calc;
    ASSERT_EQ(calc.Deserialize(record), 1);
    EXPECT_EQ(calc.GetLastStep(), 3);
    EXPECT_EQ(calc.GetStepPair(3).drow, 1);   // the repeat pair
    EXPECT_EQ(calc.GetStepPair(4).dcol, -2);  // the closing pair
    EXPECT_EQ(calc.Serialize(), record);
}

TEST(TableCalcRecordTest, RefusesDamagedRecords) {
    const std::vector<uint16_t> good = KeptRecord();
    const size_t versionAt = good.size() - 7;
    ASSERT_EQ(good[versionAt], CTableCalc::kRecordVersion);
    std::vector<std::vector<uint16_t>> damaged;
    for (size_t n = 0; n < good.size(); ++n) damaged.emplace_back(good.begin(), good.begin() + static_cast<long>(n));
    auto with = [&](size_t at, uint16_t unit) {
        std::vector<uint16_t> r = good;
        r[at] = unit;
        damaged.push_back(r);
    };
    with(versionAt, 4097);        // another version
    with(0, 0);                   // no expression
    with(0, 0xFFFF);              // an expression longer than the record
    with(1 + good[0], 0);         // no steps
    with(1 + good[0], 0x7FFF);    // more steps than the record holds
    with(versionAt - 1, 2);       // a direction that does not exist
    with(versionAt + 3, 9);       // a rounding that does not exist
    with(1, 0x2B2B);              // "++": an expression that does not parse
    std::vector<uint16_t> unterminated = good;
    for (size_t i = 1; i <= good[0]; ++i) unterminated[i] = 0x4141;
    damaged.push_back(unterminated);

    for (const auto& record : damaged) {
        CTableCalc calc;
        ASSERT_EQ(calc.Deserialize(good), 1);
        EXPECT_EQ(calc.Deserialize(record), 0) << record.size();
        EXPECT_EQ(calc.Serialize(), good);  // the state is left as it was
    }
}

}  // namespace
}  // namespace vlk
