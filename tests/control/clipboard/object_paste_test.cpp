// Embedded objects pasted from the clipboard into frames at the caret: PasteObject and the object
// forms of PasteSpecial, each frame one undo step, and what they refuse with nothing made.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "control/clipboard/clipboard_commands.h"
#include "control/clipboard/frame_anchor_scan.h"
#include "control/core/olebase/doc_data_source.h"
#include "control/core/olebase/format_etc.h"
#include "control/core/olebase/object_descriptor.h"
#include "control/core/shell/undo_journal.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/text_pos.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/client_document.h"
#include "control/frames/doc_frame_table.h"
#include "platform/base/global_block.h"
#include "platform/com/class_registry.h"
#include "platform/objects/stand_in_servers.h"
#include "platform/transfer/ole_clipboard.h"
#include "tests/control/frameobjects/frame_automation_calls.h"
#include "tests/support/fixed_engine.h"

namespace vlk {
namespace {

constexpr int32_t kNoSuitableFormat = 0x01012726;
constexpr uint16_t kAsObject = 0;
constexpr uint16_t kAsMetafilePicture = 3;
constexpr uint16_t kAsEnhancedMetafile = 14;

// The clipboard data of an object copied out of another container: the item's storage and
// presentation, and its object descriptor.
class ItemOffer final : public CDocDataSource {};

class ObjectPasteTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(plat::objects::RegisterStandInServers(plat::TheClassRegistry()), plat::S_OK);
        for (testing::FixedEngine* engine : {&source, &target}) {
            ASSERT_EQ(engine->Create(), 1);
            engine->SetBodyText(u"あいうえお");
        }
        ASSERT_GE(Root(target).GetCaret().MoveToCharIndex(2, 0, 0), 0);
    }
    void TearDown() override {
        static_cast<void>(plat::OleSetClipboard(nullptr));
        for (testing::FixedEngine* engine : {&source, &target}) {
            if (CVireClientDoc* items = Frames(*engine).GetClientDocument()) items->DeleteAllItems();
        }
        plat::objects::UnregisterStandInServers(plat::TheClassRegistry());
    }

    static CEditPublic& Root(testing::FixedEngine& engine) { return *GetEditRoot(engine.Control()); }
    static CFrameController& Controller(testing::FixedEngine& engine) {
        return *GetDocumentModel(engine.Control())->GetFrameController();
    }
    static CDocFrameTable& Frames(testing::FixedEngine& engine) { return *GetDocumentModel(engine.Control())->GetFrameTable(); }
    int32_t TargetItems() { return Frames(target).GetClientDocument()->GetItemCount(); }

    // A new stand-in picture object of the source document offered on the clipboard.
    void OfferObject() {
        CVadFrameInfo* item = Controller(source).CreateItemFromProgID(plat::objects::kTestPictureProgId, false);
        ASSERT_NE(item, nullptr);
        item->CommitItemStorage();
        offer = plat::ComPtr<ItemOffer>::Attach(new ItemOffer);
        ASSERT_TRUE(offer->SetItem(item));
        plat::GlobalBlock descriptor = MakeObjectDescriptor(plat::objects::kTestPictureClsid, plat::DVASPECT_CONTENT, 2000,
                                                            1000, 0, 0, 0, std::nullopt, std::nullopt);
        ASSERT_TRUE(descriptor);
        offer->CacheGlobalData(RegisteredFormat(kObjectDescriptorFormatName), descriptor.Release());
        ASSERT_EQ(plat::OleSetClipboard(offer.Get()), plat::S_OK);
    }

    // The item of the frame the paste made: the document's only frame, anchored (by the setup's
    // paragraph anchor) at the start of the caret's paragraph.
    CVadFrameInfo* PastedItem() {
        EXPECT_EQ(Frames(target).GetLiveFrameCount(), 1);
        const int32_t frame = Controller(target).GetLastOleFrame();
        EXPECT_EQ(frame_anchor_scan::FindAnchorOf(*target.Body(), static_cast<uint32_t>(frame)).pos, 0);
        return Controller(target).GetFrameOleItem(frame);
    }

    testing::FixedEngine source;
    testing::FixedEngine target;
    plat::ComPtr<ItemOffer> offer;
    CClipboardCommands commands{[this] { return &Controller(target); }};
};

