#include <gtest/gtest.h>

#include <string>

#include "control/mergedata/merge_text_decoders.h"
#include "tests/control/mergedata/decode_in_windows.h"

namespace vlk {
namespace {

using test::Bytes;

struct LegacyRun {
    test::WindowedDecode decoded;
    LegacyDecoderState state;
};

LegacyRun DecodeLegacy(std::string_view bytes, LegacyTextMode mode, std::string_view separator = {},
                       size_t window = 512, size_t capacity = 256) {
    LegacyRun run;
    run.state.separatorLength = static_cast<uint8_t>(separator.size());
    std::copy(separator.begin(), separator.end(), run.state.separator.begin());
    MergeFieldSplitter splitter;
    run.decoded = test::DecodeInWindows<uint8_t>(
        Bytes(bytes), window, capacity, [&](std::span<char16_t> out, size_t& produced, auto in, size_t& consumed) {
            return DecodeLegacyText(out, produced, in, consumed, mode, run.state, splitter);
        });
    return run;
}

constexpr auto k4 = LegacyTextMode::kVersion4;
constexpr auto k6 = LegacyTextMode::kVersion6;

// A formatted run of versions 5 and 6: its 12-byte header, then (padded) a 12-byte sub-header.
std::string RunHeader(uint8_t flags, uint16_t total, int16_t width, uint16_t subKind, uint32_t runFlags) {
    std::string h(12, '\0');
    h[0] = 0x1E;
    h[1] = static_cast<char>(flags);
    h[2] = static_cast<char>(total & 0xFF);
    h[3] = static_cast<char>(total >> 8);
    h[4] = static_cast<char>(width & 0xFF);
    h[5] = static_cast<char>((width >> 8) & 0xFF);
    h[6] = static_cast<char>(subKind & 0xFF);
    h[7] = static_cast<char>(subKind >> 8);
    for (int i = 0; i < 4; ++i) h[8 + i] = static_cast<char>((runFlags >> (8 * i)) & 0xFF);
    return h;
}

// The sub-header of a padded run: a run head of its own, without a nested run, giving the
// text's natural width.
std::string SubHeader(int16_t naturalWidth) { return RunHeader(0x80, 12, naturalWidth, 0, 0); }

TEST(LegacyTextDecoderTest, CharactersAndItems) {
    struct Case {
        std::string bytes;
        LegacyTextMode mode;
        std::u16string expected;
    };
    using namespace std::string_literals;
    const Case cases[] = {
        {"\xFD\x85\xFD\x81\xFD\x25\xFD\x40"s, k6, u"\u250F\u2503 \u3000"},
        {"\xFE\x50\xFE\x11\xFE\x42" "a\xFE\x41" "b"s, k6, u"\u25BC\u3000\uFFFEa\uFFFEb"},
        {"\x82\xA0\xB6\x09" "a\x7F\x01\x80"s, k6, u"\u3042\uFF76\ta\x7F  "},
        {"\xF0\x40\xF9\xFC"s, k6, u"\uF040\uF9FC"},
        {"\x1C\x00\x00" "a"s, k6, u"\u3000a"},
        // Version 4: 0x1D arms the half-width form of the next character: KA with voiced mark.
        {"\x1D\x01\x83\x4B\x83\x4B"s, k4, u"\uFF76\uFF9E\u30AC"},
        {"\x1D\x00\x83\x4B"s, k4, u"\u30AC"},
        {"\x11\x12" "a"s, k4, u"  a"},
        // Versions 5 and 6: 0x11 and 0x12 are three bytes; 0x1D is a space.
        {"\x11\x01\x02\x12\x00\x80" "a\x1D" "b"s, k6, u"a b"},
        // 0x12 with bit 0 set arms: the character after the next is half-width.
        {"\x12\x01\x00\x83\x4B\x83\x70\x83\x4B"s, k6, u"\u30AC\uFF8A\uFF9F\u30AC"},
        // A field item of type 3 skips the next 0xFE pair in versions 5 and 6 only.
        {"\x1F\x00\x06\x00\x03\x00" "a\xFE\x41" "b"s, k6, u"ab"},
        {"\x1F\x00\x06\x00\x03\x00" "a\xFE\x41" "b"s, k4, u"a\uFFFEb"},
        {"\x1F\x00\x00\x00\x00" "c"s, k6, u"c"},  // a length below the head
        // Version 4 skips a formatted run whole.
        {"x\x1E\x00\x08\x00\x41\x42\x43\x44y"s, k4, u"xy"},
        // A tab run.
        {"a"s + RunHeader(0, 14, 0, 9, 0) + "zz" + "b", k6, u"a\tb"},
        // A run that is not padded is passed over whole.
        {RunHeader(0, 14, 3, 0, 0) + "zz" + "b", k6, u"b"},
        // A padded run 4 characters wide holding "ab": filled with spaces when its content is
        // used up.
        {RunHeader(0x04, 26, 4, 0, 0) + SubHeader(2) + "ab" + "c", k6, u"ab  c"},
        // Padded to width 6 from a natural width of 2, centred: one half of the spaces first.
        {RunHeader(0x04, 26, 6, 0, 0x1000) + SubHeader(2) + "ab" + "c", k6, u"  ab  c"},
        {RunHeader(0x04, 26, 6, 0, 0x2000) + SubHeader(2) + "ab" + "c", k6, u"    abc"},
        // A run reaching its width skips the rest of its content.
        {RunHeader(0x04, 28, 2, 0, 0) + SubHeader(2) + "abcd" + "e", k6, u"abe"},
        // Flag bit 7: no nested run.
        {RunHeader(0x80, 12, 3, 0, 0) + "ab", k6, u"ab"},
        // Inside a run a 0xFE pair gives spaces, at most the width left.
        {RunHeader(0x04, 28, 3, 0, 0) + SubHeader(0) + "a\xFE\x41" "b" + "c", k6, u"a  c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        const LegacyRun run = DecodeLegacy(c.bytes, c.mode);
        EXPECT_EQ(run.decoded.values, c.expected);
        EXPECT_EQ(run.decoded.result, 1);
        EXPECT_FALSE(run.decoded.stalled);
    }
}

TEST(LegacyTextDecoderTest, InFieldLineSeparator) {
    EXPECT_EQ(DecodeLegacy("a||b|c", k6, "||").decoded.values, u"a\nb|c");
    EXPECT_EQ(DecodeLegacy("a\r\nb", k6, "\r\n").decoded.values, u"a\nb");
}

TEST(LegacyTextDecoderTest, WindowsOfAnySizeDecodeAlike) {
    const std::string bytes = "x\x82\xA0\xFD\x85" + RunHeader(0x04, 28, 4, 0, 0) + SubHeader(2) + "a\x83\x4B" "b" +
                              std::string("\x1C\x00\x00", 3) +
                              std::string("\x1F\x00\x06\x00\x03\x00", 6) + "\xFE\x41\xFE\x42" + "\x12\x01\x00" "q" +
                              "\x83\x4B" + RunHeader(0x80, 12, 0, 0, 0) + "end";
    const std::u16string whole = DecodeLegacy(bytes, k6).decoded.values;
    for (size_t window = 32; window <= 40; ++window) {
        for (size_t capacity = 3; capacity <= 8; ++capacity) {
            SCOPED_TRACE(std::to_string(window) + "/" + std::to_string(capacity));
            const LegacyRun run = DecodeLegacy(bytes, k6, {}, window, capacity);
            EXPECT_EQ(run.decoded.values, whole);
            EXPECT_FALSE(run.decoded.stalled);
        }
    }
}

// An item longer than the whole window, or one that the data ends inside, ends the decode with
// a failure, with the values before it given.
TEST(LegacyTextDecoderTest, ItemThatCannotFitEndsTheDecode) {
    using namespace std::string_literals;
    const std::string longItem = "ab\x1F\x00\xFF\x7F"s + std::string(600, 'z');
    LegacyRun run = DecodeLegacy(longItem, k6);
    EXPECT_EQ(run.decoded.result, kElementPastWindow);
    EXPECT_EQ(run.decoded.values, u"ab");

    run = DecodeLegacy("ab\x1C\x00"s, k6);
    EXPECT_EQ(run.decoded.result, kElementPastWindow);
    EXPECT_EQ(run.decoded.values, u"ab");

    // Padding wider than the whole output.
    run = DecodeLegacy(RunHeader(0x04, 24, 0x7FFF, 0, 0x2000) + SubHeader(0), k6, {}, 512, 64);
    EXPECT_EQ(run.decoded.result, kElementPastWindow);
}

TEST(LegacyTextDecoderTest, RunsNestDeeperThanThreeAsPlainText) {
    std::string bytes;
    for (int i = 0; i < 5; ++i) bytes += RunHeader(0x04, 200, 100, 0, 0) + SubHeader(0);
    bytes += "abc";
    const LegacyRun run = DecodeLegacy(bytes, k6);
    EXPECT_EQ(run.decoded.result, 1);
    EXPECT_EQ(run.state.depth, kMaxRunNesting);
    EXPECT_EQ(run.decoded.values, u"abc");
}

}  // namespace
}  // namespace vlk
