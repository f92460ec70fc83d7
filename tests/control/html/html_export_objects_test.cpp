#include "control/html/html_export_objects.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "control/html/html_control_driver.h"
#include "control/html/html_export_site.h"
#include "control/html/html_link_list.h"
#include "platform/gfx/devices.h"
#include "platform/gfx/picture.h"
#include "platform/modules/html/html_model_library.h"
#include "platform/modules/html/html_model_records.h"
#include "platform/objects/html_controls.h"
#include "platform/util/path_map.h"
#include "tests/control/html/html_object_test_site.h"
#include "tests/support/temp_folder.h"

namespace vlk::export_objects_test {
namespace {

namespace fs = std::filesystem;
namespace sw = plat::html::solid_word;
namespace kind = html_control_kind;
using plat::html::HtmlSolidRecord;
using namespace plat::objects;

// Cuts each UTF-16 unit to one char, which keeps ASCII text intact but not Japanese; such text is
// compared as UTF-16 instead.
std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

std::string ReadFile(const fs::path& path) {
    // A file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    // The stream does not create folders, so the parents have to exist before it opens the file.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

const HtmlSolidRecord& RecordOf(const HtmlObjectSolid& solid) {
    // The solid keeps its record's address as an integer. The reference is valid as long as that
    // record is not released.
    return *reinterpret_cast<const HtmlSolidRecord*>(solid.Record);
}

std::string TextAt(const HtmlObjectSolid& solid, int word) {
    // Text words hold addresses too, with 0 for no text. This gives "(none)", so a missing link is
    // told apart from an empty one.
    const auto* text = reinterpret_cast<const char16_t*>(RecordOf(solid).words[word]);
    return text == nullptr ? "(none)" : Narrow(text);
}

class NoImportSite final : public IHtmlImportSite {};

// Embedded objects as the export reads them: stand-in controls made by ProgID, or objects of
// another application that only draw their presentation.
class ObjectsTestSite final : public IHtmlExportSite {
public:
    // What the site knows of one frame. The control may be null, in which case no interface is
    // handed out, and draws = false makes the presentation come back empty.
    struct Frame {
        HtmlObjectFrame info;
        plat::ComPtr<plat::IOleObject> control;
        bool draws = true;
    };

    IHtmlImportSite& EngineSite() override { return engine_; }
    std::vector<int32_t> ObjectFrames() override {
        // The map is ordered, so frames are listed by rising index whatever order they were added
        // in.
        std::vector<int32_t> result;
        for (const auto& [index, frame] : frames) result.push_back(index);
        return result;
    }
    bool ReadObjectFrame(int32_t frame, HtmlObjectFrame& out) override {
        const auto found = frames.find(frame);
        if (found == frames.end()) return false;
        out = found->second.info;
        return true;
    }
    plat::ComPtr<plat::IDispatch> ObjectDispatch(int32_t frame) override {
        const auto found = frames.find(frame);
        if (found == frames.end() || !found->second.control) return {};
        return plat::QueryInterfaceOrNull<plat::IDispatch>(found->second.control.Get(), plat::IID_IDispatch);
    }
    plat::ComPtr<plat::IUnknown> ObjectControl(int32_t frame) override {
        const auto found = frames.find(frame);
        if (found == frames.end() || !found->second.control) return {};
        return plat::ComPtr<plat::IUnknown>(found->second.control.Get());
    }
    std::shared_ptr<const plat::gfx::Picture> ObjectPresentation(int32_t frame, plat::gfx::Size pixels) override {
        // Recorded before the frame is looked up, so the list counts requests for a drawing,
        // including those that yield nothing.
        presented.push_back(pixels);
        const auto found = frames.find(frame);
        if (found == frames.end() || !found->second.draws) return {};
        const plat::gfx::Rect rect{0, 0, pixels.width, pixels.height};
        auto device = plat::gfx::PictureDevice::Create(rect, 1);
        if (!device || !device->FillRect(rect, 0x0000FF)) return {};
        return device->EndPicture();
    }

    // A frame standing in the text, 2540 x 1270 (96 x 48 pixels).
    Frame& Add(int32_t index, std::u16string_view progId) {
        // The returned reference stays valid when more frames are added, since map nodes do not
        // move. It ends when a test clears the frames.
        Frame& frame = frames[index];
        frame.info.progId = progId;
        frame.info.size = {2540, 1270};
        // State 1 gives a solid alignment of 1 for a frame in the text, the value expected where a
        // test leaves the state alone.
        frame.info.oleState = 1;
        frame.control = CHtmlObjectTestSite::Make(progId);
        return frame;
    }
    CHtmlControlDriver Driver(int32_t frame) { return CHtmlControlDriver(ObjectDispatch(frame)); }
    IHtmlPictureControl* Picture(int32_t frame) {
        void* found = nullptr;
        if (frames.at(frame).control->QueryInterface(IID_HtmlPictureControl, &found) != plat::S_OK) return nullptr;
        // Attach takes over the reference that QueryInterface already counted. Keeping the pointer
        // in the site lets the caller use the plain pointer without releasing it.
        pictures_.push_back(plat::ComPtr<IHtmlPictureControl>::Attach(static_cast<IHtmlPictureControl*>(found)));
        return pictures_.back().Get();
    }

    std::map<int32_t, Frame> frames;
    std::vector<plat::gfx::Size> presented;

private:
    NoImportSite engine_;
    std::vector<plat::ComPtr<IHtmlPictureControl>> pictures_;
};

// A drive Q: over the test's folder with the page at Q:\web\page.htm, pictures in Q:\pics, and
// the private temporary folder inside the test's folder.
class HtmlExportObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(RegisterHtmlControls(plat::TheClassRegistry()), plat::S_OK);
        ASSERT_TRUE(plat::EnsureHtmlModelLibraryRegistered(plat::TheModuleTable()));
        // Page, picture and media paths below are all written with this drive, so the mapping has
        // to stand before an export resolves them.
        ASSERT_TRUE(plat::ProcessPathMapper().MapDrive(u'Q', root_.Path().string()));
        // Remembered because the environment belongs to the process; an unset variable must be
        // told from an empty one when it is put back.
        const char* previous = ::getenv("TMPDIR");
        if (previous != nullptr) previousTmp_ = previous;
        ASSERT_EQ(::setenv("TMPDIR", (root_.Path() / "tmp").c_str(), 1), 0);
        fs::create_directories(root_.Path() / "tmp");
        fs::create_directories(root_.Path() / "web");
        WriteFile(root_.Path() / "pics" / "p.gif", "GIF89a picture");
        WriteFile(root_.Path() / "pics" / "p.png", "\x89PNG\r\n\x1a\n picture");
        session_.site = &site_;
        session_.links = &links_;
        session_.fileName = u"Q:\\web\\page.htm";
        // Output kind 1 places copies beside the page at its local path; with 0 no destination can
        // be found.
        session_.outputKind = 1;
    }
    void TearDown() override {
        // The drive and TMPDIR are shared by the whole process, so both are undone here lest the
        // next test see this one's folder.
        links_.Clear();
        plat::ProcessPathMapper().UnmapDrive(u'Q');
        if (previousTmp_) static_cast<void>(::setenv("TMPDIR", previousTmp_->c_str(), 1));
        else static_cast<void>(::unsetenv("TMPDIR"));
    }