TEST_F(ObjectPasteTest, PasteObjectMakesOneFrameAtTheCaretThatOneUndoTakesBack) {
    OfferObject();
    ASSERT_EQ(commands.PasteObject(Root(target)), 0);
    CVadFrameInfo* item = PastedItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetItemType(), CVlClientItem::kEmbeddedType);
    EXPECT_EQ(item->GetProgId(), plat::objects::kTestPictureProgId);
    ASSERT_EQ(target.Control().GetUndoJournal()->Undo(), 1);
    EXPECT_EQ(Frames(target).GetLiveFrameCount(), 0);
    EXPECT_EQ(target.Body()->GetCount(), 6) << "the anchor went with it";
}

// With no object on the clipboard, or where no frame may stand, nothing is made; the refusal of
// the place is the answer IsExecutable 506 gives.
TEST_F(ObjectPasteTest, PasteObjectRefusesAClipboardWithoutObjectsAndAPlaceWithoutFrames) {
    ASSERT_EQ(plat::OleSetClipboard(nullptr), plat::S_OK);
    EXPECT_EQ(commands.PasteObject(Root(target)), kNoSuitableFormat) << "an empty clipboard";
    EXPECT_EQ(commands.PasteSpecial(Root(target), kAsObject, {}), kNoSuitableFormat) << "an empty clipboard";

    OfferObject();
    auto site = std::make_unique<frame_calls::FakeCaretSite>();
    constexpr uint32_t kRefused = 0x01011389;
    site->refusal = kRefused;
    Controller(target).SetCaretSite(std::move(site));
    EXPECT_EQ(commands.PasteObject(Root(target)), static_cast<int32_t>(kRefused));
    EXPECT_EQ(commands.PasteSpecial(Root(target), kAsObject, {}), static_cast<int32_t>(kRefused));
    int32_t answer = 0;
    ASSERT_TRUE(commands.CheckExecutable(Root(target), CTextPos{}, 506, answer));
    EXPECT_EQ(answer, static_cast<int32_t>(kRefused));
    EXPECT_EQ(Frames(target).GetLiveFrameCount(), 0);
    EXPECT_EQ(TargetItems(), 0);
}

// PasteSpecial makes the object, a static picture of a picture format the clipboard offers, or
// the object shown as the icon asked for; a picture format it does not offer makes nothing.
TEST_F(ObjectPasteTest, PasteSpecialMakesTheObjectInTheFormAskedFor) {
    CPastedObjectForm iconic;
    iconic.displayAsIcon = true;
    iconic.icon.SetLabel(u"絵");
    struct Case {
        const char* name;
        uint16_t formatId;
        CPastedObjectForm form;
        int32_t itemType;  // -1: nothing made
        bool shownAsIcon;
    };
    const Case cases[] = {
        {"the object", kAsObject, {}, CVlClientItem::kEmbeddedType, false},
        {"a static picture", kAsMetafilePicture, {}, CVlClientItem::kStaticType, false},
        {"the object as an icon", kAsObject, iconic, CVlClientItem::kEmbeddedType, true},
        {"a picture format not offered", kAsEnhancedMetafile, {}, -1, false},
    };
    OfferObject();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t items = TargetItems();
        const int32_t result = commands.PasteSpecial(Root(target), c.formatId, c.form);
        if (c.itemType < 0) {
            EXPECT_EQ(result, kNoSuitableFormat);
            EXPECT_EQ(Frames(target).GetLiveFrameCount(), 0);
            EXPECT_EQ(TargetItems(), items);
            continue;
        }
        ASSERT_EQ(result, 0);
        CVadFrameInfo* item = PastedItem();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetItemType(), c.itemType);
        EXPECT_EQ(item->IsDisplayAsIcon(), c.shownAsIcon);
        if (c.shownAsIcon) EXPECT_EQ(item->GetIconData()->GetLabel(), u"絵");
        ASSERT_EQ(target.Control().GetUndoJournal()->Undo(), 1);
        EXPECT_EQ(Frames(target).GetLiveFrameCount(), 0);
    }
}

}  // namespace
}  // namespace vlk
