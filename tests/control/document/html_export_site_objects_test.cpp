// The HTML export's pictures-and-controls section over a real document: control frames made as
// the import makes them, read back with their items, controls and presentations; and a picture
// of the document saved with its page, copied beside it or linked where it lies.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "control/document/html_export_site_provider.h"
#include "control/document/html_import_site_provider.h"
#include "control/html/html_control_driver.h"
#include "control/html/html_export_objects.h"
#include "control/html/html_import_session.h"
#include "control/html/html_import_site.h"
#include "control/html/html_link_list.h"
#include "control/html/html_object_builder.h"
#include "control/html/html_options.h"
#include "control/html/html_writer.h"
#include "control/fileio/format_transfer.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "platform/modules/html/html_parser_library.h"
#include "platform/registry/registry.h"
#include "platform/text/code_page_932.h"
#include "platform/util/path_map.h"
#include "platform/util/utf16_string.h"
#include "tests/control/document/fixed_document_environment.h"
#include "tests/control/textstore/persistence/byte_stream.h"
#include "tests/support/scoped_registry.h"
#include "tests/support/temp_folder.h"
#include "platform/gfx/picture.h"
#include "platform/modules/html/html_model_library.h"
#include "platform/modules/html/html_model_records.h"
#include "platform/modules/module_table.h"
#include "platform/objects/html_controls.h"
#include "platform/objects/stand_in_servers.h"
#include "tests/control/document/filed_document.h"

namespace vlk::html_export_site_objects_test {
namespace {

namespace fs = std::filesystem;
namespace sw = plat::html::solid_word;

// TMPDIR, which names the private temporary folder's place, for one test.
class ScopedTemporaryFolder {
public:
    explicit ScopedTemporaryFolder(const fs::path& folder) {
        // The value is copied at once, since setenv may invalidate the pointer getenv returned.
        // The optional keeps an unset variable apart from one set to an empty string.
        if (const char* previous = ::getenv("TMPDIR")) previous_ = previous;
        static_cast<void>(::setenv("TMPDIR", folder.c_str(), 1));
    }
    ~ScopedTemporaryFolder() {
        // A variable that was unset before is removed again; setting it to an empty string would
        // not be the same state.
        if (previous_) static_cast<void>(::setenv("TMPDIR", previous_->c_str(), 1));
        else static_cast<void>(::unsetenv("TMPDIR"));
    }
    // A copy would restore the variable a second time, possibly over a later change.
    ScopedTemporaryFolder(const ScopedTemporaryFolder&) = delete;
    ScopedTemporaryFolder& operator=(const ScopedTemporaryFolder&) = delete;

private:
    std::optional<std::string> previous_;
};

// The import site makes frames in the model and the export site reads the same model back, so no
// file lies between writing and reading.
class HtmlExportSiteObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(plat::objects::RegisterHtmlControls(plat::TheClassRegistry()), plat::S_OK);
        ASSERT_TRUE(plat::EnsureHtmlModelLibraryRegistered(plat::TheModuleTable()));
        document.InsertIntoBody(u"本文です");
    }

    // The values set here are the ones the tests below read back. The size is in hundredths of a
    // millimetre: 2540 by 1270 is 1 by 0.5 inch, or 96 by 48 pixels at 96 per inch.
    int32_t MakeMovieFrame() {
        HtmlControlFrameRequest request;
        request.progId = plat::objects::kMovieControlProgId;
        request.size = {2540, 1270};
        const int32_t frame = importSite.CreateControlFrame(request);
        // A negative index is passed on for the test to assert on, before any setter is called
        // with it.
        if (frame < 0) return frame;
        importSite.SetFrameOleState(frame, 2);
        EXPECT_TRUE(importSite.SetFrameHyperlink(frame, u"next.htm", u"_top"));
        EXPECT_TRUE(importSite.SetFrameSourceUrl(frame, u"http://h/m.avi"));
        CHtmlControlDriver movie(importSite.FrameControlDispatch(frame));
        EXPECT_EQ(movie.SetTextByName(u"FileName", u"C:\\media\\m.avi"), plat::S_OK);
        return frame;
    }