    fs::path TempFolder() const { return root_.Path() / "tmp" / TempName(); }
    // The folder name carries the user id, so files of different users do not meet in one
    // temporary folder.
    static std::string TempName() { return "kelto-" + std::to_string(::getuid()); }
    // The rendered figure n as the linked-file list names it.
    std::string TempFigure(int n) const { return (TempFolder() / ("page_fig" + std::to_string(n) + ".gif")).string(); }

    // The linked files as "destination <- source (flag)".
    std::vector<std::string> Links() const {
        std::vector<std::string> result;
        for (int32_t i = 0; i < links_.Count(); ++i) {
            // A failed lookup is reported but still adds a line, so the comparison shows which
            // entry went wrong.
            std::u16string destination, source;
            EXPECT_TRUE(links_.GetNames(i, destination, source));
            result.push_back(Narrow(destination) + " <- " + Narrow(source) + " (" + std::to_string(links_.GetFlag(i)) + ")");
        }
        return result;
    }

    // What the writer does once the page is out: each file copied, then the temporary ones deleted.
    void CopyAndCleanUp() {
        // Copying finishes for the whole list before anything is deleted, because a source that is
        // removed first could no longer be copied.
        for (int32_t i = 0; i < links_.Count(); ++i) EXPECT_TRUE(links_.CopyForExport(i));
        for (int32_t i = 0; i < links_.Count(); ++i) {
            std::u16string destination, source;
            ASSERT_TRUE(links_.GetNames(i, destination, source));
            // Flag 0 marks a file that belongs to the user and has to stay; the rendered figures
            // carry 1 and are removed.
            if (links_.GetFlag(i) == 0) continue;
            const auto local = LocalPathOfLinkedFile(source);
            ASSERT_TRUE(local);
            fs::remove(*local);
        }
        links_.Clear();
    }

