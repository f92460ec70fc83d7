// The HTML export's pictures-and-controls section over a real document: control frames made as
// the import makes them, read back with their items, controls and presentations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/document/html_export_site_provider.h"
#include "control/document/html_import_site_provider.h"
#include "control/html/html_control_driver.h"
#include "control/html/html_export_objects.h"
#include "control/html/html_import_site.h"
#include "platform/gfx/picture.h"
#include "platform/modules/html/html_model_library.h"
#include "platform/modules/html/html_model_records.h"
#include "platform/modules/module_table.h"
#include "platform/objects/html_controls.h"
#include "tests/control/document/filed_document.h"

namespace vlk {
namespace {

namespace sw = plat::html::solid_word;

class HtmlExportSiteObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(plat::objects::RegisterHtmlControls(plat::TheClassRegistry()), plat::S_OK);
        ASSERT_TRUE(plat::EnsureHtmlModelLibraryRegistered(plat::TheModuleTable()));
        document.InsertIntoBody(u"本文です");
    }

    int32_t MakeMovieFrame() {
        HtmlControlFrameRequest request;
        request.progId = plat::objects::kMovieControlProgId;
        request.size = {2540, 1270};
        const int32_t frame = importSite.CreateControlFrame(request);
        if (frame < 0) return frame;
        importSite.SetFrameOleState(frame, 2);
        EXPECT_TRUE(importSite.SetFrameHyperlink(frame, u"next.htm", u"_top"));
        EXPECT_TRUE(importSite.SetFrameSourceUrl(frame, u"http://h/m.avi"));
        CHtmlControlDriver movie(importSite.FrameControlDispatch(frame));
        EXPECT_EQ(movie.SetTextByName(u"FileName", u"C:\\media\\m.avi"), plat::S_OK);
        return frame;
    }

    document_test::FiledDocument document;
    CDocumentModel& model = *GetDocumentModel(*document.GetControl());
    CHtmlImportSiteProvider importSite{model, nullptr};
    CHtmlExportSiteProvider site{model, nullptr};
};

TEST_F(HtmlExportSiteObjectsTest, ControlFramesReadBackWithTheirItems) {
    EXPECT_TRUE(site.ObjectFrames().empty());
    const int32_t frame = MakeMovieFrame();
    ASSERT_GE(frame, 0);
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
    EXPECT_EQ(site.ObjectPresentation(frame, {0, 48}), nullptr);

    EXPECT_FALSE(site.ReadObjectFrame(frame + 1, info));
    EXPECT_FALSE(site.ObjectDispatch(frame + 1));
    EXPECT_EQ(site.ObjectPresentation(frame + 1, {96, 48}), nullptr);
}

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
    const auto& words = reinterpret_cast<const plat::html::HtmlSolidRecord*>(solid->Record)->words;
    EXPECT_EQ(words[sw::kType], plat::html::kSolidPicture);
    EXPECT_EQ(words[sw::kAlignment], 3);
    EXPECT_EQ(words[sw::kWidth], 96);
    EXPECT_EQ(words[sw::kHeight], 48);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(words[sw::kMovieSource])), u"http://h/m.avi");
    EXPECT_EQ(solid->Url, u"next.htm");
}

}  // namespace
}  // namespace vlk