    // Order matters: the model comes from the document and both sites refer to the model, so the
    // document is built first and destroyed last.
    document_test::FiledDocument document;
    CDocumentModel& model = *GetDocumentModel(*document.GetControl());
    CHtmlImportSiteProvider importSite{model, nullptr};
    CHtmlExportSiteProvider site{model, nullptr};
};

TEST_F(HtmlExportSiteObjectsTest, ControlFramesReadBackWithTheirItems) {
    EXPECT_TRUE(site.ObjectFrames().empty());
    const int32_t frame = MakeMovieFrame();
    ASSERT_GE(frame, 0);
    // The frame has no anchor in the body, so the list is made from the frames themselves and not
    // from the text.
    EXPECT_EQ(site.ObjectFrames(), std::vector<int32_t>{frame});

    HtmlObjectFrame info;
    ASSERT_TRUE(site.ReadObjectFrame(frame, info));
    EXPECT_EQ(info.progId, plat::objects::kMovieControlProgId);
    EXPECT_EQ(info.type, 0);
    EXPECT_EQ(info.oleState, 2);
    EXPECT_EQ(info.size, (plat::gfx::Size{2540, 1270}));
    EXPECT_EQ(info.linkUrl, u"next.htm");
    EXPECT_EQ(info.linkTarget, u"_top");
    EXPECT_EQ(info.sourceUrl, u"http://h/m.avi");
    EXPECT_EQ(CHtmlControlDriver(site.ObjectDispatch(frame)).GetTextByName(u"FileName"), u"C:\\media\\m.avi");
    EXPECT_NE(plat::objects::HtmlControlStateOf(site.ObjectControl(frame).Get()), nullptr);
    EXPECT_NE(site.ObjectPresentation(frame, {96, 48}), nullptr);
    // A size with no width has no presentation to draw, and null is the answer.
    EXPECT_EQ(site.ObjectPresentation(frame, {0, 48}), nullptr);

    // The document has one frame, so the next index does not exist. Each reader must answer that
    // with false or null.
    EXPECT_FALSE(site.ReadObjectFrame(frame + 1, info));
    EXPECT_FALSE(site.ObjectDispatch(frame + 1));
    EXPECT_EQ(site.ObjectPresentation(frame + 1, {96, 48}), nullptr);
}

// Follows one frame through ObjectSolid with a session set up by hand, so the record can be
// examined without writing a page.
TEST_F(HtmlExportSiteObjectsTest, TheSolidOfAFrameThroughTheDocument) {
    const int32_t frame = MakeMovieFrame();
    ASSERT_GE(frame, 0);
    HtmlExportSession session;
    session.site = &site;
    session.fileName = u"C:\\web\\page.htm";
    session.outputKind = 1;
    session.settings.saveKind = 3;
    const auto solid = ObjectSolid(session, frame);
    ASSERT_TRUE(solid);
    // The record is an array of machine words, some holding numbers and some pointers; the sw
    // constants name the places.
    const auto& words = reinterpret_cast<const plat::html::HtmlSolidRecord*>(solid->Record)->words;
    EXPECT_EQ(words[sw::kType], plat::html::kSolidPicture);
    EXPECT_EQ(words[sw::kAlignment], 3);
    // The frame's 2540 by 1270 has become pixels: 2540 * 96 / 2540 = 96 and 1270 * 96 / 2540 = 48.
    EXPECT_EQ(words[sw::kWidth], 96);
    EXPECT_EQ(words[sw::kHeight], 48);
    // This word is a pointer to text, copied into a string while solid is still alive. It is the
    // source URL set on the frame and not the control's local file C:\media\m.avi.
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(words[sw::kMovieSource])), u"http://h/m.avi");
    EXPECT_EQ(solid->Url, u"next.htm");
}

