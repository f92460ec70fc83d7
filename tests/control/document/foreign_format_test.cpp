/*
 * Saves and loads documents in formats other than the program's own (plain text, UTF-16 text, link
 * text, RTF and HTML) and checks file bytes, body text and the converter's kept code. Most tests
 * go through the file layer: the fixture's helpers write or read a file in a temporary folder, and
 * the converter name, set beforehand, decides which handler runs. Others attach a handler straight
 * to the document's converter and feed it a byte stream. A round trip uses one document to write
 * and a fresh one to read, so that only the file carries the text across.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "control/fileio/file_operation_flags.h"
#include "control/fileio/file_results.h"
#include "control/fileio/format_codes.h"
#include "control/fileio/load_save_options.h"
#include "control/fileio/rtf_format_handler.h"
#include "control/fileio/text_format_handler.h"
#include "control/html/html_options.h"
#include "control/layout/pages/layout_manager.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "platform/modules/html/html_parser_library.h"
#include "platform/print/paper_table.h"
#include "platform/print/print_value_block.h"
#include "platform/registry/registry.h"
#include "platform/text/code_page_932.h"
#include "platform/util/utf16_string.h"
#include "tests/control/document/filed_document.h"
#include "tests/control/document/fixed_document_environment.h"
#include "tests/control/textstore/persistence/byte_stream.h"
#include "tests/support/temp_folder.h"

namespace vlk {
namespace {

namespace fr = file_result;
namespace fc = format_code;
using document_test::FiledDocument;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kSaveAs = 0x1000000;
// The body store counts its closing character as text, so BodyText returns it too and the expected
// bodies below have it appended. An empty body therefore reads as this one character.
constexpr std::u16string_view kEndOfText = u"\uFFFF";

// Text has to be encodable in code page 932: value() is called with no fallback for a failed
// conversion.
Bytes Cp932(std::u16string_view text) {
    const std::string bytes = plat::Utf16ToCp932(text).value();
    return Bytes(bytes.begin(), bytes.end());
}

std::string AsString(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// GoogleTest builds a new fixture object for each test, so files and registry values of one test
// do not reach the next.
class ForeignFormatTest : public ::testing::Test {
protected:
    std::u16string PathOf(const char* name) const { return plat::Utf8ToUtf16((folder_.Path() / name).string()); }
    void WriteFile(const char* name, const Bytes& bytes) const {
        // The stream is a temporary and closes at the end of the statement, so the bytes are in
        // the file before a load opens it. Binary mode keeps the CR and LF bytes as given.
        std::ofstream(folder_.Path() / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                      static_cast<std::streamsize>(bytes.size()));
    }
    Bytes ReadFile(const char* name) const {
        std::ifstream in(folder_.Path() / name, std::ios::binary);
        // The braces make an end-of-stream iterator. A file that cannot be opened gives an empty
        // result, not a failure, so a comparison with expected bytes has to catch it.
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    // Saves the document through a converter name into the named file.
    uint16_t SaveAs(FiledDocument& document, std::u16string_view converterName, const char* name,
                    CLoadSaveOptions* options = nullptr) const {
        // The name must be set before the save, because kByConverterName leaves the choice of
        // format to it. It stays on the converter, so a later load of the same document starts
        // from it.
        document.file.Converter()->SetConverterName(converterName);
        return document.file.Save(PathOf(name), SecretText(), fc::kByConverterName, kSaveAs, options);
    }
    // Sets no converter name: the load goes by what the converter already holds. Tests that want
    // the format told from the contents set kAuto first.
    uint16_t Load(FiledDocument& document, const char* name, uint32_t flags = 0) const {
        return document.file.Load(PathOf(name), SecretText(), fc::kByConverterName, flags, nullptr);
    }

    // Declared before the folder, so it is built first and destroyed last. Its constructor
    // installs an empty registry, which means that a value a test writes through CurrentRegistry
    // lands there and not in the machine's registry.
    document_test::FixedDocumentEnvironment environment_;
    test_support::TempFolder folder_{"kelto-foreign-formats"};
};

TEST_F(ForeignFormatTest, TextSavedAsCodePage932LoadsBackThroughTheTextHandler) {
    const std::u16string text = u"一行目\n二行目\tタブ";
    {
        FiledDocument writer;
        writer.InsertIntoBody(text);
        ASSERT_EQ(SaveAs(writer, converter_name::kText, "text.txt"), fr::kOk);
        EXPECT_EQ(writer.file.Converter()->KeptCode(), fc::kText);
    }
    // The body holds a paragraph end as a single LF, and the text handler writes it as CR LF. The
    // tab goes out unchanged.
    EXPECT_EQ(ReadFile("text.txt"), Cp932(u"一行目\r\n二行目\tタブ"));
    FiledDocument reader;
    ASSERT_EQ(Load(reader, "text.txt"), fr::kOk);
    EXPECT_EQ(reader.file.Converter()->KeptCode(), fc::kText);
    EXPECT_EQ(reader.BodyText(), text + std::u16string(kEndOfText));
}

TEST_F(ForeignFormatTest, ATextSaveOverAnOldFileKeepsItAsTheBackupWhenAsked) {
    FiledDocument document;
    // The backup bit is added to the bits already set, so the document's other file options stay
    // as they were.
    document.file.SetOptionBits(document.file.OptionBits() | doc_file_option::kMakeBackup);
    document.InsertIntoBody(u"first");
    ASSERT_EQ(SaveAs(document, converter_name::kText, "twice.txt"), fr::kOk);
    // The first save finds no older file under the name, so there is nothing to keep as a backup.
    EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "twice.BAK"));
    // InsertIntoBody inserts at position 0, so the new word comes before the old one and the body
    // reads "second first".
    document.InsertIntoBody(u"second ");
    ASSERT_EQ(SaveAs(document, converter_name::kText, "twice.txt"), fr::kOk);
    EXPECT_EQ(ReadFile("twice.txt"), Cp932(u"second first"));
    EXPECT_EQ(ReadFile("twice.BAK"), Cp932(u"first"));
}

TEST_F(ForeignFormatTest, ATextFileIsReadByItsByteOrderMarkOrAsCodePage932) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::u16string_view text;
    };
    // The cases cover both byte orders and both line ends. In the big-endian file, 00 41 is A, 00
    // 0D a lone CR and 30 42 the kana, and the lone CR becomes one LF just as CR LF does in the
    // little-endian file. The third file has no mark and mixes both line ends. The empty file
    // loads with success and leaves only the end character.
    const Case cases[] = {
        {"little-endian.txt", {0xFF, 0xFE, 0x41, 0x00, 0x0D, 0x00, 0x0A, 0x00, 0x42, 0x30}, u"A\nあ"},
        {"big-endian.txt", {0xFE, 0xFF, 0x00, 0x41, 0x00, 0x0D, 0x30, 0x42}, u"A\nあ"},
        {"cp932.txt", Cp932(u"日本\r\n語\rです"), u"日本\n語\nです"},
        {"empty.txt", {}, u""},
    };
    for (const Case& c : cases) {
        WriteFile(c.name, c.bytes);
        FiledDocument document;
        ASSERT_EQ(Load(document, c.name), fr::kOk) << c.name;
        EXPECT_EQ(document.BodyText(), std::u16string(c.text) + std::u16string(kEndOfText)) << c.name;
    }
}

TEST_F(ForeignFormatTest, ABrokenTextFileGivesSixteenAndLeavesTheBodyAsItWas) {
    WriteFile("broken.txt", {0xFF, 0x41, 0x42, 0x00});  // 0xFF announces a byte-order mark that is not there
    FiledDocument document;
    document.InsertIntoBody(u"old");
    // Taken before the load so that the last check can show that the failed load did not put
    // another storage in the converter's place.
    const int32_t kept = document.file.Converter()->KeptStorage();
    EXPECT_EQ(Load(document, "broken.txt"), fr::kClassLibraryException);
    EXPECT_EQ(document.BodyText(), u"old" + std::u16string(kEndOfText));
    EXPECT_EQ(document.file.Converter()->KeptStorage(), kept);
}

TEST_F(ForeignFormatTest, AnInsertionPutsTheTextAtTheCaretWithoutResettingTheDocument) {
    WriteFile("insert.txt", Cp932(u"abc"));
    FiledDocument document;
    document.InsertIntoBody(u"XY");
    const int32_t kept = document.file.Converter()->KeptStorage();
    // The flag makes the load an insertion. The test's own text went directly into the store, and
    // the loaded "abc" lands in front of it at the start of the body.
    ASSERT_EQ(Load(document, "insert.txt", load_flag::kModeInsertion), fr::kOk);
    EXPECT_EQ(document.BodyText(), u"abcXY" + std::u16string(kEndOfText));
    // The scripted owner keeps a record of resets; an insertion must leave it empty, and the kept
    // storage must be the one from before.
    EXPECT_TRUE(document.resets.empty());
    EXPECT_EQ(document.file.Converter()->KeptStorage(), kept);
}

TEST_F(ForeignFormatTest, UnicodeTextAndLinkTextsMoveThroughTheirHandlers) {
    FiledDocument document;
    // The handler is attached to the converter and called directly, so these checks do not depend
    // on how the file layer picks a handler.
    CTextFormatHandler text;
    ASSERT_EQ(text.Attach(document.file.Converter(), nullptr), fr::kOk);
    document.InsertIntoBody(u"a\nあ");
    test::ByteStream unicode;
    ASSERT_EQ(text.SaveToData(&unicode, fc::kUnicodeText, 0, nullptr), fr::kOk);
    // The mark FF FE comes first, then each character with its low byte first. The single LF of
    // the body becomes 0D 00 0A 00, and U+3042 becomes 42 30.
    EXPECT_EQ(unicode.bytes, (Bytes{0xFF, 0xFE, 'a', 0, 0x0D, 0, 0x0A, 0, 0x42, 0x30}));
    // The text handler refuses a formats-only load with a result of its own, whereas the link
    // handler below answers kNotSupported to the same flag.
    EXPECT_EQ(text.LoadFromData(&unicode, fc::kText, load_flag::kModeFormats, nullptr), fr::kTextLoadMode);
    // A document without footnote text saves an empty one and is not given one by the save.
    test::ByteStream footnotes;
    ASSERT_EQ(text.SaveToData(&footnotes, fc::kFootnoteText, 0, nullptr), fr::kOk);
    EXPECT_TRUE(footnotes.bytes.empty());
    CTextStore* footnoteStore = nullptr;
    EXPECT_FALSE(GetDocumentModel(*document.GetControl())
                     ->GetTextStores()
                     ->FindStore(CDocTextStores::kFootnoteStoreId, footnoteStore));

    CLinkTextFormatHandler link;
    ASSERT_EQ(link.Attach(document.file.Converter(), nullptr), fr::kOk);
    struct Case {
        int32_t code;
        std::u16string_view text;
    };
    // Both codes read the same two rows. The first gives each field a line of its own, the second
    // joins the fields of a row with a tab. Both end the last row with a line break although the
    // source has none there. The second pass expects only its own text, so the load replaces the
    // body.
    for (const Case& c : {Case{fc::kLinkText1, u"a\nb\nc\n"}, Case{fc::kLinkText2, u"a\tb\nc\n"}}) {
        test::ByteStream csv(Cp932(u"a,b\r\nc"));
        ASSERT_EQ(link.LoadFromData(&csv, c.code, 0, nullptr), fr::kOk) << c.code;
        EXPECT_EQ(document.BodyText(), std::u16string(c.text) + std::u16string(kEndOfText)) << c.code;
    }
    test::ByteStream ignored;
    EXPECT_EQ(link.LoadFromData(&ignored, fc::kLinkText1, load_flag::kModeFormats, nullptr), fr::kNotSupported);
    EXPECT_EQ(link.SaveToData(&ignored, fc::kLinkText1, 1, nullptr), fr::kNotSupported);
}

TEST_F(ForeignFormatTest, AnRtfLoadBringsTheTextInThroughANativeStorage) {
    FiledDocument document;
    document.InsertIntoBody(u"replaced");
    CRtfFormatHandler rtf;
    ASSERT_EQ(rtf.Attach(document.file.Converter(), nullptr), fr::kOk);
    const std::string source = R"({\rtf1\ansi{\fonttbl{\f0 x;}}\uc1\u26085?\u26412? a\par b})";
    test::ByteStream data(Bytes(source.begin(), source.end()));
    ASSERT_EQ(rtf.LoadFromData(&data, fc::kRtf, 0, nullptr), fr::kOk);
    EXPECT_EQ(document.BodyText(), u"日本 a\nb" + std::u16string(kEndOfText));

    test::ByteStream bad(Cp932(u"not rtf"));
    // Input that does not start as RTF fails with a detail in the file object, and the body keeps
    // the text of the load before it.
    EXPECT_EQ(rtf.LoadFromData(&bad, fc::kRtf, 0, nullptr), fr::kControlError);
    EXPECT_NE(document.file.ErrorDetail(), 0u);
    EXPECT_EQ(document.BodyText(), u"日本 a\nb" + std::u16string(kEndOfText));
}

TEST_F(ForeignFormatTest, AnRtfLoadTakesThePageSetupOfTheRtf) {
    FiledDocument document;
    CRtfFormatHandler rtf;
    ASSERT_EQ(rtf.Attach(document.file.Converter(), nullptr), fr::kOk);
    // A4 landscape with margins of 1 inch and 0.5 inch; then a paper of a size of its own.
    const std::string a4 = R"({\rtf1{\fonttbl{\f0 x;}}\paperw16838\paperh11906\margl1440\margr1440\margt720\margb720 a})";
    test::ByteStream data(Bytes(a4.begin(), a4.end()));
    ASSERT_EQ(rtf.LoadFromData(&data, fc::kRtf, 0, nullptr), fr::kOk);
    const CDocPageLayout& layout = GetDocumentModel(*document.GetControl())->GetStyleSheet()->DocPageLayout();
    // RTF measures in twips, 1440 to the inch, and the layout in hundredths of a millimetre, 2540
    // to the inch. With integer division 16838 becomes 29700 and 11906 becomes 21000, the sides of
    // an A4 sheet lying on its long side.
    EXPECT_EQ(layout.PaperWidth, (16838 * 2540 + 36) / 1440);
    EXPECT_EQ(layout.PaperHeight, (11906 * 2540 + 36) / 1440);
    EXPECT_EQ(layout.LeftMargin, 2540);
    EXPECT_EQ(layout.TopMargin, 1270);
    EXPECT_EQ(layout.TextFlow, 0);
    // The layout keeps the paper's number raised by 10; a sheet that matches no known paper has 0
    // here, as the second load shows.
    EXPECT_EQ(layout.PaperKind, plat::kPaperA4 + 10);
    EXPECT_EQ(plat::ReadPrintSettings(layout.PrintSetup).orientation, 1);

    // The margins differ on three sides so that the checks can tell which one went where when
    // \vertdoc turns the page.
    const std::string vertical = R"({\rtf1{\fonttbl{\f0 x;}}\vertdoc\paperw11000\paperh15000\margl1000\margr1000\margt2000\margb3000 a})";
    test::ByteStream verticalData(Bytes(vertical.begin(), vertical.end()));
    ASSERT_EQ(rtf.LoadFromData(&verticalData, fc::kRtf, 0, nullptr), fr::kOk);
    const CDocPageLayout& turned = GetDocumentModel(*document.GetControl())->GetStyleSheet()->DocPageLayout();
    EXPECT_EQ(turned.TextFlow, 1);
    // The layout's width comes from the file's height: 15000 twips give 26458. The left margin
    // comes from the bottom one, 3000 twips or 5291, and the top from the left one, 1000 twips or
    // 1763.
    EXPECT_EQ(turned.PaperWidth, (15000 * 2540 + 36) / 1440) << "width and height exchanged";
    EXPECT_EQ(turned.LeftMargin, (3000 * 2540 + 36) / 1440) << "the new left is the old bottom";
    EXPECT_EQ(turned.TopMargin, (1000 * 2540 + 36) / 1440) << "the new top is the old left";
    EXPECT_EQ(turned.PaperKind, 0) << "a paper of its own size";
    // The print settings keep the sheet unturned, with the file's own width, and count in tenths
    // of a millimetre. Hence the divisor is ten times larger: 11000 twips give 1940.
    EXPECT_EQ(plat::ReadPrintSettings(turned.PrintSetup).paperWidth, (11000 * 2540 + 36) / 14400);
}

TEST_F(ForeignFormatTest, AnRtfSaveLaysTheDocumentOutAndWritesItsText) {
    FiledDocument document;
    document.InsertIntoBody(u"日本\n{語}");
    CALayoutManager* layout = GetLayoutManager(*document.GetControl());
    ASSERT_NE(layout, nullptr);
    // Inserting text does not lay it out. The check before the save makes the later one
    // meaningful: the RTF save itself has to complete the layout.
    EXPECT_EQ(layout->IsMainTextComplete(), 0);
    ASSERT_EQ(SaveAs(document, converter_name::kRtf, "plain.rtf"), fr::kOk);
    EXPECT_NE(layout->IsMainTextComplete(), 0);
    const std::string plain = AsString(ReadFile("plain.rtf"));
    EXPECT_TRUE(plain.starts_with("{\\rtf1")) << plain;
    // The two kanji are written as their code page 932 bytes, 93 FA and 96 7B, and the run's group
    // closes before the paragraph ends.
    EXPECT_NE(plain.find("\\'93\\'fa\\'96\\'7b}\\par\r\n\\pard "), std::string::npos) << plain;
    // The brace of the text is escaped with a backslash, and its run closes right after it. The
    // kanji that follows belongs to another script and so starts a group with its own \plain.
    EXPECT_NE(plain.find("\\{}{\\plain"), std::string::npos) << "runs split by script: " << plain;
    EXPECT_NE(plain.find(" \\'8c\\'ea}{\\plain"), std::string::npos) << plain;

    ASSERT_EQ(SaveAs(document, converter_name::kWord, "word.rtf"), fr::kOk);
    EXPECT_EQ(AsString(ReadFile("word.rtf")), plain) << "Word reads the same RTF";
}

// A load through "Auto" reaches the handler of the class that the library tells from the file's
// first bytes.
TEST_F(ForeignFormatTest, AnAutoLoadTakesTheHandlerOfTheClassTheFirstBytesTell) {
    // The page starts with a tab, so the HTML case also shows that white space before the document
    // type does not hide it.
    const std::u16string_view page = u"\t<!DOCTYPE html>\n<HTML><body><p>一</p><p>二</p></body></HTML>";
    const std::string rtf = R"({\rtf1\ansi{\fonttbl{\f0 x;}}\uc1\u26085?\u26412? a\par b})";
    struct Case {
        const char* name;
        Bytes bytes;
        int32_t htmlAsHtml;
        int32_t code;
        std::u16string_view text;
    };
    // The HTML reader's parser takes its rule file from the HTML options.
    ASSERT_EQ(plat::CurrentRegistry().SetValue(plat::RegistryRoot::LocalMachine, kHtmlOptionsKey, kHtmlRuleValue,
                                               plat::RegistryValue::String(
                                                   std::u16string(plat::html::InstalledParserRuleFile()))),
              plat::RegStatus::Success);
    // The last two cases hold the same bytes and differ only in the HTML switch: with 1 the tags
    // are interpreted and each paragraph ends in a line break, with 0 the source comes in as plain
    // text, tags included.
    const Case cases[] = {
        {"hand.rtf", Bytes(rtf.begin(), rtf.end()), 1, fc::kRtf, u"日本 a\nb"},
        {"utf16.txt", {0xFF, 0xFE, 0x42, 0x30, 0x0D, 0x00, 0x0A, 0x00, 'b', 0x00}, 1, fc::kUnicodeText, u"あ\nb"},
        {"cp932.txt", Cp932(u"漢字\r\nかな"), 1, fc::kText, u"漢字\nかな"},
        {"page.html", Cp932(page), 1, fc::kHtml, u"一\n二\n"},
        {"page-as-text.html", Cp932(page), 0, fc::kText, page},
    };
    for (const Case& c : cases) {
        WriteFile(c.name, c.bytes);
        FiledDocument document;
        // Old text is put in first so that the body check also proves that the load replaced it.
        document.InsertIntoBody(u"old");
        document.file.SetHtmlAsHtml(c.htmlAsHtml);
        document.file.Converter()->SetConverterName(converter_name::kAuto);
        ASSERT_EQ(Load(document, c.name), fr::kOk) << c.name;
        EXPECT_EQ(document.file.Converter()->KeptCode(), c.code) << c.name;
        EXPECT_EQ(document.BodyText(), std::u16string(c.text) + std::u16string(kEndOfText)) << c.name;
    }
}

TEST_F(ForeignFormatTest, AForeignSaveWritesItsFormatAndLoadsBackWithTheSameText) {
    // The braces are special characters in RTF, so they come back only if the save escapes them
    // and the load undoes it.
    const std::u16string text = u"日本\n{語} a";
    struct Case {
        const char* name;
        std::u16string_view converterName;
        std::u16string_view codeSet;
        int32_t savedCode;
        std::string_view fileStart;
        int32_t loadedCode;
    };
    // The code kept after a save need not be the one kept after loading the file. A Word save
    // keeps kWordThroughRtf, but its file is RTF and loads as kRtf. The two text cases share a
    // converter name and differ in the code set.
    const Case cases[] = {
        {"saved.rtf", converter_name::kRtf, u"", fc::kRtf, "{\\rtf1", fc::kRtf},
        {"word.rtf", converter_name::kWord, u"", fc::kWordThroughRtf, "{\\rtf1", fc::kRtf},
        {"saved.txt", converter_name::kText, u"", fc::kText, "\x93\xFA", fc::kText},
        {"unicode.txt", converter_name::kText, u"unicode", fc::kUnicodeText, "\xFF\xFE", fc::kUnicodeText},
    };
    for (const Case& c : cases) {
        {
            FiledDocument writer;
            writer.InsertIntoBody(text);
            CLoadSaveOptions options;
            // An empty name leaves the text save at code page 932, whose first kanji is 93 FA;
            // "unicode" turns it to UTF-16 with a leading FF FE.
            options.codeSetName = c.codeSet;
            ASSERT_EQ(SaveAs(writer, c.converterName, c.name, &options), fr::kOk) << c.name;
            EXPECT_EQ(writer.file.Converter()->KeptCode(), c.savedCode) << c.name;
        }
        EXPECT_TRUE(AsString(ReadFile(c.name)).starts_with(c.fileStart)) << c.name;
        FiledDocument reader;
        // The reader is told nothing of the format written, so the kept code below comes from the
        // file's contents.
        reader.file.Converter()->SetConverterName(converter_name::kAuto);
        ASSERT_EQ(Load(reader, c.name), fr::kOk) << c.name;
        EXPECT_EQ(reader.file.Converter()->KeptCode(), c.loadedCode) << c.name;
        EXPECT_EQ(reader.BodyText(), text + std::u16string(kEndOfText)) << c.name;
    }
}

}  // namespace
}  // namespace vlk
