/*
 * Tests how a file's class name, version and flags become an internal format code and family, for
 * loads and for saves, and which character set conversion goes with them. A FormatInformation,
 * built by hand or by TargetFormatInformation, goes into DetectLoadFormat or DetectSaveFormat; in
 * the refused rows code and family are both -1. Loads take a context with a callback that can ask
 * a question, while saves take the converter name. Two tests run the whole chain from a public
 * code through its name to the detected code.
 */
#include "control/fileio/format_detection.h"

#include <gtest/gtest.h>

#include <vector>

#include "control/fileio/character_set_setup.h"
#include "control/fileio/format_codes.h"
#include "platform/util/utf16_string.h"

namespace {

using namespace vlk;

// Builds the class information for one table row. Only the class VL Kelto gets element versions:
// 1, then the version in the high byte, so version 8 gives 0x800. Load detection of version 8
// checks both, and a test that wants a refusal overwrites them afterwards.
FormatInformation ClassInfo(std::u16string_view className, uint16_t version = 0, uint8_t flags = 0) {
    FormatInformation info;
    info.className = className;
    info.version = version;
    info.flags = flags;
    if (className == u"VL Kelto") {
        info.elementVersions[0] = 1;
        info.elementVersions[1] = static_cast<uint16_t>(version << 8);
    }
    return info;
}

TEST(FormatDetection, LoadDetectionByClassAndVersion) {
    struct Case {
        FormatInformation info;
        uint16_t result;
        int32_t code;
        int32_t family;
    };
    // Result 55 goes with the class VL Kelto in a version that is refused, 8 with a class that is
    // not accepted at all. Class names compare with case, so vl kelto gets 8 even with version 8.
    // Versions 7 and 8 have codes 5 and 6 but share family 5.
    const Case cases[] = {
        {ClassInfo(u"VL Kelto", 4), 0, 2, 2},
        {ClassInfo(u"VL Kelto", 5), 0, 3, 3},
        {ClassInfo(u"VL Kelto", 5, 1), 0, 3, 3},  // the template flag is not used here
        {ClassInfo(u"VL Kelto", 6), 0, 4, 4},
        {ClassInfo(u"VL Kelto", 7), 0, 5, 5},
        {ClassInfo(u"VL Kelto", 8), 0, 6, 5},
        {ClassInfo(u"VL Kelto", 9), 55, -1, -1},
        {ClassInfo(u"VL Kelto", 2), 55, -1, -1},
        {ClassInfo(u"Text"), 0, 18, 0},
        {ClassInfo(u"Unicode Text"), 0, 25, 0},
        {ClassInfo(u"VL KeltoLink1"), 0, 16, 0},
        {ClassInfo(u"VL KeltoLink2"), 0, 17, 0},
        {ClassInfo(u"RTF"), 0, 102, 0},
        {ClassInfo(u"HTML"), 0, 105, 0},
        {ClassInfo(u"SGML"), 0, 101, 0},
        {ClassInfo(u"VL Orvin"), 0, 18, 0},
        {ClassInfo(u"VL Tavol"), 8, -1, -1},
        {ClassInfo(u"MS Word"), 8, -1, -1},
        {ClassInfo(u"VL KeltoFootnote"), 8, -1, -1},
        {ClassInfo(u"vl kelto", 8), 8, -1, -1},
        {ClassInfo(u""), 8, -1, -1},
    };
    // With its defaults the context keeps HTML as code 105; a later test sets the word that turns
    // it into text.
    const LoadDetectionContext context;
    for (const Case& c : cases) {
        const DetectedFormat detected = DetectLoadFormat(c.info, context);
        const std::string label = plat::Utf16ToUtf8(c.info.className) + " " + std::to_string(c.info.version);
        EXPECT_EQ(detected.result, c.result) << label;
        EXPECT_EQ(detected.code, c.code) << label;
        EXPECT_EQ(detected.family, c.family) << label;
    }
}

TEST(FormatDetection, Version8NeedsItsElementVersions) {
    FormatInformation info = ClassInfo(u"VL Kelto", 8);
    // ClassInfo supplied 1 and 0x800, which pass. Here the second is one too high; after that the
    // first is 0 while the second is right again.
    info.elementVersions[1] = 0x801;
    EXPECT_EQ(DetectLoadFormat(info, {}).result, 55);
    info.elementVersions[0] = 0;
    info.elementVersions[1] = 0x800;
    EXPECT_EQ(DetectLoadFormat(info, {}).result, 55);
    // Version 7 has no such check.
    FormatInformation version7 = ClassInfo(u"VL Kelto", 7);
    version7.elementVersions[0] = version7.elementVersions[1] = 0;
    EXPECT_EQ(DetectLoadFormat(version7, {}).code, 5);
}

TEST(FormatDetection, Version3WithoutCompanionFilesAsksWhetherToLoadItAsText) {
    const FormatInformation info = ClassInfo(u"VL Kelto", 3);
    // Records each question put to the callback, so the test can check both whether something was
    // asked and what. The callback's answer 0 means go on.
    std::vector<uint32_t> asked;
    LoadDetectionContext context;
    context.ask = [&](uint32_t question) {
        asked.push_back(question);
        return uint16_t{0};
    };

    context.companionFilesPresent = true;
    DetectedFormat detected = DetectLoadFormat(info, context);
    EXPECT_EQ(detected.code, 1);
    EXPECT_EQ(detected.family, 1);
    EXPECT_TRUE(asked.empty());

    // The list is still empty here, so the single entry expected below comes from this call. The
    // answer 0 turns the load into text, code 18 in family 0.
    context.companionFilesPresent = false;
    detected = DetectLoadFormat(info, context);
    EXPECT_EQ(detected.result, 0);
    EXPECT_EQ(detected.code, 18);
    EXPECT_EQ(detected.family, 0);
    EXPECT_EQ(asked, std::vector<uint32_t>{0x01010860});

    // 37 is the cancel answer: it comes back as the result and the code stays -1, so the fallback
    // to text is not applied.
    context.ask = [](uint32_t) { return uint16_t{37}; };
    detected = DetectLoadFormat(info, context);
    EXPECT_EQ(detected.result, 37);
    EXPECT_EQ(detected.code, -1);
}

TEST(FormatDetection, HtmlLoadsAsTextWhenTheFileObjectSaysSo) {
    LoadDetectionContext context;
    // Both 0 and 2 give text, so this is not a plain test for zero.
    context.htmlAsHtmlWord = 0;
    EXPECT_EQ(DetectLoadFormat(ClassInfo(u"HTML"), context).code, 18);
    context.htmlAsHtmlWord = 2;
    EXPECT_EQ(DetectLoadFormat(ClassInfo(u"HTML"), context).code, 18);
}

TEST(FormatDetection, SaveDetectionByClassVersionAndConverterName) {
    struct Case {
        FormatInformation info;
        std::u16string_view converterName;
        bool unicode;
        uint16_t result;
        int32_t code;
        int32_t family;
        // Tells that the converter name is not the one expected for the detected version. It does
        // not refuse the save: the result stays 0 in the rows that set it.
        bool nameDiffers;
    };
    // Unlike in a load, the template flag picks the template code from version 5 on: version 7
    // gives 5 or 10, while version 4 stays 2. From version 6 on the name is compared with the
    // plain version name, so even KeltoV6.0Template counts as different; versions 4 and 5 take
    // Other without remark. For RTF the name decides between 102 and 53, and for Text the unicode
    // argument decides between 18 and 25.
    const Case cases[] = {
        {ClassInfo(u"VL Kelto", 4), u"Other", false, 0, 2, 2, false},
        {ClassInfo(u"VL Kelto", 4, 1), u"KeltoV4.0", false, 0, 2, 2, false},
        {ClassInfo(u"VL Kelto", 5), u"Other", false, 0, 3, 3, false},
        {ClassInfo(u"VL Kelto", 5, 1), u"KeltoV5.0Template", false, 0, 8, 3, false},
        {ClassInfo(u"VL Kelto", 6), u"KeltoV6.0", false, 0, 4, 4, false},
        {ClassInfo(u"VL Kelto", 6, 1), u"KeltoV6.0Template", false, 0, 9, 4, true},
        {ClassInfo(u"VL Kelto", 7), u"KeltoV7.0", false, 0, 5, 5, false},
        {ClassInfo(u"VL Kelto", 7, 1), u"KeltoV7.0", false, 0, 10, 5, false},
        {ClassInfo(u"VL Kelto", 8), u"KeltoV8.0", false, 0, 6, 5, false},
        {ClassInfo(u"VL Kelto", 8), u"KeltoV7.0", false, 0, 6, 5, true},
        {ClassInfo(u"VL Kelto", 8, 1), u"KeltoV8.0Template", false, 0, 11, 5, true},
        {ClassInfo(u"VL Kelto", 3), u"KeltoV3.0", false, 55, -1, -1, false},
        {ClassInfo(u"VL Kelto", 9), u"KeltoV8.0", false, 55, -1, -1, false},
        {ClassInfo(u"Text"), u"Text", false, 0, 18, 0, false},
        {ClassInfo(u"Text"), u"Text", true, 0, 25, 0, false},
        {ClassInfo(u"Unicode Text"), u"", false, 0, 25, 0, false},
        {ClassInfo(u"VL KeltoLink1"), u"", false, 0, 16, 0, false},
        {ClassInfo(u"VL KeltoLink2"), u"", false, 0, 17, 0, false},
        {ClassInfo(u"RTF"), u"RTFV1.0", false, 0, 102, 0, false},
        {ClassInfo(u"RTF"), u"MSWordV6.0", false, 0, 53, 0, false},
        {ClassInfo(u"MS Word RTF"), u"", false, 0, 53, 0, false},
        {ClassInfo(u"HTML"), u"", false, 0, 105, 0, false},
        {ClassInfo(u"SGML"), u"SGML", false, 0, 101, 0, false},
        {ClassInfo(u"VL KeltoFootnote"), u"KeltoFootnote", false, 0, 21, 0, false},
        {ClassInfo(u"MS Word"), u"", false, 0, 53, 0, false},
        {ClassInfo(u"VL Orvin"), u"", false, 8, -1, -1, false},
        {ClassInfo(u"VL Tavol"), u"", false, 8, -1, -1, false},
    };
    for (const Case& c : cases) {
        const DetectedFormat detected = DetectSaveFormat(c.info, c.converterName, c.unicode);
        const std::string label = plat::Utf16ToUtf8(c.info.className) + " " + std::to_string(c.info.version) + " " +
                                  plat::Utf16ToUtf8(c.converterName);
        EXPECT_EQ(detected.result, c.result) << label;
        EXPECT_EQ(detected.code, c.code) << label;
        EXPECT_EQ(detected.family, c.family) << label;
        EXPECT_EQ(detected.nameDiffersFromVersion, c.nameDiffers) << label;
    }
}

// A save through a public code's converter name reaches the internal code that the public code
// saves as, once the target's class information is detected.
TEST(FormatDetection, PublicCodesSaveAsTheirSaveCodesThroughTheTargetsClassInformation) {
    // Code 51, for example, becomes KeltoV5.0Template and must end at code 8. Public code 30 is
    // not in the list because version 3 is refused, as checked below, and 8 is not because its
    // save code is 99 while its name KeltoV8.0 leads to 6.
    for (const int32_t publicCode : {0, 1, 10, 11, 12, 13, 40, 50, 51, 60, 61, 70, 71, 101, 102}) {
        ConverterNameRecord record{publicCode, {}};
        ASSERT_EQ(MakeConverterName(record, false), 0) << publicCode;
        const std::optional<FormatInformation> info = TargetFormatInformation(record.name);
        // The value is dereferenced next, so a missing one has to end the test here.
        ASSERT_TRUE(info.has_value()) << publicCode;
        const DetectedFormat detected = DetectSaveFormat(*info, record.name, false);
        EXPECT_EQ(detected.result, 0) << publicCode;
        EXPECT_EQ(detected.code, MapSaveCode(publicCode)) << publicCode;
    }
    // Version 3 is read only: its target is refused.
    const std::optional<FormatInformation> version3 = TargetFormatInformation(u"KeltoV3.0");
    ASSERT_TRUE(version3.has_value());
    EXPECT_EQ(DetectSaveFormat(*version3, u"KeltoV3.0", false).result, 55);
    // Auto asks for detection and describes no target, and the names are matched with case.
    EXPECT_FALSE(TargetFormatInformation(u"Auto").has_value());
    EXPECT_FALSE(TargetFormatInformation(u"keltov8.0").has_value());
    // A save by the type name "HTML" reaches the HTML code.
    const std::optional<FormatInformation> html = TargetFormatInformation(u"HTML");
    ASSERT_TRUE(html.has_value());
    const DetectedFormat htmlSave = DetectSaveFormat(*html, u"HTML", false);
    EXPECT_EQ(htmlSave.result, 0);
    EXPECT_EQ(htmlSave.code, format_code::kHtml);
}

TEST(FormatDetection, PublicCode0SavesAVersion8DocumentThatLoadsBackAsOne) {
    ConverterNameRecord record{0, {}};
    ASSERT_EQ(MakeConverterName(record, false), 0);
    const std::optional<FormatInformation> info = TargetFormatInformation(record.name);
    ASSERT_TRUE(info.has_value());
    EXPECT_TRUE(info->className == u"VL Kelto");
    EXPECT_EQ(info->version, 8);
    EXPECT_EQ(info->flags, 0);
    EXPECT_EQ(info->conversionBits, 0);
    EXPECT_FALSE(SaveCharacterSetSetUp(*info, u"").has_value());

    // Information made for a save must also pass the load check, including the element versions
    // that version 8 needs; wrong ones would give 55 here.
    const DetectedFormat loaded = DetectLoadFormat(*info, {});
    EXPECT_EQ(loaded.result, 0);
    EXPECT_EQ(loaded.code, 6);
    EXPECT_EQ(loaded.family, 5);
}

TEST(CharacterSetSetUp, CodeSetNamesAndFilters) {
    // In this table a set-up needs bit 0x2 of the conversion bits: 0x2 and 0x3 have it, 0x1 does
    // not. SGML has the bit but still gets no set-up for a save.
    FormatInformation text = ClassInfo(u"Text");
    text.conversionBits = 0x2;
    FormatInformation rtf = ClassInfo(u"RTF");
    rtf.conversionBits = 0x3;
    FormatInformation sgml = ClassInfo(u"SGML");
    sgml.conversionBits = 0x2;
    FormatInformation unconverted = ClassInfo(u"Text");
    unconverted.conversionBits = 0x1;

    struct Case {
        const FormatInformation* info;
        bool save;
        std::u16string_view optionsCodeSet;
        bool setUp;
        std::u16string_view codeSet;
        CodeSetFilters filters;
    };
    // An empty code set name has a different default in each direction: Through for a load,
    // ShiftJIS for a save. NOCONVERT on a load also gives Through. Text goes with the native
    // converter filters, RTF and SGML with the code set list.
    const Case cases[] = {
        {&text, false, u"", true, u"Through", CodeSetFilters::kNativeConverter},
        {&text, false, u"NOCONVERT", true, u"Through", CodeSetFilters::kNativeConverter},
        {&text, false, u"EUC", true, u"EUC", CodeSetFilters::kNativeConverter},
        {&rtf, false, u"", true, u"Through", CodeSetFilters::kCodeSetList},
        {&sgml, false, u"", true, u"Through", CodeSetFilters::kCodeSetList},
        {&unconverted, false, u"EUC", false, u"", CodeSetFilters::kCodeSetList},
        {&text, true, u"", true, u"ShiftJIS", CodeSetFilters::kNativeConverter},
        {&text, true, u"UTF-16", true, u"UTF-16", CodeSetFilters::kNativeConverter},
        {&rtf, true, u"", true, u"ShiftJIS", CodeSetFilters::kCodeSetList},
        {&sgml, true, u"EUC", false, u"", CodeSetFilters::kCodeSetList},
        {&unconverted, true, u"", false, u"", CodeSetFilters::kCodeSetList},
    };
    for (const Case& c : cases) {
        const std::optional<CharacterSetSetUp> setUp =
            c.save ? SaveCharacterSetSetUp(*c.info, c.optionsCodeSet) : LoadCharacterSetSetUp(*c.info, c.optionsCodeSet);
        const std::string label = plat::Utf16ToUtf8(c.info->className) + (c.save ? " save " : " load ") +
                                  plat::Utf16ToUtf8(c.optionsCodeSet);
        ASSERT_EQ(setUp.has_value(), c.setUp) << label;
        // Rows without a set-up end here; their code set and filters are only fillers.
        if (!setUp) continue;
        EXPECT_EQ(plat::Utf16ToUtf8(setUp->codeSetName), plat::Utf16ToUtf8(c.codeSet)) << label;
        EXPECT_EQ(setUp->filters, c.filters) << label;
    }

    // Through is recorded as ShiftJIS, the same name a save falls back to when the options give
    // none; a named code set is recorded unchanged.
    EXPECT_TRUE(RecordedLoadCodeSet(u"Through") == u"ShiftJIS");
    EXPECT_TRUE(RecordedLoadCodeSet(u"EUC") == u"EUC");
}

}  // namespace
