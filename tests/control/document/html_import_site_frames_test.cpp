// The HTML import's objects section over a real document: named positions and notes in the
// body, and the HTML controls' frames made by the frame controller, driven by the builders.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "control/document/html_import_site_provider.h"
#include "control/frames/client_document.h"
#include "control/frames/doc_frame.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/link_records.h"
#include "control/html/html_import_session.h"
#include "control/html/html_link_list.h"
#include "control/html/html_object_builder.h"
#include "control/links/note_table.h"
#include "control/textstore/text_position_table.h"
#include "control/textstore/text_store.h"
#include "platform/objects/html_controls.h"
#include "tests/control/document/filed_document.h"

namespace vlk {
namespace {

namespace sw = plat::html::solid_word;

// Checks the provider against a real filed document. The provider works straight on the document's
// model, so each test calls it and then reads the outcome back from the body store, the note and
// position tables or the frame table. The last test goes through BuildHtmlObject instead, which
// reaches the same provider by way of the session.
class HtmlImportSiteFramesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(plat::objects::RegisterHtmlControls(plat::TheClassRegistry()), plat::S_OK);
        document.InsertIntoBody(u"本文です");
        ASSERT_TRUE(model.GetTextStores()->FindStore(0, body));
    }
    // The fixture owns the cells that the builders file with the links. Each one is reached
    // through its use and deleted before Clear, because after that the list no longer leads to
    // them and they would leak.
    void TearDown() override {
        for (int32_t i = 0; i < links.Count(); ++i) {
            for (int32_t u = 0, n = links.GetUseCount(i); u < n; ++u) {
                HtmlLinkCell* cell = nullptr;
                int32_t frame = 0;
                // The cell is deleted only when GetUse answers true; otherwise the pointer is
                // still the null it was set to.
                if (links.GetUse(i, u, cell, frame)) delete cell;
            }
        }
        links.Clear();
    }

    // The order of the members matters: model is bound to the document's control and site is built
    // on model, so document has to be constructed first and is destroyed last.
    document_test::FiledDocument document;
    CDocumentModel& model = *GetDocumentModel(*document.GetControl());
    CHtmlImportSiteProvider site{model, nullptr};
    CTextStore* body = nullptr;
    CHtmlLinkList links;
};

TEST_F(HtmlImportSiteFramesTest, NamedPositionsAndNotesGoIntoTheBody) {
    ASSERT_TRUE(site.AddNamedPosition(u"top", 2));
    TextMark mark;
    EXPECT_EQ(model.GetPositionTable(0)->GetMarkByName(u"top", mark), 0u);
    EXPECT_EQ(mark.position, 2);

    // Counted after the named position was added, so the growth checked below belongs to the note
    // alone.
    const int32_t before = body->GetCount();
    ASSERT_TRUE(site.AddNote(u"覚え書き", 1));
    EXPECT_EQ(body->GetCount(), before + 26);  // the note's mark field
    ASSERT_EQ(model.GetNoteTable(0)->Count(), 1u);
    EXPECT_EQ(model.GetNoteTable(0)->Notes().begin()->second.text, u"覚え書き");
}

