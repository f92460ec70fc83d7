/*
 * Pins down the numbering of file formats: public codes to converter names, save codes and load
 * codes, internal codes to families and back, and the path extensions that go with them.
 * MakeConverterName and the two family functions answer 0 or 4 and write their outcome into an
 * argument, so the tests start that argument from a known value to see whether a refusal changes
 * it.
 */
#include "control/fileio/format_codes.h"

#include <gtest/gtest.h>

#include <string>

#include "control/fileio/path_extension.h"
#include "platform/util/utf16_string.h"

namespace {

using namespace vlk;

TEST(FormatCodes, PublicCodesGiveConverterNamesSaveCodesAndLoadCodes) {
    struct Case {
        int32_t publicCode;
        std::u16string_view name;        // empty: none (MakeConverterName answers 4)
        std::u16string_view detectName;  // the name when the caller asks for detection
        // Saving and loading are separate maps: public code 40 saves as 2 but loads as 99, while 8
        // saves as 99 but loads as 0.
        int32_t saveCode;
        int32_t loadCode;
    };
    // Codes 0, 1 and 8 turn into Auto when detection is asked for; the other named codes keep
    // their name.
    const Case cases[] = {
        {0, u"KeltoV8.0", u"Auto", 6, 0},
        {1, u"KeltoV8.0Template", u"Auto", 11, 0},
        {4, u"", u"", 19, 99},
        {8, u"KeltoV8.0", u"Auto", 99, 0},
        {9, u"", u"", 99, 52},
        {10, u"Text", u"Text", 18, 99},
        {11, u"KeltoLink1", u"KeltoLink1", 16, 16},
        {12, u"KeltoLink2", u"KeltoLink2", 17, 17},
        {13, u"KeltoFootnote", u"KeltoFootnote", 21, 99},
        {14, u"", u"", 20, 99},
        {30, u"KeltoV3.0", u"KeltoV3.0", 1, 99},
        {32, u"", u"", 32, 32},
        {40, u"KeltoV4.0", u"KeltoV4.0", 2, 99},
        {50, u"KeltoV5.0", u"KeltoV5.0", 3, 99},
        {51, u"KeltoV5.0Template", u"KeltoV5.0Template", 8, 99},
        {60, u"KeltoV6.0", u"KeltoV6.0", 4, 99},
        {61, u"KeltoV6.0Template", u"KeltoV6.0Template", 9, 99},
        {70, u"KeltoV7.0", u"KeltoV7.0", 5, 99},
        {71, u"KeltoV7.0Template", u"KeltoV7.0Template", 10, 99},
        {101, u"SGML", u"SGML", 101, 101},
        {102, u"RTFV1.0", u"RTFV1.0", 102, 102},
        // Unlisted: the same code from 100 on, no handler below.
        {100, u"", u"", 100, 100},
        {250, u"", u"", 250, 250},
        {2, u"", u"", 99, 99},
        {99, u"", u"", 99, 99},
        {-1, u"", u"", 99, 99},
        {-2, u"", u"", 99, 99},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MapSaveCode(c.publicCode), c.saveCode) << c.publicCode;
        EXPECT_EQ(NormalizeLoadCode(c.publicCode), c.loadCode) << c.publicCode;
        for (const bool detect : {false, true}) {
            // The old name shows that a refused code has its name emptied, not left alone.
            ConverterNameRecord record{c.publicCode, u"left over"};
            const uint16_t result = MakeConverterName(record, detect);
            const std::u16string_view expected = detect ? c.detectName : c.name;
            EXPECT_EQ(plat::Utf16ToUtf8(record.name), plat::Utf16ToUtf8(expected)) << c.publicCode;
            // Success swaps the public code for 90, the code whose name is taken as given; a
            // refusal answers 4 and keeps the code.
            EXPECT_EQ(result, c.name.empty() ? 4 : 0) << c.publicCode;
            EXPECT_EQ(record.code, c.name.empty() ? c.publicCode : 90) << c.publicCode;
        }
    }
}

TEST(FormatCodes, Code90KeepsTheCallersName) {
    ConverterNameRecord record{90, u"ExternalFormat"};
    // Code 90 already carries a converter name, so even a request for detection does not replace
    // it with Auto.
    EXPECT_EQ(MakeConverterName(record, true), 0);
    EXPECT_EQ(record.code, 90);
    EXPECT_TRUE(record.name == u"ExternalFormat");
    EXPECT_EQ(MapSaveCode(90), 90);
    EXPECT_EQ(NormalizeLoadCode(90), 90);
}

