// The lines of a message: placeholders filled in, line feeds, and chunks cut at the screen's
// limit with breaks moved around brackets and closing marks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/errors/message_text.h"

namespace klib::test {
namespace {

TEST(MessageTextTest, TheChunkLimitIsASixteenthOfTheScreenAtMostSixty) {
    struct Case {
        int32_t width;
        size_t limit;
    };
    // A width of 1280 divides to 80 and is cut to 60, 960 lands exactly on the cap, 800 gives 50,
    // and a width of 0 answers 1, so the limit does not drop to zero.
    for (const Case& entry : {Case{1280, 60}, Case{640, 40}, Case{960, 60}, Case{800, 50}, Case{0, 1}}) {
        EXPECT_EQ(MessageChunkLimit(entry.width), entry.limit) << entry.width;
    }
}

TEST(MessageTextTest, BreaksMoveBeforeOpeningBracketsAndAfterClosingMarks) {
    const std::u16string forty(40, u'あ');
    struct Case {
        std::u16string line;
        std::vector<size_t> chunkSizes;
    };
    // With a limit of 40 the break starts at index 40. A closing mark there pushes it forward by
    // at most three: four closing brackets give 43 and 1. An opening bracket pulls it back to the
    // character before the run, again by at most three: 46 brackets in a row stop at 37.
    const Case kCases[] = {
        {forty + u"。" + u"いう", {41, 2}},
        {forty + u"「" + u"いう", {39, 4}},
        {std::u16string(38, u'あ') + u"「「「" + u"いう", {37, 6}},
        {forty + u"」」」」", {43, 1}},
        {forty, {40}},
        {std::u16string(100, u'い'), {40, 40, 20}},
        {std::u16string(46, u'「'), {37, 9}},
    };
    for (const Case& entry : kCases) {
        std::vector<size_t> sizes;
        for (const std::u16string& chunk : WrapMessageLine(entry.line, 40)) sizes.push_back(chunk.size());
        EXPECT_EQ(sizes, entry.chunkSizes) << entry.line.size();
    }
}

TEST(MessageTextTest, PlaceholdersFillTheirPositionsInTableOrder) {
    // Positions count in the whole template, line feeds included: 3 is the end of "ab:" and 9 the
    // end of "next". Entries at one position follow each other in table order, and one without a
    // value shows its name in angle brackets.
    const std::vector<MessagePlaceholder> placeholders{
        {"FILE", 3, std::string("a.txt")}, {"LINE", 3, std::nullopt}, {"END", 9, std::string("!")}};
    EXPECT_EQ(ComposeMessageLines("ab:\r\nnext", placeholders),
              (std::vector<std::string>{"ab:a.txt<LINE>", "next!"}));
    EXPECT_EQ(ComposeMessageLines("x\r\ny", {}), (std::vector<std::string>{"x", "y"}));
}

}  // namespace
}  // namespace klib::test
