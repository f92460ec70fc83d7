// The small answers of the file dialogs: system places, trailing periods and the minutes of an
// editing time.
#include <gtest/gtest.h>

#include <string>

#include "common/macro_value.h"
#include "library/file/file_dialog_values.h"
#include "library/frame/macro_text_value.h"

namespace klib::test {
namespace {

using kelto::CMacroValue;

TEST(FileDialogValuesTest, SystemPlacesAndTrailingPeriods) {
    struct Case {
        const char16_t* path;
        bool system;
        int32_t periods;
    };
    const Case cases[] = {
        {u"", true, 0},       {u"C:\\", true, 0},     {u"C:", true, 0},
        {u"C:\\a", false, 0}, {u"続く...", false, 3}, {u"a.b.", false, 1},
        {u"...", true, 3},    {u".x..", false, 2},
    };
    for (const Case& c : cases) {
        CMacroValue path;
        SetTextValue(path, c.path);
        EXPECT_EQ(IsSystemPath(path), c.system) << std::u16string(c.path).size();
        EXPECT_EQ(TrailingPeriodCount(c.path), c.periods);
    }
    CMacroValue number;
    number.SetLong(12345);
    EXPECT_FALSE(IsSystemPath(number));  // taken as its text "12345"
}

TEST(FileDialogValuesTest, MinutesOfATimeValue) {
    // The third byte of the payload less one; 0 for 0.
    struct Case {
        uint32_t first;
        int32_t minutes;
    };
    const Case cases[] = {{0x00000000u, 0}, {0x00010000u, 0}, {0x001F0000u, 30}, {0xFF02FFFFu, 1}};
    for (const Case& c : cases) {
        CMacroValue time;
        const kelto::MacroWordPair words{c.first, 0x12345678u};
        time.SetCode12(&words);
        EXPECT_EQ(MinutesOfTimeValue(time), c.minutes) << c.first;
    }
    CMacroValue other;
    SetTextValue(other, u"12");
    EXPECT_EQ(MinutesOfTimeValue(other), 0);
    other.Clear();
    other.SetLong(90);
    EXPECT_EQ(MinutesOfTimeValue(other), 0);
}

}  // namespace
}  // namespace klib::test