// A picture frame built in the body as the import builds one, its control showing a file of
// drive Q:, and the document saved as an HTML page into Q:\out.
class HtmlSavePictureTest : public HtmlExportSiteObjectsTest {
protected:
    void SetUp() override {
        HtmlExportSiteObjectsTest::SetUp();
        // Drive Q: leads to the temporary folder, so Windows paths and file URLs in these tests
        // reach real files: Q:\pics\p.gif is pics/p.gif below it.
        ASSERT_TRUE(plat::ProcessPathMapper().MapDrive(u'Q', folder.Path().string()));
        fs::create_directories(folder.Path() / "pics");
        fs::create_directories(folder.Path() / "out");
        // Not a complete image, only bytes to recognise: the test checks that the copy is
        // identical.
        std::ofstream(folder.Path() / "pics" / "p.gif", std::ios::binary) << "GIF89a picture";
        ASSERT_EQ(registry.SetValue(plat::RegistryRoot::LocalMachine, kHtmlOptionsKey, kHtmlRuleValue,
                                    plat::RegistryValue::String(std::u16string(plat::html::InstalledParserRuleFile()))),
                  plat::RegStatus::Success);
    }
    void TearDown() override {
        for (int32_t i = 0; i < links.Count(); ++i) {
            for (int32_t u = 0, n = links.GetUseCount(i); u < n; ++u) {
                // The cells the import handed to the list are deleted here, one per use, before
                // Clear drops the entries through which they are reached.
                HtmlLinkCell* cell = nullptr;
                int32_t frame = 0;
                if (links.GetUse(i, u, cell, frame)) delete cell;
            }
        }
        links.Clear();
        // The path mapper serves the whole process, so a mapping left in place would be seen by
        // later tests.
        plat::ProcessPathMapper().UnmapDrive(u'Q');
    }

    void BuildPicture() {
        CTextStore* body = nullptr;
        ASSERT_TRUE(model.GetTextStores()->FindStore(0, body));
        HtmlImportSession session;
        session.site = &importSite;
        session.body = body;
        session.links = &links;
        // In a file URL the bar stands for the colon of the drive, so this is Q:\web\index.htm.
        session.baseUrl = u"file:///Q|/web/index.htm";
        session.charsPerLine = 40;
        session.textWidth = 16000;
        session.textHeight = 24000;
        plat::html::HtmlSolidRecord record;
        // The word stores the address of a string literal, which lives as long as the program, so
        // it remains valid after packing.
        record.words[sw::kPictureSource] = reinterpret_cast<plat::ModuleWord>(u"a.gif");
        HtmlSolidObject solid;
        solid.record = &record;
        std::array<HtmlObjectWord, kMaxHtmlObjectWords> words{};
        ASSERT_TRUE(solid.Pack(html_kind::kPicture, words));
        ASSERT_EQ(BuildHtmlObject(session, html_kind::kPicture, words, 1), 1);
        // Exactly one frame must exist, because the next line takes the first without looking
        // further.
        ASSERT_EQ(site.ObjectFrames().size(), 1u);
        const int32_t frame = site.ObjectFrames()[0];
        // The import's object step would hand the control its fetched file; here the file of Q:.
        void* found = nullptr;
        // QueryInterface returns a reference the caller owns. Attach takes it over without adding
        // another, so the pointer's destructor releases it once.
        ASSERT_EQ(site.ObjectControl(frame)->QueryInterface(plat::objects::IID_HtmlPictureControl, &found), plat::S_OK);
        const auto picture = plat::ComPtr<plat::objects::IHtmlPictureControl>::Attach(
            static_cast<plat::objects::IHtmlPictureControl*>(found));
        ASSERT_EQ(picture->SetFileName(u"Q:\\pics\\p.gif"), plat::S_OK);
        // With the source URL emptied, the page can no longer point to a.gif, and the control's
        // own file p.gif is what the save goes by.
        ASSERT_TRUE(importSite.SetFrameSourceUrl(frame, u""));
    }

