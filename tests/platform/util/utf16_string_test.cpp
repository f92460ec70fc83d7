/*
 * Checks the helpers for UTF-16 text: bounded length, two ways of comparing, a bounded copy, and
 * conversion to and from UTF-8. The conversion tests first take well-formed text through both
 * directions, then feed in broken sequences and lone surrogates, which must come out as U+FFFD
 * instead of stopping the conversion.
 */
#include "platform/util/utf16_string.h"

#include <gtest/gtest.h>

#include <string>

namespace utf16_string_test {

TEST(Utf16String, LengthsAndComparisons) {
    // The zero inside the literal ends the text at three units, although the array goes on.
    const char16_t text[] = u"abc\0def";
    EXPECT_EQ(plat::Utf16Length(text, 100), 3u);
    EXPECT_EQ(plat::Utf16Length(text, 2), 2u);
    EXPECT_EQ(plat::Utf16Length(nullptr, 10), 0u);

    EXPECT_EQ(plat::Utf16Compare(u"abc", u"abd"), -1);
    EXPECT_EQ(plat::Utf16Compare(u"abc", u"ab"), 1);
    EXPECT_EQ(plat::Utf16Compare(u"\uFF21", u"\u3042"), 1);  // by code unit
    EXPECT_EQ(plat::Utf16Compare(u"Abc", u"abc"), -1);

    EXPECT_EQ(plat::Utf16CompareNoCaseAscii(u"Vllib32", u"VLLIB32"), 0);
    EXPECT_EQ(plat::Utf16CompareNoCaseAscii(u"a_", u"A["), 1);  // '_' folds nowhere: 0x5F > 0x5B
    EXPECT_NE(plat::Utf16CompareNoCaseAscii(u"\uFF41", u"\uFF21"), 0);  // full-width letters are not ASCII
    // After folding, the first text is a prefix of the second, and the shorter one sorts first.
    EXPECT_EQ(plat::Utf16CompareNoCaseAscii(u"ab", u"ABC"), -1);
}

TEST(Utf16String, BoundedCopyTerminatesAndNeverSplitsAPair) {
    char16_t buffer[4] = {u'x', u'x', u'x', u'x'};
    EXPECT_EQ(plat::Utf16CopyBounded(buffer, 4, u"abcdef"), 3u);
    EXPECT_EQ(std::u16string(buffer), u"abc");
    // Two letters, the two units of the pair and the terminator need five places, and there are
    // four. With one letter, as below, the total is exactly four.
    EXPECT_EQ(plat::Utf16CopyBounded(buffer, 4, u"ab\U0001F600"), 2u);  // the pair would not fit whole
    EXPECT_EQ(std::u16string(buffer), u"ab");
    EXPECT_EQ(plat::Utf16CopyBounded(buffer, 4, u"a\U0001F600"), 3u);
    EXPECT_EQ(std::u16string(buffer), u"a\U0001F600");
    EXPECT_EQ(plat::Utf16CopyBounded(buffer, 1, u"abc"), 0u);
    EXPECT_EQ(buffer[0], 0);
    // A mark is put back so that a copy with capacity 0 can be seen to write nothing, not even a
    // terminator.
    buffer[0] = u'x';
    EXPECT_EQ(plat::Utf16CopyBounded(buffer, 0, u"abc"), 0u);
    EXPECT_EQ(buffer[0], u'x');
}

TEST(Utf16String, ConvertsWellFormedTextBothWays) {
    const std::u16string text = u"a\u00e9\u65e5\u672c\U0001F600";
    const std::string utf8 = "a\xc3\xa9\xe6\x97\xa5\xe6\x9c\xac\xf0\x9f\x98\x80";
    EXPECT_EQ(plat::Utf16ToUtf8(text), utf8);
    EXPECT_EQ(plat::Utf8ToUtf16(utf8), text);
}

TEST(Utf16String, IllFormedInputBecomesReplacementCharacters) {
    struct Case {
        std::string utf8;
        std::u16string expected;
    };
    // Every byte of a broken sequence gives its own U+FFFD: three for the encoded surrogate, two
    // for the cut sequence, whose z is then read as itself.
    const Case cases[] = {
        {"\x80", u"\uFFFD"},                          // stray continuation byte
        {"\xc3", u"\uFFFD"},                          // truncated sequence
        {"\xc0\xaf", u"\uFFFD\uFFFD"},                // overlong
        {"\xed\xa0\x80", u"\uFFFD\uFFFD\uFFFD"},      // encoded surrogate
        {"\xf4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
        {"a\xe6\x97z", u"a\uFFFD\uFFFDz"},            // sequence cut by an ASCII byte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8.size());
        EXPECT_EQ(plat::Utf8ToUtf16(c.utf8), c.expected);
    }
    // The hex escape ends at z, which is no hex digit. The bytes EF BF BD are U+FFFD in UTF-8.
    EXPECT_EQ(plat::Utf16ToUtf8(u"a\xD800z"), "a\xef\xbf\xbdz");    // lone high surrogate
    EXPECT_EQ(plat::Utf16ToUtf8(u"\xDC00\xD800"), "\xef\xbf\xbd\xef\xbf\xbd");  // reversed pair
}

}  // namespace utf16_string_test
