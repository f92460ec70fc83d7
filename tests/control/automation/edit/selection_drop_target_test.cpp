// The control as a drop target: the effect a drag gets from the keys and what the source allows
// (a move, a copy with Control, a link with Control and Shift when the data can make one), the
// scroll while it rests at the sheet's edge, the refusal of null arguments, of frames over a
// draft pane (the panes are asked to show the print image) and of a link drop of data that makes
// no linked item; another program's picture dropped goes into a frame at the drop point.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "control/automation/edit/edit_controller.h"
#include "control/automation/edit/selection_drop_target.h"
#include "control/clipboard/clipboard_formats.h"
#include "control/core/shell/control_event_sink.h"
#include "control/core/olebase/format_etc.h"
#include "control/document/document_model.h"
#include "control/frames/client_document.h"
#include "control/frames/doc_frame_table.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/tiles/tile_child.h"
#include "platform/base/global_block.h"
#include "platform/com/clipboard_formats.h"
#include "platform/com/drop_source.h"
#include "platform/objects/stand_in_servers.h"
#include "platform/objects/test_picture.h"
#include "platform/transfer/ole_data_source.h"
#include "platform/win/messages.h"
#include "tests/support/pane_fixture.h"
#include "tests/support/shown_store_text.h"

namespace vlk::testing {
namespace {

namespace win = plat::win;

// The effect parameter carries the allowed set in and the chosen effect out, so the tests load
// this set into it again before each call that is meant to answer an effect.
constexpr uint32_t kAll = plat::DROPEFFECT_COPY | plat::DROPEFFECT_MOVE | plat::DROPEFFECT_LINK;

// A data source with the text, and with the link formats when `linkable`.
plat::ComPtr<plat::COleDataSource> TextData(std::u16string_view text, bool linkable) {
    auto source = plat::ComPtr<plat::COleDataSource>::Attach(new plat::COleDataSource());
    // One unit more than the text, which the vector leaves zero, so the block ends with the
    // terminator that CF_UNICODETEXT requires: "XY" gives 6 bytes, of which the copy below fills
    // 4.
    std::vector<uint8_t> bytes((text.size() + 1) * sizeof(char16_t));
    std::memcpy(bytes.data(), text.data(), text.size() * sizeof(char16_t));
    // Release gives up the wrapper's hold on the block, which then belongs to the data source.
    source->CacheGlobalData(plat::CF_UNICODETEXT, plat::GlobalBlock::CopyOf(bytes).Release());
    if (linkable) {
        // The link formats are only promised. A drag can see them on offer, but no code here
        // renders them, so asking for their content brings nothing.
        for (const char16_t* name : {kLinkSourceDescriptorFormatName, kLinkSourceFormatName}) {
            const uint32_t format = RegisteredFormat(name);
            // The comparison is of addresses, not of text. It holds because `name` was copied from
            // that very constant.
            plat::FormatEtc description{format, plat::DVASPECT_CONTENT, -1,
                                        name == kLinkSourceFormatName ? plat::TYMED_ISTREAM : plat::TYMED_HGLOBAL};
            source->DelayRenderData(format, &description);
        }
    }
    return source;
}

// A data source offering frames.
plat::ComPtr<plat::COleDataSource> FrameData() {
    // As with the link formats above, the frames are promised and never rendered, which is enough
    // for tests that enter, move and leave without dropping.
    auto source = plat::ComPtr<plat::COleDataSource>::Attach(new plat::COleDataSource());
    const uint32_t format = RegisteredFormat(kFrameObjectFormatName);
    plat::FormatEtc description{format, plat::DVASPECT_CONTENT, -1, plat::TYMED_ISTORAGE};
    source->DelayRenderData(format, &description);
    return source;
}

// Plays the part of OLE's drag loop: the tests call DragEnter, DragOver, DragLeave and Drop on the
// target directly, with keys, points and allowed effects of their choosing, and read back the
// effect and the document.
class SelectionDropTargetTest : public PaneFixture {
protected:
    void SetUp() override {
        PaneFixture::SetUp();
        ASSERT_TRUE(InstallEditController(EditRoot()));
        target_ = MakeSelectionDropTarget(Control());
        ASSERT_TRUE(target_);
    }
    std::u16string BodyText() {
        // The store is looked up anew on each call, so a text read before a drop and one read
        // after it both show the document at that moment. No body store reads as empty text.
        CTextStore* body = GetDocumentModel(Control())->FindTextStore(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0});
        return body != nullptr ? test_support::ShownStoreText(*body) : std::u16string();
    }
    // A screen point over the body text of the first page.
    plat::gfx::Point OverText() {
        // OLE gives drop targets screen coordinates, so the page position is taken first to the
        // sheet's client pixels and then to the screen. It is worked out on each call and so
        // follows the sheet's present origin.
        CTileSheet& sheet = *FirstTile().GetActiveSheet();
        const DrawHint paper{0, 0};
        plat::gfx::Point client;
        EXPECT_EQ(sheet.PageToDevicePoint(&paper, 3500, 3500, client), 1);
        return *win::ClientToScreen(sheet.GetHandle(), client);
    }
    // Runs one whole drag without a drop. `allowed` is loaded separately for the enter and the
    // move because each call overwrites it with its answer, and the closing DragLeave keeps one
    // case's drag from running into the next.
    uint32_t EnterEffect(plat::IDataObject* data, uint32_t keys, uint32_t allowed) {
        uint32_t effect = allowed;
        EXPECT_EQ(target_->DragEnter(data, keys, OverText(), &effect), plat::S_OK);
        uint32_t over = allowed;
        EXPECT_EQ(target_->DragOver(keys, OverText(), &over), plat::S_OK);
        EXPECT_EQ(over, effect) << "a move over the same point answers the same";
        EXPECT_EQ(target_->DragLeave(), plat::S_OK);
        return effect;
    }
    // The commands posted to the control's window since the last call.
    std::vector<uintptr_t> PostedCommands() {
        std::vector<uintptr_t> commands;
        win::Message message;
        // Each message is taken off the queue. Commands for the control's window are recorded and
        // not dispatched, so they never run here; everything else is delivered as usual.
        while (win::PeekMessage(message, true)) {
            if (message.window == Window() && message.message == win::WM_COMMAND) {
                commands.push_back(message.wParam);
            } else {
                win::DispatchMessage(message);
            }
        }
        return commands;
    }