TEST_F(HtmlImportSiteFramesTest, ControlFramesHoldTheControlsAndTheirRecords) {
    ASSERT_TRUE(site.CanMakeControlFrames());
    // Only the progId is filled in. CreateControlFrame writes the frame's size back into the same
    // request, which is why 300 by 300 is checked on it afterwards.
    HtmlControlFrameRequest request;
    request.progId = plat::objects::kMovieControlProgId;
    const int32_t frame = site.CreateControlFrame(request);
    ASSERT_GE(frame, 0);
    CDocFrameTable& frames = *model.GetFrameTable();
    EXPECT_EQ(frames.GetFrameKind(frame), CDocFrame::kEmbeddedObject);
    EXPECT_EQ(request.size, (plat::gfx::Size{300, 300}));
    ASSERT_TRUE(site.FrameControlDispatch(frame));
    EXPECT_NE(plat::objects::HtmlControlStateOf(site.FrameControlObject(frame).Get()), nullptr);

    ASSERT_TRUE(site.SetFrameHyperlink(frame, u"next.htm", u"_top"));
    ASSERT_TRUE(site.SetFrameSourceUrl(frame, u"file:///C|/web/m.avi"));
    EXPECT_EQ(frames.GetHyperlinkRecord(frame)->Address.View(), u"next.htm");
    EXPECT_EQ(frames.GetHyperlinkRecord(frame)->SubAddress.View(), u"_top");
    EXPECT_EQ(frames.GetSourceRecord(frame)->SourceUrl.View(), u"file:///C|/web/m.avi");

    site.SetFrameOleState(frame, 2);
    site.SetFrameOption(frame, 1);
    EXPECT_EQ(frames.GetFrameOleState(frame), 2);
    // A frame number past the ones in use answers 0 instead of failing.
    EXPECT_EQ(frames.GetFrameOleState(frame + 100), 0);

    site.SizeControlFrame(frame, {5000, 4000});
    int32_t width = 0;
    int32_t height = 0;
    frames.GetFrameSize(frame, width, height);
    EXPECT_EQ(width, 5000);
    EXPECT_EQ(height, 4000);

    // The client document's item count is taken while the frame still exists. Deleting the frame
    // must take exactly one item with it, and the frame's number then answers 0xFFFF as its kind.
    const int32_t items = frames.GetClientDocument()->GetItemCount();
    site.DeleteControlFrame(frame);
    EXPECT_EQ(frames.GetFrameKind(frame), 0xFFFF);
    EXPECT_EQ(frames.GetClientDocument()->GetItemCount(), items - 1);
}

TEST_F(HtmlImportSiteFramesTest, APictureBuildsItsFrameInTheDocument) {
    HtmlImportSession session;
    session.site = &site;
    session.body = body;
    session.links = &links;
    session.baseUrl = u"file:///C|/web/index.htm";
    session.charsPerLine = 40;
    session.textWidth = 16000;
    session.textHeight = 24000;
    plat::html::HtmlSolidRecord record;
    // A solid word carries a string as the address of its characters, so the text must outlive the
    // build. A literal does.
    record.words[sw::kPictureSource] = reinterpret_cast<plat::ModuleWord>(u"a.gif");
    record.words[sw::kAlignment] = 5;
    HtmlSolidObject solid;
    solid.record = &record;
    std::array<HtmlObjectWord, kMaxHtmlObjectWords> words{};
    ASSERT_TRUE(solid.Pack(html_kind::kPicture, words));
    const int32_t before = body->GetCount();
    ASSERT_EQ(BuildHtmlObject(session, html_kind::kPicture, words, 1), 1);
    // The picture goes in at position 1 as a field of 27 units, and the body's own text stays
    // around it.
    EXPECT_EQ(body->GetCount(), before + 27);
    char16_t anchor[10] = {};
    ASSERT_EQ(body->GetChars(1, 10, anchor), 10);
    // The field carries its frame number in units 8 and 9, low half first: units 5 and 0 give
    // frame 5, units 0 and 1 give frame 65536.
    const int32_t frame = anchor[8] | (anchor[9] << 16);
    EXPECT_EQ(model.GetFrameTable()->GetFrameKind(frame), CDocFrame::kEmbeddedObject);
    // The relative name is resolved against the session's baseUrl: index.htm, the last part, gives
    // way to a.gif. The link list is asked for the same full address, not for the name as the page
    // had it.
    EXPECT_EQ(model.GetFrameTable()->GetSourceRecord(frame)->SourceUrl.View(), u"file:///C|/web/a.gif");
    EXPECT_EQ(links.Find(0, u"file:///C|/web/a.gif"), 0);
}

}  // namespace
}  // namespace vlk
