// RTF and plain-text saves of a document through its members by name, as a host makes them: what
// the files hold, and what a document that loads a written RTF file shows.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "control/editing/shown_text.h"
#include "control/fileio/format_handler.h"
#include "platform/modules/converters/external_converter.h"
#include "platform/registry/registry.h"
#include "platform/text/code_page_932.h"
#include "platform/util/utf16_string.h"
#include "tests/control/automation/document/hosted_document.h"
#include "tests/control/document/fixed_document_environment.h"
#include "tests/control/fileio/file_argument_frame.h"
#include "tests/support/file_content.h"
#include "tests/support/temp_folder.h"

namespace vlk::foreign_save_test {
namespace {

using automation_test::HostedDocument;
using test::Missing;
using test::Short;
using test::Text;

constexpr uint32_t kMethod = 1;
constexpr int16_t kTextType = 10;
constexpr int16_t kRtfType = 102;

// A table of two rows: the first as tall as three lines, its first cell of two paragraphs.
constexpr std::string_view kTallRowRtf =
    "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 IPAMincho;}}\r\n"
    "\\paperw11906\\paperh16838\\margl1701\\margr1701\r\n"
    "\\pard before\\par\r\n"
    "\\trowd\\trleft0\\trrh1000\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
    "\\clbrdrr\\brdrs\\brdrw10\\cellx3000\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
    "\\clbrdrr\\brdrs\\brdrw10\\cellx6000\r\n"
    "\\pard\\intbl x1\\par y1\\cell B1\\cell\\row\r\n"
    "\\trowd\\trleft0\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
    "\\clbrdrr\\brdrs\\brdrw10\\cellx3000\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
    "\\clbrdrr\\brdrs\\brdrw10\\cellx6000\r\n"
    "\\pard\\intbl A2\\cell B2\\cell\\row\r\n"
    "\\pard after\\par\r\n}";

size_t Count(std::string_view text, std::string_view what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

class BodyUnits final : public IShownTextSource {
public:
    explicit BodyUnits(CTextStore& store) : store_(store) {}
    int32_t ReadUnits(int32_t pos, int32_t n, char16_t* units) override {
        const int32_t count = std::min(n, store_.GetCount() - 1 - pos);
        return count > 0 ? store_.GetChars(pos, count, units) : 0;
    }

private:
    CTextStore& store_;
};

class DocumentForeignSaveTest : public ::testing::Test {
protected:
    std::u16string PathOf(const char* name) const { return plat::Utf8ToUtf16((folder_.Path() / name).string()); }
    std::string FileOf(const char* name) const { return test_support::FileContent(folder_.Path() / name); }
    void WriteFile(const char* name, std::string_view bytes) const {
        std::ofstream(folder_.Path() / name, std::ios::binary) << bytes;
    }

    static int32_t Call(kelto::CDispatchPart& object, const char16_t* name, uint32_t flags,
                        std::initializer_list<kelto::CMacroArgSpec> arguments, kelto::CMacroValue& result) {
        const auto frame = test::MakeFrame(arguments);
        object.InvokeByDispid(object.GetDispidOfName(name), name, flags, *frame, result);
        return result.ToLong();
    }
    int32_t Load(HostedDocument& document, const char* name) {
        kelto::CMacroValue result;
        return Call(document.document->DispatchPart(), u"Load", kMethod, {Text(PathOf(name).c_str())}, result);
    }
    int32_t SaveCopyAs(HostedDocument& document, const char* name, int16_t type) {
        kelto::CMacroValue result;
        return Call(document.document->DispatchPart(), u"SaveCopyAs", kMethod,
                    {Text(PathOf(name).c_str()), Missing(), Missing(), Missing(), Short(type)}, result);
    }
    // What the body shows: items left out, breaks as blanks.
    static std::u16string Shown(HostedDocument& document) {
        BodyUnits units(document.Body());
        std::vector<char16_t> buffer(static_cast<size_t>(document.Body().GetCount()) + 1);
        const int32_t n = CopyShownUnits(units, 0, static_cast<int32_t>(buffer.size()), buffer.data());
        return std::u16string(buffer.data(), static_cast<size_t>(n));
    }

    document_test::FixedDocumentEnvironment environment_;
    test_support::TempFolder folder_{"kelto-document-foreign-save"};
};

TEST_F(DocumentForeignSaveTest, AnRtfFileEndsWithItsClosingBrace) {
    HostedDocument document;
    document.Type(u"abc");
    ASSERT_EQ(SaveCopyAs(document, "plain.rtf", kRtfType), 0);
    const std::string rtf = FileOf("plain.rtf");
    EXPECT_TRUE(rtf.ends_with("}\r\n")) << rtf;
    EXPECT_EQ(rtf.find('\0'), std::string::npos);
}

// Typed in the Western font, the yen sign is its code page 1252 byte, apart from the backslash.
TEST_F(DocumentForeignSaveTest, TheYenSignComesBackFromAnRtfFile) {
    const std::u16string typed = u"¥100 \\ ¥";
    HostedDocument writer;
    writer.Type(typed);
    ASSERT_EQ(SaveCopyAs(writer, "yen.rtf", kRtfType), 0);
    EXPECT_NE(FileOf("yen.rtf").find("\\'a5100 \\\\ \\'a5"), std::string::npos) << FileOf("yen.rtf");

    HostedDocument reader;
    ASSERT_EQ(Load(reader, "yen.rtf"), 0);
    EXPECT_EQ(Shown(reader).find(typed), 0u) << plat::Utf16ToUtf8(Shown(reader));
}

// Japanese text, a yen sign and Cyrillic in a Japanese font; curly quotes, signs, Cyrillic and an
// arrow in a Western font.
constexpr std::string_view kFontCodePagesRtf =
    "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 IPAMincho;}"
    "{\\f1\\froman\\fcharset0 Latin Serif;}}\r\n"
    "\\pard\\plain\\f0 \\'93\\'fa\\'96\\'7b\\'8c\\'ea\\u165\\'5c1 \\'84\\'50\\'84\\'82\\par\r\n"
    "\\pard\\plain\\f1 \\'93quoted\\'94 25\\'b0 \\'ae 2\\'d73 \\u1055?\\u1088? \\u8594?\\par\r\n}";

// Each run goes out in the code page of its font: Japanese text and Cyrillic in code page 932 (the
// yen sign, which it holds only on the backslash's byte, as \u165), the Western run in code page
// 1252, what that lacks (Cyrillic, an arrow) as \uN. Read again, the text is the same.
TEST_F(DocumentForeignSaveTest, EachRunOfAnRtfFileIsInTheCodePageOfItsFont) {
    WriteFile("fonts.rtf", kFontCodePagesRtf);
    HostedDocument source;
    ASSERT_EQ(Load(source, "fonts.rtf"), 0);
    const std::u16string shown = Shown(source);
    ASSERT_EQ(shown.find(u"日本語¥1 Пр “quoted” 25° ® 2×3 Пр →"), 0u) << plat::Utf16ToUtf8(shown);
    ASSERT_EQ(SaveCopyAs(source, "fonts-out.rtf", kRtfType), 0);

    const std::string rtf = FileOf("fonts-out.rtf");
    for (const char* bytes : {"\\'93\\'fa\\'96\\'7b\\'8c\\'ea\\u165\\'5c1 \\'84\\'50\\'84\\'82",
                              "\\'93quoted\\'94 25\\'b0 \\'ae 2\\'d73 \\u1055?\\u1088? \\u8594?"}) {
        EXPECT_NE(rtf.find(bytes), std::string::npos) << bytes << " in " << rtf;
    }

    HostedDocument reader;
    ASSERT_EQ(Load(reader, "fonts-out.rtf"), 0);
    EXPECT_EQ(Shown(reader), shown) << plat::Utf16ToUtf8(Shown(reader));
}

// The lines of a tall table row are one row of the RTF file, with the whole text of each cell;
// read again, the cells hold their texts in their places.
TEST_F(DocumentForeignSaveTest, ATallTableRowIsWrittenAsOneRow) {
    WriteFile("tall.rtf", kTallRowRtf);
    HostedDocument source;
    ASSERT_EQ(Load(source, "tall.rtf"), 0);
    ASSERT_EQ(SaveCopyAs(source, "tall-out.rtf", kRtfType), 0);

    const std::string rtf = FileOf("tall-out.rtf");
    ASSERT_EQ(Count(rtf, "\\row "), 2u) << rtf;
    EXPECT_EQ(Count(rtf, "\\cell "), 4u) << rtf;
    const std::string firstRow = rtf.substr(0, rtf.find("\\row "));
    size_t at = 0;
    for (const char* piece : {"x1", "y1", "\\cell ", "B1", "\\cell "}) {
        at = firstRow.find(piece, at);
        ASSERT_NE(at, std::string::npos) << piece << " in " << firstRow;
    }

    HostedDocument reader;
    ASSERT_EQ(Load(reader, "tall-out.rtf"), 0);
    EXPECT_EQ(Shown(reader), Shown(source)) << plat::Utf16ToUtf8(Shown(reader));
}

// A text save writes what the text shows, not the units of the items that make a table's rows
// (a frame's anchor: tests/e2e/text_save.kls).
TEST_F(DocumentForeignSaveTest, APlainTextSaveOfATableWritesOnlyItsText) {
    WriteFile("table.rtf", kTallRowRtf);
    HostedDocument table;
    ASSERT_EQ(Load(table, "table.rtf"), 0);
    ASSERT_EQ(SaveCopyAs(table, "table.txt", kTextType), 0);
    const std::u16string text = plat::Cp932ToUtf16(FileOf("table.txt")).value_or(u"?");
    // The texts line by line of the rows; before each row line its ruled lines as a line of
    // box-drawing characters.
    size_t at = 0;
    for (const char16_t* piece : {u"before\r\n", u"x1", u"B1", u"y1", u"A2B2\r\n", u"after\r\n"}) {
        at = text.find(piece, at);
        ASSERT_NE(at, std::u16string::npos) << plat::Utf16ToUtf8(piece) << " in " << plat::Utf16ToUtf8(text);
    }
    // Nothing else: no units of the rows' items.
    for (const char16_t unit : text) {
        const bool ruled = (unit >= 0x2500 && unit <= 0x257F) || unit == 0x3000;
        const bool written = std::u16string_view(u"beforx1yBA2at\r\n").find(unit) != std::u16string_view::npos;
        EXPECT_TRUE(ruled || written) << static_cast<uint32_t>(unit) << " in " << plat::Utf16ToUtf8(text);
    }
}

// {6A1D9F32-0B8C-4D66-AE1F-4B2C3D4E5F60}
constexpr plat::CLSID kConverterClass{0x6A1D9F32, 0x0B8C, 0x4D66, {0xAE, 0x1F, 0x4B, 0x2C, 0x3D, 0x4E, 0x5F, 0x60}};

// Load and SaveCopyAs with the code of an external converter reach the converter registered for
// that code; without a registration they fail before the converter or the files are touched.
TEST_F(DocumentForeignSaveTest, TheCodeOfAnExternalConverterReachesTheConverterRegisteredForIt) {
    constexpr int16_t kConverterType = 150;
    plat::Registry registry;
    plat::Registry* previous = plat::InstallRegistry(&registry);
    plat::ExternalConverterScript script;
    script.offers = plat::ConverterInterface::kData;
    script.loadChannel = converter_channel::kData;
    script.loadResult = 0;
    ASSERT_EQ(plat::RegisterExternalConverterStandIn(kConverterClass, script), plat::S_OK);
    WriteFile("in.xdoc", "foreign bytes");
    HostedDocument document;
    const auto load = [&] {
        kelto::CMacroValue result;
        return Call(document.document->DispatchPart(), u"Load", kMethod,
                    {Text(PathOf("in.xdoc").c_str()), Missing(), Short(kConverterType)}, result);
    };

    EXPECT_NE(load(), 0);
    EXPECT_NE(SaveCopyAs(document, "out.xdoc", kConverterType), 0);
    EXPECT_EQ(plat::GetExternalConverterRecord(kConverterClass).instances, 0u);
    EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "out.xdoc"));

    ASSERT_EQ(registry.SetValue(plat::RegistryRoot::LocalMachine,
                                u"SOFTWARE\\VizaRidire\\KeltoZove\\1.0\\USER\\ExtConverter\\150", u"clsid",
                                plat::RegistryValue::String(u"{6A1D9F32-0B8C-4D66-AE1F-4B2C3D4E5F60}")),
              plat::RegStatus::Success);
    EXPECT_EQ(load(), 0);
    EXPECT_EQ(plat::GetExternalConverterRecord(kConverterClass).loads, 1u);

    script.offers = plat::ConverterInterface::kPath;
    script.saveChannel = converter_channel::kPath;
    script.saveResult = 0;
    script.savedBytes = {'x', 'd', 'o', 'c'};
    ASSERT_EQ(plat::RegisterExternalConverterStandIn(kConverterClass, script), plat::S_OK);
    EXPECT_EQ(SaveCopyAs(document, "out.xdoc", kConverterType), 0);
    EXPECT_EQ(FileOf("out.xdoc"), "xdoc");

    static_cast<void>(plat::UnregisterExternalConverterStandIn(kConverterClass));
    plat::InstallRegistry(previous);
}

}  // namespace
}  // namespace vlk::foreign_save_test
