// The in-text item of a document button: its header and length checks, the sub-kinds that go
// through the link-code library and those that do not.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "control/automation/edit/item_text.h"
#include "tests/control/automation/edit/link_code_stand_in.h"

namespace vlk::testing {
namespace {

// The units of an item of type 34: header {28, 0, L low, L high, 34}, three units of no
// meaning here, the 32-bit sub-kind and the body; L is the body's length + 14 unless given.
std::u16string Item(int32_t subKind, const std::u16string& body, std::optional<uint32_t> length = std::nullopt) {
    const uint32_t l = length.value_or(static_cast<uint32_t>(body.size()) + 14);
    std::u16string units = {28, 0, static_cast<char16_t>(l & 0xFFFF), static_cast<char16_t>(l >> 16), 34, 0, 0, 0,
                            static_cast<char16_t>(subKind & 0xFFFF), static_cast<char16_t>(subKind >> 16)};
    return units + body;
}

std::optional<CItemText> Read(const std::u16string& text) {
    return ReadItemText(
        [&text](int32_t offset, int32_t n, char16_t* out) {
            int32_t read = 0;
            for (; read < n && static_cast<size_t>(offset + read) < text.size(); ++read) out[read] = text[offset + read];
            return read;
        },
        static_cast<int32_t>(text.size()));
}

class ItemTextTest : public ::testing::Test {
protected:
    LinkCodeStandIn library_;
};

TEST_F(ItemTextTest, ABodyOfAnotherSubKindComesBackUnchangedAndNothingIsConverted) {
    const std::optional<CItemText> item = Read(Item(7, u"ボタン") + u"after");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->subKind, 7);
    EXPECT_EQ(item->text, u"ボタン");
    EXPECT_TRUE(LinkCodeStandIn::lastEntry.empty());
    // L of exactly 14: an empty body.
    ASSERT_TRUE(Read(Item(0x10007, u"")));
    EXPECT_EQ(Read(Item(0x10007, u""))->subKind, 0x10007);
}

TEST_F(ItemTextTest, ABadHeaderOrALengthTheTextCannotHoldFails) {
    std::u16string otherMark = Item(7, u"x");
    otherMark[0] = 27;
    std::u16string otherType = Item(7, u"x");
    otherType[4] = 33;
    std::u16string secondUnit = Item(7, u"x");
    secondUnit[1] = 1;
    const struct {
        const char* what;
        std::u16string text;
    } cases[] = {
        {"another mark", otherMark},
        {"another type", otherType},
        {"second unit not 0", secondUnit},
        {"length below 14", Item(7, u"", 13)},
        {"length 0", Item(7, u"", 0)},
        {"body one past the text", Item(7, u"abc", 18)},
        {"the largest length", Item(7, u"abc", 0xFFFFFFFFu)},
        {"header cut short", Item(7, u"").substr(0, 4)},
        {"sub-kind cut short", Item(7, u"").substr(0, 9)},
        {"nothing", u""},
    };
    for (const auto& c : cases) EXPECT_FALSE(Read(c.text)) << c.what;
}

TEST_F(ItemTextTest, SubKindTenHandsOnlyTheFirstThreeUnitsToEntry23) {
    const std::optional<CItemText> item = Read(Item(10, u"ABCDEFGHIJ"));
    ASSERT_TRUE(item);
    EXPECT_EQ(LinkCodeStandIn::lastEntry, "#23");
    EXPECT_EQ(LinkCodeStandIn::lastText, "ABC");
    EXPECT_EQ(item->subKind, 10);
    EXPECT_EQ(item->text, u"<ABC>");
}

TEST_F(ItemTextTest, SubKindThreeHandsTheWholeBodyToEntry10HoweverLong) {
    // A body well past the 256-byte field: it goes whole, in the 8-bit code page.
    const std::u16string body = std::u16string(300, u'あ') + u"end";
    const std::optional<CItemText> item = Read(Item(3, body));
    ASSERT_TRUE(item);
    EXPECT_EQ(LinkCodeStandIn::lastEntry, "#10");
    EXPECT_EQ(LinkCodeStandIn::lastText.size(), 603u);
    EXPECT_EQ(LinkCodeStandIn::lastText.substr(600), "end");
    // The answer is cut to 256 units.
    EXPECT_EQ(item->text.size(), 256u);
    EXPECT_EQ(item->text.substr(0, 2), u"<あ");
}

TEST_F(ItemTextTest, AConversionThatCannotRunFails) {
    LinkCodeStandIn::answerNull = true;
    EXPECT_FALSE(Read(Item(3, u"abc"))) << "a null answer";
    LinkCodeStandIn::answerNull = false;
    EXPECT_FALSE(Read(Item(10, u"\xD800" u"bc"))) << "a unit the 8-bit code page cannot hold";
    library_.Remove();
    EXPECT_FALSE(Read(Item(3, u"abc"))) << "no library";
    EXPECT_FALSE(Read(Item(10, u"abc"))) << "no library";
    EXPECT_TRUE(Read(Item(7, u"abc"))) << "the other sub-kinds need no library";
}

}  // namespace
}  // namespace vlk::testing