TEST(FormatCodes, CodesAndFamiliesMapBothWays) {
    struct Case {
        int32_t code;
        int32_t family;  // -5: CodeToFamily answers 4 and leaves the family
    };
    // A template shares the family of its version, and versions 7 and 8 share family 5, so the way
    // back needs more than the family.
    const Case cases[] = {
        {1, 1}, {2, 2}, {3, 3}, {8, 3}, {4, 4}, {9, 4}, {5, 5}, {6, 5}, {10, 5}, {11, 5},
        {16, 0}, {17, 0}, {18, 0}, {21, 0}, {25, 0}, {32, 0}, {101, 0}, {102, 0},
        {53, -5}, {105, -5}, {19, -5}, {99, -5}, {90, -5}, {-1, -5}, {7, -5},
    };
    for (const Case& c : cases) {
        int32_t family = -5;
        EXPECT_EQ(CodeToFamily(c.code, family), c.family == -5 ? 4 : 0) << c.code;
        EXPECT_EQ(family, c.family) << c.code;
    }

    struct FamilyCase {
        int32_t family;
        // Input as well as output: family 5 covers two versions, and the code held before the call
        // tells them apart.
        int32_t currentCode;
        uint32_t loadFlags;
        uint16_t result;
        int32_t code;
    };
    // Load flag 0x20 selects the template code in families 3 to 5, and without it the plain code
    // comes back: family 5 gives 6 from code 11, and 11 from code 6 with the flag. Families 0 and
    // 99 both give 18.
    const FamilyCase familyCases[] = {
        {0, -1, 0, 0, 18},     {99, 7, 0x20, 0, 18},  {1, -1, 0x20, 0, 1},  {2, -1, 0x20, 0, 2},
        {3, -1, 0, 0, 3},      {3, -1, 0x20, 0, 8},   {4, 4, 0, 0, 4},      {4, 4, 0x20, 0, 9},
        {5, 6, 0, 0, 6},       {5, 6, 0x20, 0, 11},   {5, 5, 0, 0, 5},      {5, 5, 0x20, 0, 10},
        {5, 11, 0, 0, 6},      {5, 10, 0x20, 0, 10},
        // Family 5 of neither version, and families without a code, leave the code.
        {5, -1, 0x20, 4, -1},  {5, 18, 0, 4, 18},     {-1, 3, 0, 4, 3},     {6, 3, 0, 4, 3},
    };
    for (const FamilyCase& c : familyCases) {
        int32_t code = c.currentCode;
        EXPECT_EQ(FamilyToCode(c.family, c.loadFlags, code), c.result) << c.family << " " << c.currentCode;
        EXPECT_EQ(code, c.code) << c.family << " " << c.currentCode;
    }
}

TEST(FormatCodes, NativeHandlersAcceptTheirExtensionsInAnyCase) {
    struct Case {
        int32_t code;
        std::u16string_view target;
        bool accepted;
    };
    // The extension belongs to the code, not to the family: code 6 takes QKD and refuses QKT,
    // while its template code 11 does the opposite. The name needs a dot, and what follows the
    // last one counts.
    const Case cases[] = {
        {6, u"a.QKD", true},   {6, u"a.qfw", true},  {5, u"a.Qkd", true},  {6, u"a.QKT", false},
        {11, u"a.qkt", true},  {10, u"a.QVW", true}, {11, u"a.QKD", false}, {4, u"a.QBW", true},
        {9, u"a.QUW", true},   {3, u"a.QAW", true},  {8, u"a.QKW", true},  {4, u"a.QAW", false},
        {6, u"QKD", false},    {6, u"a.QKD.bak", false},
        // Codes without a native storage handler accept nothing.
        {2, u"a.QSW", false},  {18, u"a.QKD", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AcceptsSaveExtension(c.code, c.target), c.accepted) << c.code << " " << plat::Utf16ToUtf8(c.target);
    }
}

TEST(PathExtension, SplitsAtTheLastDotOfTheName) {
    // A dot in a folder name does not start an extension, with either path separator.
    EXPECT_TRUE(PathExtension(u"C:\\dir.x\\name") == u"");
    EXPECT_TRUE(PathExtension(u"/dir.x/name.tar.gz") == u"gz");
    EXPECT_TRUE(PathExtension(u"name.") == u"");
    EXPECT_TRUE(PathExtension(u"C:\\dir\\.qkd") == u"");  // a hidden file's name
    EXPECT_TRUE(PathExtension(u"") == u"");
    EXPECT_TRUE(HasExtension(u"D:\\a\\b.Atr", u"ATR"));
    EXPECT_FALSE(HasExtension(u"D:\\a\\b.atrx", u"atr"));

    struct Case {
        std::u16string_view path;
        std::u16string_view extension;
        std::u16string_view replaced;
    };
    // An empty extension also drops the dot. A name that only starts with a dot counts as having
    // no extension, so the new one is appended: .qkd becomes .qkd.atr.
    const Case cases[] = {
        {u"C:\\docs\\old.dat", u"atr", u"C:\\docs\\old.atr"},
        {u"C:\\docs.v3\\old", u"ctl", u"C:\\docs.v3\\old.ctl"},
        {u"/docs/old.a.b", u"ctl", u"/docs/old.a.ctl"},
        {u"old.dat", u"", u"old"},
        {u"", u"atr", u".atr"},
        {u"/docs/.qkd", u"atr", u"/docs/.qkd.atr"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plat::Utf16ToUtf8(ReplaceExtension(c.path, c.extension)), plat::Utf16ToUtf8(c.replaced));
    }
}

}  // namespace