    // One target serves the whole test, so what DragEnter and DragOver leave in it is there for
    // the calls that follow.
    plat::ComPtr<plat::IDropTarget> target_;
};

TEST_F(SelectionDropTargetTest, TheKeysAndWhatTheSourceAllowsChooseTheEffect) {
    const auto text = TextData(u"XY", false);
    const auto linkable = TextData(u"XY", true);
    const uint32_t control = win::MK_CONTROL;
    const uint32_t both = win::MK_CONTROL | win::MK_SHIFT;
    // `allowed` is what the source permits and `effect` the answer expected from both the enter
    // and the move.
    struct Case {
        const char* what;
        plat::IDataObject* data;
        uint32_t keys;
        uint32_t allowed;
        uint32_t effect;
    };
    // Control with Shift asks for a link and falls back to a copy when either the data or the
    // source rules the link out. No key asks for a move; when that is not allowed the whole
    // allowed set comes back, so copy alone answers copy, and copy with link answers both bits
    // together.
    const Case cases[] = {
        {"no key moves", text.Get(), 0, kAll, plat::DROPEFFECT_MOVE},
        {"Control copies", text.Get(), control, kAll, plat::DROPEFFECT_COPY},
        {"Control and Shift link what can be linked", linkable.Get(), both, kAll, plat::DROPEFFECT_LINK},
        {"Control and Shift copy what cannot", text.Get(), both, kAll, plat::DROPEFFECT_COPY},
        {"no link allowed", linkable.Get(), both, plat::DROPEFFECT_COPY | plat::DROPEFFECT_MOVE, plat::DROPEFFECT_COPY},
        {"a copying source", text.Get(), 0, plat::DROPEFFECT_COPY, plat::DROPEFFECT_COPY},
        {"no move allowed: the allowed set", linkable.Get(), 0, plat::DROPEFFECT_COPY | plat::DROPEFFECT_LINK,
         plat::DROPEFFECT_COPY | plat::DROPEFFECT_LINK},
    };
    for (const Case& c : cases) EXPECT_EQ(EnterEffect(c.data, c.keys, c.allowed), c.effect) << c.what;
}

TEST_F(SelectionDropTargetTest, NullArgumentsAndALinkDropAreRefused) {
    const auto linkable = TextData(u"XY", true);
    uint32_t effect = kAll;
    EXPECT_EQ(target_->DragEnter(nullptr, 0, OverText(), &effect), plat::E_INVALIDARG);
    EXPECT_EQ(target_->DragEnter(linkable.Get(), 0, OverText(), nullptr), plat::E_INVALIDARG);
    EXPECT_EQ(target_->DragOver(0, OverText(), nullptr), plat::E_INVALIDARG);
    EXPECT_EQ(target_->Drop(nullptr, 0, OverText(), &effect), plat::E_INVALIDARG);
    EXPECT_EQ(target_->Drop(linkable.Get(), 0, OverText(), nullptr), plat::E_INVALIDARG);

    // Kept to show that the refused link leaves the text untouched.
    const std::u16string before = BodyText();
    effect = kAll;
    // Entering answers a link because the link formats are on offer; that they yield nothing shows
    // only at the drop.
    ASSERT_EQ(target_->DragEnter(linkable.Get(), win::MK_CONTROL | win::MK_SHIFT, OverText(), &effect), plat::S_OK);
    ASSERT_EQ(effect, plat::DROPEFFECT_LINK);
    effect = kAll;
    // The refusal is told through the effect: the call itself still returns S_OK, and
    // DROPEFFECT_NONE tells the source that nothing was taken.
    EXPECT_EQ(target_->Drop(linkable.Get(), win::MK_CONTROL | win::MK_SHIFT, OverText(), &effect), plat::S_OK);
    EXPECT_EQ(effect, plat::DROPEFFECT_NONE);
    EXPECT_EQ(BodyText(), before);
    // A copy of the same data goes in.
    effect = kAll;
    // No DragEnter comes before this second drop, so Drop has to work from the data, keys and
    // allowed set it is handed.
    EXPECT_EQ(target_->Drop(linkable.Get(), win::MK_CONTROL, OverText(), &effect), plat::S_OK);
    EXPECT_EQ(effect, plat::DROPEFFECT_COPY);
    EXPECT_NE(BodyText().find(u"XY"), std::u16string::npos);
}

TEST_F(SelectionDropTargetTest, RestingAtAnEdgeScrollsAfter200Milliseconds) {
    // Enough text to leave the sheet room to scroll down.
    SetSampleParagraphs(40);
    CTileSheet& sheet = *FirstTile().GetActiveSheet();
    const plat::gfx::Rect client = *win::GetClientRect(sheet.GetHandle());
    // Scrolling changes the sheet's origin and not its window, so points measured once against the
    // client area stay valid throughout the test.
    const auto screen = [&](plat::gfx::Point point) { return *win::ClientToScreen(sheet.GetHandle(), point); };
    const plat::gfx::Point inside{client.right / 2, client.bottom / 2};
    const plat::gfx::Point bottom{client.right / 2, client.bottom - 5};
    // Five pixels from the left and from the bottom at once, which makes it a corner.
    const plat::gfx::Point left{5, client.bottom - 5};
    const auto text = TextData(u"XY", false);
    uint32_t effect = kAll;
    // The drag starts in the middle of the sheet; having been inside is what lets a later rest at
    // the edge scroll.
    ASSERT_EQ(target_->DragEnter(text.Get(), 0, screen(inside), &effect), plat::S_OK);
    const auto over = [&](plat::gfx::Point point) {
        uint32_t result = kAll;
        EXPECT_EQ(target_->DragOver(0, screen(point), &result), plat::S_OK);
        return result;
    };
    const int32_t top = sheet.GetOrigin().y;
    EXPECT_EQ(over(bottom), plat::DROPEFFECT_MOVE);  // the pointer comes to the edge
    // 150 milliseconds at the edge fall short of the 200, so the next move must leave the origin
    // alone.
    Advance(150);
    EXPECT_EQ(over(bottom), plat::DROPEFFECT_MOVE);
    EXPECT_EQ(sheet.GetOrigin().y, top);
    // Now 250 milliseconds in all. The next move scrolls by a quarter of the client height and
    // adds the scroll bit to the effect.
    Advance(100);
    EXPECT_EQ(over(bottom), plat::DROPEFFECT_MOVE | plat::DROPEFFECT_SCROLL);
    EXPECT_EQ(sheet.GetOrigin().y, top + static_cast<int32_t>(client.Height() / 4));
    // Straight into the corner zone: no scrolling until the pointer has been inside again.
    const int32_t moved = sheet.GetOrigin().y;
    static_cast<void>(over(left));
    // Longer than the 200 milliseconds, so the wait alone cannot explain why the sheet stays where
    // it is.
    Advance(300);
    EXPECT_EQ(over(left), plat::DROPEFFECT_MOVE);
    EXPECT_EQ(sheet.GetOrigin().y, moved);
    EXPECT_EQ(target_->DragLeave(), plat::S_OK);
}

TEST_F(SelectionDropTargetTest, FramesOverADraftPaneAreRefusedAndThePrintImageAskedFor) {
    const auto frames = FrameData();
    // Empties the queue of whatever the set-up posted, so that the lists compared below hold only
    // what the drags cause.
    static_cast<void>(PostedCommands());
    auto* packet = dynamic_cast<CVireViewPacket*>(&FirstTile().GetPacket());
    ASSERT_NE(packet, nullptr);
    // In the print image frames are not refused for the view.
    EnterEffect(frames.Get(), 0, kAll);
    EXPECT_EQ(PostedCommands(), std::vector<uintptr_t>{});

    packet->GetViewSettings()->SetScreenType(kScreenDraft);
    EXPECT_EQ(EnterEffect(frames.Get(), 0, kAll), plat::DROPEFFECT_NONE);
    // The drag both entered and moved over the pane, yet exactly one command is posted.
    EXPECT_EQ(PostedCommands(), std::vector<uintptr_t>{2042});
    // Text is not refused there.
    const auto text = TextData(u"XY", false);
    // Only the absence of a command matters here; the helper still checks that the enter and the
    // move agree.
    EnterEffect(text.Get(), 0, kAll);
    EXPECT_EQ(PostedCommands(), std::vector<uintptr_t>{});
    packet->GetViewSettings()->SetScreenType(kScreenImage);
}

TEST_F(SelectionDropTargetTest, AFailedPasteBeepsAndLeavesTheDocumentAsItWas) {
    // Offered as a document of the control's own that never comes: nothing can go in.
    struct BeepCounter final : IControlEventSink {
        void Beep() override { ++beeps; }
        int beeps = 0;
    } sink;
    // The control is handed the address of a local object, which has to stay alive for as long as
    // it is set.
    Control().SetEventSink(&sink);
    auto source = plat::ComPtr<plat::COleDataSource>::Attach(new plat::COleDataSource());
    const uint32_t format = RegisteredFormat(kDocumentObjectFormatName);
    plat::FormatEtc description{format, plat::DVASPECT_CONTENT, -1, plat::TYMED_ISTORAGE};
    source->DelayRenderData(format, &description);
    const std::u16string before = BodyText();
    uint32_t effect = kAll;
    // The enter judges by the format on offer, so it still answers a copy; the failure comes only
    // when Drop asks for the content.
    ASSERT_EQ(target_->DragEnter(source.Get(), win::MK_CONTROL, OverText(), &effect), plat::S_OK);
    ASSERT_EQ(effect, plat::DROPEFFECT_COPY);
    effect = kAll;
    // A paste that fails is reported as no effect and a single beep, not as an error code.
    EXPECT_EQ(target_->Drop(source.Get(), win::MK_CONTROL, OverText(), &effect), plat::S_OK);
    EXPECT_EQ(effect, plat::DROPEFFECT_NONE);
    EXPECT_EQ(sink.beeps, 1);
    EXPECT_EQ(BodyText(), before);
    // Detached while the local sink still exists, so the control keeps no pointer to it.
    Control().SetEventSink(nullptr);
}

TEST_F(SelectionDropTargetTest, AnotherProgramsPictureDroppedGoesIntoAFrame) {
    // A picture offered as data (a metafile picture and a DIB): a static object of it.
    const auto picture = plat::objects::CTestPicture::Create(plat::objects::kTestPictureClsid,
                                                             plat::objects::PictureKind::kEmbedded, {2000, 1000});
    CVireClientDoc& items = *GetDocumentModel(Control())->GetFrameTable()->GetClientDocument();
    // The items are compared with this count, whereas the frames below are counted outright: the
    // document is expected to have had none before the drop.
    const int32_t before = items.GetItemCount();
    const std::u16string text = BodyText();
    uint32_t effect = kAll;
    ASSERT_EQ(target_->DragEnter(picture.Get(), win::MK_CONTROL, OverText(), &effect), plat::S_OK);
    ASSERT_EQ(effect, plat::DROPEFFECT_COPY);
    effect = kAll;
    EXPECT_EQ(target_->Drop(picture.Get(), win::MK_CONTROL, OverText(), &effect), plat::S_OK);
    EXPECT_EQ(effect, plat::DROPEFFECT_COPY);
    // The drop leaves two records, the item in the client document and the frame in the frame
    // table, and both are checked.
    EXPECT_EQ(items.GetItemCount(), before + 1);
    EXPECT_EQ(GetDocumentModel(Control())->GetFrameTable()->GetLiveFrameCount(), 1);
}

}  // namespace
}  // namespace vlk::testing