    // The page goes to memory while pictures go to disk in Q:\out. A failure is returned as
    // readable text, which the tests print when a search finds nothing.
    std::string Save() {
        std::unique_ptr<IHtmlExport> writer = model.GetFormatTransfer()->NewHtmlWriter(nullptr);
        test::ByteStream page;
        if (!writer || !writer->Open(u"file:///Q|/out/page.html")) return "(not opened)";
        if (writer->Write(&page) != html_write::kWritten) return "(not written)";
        const std::string_view bytes(reinterpret_cast<const char*>(page.bytes.data()), page.bytes.size());
        return plat::Utf16ToUtf8(plat::Cp932ToUtf16(bytes).value_or(u"(not code page 932)"));
    }
    // A file that cannot be opened reads as an empty string, so a missing copy fails the
    // comparison with its expected bytes.
    static std::string ReadFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    document_test::FixedDocumentEnvironment environment;
    plat::Registry registry;
    test_support::ScopedRegistry installed{registry};
    test_support::TempFolder folder{"kelto-html-save-picture"};
    CHtmlLinkList links;
};

TEST_F(HtmlSavePictureTest, APictureIsCopiedBesideThePageOrLinkedWhereItLies) {
    BuildPicture();
    std::string page = Save();
    EXPECT_NE(page.find("<IMG SRC=\"p.gif\""), std::string::npos) << page;
    EXPECT_EQ(ReadFile(folder.Path() / "out" / "p.gif"), "GIF89a picture");

    // Removes the first save's copy, so that its absence at the end speaks for the second save
    // alone.
    fs::remove(folder.Path() / "out" / "p.gif");
    model.GetFurtherParts().html.uploadKind = 3;
    page = Save();
    // The link is relative to the page's folder: from Q:\out one level up and then into pics.
    EXPECT_NE(page.find("<IMG SRC=\"../pics/p.gif\""), std::string::npos) << page;
    EXPECT_FALSE(fs::exists(folder.Path() / "out" / "p.gif"));
}

TEST_F(HtmlSavePictureTest, AnotherApplicationsObjectIsSavedAsAFigureBesideThePage) {
    ASSERT_EQ(plat::objects::RegisterStandInServers(plat::TheClassRegistry()), plat::S_OK);
    const fs::path temporary = folder.Path() / "tmp";
    fs::create_directories(temporary);
    // Set before the save, which asks for the temporary folder, and restored at the end of the
    // test while the folder still exists.
    const ScopedTemporaryFolder scoped(temporary);

    HtmlControlFrameRequest request;
    request.progId = plat::objects::kTestPictureProgId;
    request.size = {2540, 1270};
    const int32_t frame = importSite.CreateControlFrame(request);
    ASSERT_GE(frame, 0);
    // Its anchor in the body, as an embedded object standing in the text has it.
    CTextStore* body = nullptr;
    ASSERT_TRUE(model.GetTextStores()->FindStore(0, body));
    // The frame index as two 16-bit units, low half first. Index 3 would give {3, 0}.
    const char16_t data[2] = {static_cast<char16_t>(frame & 0xFFFF), static_cast<char16_t>(frame >> 16)};
    constexpr char16_t kText = 2;
    CTextFieldAccess fields(body, nullptr);
    // The anchor goes in at position 1, after the first character of the body, and has to take 27
    // units.
    ASSERT_EQ(fields.InsertField(1, 48, 0x100107, 0xFFFF, data, 2, 0, CTextFieldAccess::kVisibleParam, 1, &kText,
                                 nullptr, nullptr),
              27);

    const std::string page = Save();
    // The object has no picture file of its own, so the name comes from the page: page.html gives
    // page_fig1.gif. The pixel size again follows from 2540 by 1270.
    EXPECT_NE(page.find("<IMG SRC=\"page_fig1.gif\" WIDTH=\"96\" HEIGHT=\"48\""), std::string::npos) << page;
    // Four bytes are compared because GIF87a and GIF89a both begin this way. On a missing file
    // substr(0, 4) of the empty string gives an empty string and the check fails without an
    // exception.
    EXPECT_EQ(ReadFile(folder.Path() / "out" / "page_fig1.gif").substr(0, 4), "GIF8");
    // The figure may not remain in the private folder, named after the user id, below TMPDIR; only
    // the copy beside the page is kept.
    EXPECT_FALSE(fs::exists(temporary / ("kelto-" + std::to_string(::getuid())) / "page_fig1.gif"));
}

}  // namespace
}  // namespace vlk::html_export_site_objects_test
