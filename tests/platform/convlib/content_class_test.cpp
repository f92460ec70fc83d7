/*
 * Checks how a document's class is told from its first bytes alone: a byte order mark, the opening
 * of RTF or an opening HTML tag, with plain text for everything else. The bytes come from a reader
 * that stops at kContentProbeBytes, and the second test covers that limit and a missing file.
 */
#include "platform/convlib/content_class.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/temp_folder.h"

namespace plat {
namespace {

using namespace std::string_literals;

// The length comes from the view, so zero bytes inside the text count. The cases that contain them
// use the s suffix, since a plain literal would end at the first zero.
std::u16string_view ClassOf(std::string_view text) {
    return ContentClassOf(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

TEST(ContentClassTest, TheFirstBytesTellTheClass) {
    struct Case {
        std::string text;
        std::u16string_view className;
    };
    const Case cases[] = {
        {"\xFF\xFE<\0h\0"s, u"Unicode Text"},
        {"\xFE\xFF\0<\0h"s, u"Unicode Text"},
        {"\xFF", u"Text"},
        {"{\\rtf1\\ansi}", u"RTF"},
        {" {\\rtf1", u"Text"},
        {"{\\RTF1", u"Text"},
        {"<html><body>", u"HTML"},
        {"<HTML>", u"HTML"},
        {"<html", u"HTML"},
        {"<html lang=ja>", u"HTML"},
        {"\xEF\xBB\xBF \r\n\t<!DOCTYPE html>", u"HTML"},
        {"<!doctype\tHTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">", u"HTML"},
        {"<!DOCTYPEhtml>", u"Text"},
        {"<!DOCTYPE svg>", u"Text"},
        {"<htmlx>", u"Text"},
        {"<xml><html>", u"Text"},
        {"text before <html>", u"Text"},
        {"\xEF\xBB\xBF\xEF\xBB\xBF<html>", u"Text"},
        {"", u"Text"},
        {std::string(kContentProbeBytes - 5, ' ') + "<html>", u"HTML"},
        {std::string(kContentProbeBytes, ' ') + "<html>", u"Text"},  // beyond the probe
    };
    // RTF must start at the first byte in lower case, while HTML ignores case and may follow one
    // UTF-8 mark and white space. With kContentProbeBytes - 5 blanks, the five bytes "<html" still
    // fit in the probe and suffice.
    for (const Case& c : cases) EXPECT_EQ(ClassOf(c.text), c.className) << c.text;
    const ClassInformation info = ContentClassInformation({});
    EXPECT_EQ(info.className, u"Text");
    EXPECT_EQ(info.conversionBits, 0x2);
}

TEST(ContentClassTest, TheProbeReadsNoMoreThanItsBytes) {
    const test_support::TempFolder folder("kelto-content-class");
    const std::filesystem::path large = folder.Path() / "large.txt";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // probe opens it.
    std::ofstream(large) << std::string(kContentProbeBytes * 4, 'a');
    std::vector<uint8_t> head;
    ASSERT_EQ(ReadContentProbe(large.string(), head), 0);
    EXPECT_EQ(head.size(), kContentProbeBytes);

    const std::filesystem::path small = folder.Path() / "small.rtf";
    std::ofstream(small) << "{\\rtf1}";
    ASSERT_EQ(ReadContentProbe(small.string(), head), 0);
    EXPECT_EQ(ClassOf(std::string_view(reinterpret_cast<const char*>(head.data()), head.size())), u"RTF");
    // The result is an errno value, with 0 for success. The buffer still holds the RTF bytes from
    // the call before, and a failure empties it.
    EXPECT_EQ(ReadContentProbe((folder.Path() / "missing").string(), head), ENOENT);
    EXPECT_TRUE(head.empty());
}

}  // namespace
}  // namespace plat
