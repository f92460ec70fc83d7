// The record of a correction mark: its fixed layout, the corrector list and the time stamp.

#include <gtest/gtest.h>

#include <string>

#include "control/editing/correction_record.h"

namespace vlk {
namespace {

const plat::SystemTime kTime{2026, 12, 1, 14, 9, 30, 45, 0};  // Monday 14 December 2026, 09:30:45

TEST(CorrectionRecordTest, AnInsertionRecordCarriesTheSetupsColoursTheCorrectorAndTheTime) {
    CCorrectionSetup setup;
    setup.corrector = u"Aoi";
    setup.insertCharColor = 0x00112233;
    setup.insertUnderlineType = 3;
    setup.insertUnderlineColor = 0x00445566;
    const CCorrectionRecord record = CCorrectionRecord::Build(0, &setup, kTime);
    const auto& units = record.Units();
    EXPECT_EQ(units[0], 0x2233);
    EXPECT_EQ(units[1], 0x0011);
    EXPECT_EQ(units[2], 3);
    EXPECT_EQ(units[3], 0x5566);
    EXPECT_EQ(units[4], 0x0044);
    EXPECT_EQ(record.Correctors(), u"Aoi");
    EXPECT_EQ(units[8], 0);                        // the list's ending 0
    EXPECT_EQ(units[69], (126 << 8) | 0);          // byte 138 is 0, byte 139 the year - 1900
    EXPECT_EQ(units[70], (14 << 8) | 12);          // month, day
    EXPECT_EQ(units[71], (9 << 8) | 1);            // day of the week, hour
    EXPECT_EQ(units[72], (45 << 8) | 30);          // minute, second
    EXPECT_EQ(units[73], 0);
}

TEST(CorrectionRecordTest, WithoutASetupTheRecordHoldsTheFixedValues) {
    const CCorrectionRecord record = CCorrectionRecord::Build(1, nullptr, kTime);
    EXPECT_EQ(record.Units()[0], 255);
    EXPECT_EQ(record.Units()[2], 1);
    EXPECT_EQ(record.Units()[3], 255);
    EXPECT_TRUE(record.Correctors().empty());
}

TEST(CorrectionRecordTest, ACorrectorIsAddedOnceAndANameThatDoesNotFitReplacesTheList) {
    struct Case {
        const char* name;
        std::u16string list;
        std::u16string added;
        std::u16string after;
    };
    const std::u16string sixty(60, u'n');
    const Case cases[] = {
        {"appended after a comma", u"Aoi", u"Ben", u"Aoi,Ben"},
        {"already in the list", u"Aoi,Ben", u"Ben", u"Aoi,Ben"},
        {"an empty name", u"Aoi", u"", u"Aoi"},
        {"into an empty list", u"", u"Ben", u"Ben"},
        {"too long to append", sixty, u"Ben", u"Ben"},
        {"longer than the list", u"Aoi", std::u16string(70, u'x'), std::u16string(63, u'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCorrectionSetup setup;
        setup.corrector = c.list;
        CCorrectionRecord record = CCorrectionRecord::Build(0, &setup, plat::SystemTime{});
        record.AddCorrector(c.added, kTime);
        EXPECT_EQ(record.Correctors(), c.after);
        EXPECT_EQ(record.Units()[70], (14 << 8) | 12);  // stamped in every case
    }
}

TEST(CorrectionRecordTest, ANameCutToTheListStillNamesItsCorrector) {
    // The setup allows 64 units, the list keeps 63 before its ending 0: the record of a corrector
    // with the longest name is still that corrector's own.
    const std::u16string longest(64, u'x');
    CCorrectionSetup setup;
    setup.corrector = longest;
    CCorrectionRecord record = CCorrectionRecord::Build(0, &setup, plat::SystemTime{});
    EXPECT_TRUE(record.HoldsCorrector(longest));
    record.AddCorrector(longest, kTime);
    EXPECT_EQ(record.Correctors(), std::u16string(63, u'x'));
    EXPECT_FALSE(record.HoldsCorrector(std::u16string(64, u'y')));
}

TEST(CorrectionRecordTest, DataOfAnotherLengthIsNoRecord) {
    CCorrectionRecord record;
    EXPECT_FALSE(CCorrectionRecord::FromUnits(std::u16string(73, u'\0'), record));
    EXPECT_TRUE(CCorrectionRecord::FromUnits(std::u16string(74, u'\0'), record));
}

}  // namespace
}  // namespace vlk
