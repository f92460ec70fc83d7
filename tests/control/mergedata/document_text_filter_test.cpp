#include <gtest/gtest.h>

#include <string>

#include "control/mergedata/merge_text_decoders.h"
#include "tests/control/mergedata/decode_in_windows.h"

namespace vlk {
namespace {

std::u16string Filter(std::u16string_view units, uint16_t recordLength, DocumentFilterState& state) {
    MergeFieldSplitter splitter;
    splitter.SetRecordLength(recordLength);
    return test::DecodeInWindows<char16_t>(
               std::span<const char16_t>(units.data(), units.size()), 256, 64,
               [&](std::span<char16_t> out, size_t& produced, auto in, size_t& consumed) {
                   return FilterDocumentUnits(out, produced, in, consumed, state, splitter);
               })
        .values;
}

TEST(DocumentTextFilterTest, UnitsToValues) {
    // An in-text item: 0x1C, type, 32-bit length (low, high), then its units; unit 5 bit 0 clear
    // on a parameter item hides the text up to the next end mark (0x1E, 32-bit length).
    struct Case {
        std::u16string units;
        uint16_t recordLength;
        std::u16string expected;
    };
    const Case cases[] = {
        {u"ab\rcd\r", 1, u"ab\fcd\f"},
        {u"a\nb\x0B" u"c\x0E" u"d\x10" u"e\x12" u"f", 0, u"a\uFFFEb\uFFFEc\uFFFEd\uFFFEe\uFFFEf"},
        {u"a\tb\x01\x1B\uFFFF", 0, u"a\tb"},
        {std::u16string(u"x\x1C\x02\x06\x00zzy", 8), 0, u"xy"},
        {std::u16string(u"x\x1C\x01\x06\x00\x00hid\r\x1E\x04\x00\x00y", 15), 0, u"x\uFFFEy"},
        {std::u16string(u"x\x1C\x01\x06\x00\x00\x01shown", 12), 0, u"xshown"},
        {std::u16string(u"a\x1C\x00\x00\x00" u"b", 6), 0, u"ab"},  // a length below the head
    };
    for (const Case& c : cases) {
        DocumentFilterState state;
        EXPECT_EQ(Filter(c.units, c.recordLength, state), c.expected);
    }
}

TEST(DocumentTextFilterTest, ItemPastTheWindowWaitsOrFails) {
    const std::u16string units(u"ab\x1C\x01\x10\x00xy", 8);  // an item 16 units long
    MergeFieldSplitter splitter;
    DocumentFilterState state;
    char16_t out[16];
    size_t produced = 0;
    size_t consumed = 0;
    EXPECT_EQ(FilterDocumentUnits(out, produced, units, consumed, state, splitter), 1);
    EXPECT_EQ(consumed, 2u);
    EXPECT_EQ(produced, 2u);
    // At the window's front it can never be passed.
    EXPECT_EQ(FilterDocumentUnits(out, produced, std::u16string_view(units).substr(2), consumed, state, splitter),
              kElementPastWindow);
    EXPECT_EQ(consumed, 0u);
    EXPECT_FALSE(state.hidden);
}

}  // namespace
}  // namespace vlk