    // Declared first and therefore destroyed last, so the folder outlives the site, the links and
    // the session.
    test_support::TempFolder root_{"html-export-objects"};
    std::optional<std::string> previousTmp_;
    ObjectsTestSite site_;
    CHtmlLinkList links_;
    HtmlExportSession session_;
};

TEST(HtmlExportObjectKinds, ProgIdsAreComparedWhole) {
    const std::pair<std::u16string_view, int32_t> cases[] = {
        {kPictureControlProgId, kind::kPicture},   {kMovieControlProgId, kind::kMovie},
        {kPlugInControlProgId, kind::kPlugIn},     {kJavaControlProgId, kind::kApplet},
        {kMarqueeControlProgId, kind::kMarquee},   {kAnimationGifControlProgId, kind::kAnimatedPicture},
        {kAudioVideoControlProgId, kind::kAudioVideo}, {u"vl.picturectrl.1", kind::kOther},
        {u"VL.PictureCtrl", kind::kOther},         {u"Paint.Picture", kind::kOther},
        {u"", kind::kOther},
    };
    // The comparison heeds case and needs the version suffix: a lower-case ProgID and one without
    // its ending both count as another kind.
    for (const auto& [progId, expected] : cases) EXPECT_EQ(HtmlControlKindOf(progId), expected) << Narrow(progId);
}

TEST(HtmlExportObjectAlignment, SolidsAndMarquees) {
    // The four inputs, then the expected pair for a solid and the pair for a marquee. A block
    // value of -1 means no block alignment.
    struct Case {
        int32_t type, textAlign, hAlign, oleState;
        int32_t solid, block, marquee, marqueeBlock;
    };
    // Text alignment 5 makes a block of its own: the solid is 7, and hAlign picks the block, 1
    // giving 5, 2 giving 11 and other values 10. For an anchored frame with text alignment 4,
    // hAlign instead picks the solid itself: 1, 11 or 10. A marquee without a block falls back to
    // 1 there, where a picture would take a side.
    const Case cases[] = {
        // In the text: the OLE state decides, differently for a marquee.
        {0, 0, 0, 0, 9, -1, 9, -1},
        {0, 0, 0, 1, 1, -1, 1, -1},
        {0, 0, 0, 2, 3, -1, 3, -1},
        {0, 0, 0, 3, 7, -1, 7, -1},
        {0, 5, 1, 4, 9, -1, 7, -1},
        // Anchored to a paragraph.
        {1, 2, 0, 0, 11, -1, 1, -1},
        {1, 3, 0, 0, 10, -1, 1, -1},
        {1, 5, 1, 0, 7, 5, 7, 5},
        {1, 5, 2, 0, 7, 11, 7, 11},
        {1, 5, 7, 0, 7, 10, 7, 10},
        {1, 0, 1, 0, 11, -1, 1, -1},
        {1, 4, 1, 0, 1, -1, 1, -1},
        {1, 4, 2, 0, 11, -1, 1, -1},
        {1, 4, 3, 0, 10, -1, 1, -1},
        // Any other placement.
        {2, 5, 1, 0, 7, 5, 7, 5},
        {2, 5, 9, 0, 7, 10, 7, 10},
        {2, 2, 2, 0, 1, -1, 1, -1},
    };
    for (const Case& c : cases) {
        const HtmlSolidAlignment solid = SolidAlign(c.type, c.textAlign, c.hAlign, c.oleState);
        const HtmlSolidAlignment marquee = MarqueeAlign(c.type, c.textAlign, c.hAlign, c.oleState);
        // Names the failing row by type, text alignment, horizontal alignment and OLE state.
        const std::string where = std::to_string(c.type) + "/" + std::to_string(c.textAlign) + "/" +
                                  std::to_string(c.hAlign) + "/" + std::to_string(c.oleState);
        EXPECT_EQ(solid.Solid, c.solid) << where;
        EXPECT_EQ(solid.Block, c.block) << where;
        EXPECT_EQ(marquee.Solid, c.marquee) << where;
        EXPECT_EQ(marquee.Block, c.marqueeBlock) << where;
    }
}

TEST_F(HtmlExportObjectsTest, AnotherApplicationsObjectBecomesATemporaryGifCopiedBesideThePage) {
    ObjectsTestSite::Frame& frame = site_.Add(3, u"Paint.Picture.1");
    frame.info.linkUrl = u"http://h/next.htm";
    frame.info.linkTarget = u"_top";
    // The object has no control kind of its own, so its presentation is drawn at 96 x 48 pixels,
    // saved as a GIF in the temporary folder and linked under a name made from the page's.
    const auto solid = ObjectSolid(session_, 3);
    ASSERT_TRUE(solid);
    EXPECT_EQ(solid->Type, plat::html::kSolidPicture);
    EXPECT_EQ(TextAt(*solid, sw::kPictureSource), "page_fig1.gif");
    EXPECT_EQ(TextAt(*solid, sw::kMovieSource), "(none)");
    const auto& words = RecordOf(*solid).words;
    EXPECT_EQ(words[sw::kAlignment], 1);
    EXPECT_EQ(words[sw::kWidth], 96);
    EXPECT_EQ(words[sw::kHeight], 48);
    EXPECT_EQ(words[sw::kWidthUnit], 1);
    EXPECT_EQ(words[sw::kHeightUnit], 1);
    EXPECT_EQ(Narrow(solid->Url), "http://h/next.htm");
    EXPECT_EQ(Narrow(solid->Target), "_top");
    ASSERT_EQ(site_.presented.size(), 1u);
    EXPECT_EQ(site_.presented[0].width, 96);

    const fs::path rendered = TempFolder() / "page_fig1.gif";
    const std::string gif = ReadFile(rendered);
    EXPECT_EQ(gif.substr(0, 4), "GIF8");
    // The page names just the file, while the list holds where it goes and where it lies; the 1
    // marks it for deletion after the copy.
    const std::vector<std::string> expected = {"Q:\\web\\page_fig1.gif <- " + TempFigure(1) + " (1)"};
    EXPECT_EQ(Links(), expected);

    CopyAndCleanUp();
    EXPECT_EQ(ReadFile(root_.Path() / "web" / "page_fig1.gif"), gif);
    EXPECT_FALSE(fs::exists(rendered));
}

TEST_F(HtmlExportObjectsTest, WithoutCopiesAnotherApplicationsObjectHasNoPicture) {
    site_.Add(3, u"Paint.Picture.1");
    // Save kind 3 copies nothing. A rendered file would have no way to reach the page, so not even
    // a drawing is requested.
    session_.settings.saveKind = 3;
    const auto solid = ObjectSolid(session_, 3);
    ASSERT_TRUE(solid);
    EXPECT_EQ(TextAt(*solid, sw::kPictureSource), "(none)");
    EXPECT_TRUE(Links().empty());
    EXPECT_TRUE(site_.presented.empty());
}

TEST_F(HtmlExportObjectsTest, ARenderedFileWithNowhereToGoIsNotLeftBehind) {
    site_.Add(3, u"Paint.Picture.1");
    session_.outputKind = 0;  // where the page goes cannot be told
    const auto solid = ObjectSolid(session_, 3);
    ASSERT_TRUE(solid);
    EXPECT_EQ(TextAt(*solid, sw::kPictureSource), "(none)");
    // The drawing happens before the destination is known. When none is found, the temporary file
    // has to be removed at once, since no list entry remains to clean it up.
    EXPECT_EQ(site_.presented.size(), 1u);
    EXPECT_TRUE(Links().empty());
    EXPECT_TRUE(fs::is_empty(TempFolder()));
}

TEST_F(HtmlExportObjectsTest, AnObjectThatDrawsNothingIsLinkedWithoutAFile) {
    site_.Add(3, u"Paint.Picture.1").draws = false;
    const auto solid = ObjectSolid(session_, 3);
    ASSERT_TRUE(solid);
    // The name is given out and linked even though no file was written; the copy step then has to
    // accept a source that does not exist.
    EXPECT_EQ(TextAt(*solid, sw::kPictureSource), "page_fig1.gif");
    EXPECT_FALSE(fs::exists(TempFolder() / "page_fig1.gif"));
    CopyAndCleanUp();  // nothing to copy is no failure
    EXPECT_FALSE(fs::exists(root_.Path() / "web" / "page_fig1.gif"));
}

TEST_F(HtmlExportObjectsTest, RenderedFiguresNumberOnFromTheHighestFigureOfTheControls) {
    site_.Add(1, kPictureControlProgId);
    // The number is read from the control's file name, and the search ignores case. Of 4 and 2 the
    // higher counts, so rendered figures begin at 5 and cannot take the name of a figure already
    // in use.
    ASSERT_EQ(site_.Picture(1)->SetFileName(u"Q:\\pics\\old_fig4.gif"), plat::S_OK);
    site_.Add(2, kPictureControlProgId);
    ASSERT_EQ(site_.Picture(2)->SetFileName(u"Q:\\pics\\x_FIG2.gif"), plat::S_OK);
    site_.Add(5, u"Paint.Picture.1");
    site_.Add(6, u"Other.Object");
    const auto first = ObjectSolid(session_, 5);
    const auto second = ObjectSolid(session_, 6);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(TextAt(*first, sw::kPictureSource), "page_fig5.gif");
    EXPECT_EQ(TextAt(*second, sw::kPictureSource), "page_fig6.gif");
    EXPECT_EQ(session_.nextFigure, 7);
    // Computed once a save: a control changed later does not move the numbers back.
    ASSERT_EQ(site_.Picture(1)->SetFileName(u"Q:\\pics\\old_fig40.gif"), plat::S_OK);
    EnsureFirstFigureNumber(session_);
    // Two figures were used, 5 and 6, leaving 7 as the next number.
    EXPECT_EQ(session_.nextFigure, 7);

    // A new session computes its number afresh: the highest figure is now 40, so it begins at 41.
    // Without a site there are no controls to look at, and it begins at 1.
    HtmlExportSession fresh;
    fresh.site = &site_;
    EnsureFirstFigureNumber(fresh);
    EXPECT_EQ(fresh.nextFigure, 41);
    HtmlExportSession none;
    EnsureFirstFigureNumber(none);
    EXPECT_EQ(none.nextFigure, 1);
}

TEST_F(HtmlExportObjectsTest, PictureControlLinks) {
    struct Case {
        const char* name;
        int32_t saveKind;
        std::u16string file, source;
        std::string link;
        std::vector<std::string> links;
    };
    const std::string rendered = TempFigure(1);
    // With save kind 3 the source URL wins over the file, and a file is linked relative to the
    // page: from Q:\web to Q:\pics is ../pics. With copying on, a source URL with a query is kept
    // first, then an existing file of a kind the page can show is copied. A missing file or a PNG
    // is replaced by a rendered GIF. The source URL serves last, when there is no file.
    const Case cases[] = {
        {"save kind 3 links the file where it lies", 3, u"Q:\\pics\\p.gif", u"", "../pics/p.gif", {}},
        {"save kind 3 prefers the source URL", 3, u"Q:\\pics\\p.gif", u"http://h/p.gif", "http://h/p.gif", {}},
        {"a query is kept with copying on", 1, u"Q:\\pics\\p.gif", u"http://h/p.cgi?n=1", "http://h/p.cgi?n=1", {}},
        {"a picture is copied beside the page", 1, u"Q:\\pics\\p.gif", u"http://h/p.gif", "p.gif",
         {"Q:\\web\\p.gif <- Q:\\pics\\p.gif (0)"}},
        {"no file: the source URL", 1, u"", u"Q:\\pics\\p.gif", "../pics/p.gif", {}},
        {"no file and no source URL: no link", 1, u"", u"", "(none)", {}},
        {"a missing file is rendered", 1, u"Q:\\pics\\gone.gif", u"", "page_fig1.gif",
         {"Q:\\web\\page_fig1.gif <- " + rendered + " (1)"}},
        {"a kind the page cannot show is rendered", 1, u"Q:\\pics\\p.png", u"", "page_fig1.gif",
         {"Q:\\web\\page_fig1.gif <- " + rendered + " (1)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        links_.Clear();
        // 0 means not computed yet, so rendered names begin again at page_fig1. Without this a
        // later case would get page_fig2.
        session_.nextFigure = 0;
        session_.settings.saveKind = c.saveKind;
        site_.frames.clear();
        ObjectsTestSite::Frame& frame = site_.Add(1, kPictureControlProgId);
        frame.info.sourceUrl = c.source;
        // The property is left unset for an empty name, which tests a control that was never given
        // a file.
        if (!c.file.empty()) ASSERT_EQ(site_.Picture(1)->SetFileName(c.file.c_str()), plat::S_OK);
        const auto solid = ObjectSolid(session_, 1);
        ASSERT_TRUE(solid);
        EXPECT_EQ(solid->Type, plat::html::kSolidPicture);
        EXPECT_EQ(TextAt(*solid, sw::kPictureSource), c.link);
        EXPECT_EQ(Links(), c.links);
    }
}

TEST_F(HtmlExportObjectsTest, MediaControlsLinkTheirFiles) {
    WriteFile(root_.Path() / "media" / "m.avi", "RIFF");
    struct Case {
        std::u16string_view progId;
        std::u16string_view property;
        int word;
        int32_t loop;
    };
    // Each row pairs the property that names the file with the record word that must receive it.
    // The animated picture uses the picture word, the other two the movie word.
    const Case cases[] = {
        {kMovieControlProgId, u"FileName", sw::kMovieSource, -1},
        {kAudioVideoControlProgId, u"FileName", sw::kMovieSource, 0},
        {kAnimationGifControlProgId, u"Picture", sw::kPictureSource, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.progId));
        site_.frames.clear();
        links_.Clear();
        session_.settings.saveKind = 1;
        site_.Add(1, c.progId).info.sourceUrl = u"http://h/m.avi";
        ASSERT_EQ(site_.Driver(1).SetTextByName(c.property, u"Q:\\media\\m.avi"), plat::S_OK);
        auto solid = ObjectSolid(session_, 1);
        ASSERT_TRUE(solid);
        EXPECT_EQ(solid->Type, plat::html::kSolidPicture);
        EXPECT_EQ(TextAt(*solid, c.word), "m.avi");
        // The other source word must stay empty, or the page would name two sources for one
        // object.
        EXPECT_EQ(TextAt(*solid, c.word == sw::kMovieSource ? sw::kPictureSource : sw::kMovieSource), "(none)");
        EXPECT_EQ(RecordOf(*solid).words[16], c.loop);
        EXPECT_EQ(Links(), std::vector<std::string>{"Q:\\web\\m.avi <- Q:\\media\\m.avi (0)"});

        // The same control again with copying off: the source URL is linked in place of the copied
        // name, and the list stays empty.
        links_.Clear();
        session_.settings.saveKind = 3;
        solid = ObjectSolid(session_, 1);
        ASSERT_TRUE(solid);
        EXPECT_EQ(TextAt(*solid, c.word), "http://h/m.avi");
        EXPECT_TRUE(Links().empty());
    }
}

TEST_F(HtmlExportObjectsTest, PlugInRecordIsFilledByItsControlAndHoldsNoStaleText) {
    ObjectsTestSite::Frame& frame = site_.Add(1, kPlugInControlProgId);
    // An anchored frame with text alignment 5 and hAlign 2 has solid alignment 7 and block
    // alignment 11, matching the alignment table.
    frame.info.type = 1;
    frame.info.textAlign = 5;
    frame.info.hAlign = 2;
    WriteFile(root_.Path() / "media" / "tune.mid", "MThd");
    CHtmlControlDriver driver = site_.Driver(1);
    ASSERT_EQ(driver.SetText(html_member::kFile, u"Q:\\media\\tune.mid"), plat::S_OK);
    // What the import gave the control: its words, an address of that time among them.
    HtmlSolidRecord given{};
    given.words[sw::kType] = plat::html::kSolidPlugIn;
    given.words[sw::kWidthUnit] = 2;
    given.words[6] = 77;
    // Stands for an address that is no longer valid. The export has to replace it before the text
    // is read, as following it would crash.
    given.words[sw::kPlugInSource] = 0x1234;
    ASSERT_EQ(driver.CallWithRecord(html_member::kPlugInTake,
                                    {reinterpret_cast<uint8_t*>(given.words.data()), sizeof(given.words)}),
              plat::S_OK);

    const auto solid = ObjectSolid(session_, 1);
    ASSERT_TRUE(solid);
    EXPECT_EQ(solid->Type, plat::html::kSolidPlugIn);
    EXPECT_EQ(solid->BlockAlignment, 11);
    const auto& words = RecordOf(*solid).words;
    EXPECT_EQ(words[sw::kType], plat::html::kSolidPlugIn);
    // Alignment, size and units come from the frame as it is now, so the width unit 2 given
    // earlier becomes 1. Word 6 belongs to the control and passes through unchanged.
    EXPECT_EQ(words[sw::kAlignment], 7);
    EXPECT_EQ(words[sw::kWidth], 96);
    EXPECT_EQ(words[sw::kWidthUnit], 1);
    EXPECT_EQ(words[sw::kHeight], 48);
    EXPECT_EQ(words[6], 77);
    EXPECT_EQ(TextAt(*solid, sw::kPlugInSource), "tune.mid");
    // These words were never given a value, so anything but 0 would be left over from somewhere
    // else.
    for (int word = 10; word < 18; ++word) EXPECT_EQ(words[word], 0) << word;
}

TEST_F(HtmlExportObjectsTest, AppletClassFileIsSplitIntoNameAndFolder) {
    site_.Add(1, kJavaControlProgId);
    WriteFile(root_.Path() / "java" / "Clock.class", "\xCA\xFE\xBA\xBE");
    CHtmlControlDriver driver = site_.Driver(1);
    ASSERT_EQ(driver.SetText(html_member::kFile, u"Q:\\java\\Clock.class"), plat::S_OK);
    ASSERT_EQ(driver.SetText(html_member::kAppletText, u"<PARAM NAME=\"tz\" VALUE=\"9\">"), plat::S_OK);
    HtmlSolidRecord given{};
    given.words[sw::kType] = plat::html::kSolidApplet;
    // Three invalid addresses: code, code base and parameters each have to be overwritten by the
    // export. Word 12 is an ordinary number and has to survive.
    given.words[sw::kAppletCode] = 0x10;
    given.words[sw::kAppletCodeBase] = 0x20;
    given.words[sw::kAppletParams] = 0x30;
    given.words[12] = 5;
    ASSERT_EQ(driver.CallWithRecord(html_member::kJavaTake,
                                    {reinterpret_cast<uint8_t*>(given.words.data()), sizeof(given.words)}),
              plat::S_OK);

    auto solid = ObjectSolid(session_, 1);
    ASSERT_TRUE(solid);
    EXPECT_EQ(solid->Type, plat::html::kSolidApplet);
    // With copying on, the class file lands beside the page, so its bare name is enough to find
    // it.
    EXPECT_EQ(TextAt(*solid, sw::kAppletCode), "Clock.class");
    EXPECT_EQ(TextAt(*solid, sw::kAppletParams), "<PARAM NAME=\"tz\" VALUE=\"9\">");
    EXPECT_EQ(RecordOf(*solid).words[12], 5);
    EXPECT_EQ(Links(), std::vector<std::string>{"Q:\\web\\Clock.class <- Q:\\java\\Clock.class (0)"});

    // Copying off: the class file where it lies, its folder relative to the page.
    links_.Clear();
    session_.settings.saveKind = 3;
    solid = ObjectSolid(session_, 1);
    ASSERT_TRUE(solid);
    EXPECT_EQ(TextAt(*solid, sw::kAppletCode), "Clock.class");
    // The name alone would be looked for beside the page, so the folder is given separately,
    // relative to Q:\web.
    EXPECT_EQ(TextAt(*solid, sw::kAppletCodeBase), "../java");
    EXPECT_TRUE(Links().empty());
}

TEST_F(HtmlExportObjectsTest, MarqueeRecordFromTheControlsProperties) {
    ObjectsTestSite::Frame& frame = site_.Add(1, kMarqueeControlProgId);
    // State 0 gives a marquee in the text the alignment 9 expected below.
    frame.info.oleState = 0;
    CHtmlControlDriver driver = site_.Driver(1);
    namespace m = html_member;
    // The control counts behaviour and direction from 0 and the record from 1, so 2 becomes 3 and
    // 1 becomes 2.
    ASSERT_EQ(driver.SetLong(m::kMarqueeBehaviour, 2), plat::S_OK);
    ASSERT_EQ(driver.SetLong(m::kMarqueeDirection, 1), plat::S_OK);
    ASSERT_EQ(driver.SetLong(m::kMarqueeThird, -1), plat::S_OK);
    ASSERT_EQ(driver.SetLong(m::kMarqueeFourth, 6), plat::S_OK);
    ASSERT_EQ(driver.SetLong(m::kMarqueeFifth, 85), plat::S_OK);
    // A COLORREF keeps red in its lowest byte while the record keeps it in the highest: 0x0000FF
    // turns into 0xFF0000, and blue the other way round.
    ASSERT_EQ(driver.SetLong(m::kBackColor, 0x0000FF), plat::S_OK);  // red as a COLORREF
    ASSERT_EQ(driver.SetLong(m::kForeColor, 0xFF0000), plat::S_OK);  // blue
    ASSERT_EQ(driver.SetText(m::kMarqueeText, u"お知らせ <b>"), plat::S_OK);

    const auto solid = ObjectSolid(session_, 1);
    ASSERT_TRUE(solid);
    EXPECT_EQ(solid->Type, plat::html::kSolidMarquee);
    const auto& words = RecordOf(*solid).words;
    const std::pair<int, plat::ModuleWord> expected[] = {
        {sw::kAlignment, 9},        {sw::kMarqueeBehaviour, 3}, {sw::kMarqueeDirection, 2},
        {sw::kMarqueeAmount, 6},    {sw::kMarqueeDelay, 85},    {sw::kMarqueeLoop, -1},
        {sw::kMarqueeWidth, 96},    {sw::kMarqueeHeight, 48},   {sw::kMarqueeBackColour, 0xFF0000},
        {sw::kMarqueeForeColour, 0x0000FF},
    };
    for (const auto& [word, value] : expected) EXPECT_EQ(words[word], value) << word;
    const auto* text = reinterpret_cast<const char16_t*>(words[sw::kMarqueeText]);
    ASSERT_NE(text, nullptr);
    // Compared as UTF-16, since narrowing would spoil the Japanese characters. The markup
    // characters come through unescaped in the record.
    EXPECT_EQ(std::u16string(text), u"お知らせ <b>");

    // Properties left at the control's defaults: plain scrolling to the left.
    site_.Add(2, kMarqueeControlProgId);
    const auto plain = ObjectSolid(session_, 2);
    ASSERT_TRUE(plain);
    EXPECT_EQ(RecordOf(*plain).words[sw::kMarqueeBehaviour], 1);
    EXPECT_EQ(RecordOf(*plain).words[sw::kMarqueeDirection], 1);
    // A marquee without text has the word 0 and not the address of an empty string, so a reader
    // has to check it before use.
    EXPECT_EQ(RecordOf(*plain).words[sw::kMarqueeText], 0);
}

TEST_F(HtmlExportObjectsTest, AFrameWithoutAnItemHasNoSolid) {
    // Frame 9 was never added, so the site cannot read it. A session without a site gives the same
    // empty result.
    EXPECT_FALSE(ObjectSolid(session_, 9));
    HtmlExportSession siteless;
    EXPECT_FALSE(ObjectSolid(siteless, 9));
}

TEST_F(HtmlExportObjectsTest, CopiesStayInsideTheirFolder) {
    struct Case {
        int32_t outputKind, kind;
        std::u16string folder, html, source;
        std::string destination;
    };
    const Case cases[] = {
        {1, 1, u"", u"Q:\\web\\page.htm", u"Q:\\pics\\p.gif", "Q:\\web\\p.gif"},
        {1, 1, u"", u"Q:\\web\\page.htm", u"..\\..\\up.gif", "Q:\\web\\up.gif"},
        {1, 1, u"", u"file:///Q|/web/page.htm", u"Q:\\pics\\p.gif", "Q:\\web\\p.gif"},
        {1, 1, u"", u"Q:\\web\\page.htm", u"Q:\\pics\\..", ""},
        {1, 1, u"", u"Q:\\web\\page.htm", u"Q:\\pics\\", ""},
        {1, 1, u"", u"Q:\\web\\page.htm", u"Q:\\pics\\a:b", ""},
        {1, 1, u"", u"Q:\\web\\page.htm", u"Q:\\pics\\page.htm", ""},  // would replace the page
        {1, 2, u"img", u"Q:\\web\\page.htm", u"Q:\\pics\\p.gif", "Q:\\web\\img\\p.gif"},
        {1, 3, u"", u"Q:\\web\\page.htm", u"Q:\\pics\\p.gif", ""},
        {1, 7, u"", u"Q:\\web\\page.htm", u"Q:\\pics\\p.gif", ""},
        {2, 1, u"", u"http://h/site/page.htm", u"Q:\\pics\\p.gif", "http://h/site/p.gif"},
        {2, 1, u"", u"file:///Q|/out/page.htm", u"Q:\\pics\\p.gif", "file:///Q|/out/p.gif"},
        {2, 3, u"", u"http://h/site/page.htm", u"Q:\\pics\\p.gif", ""},
        {0, 1, u"", u"Q:\\web\\page.htm", u"Q:\\pics\\p.gif", ""},
    };
    for (const Case& c : cases) {
        HtmlExportSession session;
        session.outputKind = c.outputKind;
        session.fileName = c.html;
        // Both pairs of settings get the same values, so a row works whichever pair its output
        // kind reads.
        session.settings.saveKind = session.settings.uploadKind = c.kind;
        session.settings.savePath = session.settings.uploadUrl = c.folder;
        const auto destination = DestinationFor(session, c.source);
        // A missing destination is compared as an empty string, which is how the table writes it.
        EXPECT_EQ(destination ? Narrow(*destination) : "", c.destination) << Narrow(c.source) << " " << c.kind;
    }
}

TEST_F(HtmlExportObjectsTest, AControlsFileNameCannotPlaceACopyOutsideThePagesFolder) {
    WriteFile(root_.Path() / "media" / "evil.gif", "GIF89a evil");
    site_.Add(1, kAnimationGifControlProgId);
    // The path goes up and down again but ends in a real name, so evil.gif is copied under that
    // name. The movie's path ends in "..", which names no file, and gets no link.
    ASSERT_EQ(site_.Driver(1).SetTextByName(u"Picture", u"Q:\\media\\..\\media\\evil.gif"), plat::S_OK);
    site_.Add(2, kMovieControlProgId);
    ASSERT_EQ(site_.Driver(2).SetTextByName(u"FileName", u"Q:\\media\\.."), plat::S_OK);
    const auto first = ObjectSolid(session_, 1);
    const auto second = ObjectSolid(session_, 2);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(TextAt(*first, sw::kPictureSource), "evil.gif");
    EXPECT_EQ(TextAt(*second, sw::kMovieSource), "(none)");
    CopyAndCleanUp();
    EXPECT_EQ(ReadFile(root_.Path() / "web" / "evil.gif"), "GIF89a evil");
    // The source belongs to the user and has flag 0, so the clean-up leaves it in place.
    EXPECT_TRUE(fs::exists(root_.Path() / "media" / "evil.gif"));
    EXPECT_FALSE(fs::exists(root_.Path() / "evil.gif"));
}

TEST_F(HtmlExportObjectsTest, FilesOfOneNameFromTwoFoldersAreCopiedUnderTwoNames) {
    WriteFile(root_.Path() / "other" / "p.gif", "GIF89a other");
    WriteFile(root_.Path() / "java" / "A.class", "one");
    WriteFile(root_.Path() / "java2" / "A.class", "two");
    EXPECT_EQ(ExportFile(session_, u"Q:\\pics\\p.gif", false), u"p.gif");
    // The name p.gif is taken by a different source, so a number is added before the extension.
    // Asking again for the first source finds its entry and returns the old name, without a second
    // copy.
    EXPECT_EQ(ExportFile(session_, u"Q:\\other\\p.gif", false), u"p_2.gif");
    EXPECT_EQ(ExportFile(session_, u"Q:\\pics\\p.gif", false), u"p.gif");  // the same file once
    const auto applet = ExportAppletFile(session_, u"Q:\\java\\A.class");
    ASSERT_TRUE(applet);
    EXPECT_EQ(applet->name, u"A.class");
    // A class file is found by its name: a second one of that name has no copy.
    EXPECT_FALSE(ExportAppletFile(session_, u"Q:\\java2\\A.class"));
    const std::vector<std::string> expected = {
        "Q:\\web\\p.gif <- Q:\\pics\\p.gif (0)",
        "Q:\\web\\p_2.gif <- Q:\\other\\p.gif (0)",
        "Q:\\web\\A.class <- Q:\\java\\A.class (0)",
    };
    EXPECT_EQ(Links(), expected);
    CopyAndCleanUp();
    EXPECT_EQ(ReadFile(root_.Path() / "web" / "p.gif"), "GIF89a picture");
    EXPECT_EQ(ReadFile(root_.Path() / "web" / "p_2.gif"), "GIF89a other");
    EXPECT_EQ(ReadFile(root_.Path() / "web" / "A.class"), "one");
}

TEST_F(HtmlExportObjectsTest, ASolidReleasesItsRecordUnlessTakenOver) {
    site_.Add(1, kMarqueeControlProgId);
    ASSERT_EQ(site_.Driver(1).SetText(html_member::kMarqueeText, u"text"), plat::S_OK);
    auto solid = ObjectSolid(session_, 1);
    ASSERT_TRUE(solid);
    // The move sets the source's record to 0, so its destructor has nothing to free and the record
    // is released once.
    HtmlObjectSolid moved = std::move(*solid);
    EXPECT_EQ(solid->Record, 0);
    ASSERT_NE(moved.Record, 0);
    // Taking the record ends the solid's ownership in the same way; from here on the caller must
    // free it.
    const plat::ModuleWord taken = moved.TakeRecord();
    EXPECT_EQ(moved.Record, 0);
    // Taken over: released by its new owner as the model's records are.
    auto* record = reinterpret_cast<HtmlSolidRecord*>(taken);
    // The text has its own allocation and its address is kept in the record, so it has to be freed
    // before the record is.
    std::free(reinterpret_cast<char16_t*>(record->words[sw::kMarqueeText]));
    std::free(record);
}

}  // namespace
}  // namespace vlk::export_objects_test
