/*
 * Checks the readers of the HTML options against a registry of the fixture's own, and two
 * classifiers of plain text that need no registry. Each registry test stores a value, reads it
 * back and watches both the answer (1 for read, 0 for refused) and whether a refused read leaves
 * the caller's variable alone. Values last for one test, so later steps replace what earlier ones
 * stored.
 */
#include "control/html/html_options.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/registry/registry.h"
#include "tests/support/scoped_registry.h"

namespace vlk {
namespace {

using plat::RegistryValue;

class HtmlOptionsTest : public ::testing::Test {
protected:
    void Set(std::u16string_view name, RegistryValue value) {
        // A failing ASSERT leaves only this helper; the calling test runs on with the old value.
        ASSERT_EQ(registry.SetValue(plat::RegistryRoot::LocalMachine, kHtmlOptionsKey, name, std::move(value)),
                  plat::RegStatus::Success);
    }

    // Must stand before installed, which is built from a reference to it and is destroyed first.
    plat::Registry registry;
    test_support::ScopedRegistry installed{registry};
};

TEST_F(HtmlOptionsTest, StringsAreReadOnlyFromPlainStringValuesThatFit) {
    std::u16string out = u"kept";
    EXPECT_EQ(ReadHtmlOptionString(kHtmlRuleValue, out, kHtmlRuleByteLimit), 0) << "no key";
    EXPECT_EQ(out, u"kept");

    Set(kHtmlRuleValue, RegistryValue::ExpandString(u"%PROGRAMFILES%\\rule.dat"));
    EXPECT_EQ(ReadHtmlOptionString(kHtmlRuleValue, out, kHtmlRuleByteLimit), 0);
    EXPECT_EQ(out, u"kept");
    Set(kHtmlConvertFolderValue, RegistryValue::Dword(3));
    EXPECT_EQ(ReadHtmlOptionString(kHtmlConvertFolderValue, out, kHtmlConvertFolderByteLimit), 0);
    EXPECT_EQ(ReadHtmlOptionString(u"MISSING", out, kHtmlRuleByteLimit), 0);
    EXPECT_EQ(out, u"kept");

    Set(kHtmlRuleValue, RegistryValue::String(u"C:\\規則\\rule.dat"));
    ASSERT_EQ(ReadHtmlOptionString(u"rule", out, kHtmlRuleByteLimit), 1) << "value names ignore case";
    EXPECT_EQ(out, u"C:\\規則\\rule.dat");

    // The UTF-16 text with its terminator must fit the caller's limit: 15 units take 32 bytes.
    Set(kHtmlConvertFolderValue, RegistryValue::String(std::u16string(15, u'a')));
    out = u"kept";
    EXPECT_EQ(ReadHtmlOptionString(kHtmlConvertFolderValue, out, 31), 0);
    EXPECT_EQ(out, u"kept");
    EXPECT_EQ(ReadHtmlOptionString(kHtmlConvertFolderValue, out, 32), 1);
    EXPECT_EQ(out.size(), 15u);

    // A text stops at its first NUL.
    Set(kHtmlRuleValue, RegistryValue::String(std::u16string(u"C:\\a\0tail", 9)));
    // The stored value holds nine units, because the explicit count carries the NUL and the tail
    // into it; only the four before the NUL come out.
    ASSERT_EQ(ReadHtmlOptionString(kHtmlRuleValue, out, kHtmlRuleByteLimit), 1);
    EXPECT_EQ(out, u"C:\\a");
}

TEST_F(HtmlOptionsTest, TextsLongerThanTheReadBufferAreRefused) {
    // In code page 932 each kanji takes two bytes: 511 of them and the terminator fill 1023.
    struct Case {
        std::u16string text;
        int32_t result;
    };
    // The limit is 1024 bytes after conversion, so the number of units alone does not decide: 512
    // kanji need 1025 and fail, while 1023 letters need exactly 1024 and pass.
    const Case cases[] = {
        {std::u16string(511, u'規'), 1},
        {std::u16string(511, u'規') + u"a", 1},    // 1024 bytes with the terminator
        {std::u16string(512, u'規'), 0},           // 1025
        {std::u16string(511, u'規') + u"ab", 0},   // 1025
        {std::u16string(1023, u'a'), 1},
        {std::u16string(1024, u'a'), 0},
        {std::u16string(5000, u'a'), 0},
    };
    for (const Case& c : cases) {
        Set(kHtmlRuleValue, RegistryValue::String(c.text));
        std::u16string out;
        // This limit of 1048576 bytes is far above the 10002 that 5000 units take, so a refusal
        // can only come from the fixed buffer.
        EXPECT_EQ(ReadHtmlOptionString(kHtmlRuleValue, out, 1 << 20), c.result) << c.text.size();
    }
}

TEST_F(HtmlOptionsTest, WordsAreReadOnlyFromWordValues) {
    uint32_t method = 77;
    EXPECT_EQ(ReadHtmlOptionDword(kHtmlDownloadMethodValue, method), 0);
    Set(kHtmlDownloadMethodValue, RegistryValue::String(u"1"));
    EXPECT_EQ(ReadHtmlOptionDword(kHtmlDownloadMethodValue, method), 0);
    // These four bytes would read as 1 in little-endian order, yet the value's type decides, not
    // its size.
    Set(kHtmlDownloadMethodValue, RegistryValue::Binary({1, 0, 0, 0}));
    EXPECT_EQ(ReadHtmlOptionDword(kHtmlDownloadMethodValue, method), 0);
    EXPECT_EQ(method, 77u);
    Set(kHtmlDownloadMethodValue, RegistryValue::Dword(2));
    ASSERT_EQ(ReadHtmlOptionDword(kHtmlDownloadMethodValue, method), 1);
    EXPECT_EQ(method, 2u);
    EXPECT_NE(method, kHtmlDownloadNothing);
}

TEST(HtmlCodeSet, NamesGiveTheirCodes) {
    const std::pair<std::u16string_view, int32_t> cases[] = {
        {u"ShiftJIS", 1}, {u"JIS", 2}, {u"EUC", 3}, {u"Unicode", 4}, {u"shiftjis", 1},
        {u"", 0},         {u"UTF-8", 0}, {u"JIS ", 0}, {u"ＪＩＳ", 0},
    };
    for (const auto& [name, code] : cases) EXPECT_EQ(GetHtmlCodeSet(name), code) << std::string(name.begin(), name.end());
}

TEST(HtmlLinkScheme, SchemesWithoutAFileAnswerZero) {
    // The colon belongs to the match: news and mailto without one are taken as file names and
    // answer 1, as does newsletter.htm, which merely begins like news. An empty text answers 0 as
    // well.
    const std::pair<std::u16string_view, int32_t> cases[] = {
        {u"news:comp.lang", 0},     {u"newsletter.htm", 1},   {u"", 0},
        {u"mailto:a@b.example", 0}, {u"MAILTO:a@b.example", 0}, {u"telnet:host", 0},
        {u"https://a.example/", 0}, {u"gopher:x", 0},          {u"nntp:x", 0},
        {u"wais:x", 0},             {u"http://a.example/", 1}, {u"ftp://a.example/f", 1},
        {u"file:///C:/a.htm", 1},   {u"pics/a.gif", 1},        {u"news", 1},
        {u"mailto", 1},
    };
    for (const auto& [url, answer] : cases) {
        EXPECT_EQ(IsLinkSchemeWithoutFile(url), answer) << std::string(url.begin(), url.end());
    }
}

}  // namespace
}  // namespace vlk
