/*
 * Checks the decoding of comma-separated Shift_JIS text into UTF-16 values, the counting of its
 * fields, and the splitter that turns separators into record ends. The decoder is fed one window
 * of input at a time; its quote state and the splitter live outside the call and carry over from
 * window to window. Unconsumed bytes are offered again in the next window, so the tests vary
 * window and output sizes and expect the same values. U+FFFE parts fields and a form feed ends a
 * record once a record length is set.
 */
#include <gtest/gtest.h>

#include <string>

#include "control/mergedata/merge_text_decoders.h"
#include "platform/util/utf16_string.h"
#include "tests/control/mergedata/decode_in_windows.h"

namespace vlk {
namespace {

using test::Bytes;

// The splitter is handed back with the values because its record count is read after decoding.
struct CommaRun {
    test::WindowedDecode decoded;
    MergeFieldSplitter splitter;
};

// Decodes a whole text in windows. The lambda holds state and splitter by reference, so an open
// quote or a half-filled record lasts from one call to the next. The default sizes take in each of
// the short texts at once.
CommaRun DecodeComma(std::string_view text, bool commaFields, uint16_t recordLength, size_t window = 512,
                     size_t capacity = 256) {
    CommaRun run;
    run.splitter.SetRecordLength(recordLength);
    CommaDecodeState state{comma_quote::kNone, commaFields};
    run.decoded = test::DecodeInWindows<uint8_t>(
        Bytes(text), window, capacity, [&](std::span<char16_t> out, size_t& produced, auto in, size_t& consumed) {
            return DecodeCommaText(out, produced, in, consumed, state, run.splitter);
        });
    return run;
}

TEST(CommaTextDecoderTest, FieldsAndRecords) {
    struct Case {
        std::string text;
        bool commaFields;
        uint16_t recordLength;
        std::u16string expected;
    };
    // With record length 3 the line A has one field, so its line end gives two U+FFFE for the
    // missing fields and then the form feed. With length 0 there are no records, and a line end is
    // a plain U+FFFE. A quote inside a field, as in x"y, stays a literal, and a doubled quote
    // keeps both marks.
    const Case cases[] = {
        {"A,B\r\nC,D\r\n", true, 2, u"A\uFFFEB\fC\uFFFED\f"},
        {"A\r\nB,C,D\r\n", true, 3, u"A\uFFFE\uFFFE\fB\uFFFEC\uFFFED\f"},
        {"\"a,b\",c\r\n", true, 2, u"a,b\uFFFEc\f"},
        {"x\"y\r\n", true, 0, u"x\"y\uFFFE"},
        {"'it''s',\"q\"\r\n", true, 0, u"it''s\uFFFEq\uFFFE"},
        {"\"a\"\n\"b\"\n", true, 1, u"a\fb\f"},            // a closing quote before a lone LF
        {"\"open,\r\nb\r\n", true, 0, u"open,\uFFFEb\uFFFE"},  // a quote never spans lines
        {"A,B\r\n\x1A", true, 2, u"A\uFFFEB"},             // the end of file takes the line end
        {"A\r\n,\x1A", true, 0, u"A\uFFFE"},
        {"a,b\r\nc\n", false, 0, u"a,b\uFFFEc\uFFFE"},
        {"a\x0C\r\nb\x0C" "c", false, 0, u"a\uFFFEb\uFFFEc"},
        {"a\tb\x01", true, 0, u"a b "},
        {"\x82\xA0,\x8A\xBF\r\n", true, 2, u"\u3042\uFFFE\u6F22\f"},
        {"\xB6\x82\xA0", false, 0, u"\uFF76\u3042"},
        {"a\rb\r", true, 2, u"a\uFFFE\fb\uFFFE\f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CommaRun run = DecodeComma(c.text, c.commaFields, c.recordLength);
        EXPECT_EQ(run.decoded.values, c.expected);
        EXPECT_EQ(run.decoded.result, 1);
        EXPECT_FALSE(run.decoded.stalled);
    }
}

// Windows of any size that holds the longest element (a line end and an end of file) give what
// one window gives: no pair, quote or line end is split.
TEST(CommaTextDecoderTest, WindowsOfAnySizeDecodeAlike) {
    const std::string text = "\"x,\x82\xA0\",y\r\n\xB6z\x0C\r\n'q''',\x1A\r\n,,\n\"a\"\r\n\x1A";
    // The reference run sees the text in one window; the small runs below have to match it.
    const std::u16string whole = DecodeComma(text, true, 3).decoded.values;
    for (size_t window = 4; window <= 9; ++window) {
        // Capacity starts at 3 because an output of two values is too small for the decoder to do
        // anything.
        for (size_t capacity = 3; capacity <= 6; ++capacity) {
            SCOPED_TRACE(std::to_string(window) + "/" + std::to_string(capacity));
            const CommaRun run = DecodeComma(text, true, 3, window, capacity);
            EXPECT_EQ(run.decoded.values, whole);
            EXPECT_FALSE(run.decoded.stalled);
        }
    }
}

// A short line of a long record needs more separators than the output holds: they come over
// several calls, and the record still ends once.
TEST(CommaTextDecoderTest, MissingSeparatorsBeyondTheOutputComeOverSeveralCalls) {
    const CommaRun run = DecodeComma("a\r\nb\r\n", true, 999, 512, 16);
    EXPECT_FALSE(run.decoded.stalled);
    // One field and 998 missing separators plus the form feed make 1000 values a record, against
    // an output of 16.
    const std::u16string record = u"a" + std::u16string(998, 0xFFFE) + u"\f";
    EXPECT_EQ(run.decoded.values, record + u"b" + std::u16string(998, 0xFFFE) + u"\f");
    EXPECT_EQ(run.splitter.RecordCount(), 2);
}

TEST(CommaTextDecoderTest, LastByteWaitsForTheNextWindow) {
    MergeFieldSplitter splitter;
    CommaDecodeState state{comma_quote::kNone, true};
    char16_t out[8];
    size_t produced = 0;
    size_t consumed = 0;
    // The CR is left unconsumed, since an LF could follow in the next window.
    EXPECT_EQ(DecodeCommaText(out, produced, Bytes("ab\r"), consumed, state, splitter), 1);
    EXPECT_EQ(consumed, 2u);
    EXPECT_EQ(std::u16string(out, produced), u"ab");
    // A line end at the window's end waits: an end of file may follow it.
    EXPECT_EQ(DecodeCommaText(out, produced, Bytes("c\r\n"), consumed, state, splitter), 1);
    EXPECT_EQ(consumed, 1u);
    // A CR that is alone in its window is taken; if it waited here too, a text ending in CR would
    // never be finished.
    EXPECT_EQ(DecodeCommaText(out, produced, Bytes("\r"), consumed, state, splitter), 1);
    EXPECT_EQ(consumed, 1u);
    // No room for a value: nothing happens.
    EXPECT_EQ(DecodeCommaText(std::span<char16_t>(out, 2), produced, Bytes("ab"), consumed, state, splitter), 1);
    // Both counts are set afresh by each call, so they read 0 here and do not keep the values of
    // the call before.
    EXPECT_EQ(consumed, 0u);
    EXPECT_EQ(produced, 0u);
}

TEST(CommaFieldCounterTest, LargestFieldCountOfTheLines) {
    struct Case {
        std::string text;
        uint32_t largest;
    };
    // Commas inside quotes do not count, and empty fields do: three bare commas make 4. A form
    // feed parts fields like a comma, but directly before a line end it adds none, so a,b with one
    // there has 2.
    const Case cases[] = {
        {"a,b,c\r\nd\r\n", 3},
        {"\"a,b\",c\r\n", 2},
        {"a\x0C" "b\r\n", 2},
        {"a,b\x0C\r\nc,d,e,f\x0C\nx\r\n", 4},
        {"'x,y',\"z\"\n,,,\n", 4},
        {"\x82\xA0,\x84\xAC,\xF0\x40\r\n", 3},
        {"a,b,c", 3},  // the last line has no line end
        {"a,b\r\n\x1A", 2},
        {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        for (size_t window = 4; window <= 7; ++window) {
            // One count runs through all windows of a text, so a line cut by a window's edge is
            // still counted as one line.
            CommaFieldCount count;
            size_t position = 0;
            const std::span<const uint8_t> data = Bytes(c.text);
            while (position < data.size()) {
                size_t consumed = 0;
                ASSERT_EQ(CountCommaFields(data.subspan(position, std::min(window, data.size() - position)), consumed, count), 1);
                // Without progress the loop would never end, so a call that consumes nothing stops
                // the test.
                ASSERT_GT(consumed, 0u);
                position += consumed;
            }
            // Called once after the last window, for a last line that no line end has closed, as
            // in a,b,c.
            EndCommaFieldCount(count);
            EXPECT_EQ(count.largest, c.largest) << window;
        }
    }
}

TEST(MergeFieldSplitterTest, RecordsOfAKnownLength) {
    MergeFieldSplitter splitter;
    splitter.SetRecordLength(3);
    std::u16string values;
    // Each third separator closes a record of three fields and comes out as a form feed, so six of
    // them make two records.
    for (int i = 0; i < 6; ++i) values += splitter.EmitSeparator();
    EXPECT_EQ(values, u"\uFFFE\uFFFE\f\uFFFE\uFFFE\f");
    EXPECT_EQ(splitter.RecordCount(), 2);

    // With no record length set the splitter never ends a record, and its count stays 0.
    MergeFieldSplitter unsplit;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(unsplit.EmitSeparator(), kFieldSeparator);
    EXPECT_EQ(unsplit.RecordCount(), 0);
}

}  // namespace
}  // namespace vlk
