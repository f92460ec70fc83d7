/*
 * Exercises frames that hold an embedded object: undo of deletion and of link records, the
 * baseline taken from the object, link hit testing, failed loads and copy and paste. The fixture
 * builds a control with its engine, a client document that owns the items and a table that owns
 * the frames; a frame and its item refer to each other by pointer and index. Fake objects and a
 * counting loader stand behind the items, so a test chooses what an object answers and sees how
 * often it is asked. Undo tests close the setup into a step of its own before the change they mean
 * to reverse.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "control/core/shell/document_model_interface.h"
#include "control/core/shell/undo_journal.h"
#include "control/frames/client_document.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/embed_doc_frame.h"
#include "control/frames/frame_stream_set.h"
#include "platform/storage/memory_storage.h"
#include "platform/util/byte_order.h"
#include "tests/control/core/shell/fake_undo_control_site.h"

namespace vlk {
namespace {

// An object whose answers the tests set.
class FakeObject final : public IEmbeddedObject {
public:
    // Hits inside a fixed area, with the right and bottom edges left out: for 0 to 500, x = 499
    // hits and 500 does not. The rectangle passed to the query is ignored.
    class Hit final : public IObjectHitQuery {
    public:
        explicit Hit(plat::gfx::Rect area) : area_(area) {}
        int32_t HitQuery(plat::gfx::Point point, const plat::gfx::Rect&) override {
            return point.x >= area_.left && point.x < area_.right && point.y >= area_.top && point.y < area_.bottom;
        }

    private:
        plat::gfx::Rect area_;
    };

    // Without an area the object offers no hit interface at all, which differs from one that
    // answers no. Calls are counted to show whether the frame keeps the answer.
    std::shared_ptr<IObjectHitQuery> QueryHitInterface() override {
        ++hitQueries;
        return hitArea ? std::make_shared<Hit>(*hitArea) : nullptr;
    }
    bool HasBaselineMetrics() const override { return metrics.has_value(); }
    // Without metrics it fails and leaves the outputs untouched.
    bool GetBaselineMetrics(int32_t& m1, int32_t& m2, int32_t& m3) override {
        if (!metrics) return false;
        m1 = (*metrics)[0];
        m2 = (*metrics)[1];
        m3 = (*metrics)[2];
        return true;
    }
    std::optional<plat::gfx::Size> GetNaturalExtent() const override { return natural; }
    bool OffersOutline() const override { return false; }
    std::optional<plat::gfx::Rect> GetOutlineRect(const plat::gfx::Rect&, plat::gfx::Point) override {
        return std::nullopt;
    }
    bool IsRunning() const override { return running; }
    void Close() override { running = false; }

    std::optional<plat::gfx::Rect> hitArea;
    std::optional<std::array<int32_t, 3>> metrics;
    std::optional<plat::gfx::Size> natural;
    bool running = true;
    int32_t hitQueries = 0;
};

// Fails each load and counts the attempts, so a repeated try shows in the count.
class CountingLoader final : public IEmbeddedObjectLoader {
public:
    std::unique_ptr<IEmbeddedObject> LoadObject(const CVadFrameInfo&) override {
        ++calls;
        return nullptr;
    }
    int32_t calls = 0;
};

// The least model that lets the engine be created; opening it just reports success.
class EmptyModel final : public IDocumentModel {
public:
    int32_t Open(CVireonControl*) override { return 1; }
};

// A map block of one whole-object region with the address given.
std::vector<uint8_t> WholeObjectMap(const std::u16string& address) {
    // A header of 16 bytes and one region of 12; the strings are appended behind them.
    std::vector<uint8_t> block(16 + 12);
    plat::StoreLittle<int16_t>(block.data() + 4, 1);
    plat::StoreLittle<uint32_t>(block.data() + 12, 16);
    block[16 + 1] = 4;
    // Lengths include the closing zero: "mapped" is stored as 7, and the empty second string below
    // as 1.
    plat::StoreLittle<int16_t>(block.data() + 16 + 4, static_cast<int16_t>(address.size() + 1));
    plat::StoreLittle<int16_t>(block.data() + 16 + 6, 1);
    plat::LittleEndianAppender out(block);
    for (char16_t unit : address) out.Append(static_cast<uint16_t>(unit));
    // The first zero closes the address; the second is the whole of the empty second string.
    out.Append(uint16_t{0});
    out.Append(uint16_t{0});
    // Written last, when the strings have given the block its final size. "mapped" gives 28 + 12 +
    // 4 = 44 bytes. The data pointer is fetched again because appending may have moved the block.
    plat::StoreLittle<uint32_t>(block.data(), static_cast<uint32_t>(block.size()));
    return block;
}

// Maps null to a visible text, so a missing string can be told from an empty one and no string is
// built from a null pointer.
std::u16string Text(const char16_t* text) { return text != nullptr ? std::u16string(text) : u"<null>"; }

class EmbedDocFrameTest : public ::testing::Test {
protected:
    EmbedDocFrameTest() {
        // The engine comes first: the journal is fetched from the control after it, and the site
        // and the table are then tied to that same control.
        EXPECT_EQ(control.CreateEngine(site, [] { return std::unique_ptr<IDocumentModel>(new EmptyModel); }), 1);
        site.journal = control.GetUndoJournal();
        table = std::make_unique<CDocFrameTable>(&control);
        table->SetClientDocument(&clientDoc);
    }

    // A registered embedded frame of 1000 x 1000 with an item of saved extent 1000 x 1000.
    CEmbedDocFrame& NewFrame(std::unique_ptr<FakeObject> object = nullptr) {
        // The cast relies on the table making a CEmbedDocFrame for this kind. The raw pointer
        // stays usable after the move below because the table then owns the frame.
        std::unique_ptr<CDocFrame> created = table->CreateFrame(CDocFrame::kEmbeddedObject);
        auto* frame = static_cast<CEmbedDocFrame*>(created.get());
        frame->StoreProperties([] {
            CFrameProperties props;
            props.Type = 0;
            props.Width = 1000;
            props.Height = 1000;
            return props;
        }());
        // The slot is known only after registration, and the item needs it as its frame index, so
        // the frame is registered before the item is made.
        const int32_t index = table->RegisterFrame(std::move(created));
        EXPECT_GE(index, 0);
        auto item = std::make_unique<CVadFrameInfo>(index);
        item->SetExtents({1000, 1000}, {0, 0});
        // A new item has its own storage, empty while its object has saved nothing.
        plat::ComPtr<plat::IStorage> storage;
        EXPECT_TRUE(plat::Succeeded(plat::CreateMemoryStorage(storage.Out())));
        item->SetItemStorage(storage.Get());
        if (object) item->AttachObject(std::move(object));
        // Taken before the item moves into the document, which owns it from then on; the frame is
        // given only this pointer.
        CVadFrameInfo* held = item.get();
        EXPECT_TRUE(clientDoc.AddItem(std::move(item)));
        frame->SetOleItem(held);
        return *frame;
    }
    CUndoJournal& Journal() { return *control.GetUndoJournal(); }

    // Destruction runs upwards through these members: the table goes first, while the document and
    // the control it points to still exist.
    test::FakeUndoControlSite site;
    CVireonControl control;
    CVireClientDoc clientDoc;
    std::unique_ptr<CDocFrameTable> table;
};

TEST_F(EmbedDocFrameTest, DeleteAndUndoRestoreTheRecordsAndReattachTheItem) {
    CEmbedDocFrame& frame = NewFrame();
    const int32_t index = frame.GetIndex();
    // With false the item is handed out without any attempt to load its object.
    CVadFrameInfo* item = frame.GetOleItem(false);
    ASSERT_EQ(frame.GetHyperlinkRecord()->Address.Set(u"http://example.test/"), 1);
    ASSERT_EQ(frame.GetHyperlinkRecord()->SubAddress.Set(u"top"), 1);
    ASSERT_EQ(frame.GetHyperlinkRecord()->Caption.Set(u"Example"), 1);
    ASSERT_EQ(frame.SetMap(WholeObjectMap(u"mapped")), 1);
    ASSERT_EQ(frame.GetSourceRecord()->SourceUrl.Set(u"file.vir"), 1);
    frame.GetSourceRecord()->FileNameStatus = 3;
    // The records were written directly, so the frame's record flags are brought up to date by
    // hand; they are checked after the undo.
    frame.UpdateLinkRecordFlags();
    // Closes the setup as its own step, so the single Undo below takes back the deletion and not
    // the records.
    Journal().StoreUndoStep();

    ASSERT_EQ(table->DeleteFrame(index), 1);
    EXPECT_EQ(table->GetFrame(index), nullptr);
    EXPECT_TRUE(item->IsDetached());
    EXPECT_EQ(item->GetFrameIndex(), -1);
    // The item outlives its frame, detached and with frame index -1, so that undo can attach the
    // same item again.
    EXPECT_EQ(clientDoc.GetItemCount(), 1);

    ASSERT_EQ(Journal().Undo(), 1);
    // Looked up again by index, because the earlier reference belongs to the deleted frame. The
    // cast also proves that the frame came back as its own class.
    auto* restored = dynamic_cast<CEmbedDocFrame*>(table->GetFrame(index));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetHyperlinkRecord()->Address.View(), u"http://example.test/");
    EXPECT_EQ(restored->GetHyperlinkRecord()->SubAddress.View(), u"top");
    EXPECT_EQ(restored->GetHyperlinkRecord()->Caption.View(), u"Example");
    EXPECT_TRUE(std::ranges::equal(restored->GetClickableMapRecord()->GetBlock(), WholeObjectMap(u"mapped")));
    EXPECT_EQ(restored->GetSourceRecord()->SourceUrl.View(), u"file.vir");
    EXPECT_EQ(restored->GetSourceRecord()->FileNameStatus, 3);
    EXPECT_EQ(restored->TestRecordFlags(CDocFrame::kHyperlinkRecord | CDocFrame::kSourceRecord), 1);
    EXPECT_EQ(restored->GetOleItem(false), item);
    EXPECT_FALSE(item->IsDetached());
    EXPECT_EQ(item->GetFrameIndex(), index);
    EXPECT_TRUE(item->GetRepositionFlag());

    // Redo deletes it again and detaches the item once more.
    ASSERT_EQ(Journal().Redo(), 1);
    EXPECT_EQ(table->GetFrame(index), nullptr);
    EXPECT_TRUE(item->IsDetached());
}

TEST_F(EmbedDocFrameTest, UndoOfALinkRecordChangeRestoresTheOldValue) {
    CEmbedDocFrame& frame = NewFrame();
    ASSERT_EQ(frame.GetHyperlinkRecord()->Address.Set(u"old"), 1);
    Journal().StoreUndoStep();
    // The old state is recorded before the records change. Both entries fall into one step, so one
    // Undo restores the hyperlink and the map together.
    ASSERT_EQ(frame.RecordUndo(undo_code::kFrameHyperlinkChanged), 1);
    ASSERT_EQ(frame.RecordUndo(undo_code::kFrameClickableMapChanged), 1);
    ASSERT_EQ(frame.GetHyperlinkRecord()->Address.Set(u"new"), 1);
    ASSERT_EQ(frame.GetHyperlinkRecord()->Caption.Set(u"caption"), 1);
    ASSERT_EQ(frame.SetMap(WholeObjectMap(u"m")), 1);

    ASSERT_EQ(Journal().Undo(), 1);
    EXPECT_EQ(frame.GetHyperlinkRecord()->Address.View(), u"old");
    // The caption was unset when the state was recorded, so undo has to unset it, not just empty
    // it. The hyperlink entry covers address and caption alike.
    EXPECT_FALSE(frame.GetHyperlinkRecord()->Caption.IsSet());
    EXPECT_FALSE(frame.GetClickableMapRecord()->IsPresent());
    ASSERT_EQ(Journal().Redo(), 1);
    EXPECT_EQ(frame.GetHyperlinkRecord()->Address.View(), u"new");
    EXPECT_EQ(frame.GetHyperlinkRecord()->Caption.View(), u"caption");
    EXPECT_TRUE(frame.GetClickableMapRecord()->IsPresent());
}

TEST_F(EmbedDocFrameTest, UndoKeepsAnEmptyStringApartFromNone) {
    // An empty source URL keeps the source record present (and saved); none does not.
    CEmbedDocFrame& frame = NewFrame();
    ASSERT_EQ(frame.GetSourceRecord()->SourceUrl.Set(u""), 1);
    Journal().StoreUndoStep();
    ASSERT_EQ(frame.RecordUndo(undo_code::kFrameSourceChanged), 1);
    ASSERT_EQ(frame.GetSourceRecord()->SourceUrl.Set(u"new.vir"), 1);
    Journal().StoreUndoStep();
    ASSERT_EQ(Journal().Undo(), 1);
    EXPECT_TRUE(frame.GetSourceRecord()->IsPresent());
    // Get is compared as an optional, so an unset string would fail here where an empty one
    // passes.
    EXPECT_EQ(frame.GetSourceRecord()->SourceUrl.Get(), std::optional<std::u16string_view>(u""));
    ASSERT_EQ(Journal().Redo(), 1);
    EXPECT_EQ(frame.GetSourceRecord()->SourceUrl.View(), u"new.vir");
}

TEST_F(EmbedDocFrameTest, BaselineOffsetOnlyForTypeZeroWithMetrics) {
    auto object = std::make_unique<FakeObject>();
    // Metrics of 10, 60 and 30 sum to 100, the divisor in the sum below. With the item height of
    // 500, 60 x 500 / 100 gives 300, and 1000 + 300 - 100 - 500 = 700.
    object->metrics = {{10, 60, 30}};
    CEmbedDocFrame& frame = NewFrame(std::move(object));
    frame.GetOleItem(false)->SetExtents({800, 500}, {0, 100});
    // No valid result here is -1, so the value shows whether the call wrote to its output.
    int32_t offset = -1;
    // 1000 + 60 x 500 / 100 - 100 - 500
    ASSERT_EQ(frame.GetBaselineOffset(offset), 1);
    EXPECT_EQ(offset, 700);
    EXPECT_EQ(frame.GetBaselineOffsetIf(offset, 1), 0);  // the item's baseline flag is clear
    EXPECT_EQ(frame.GetBaselineOffsetIf(offset, 0), 1);
    // Type 0 with a baseline answers 3, although no base position was stored. Under type 1, below,
    // the stored 2 is what comes back.
    EXPECT_EQ(table->GetEffectiveCharFrameBase(frame.GetIndex()), 3);

    // Changes a copy of the current properties, so that the frame keeps its size and only these
    // two values differ.
    frame.StoreProperties([&] {
        CFrameProperties props = frame.GetProperties();
        props.Type = 1;
        props.CharFrameBasePosition = 2;
        return props;
    }());
    offset = -1;
    EXPECT_EQ(frame.GetBaselineOffset(offset), 0);
    EXPECT_EQ(offset, -1);
    EXPECT_EQ(table->GetEffectiveCharFrameBase(frame.GetIndex()), 2);

    // Metrics without height give no baseline rather than a division by zero.
    auto flat = std::make_unique<FakeObject>();
    flat->metrics = {{0, 0, 0}};
    EXPECT_EQ(NewFrame(std::move(flat)).GetBaselineOffset(offset), 0);
    // An object without metrics is asked once.
    CEmbedDocFrame& none = NewFrame(std::make_unique<FakeObject>());
    EXPECT_EQ(none.GetBaselineOffset(offset), 0);
    // This object does have usable metrics, but the frame has already learnt that there are none
    // and must not ask again, so the answer stays 0.
    none.GetOleItem(false)->AttachObject([] {
        auto late = std::make_unique<FakeObject>();
        late->metrics = {{1, 1, 1}};
        return late;
    }());
    EXPECT_EQ(none.GetBaselineOffset(offset), 0);
}

TEST_F(EmbedDocFrameTest, HitTestLinkGoesThroughTheObjectTheMapAndTheHyperlink) {
    auto object = std::make_unique<FakeObject>();
    // The object claims only the left half of the frame, so x = 100 hits and x = 600 is refused
    // inside the frame.
    object->hitArea = plat::gfx::Rect{0, 0, 500, 1000};
    object->natural = plat::gfx::Size{1000, 1000};
    // Kept to read the query counter after the item has taken over the object.
    FakeObject* fake = object.get();
    CEmbedDocFrame& frame = NewFrame(std::move(object));
    ASSERT_EQ(frame.GetHyperlinkRecord()->Address.Set(u"link"), 1);
    const char16_t* address = nullptr;
    const char16_t* subAddress = nullptr;

    ASSERT_EQ(frame.HitTestLink({100, 100}, address, subAddress), 1);
    EXPECT_EQ(Text(address), u"link");
    EXPECT_EQ(Text(subAddress), u"<null>");
    EXPECT_EQ(frame.HitTestLink({600, 100}, address, subAddress), 0);  // the object says no
    EXPECT_EQ(frame.HitTestLink({-1, 100}, address, subAddress), 0);
    // Three hit tests, one query: the frame holds on to the interface it was given.
    EXPECT_EQ(fake->hitQueries, 1);  // the interface is asked for once

    // The hyperlink is still set, so getting the region's address shows that the map goes before
    // it.
    ASSERT_EQ(frame.SetMap(WholeObjectMap(u"region")), 1);
    ASSERT_EQ(frame.HitTestLink({100, 100}, address, subAddress), 1);
    EXPECT_EQ(Text(address), u"region");

    // While the object is active in place, the same point that hit a moment ago gives no link.
    frame.GetOleItem(false)->SetItemState(CVadFrameInfo::kUiActive);
    EXPECT_EQ(frame.HitTestLink({100, 100}, address, subAddress), 0);
}

TEST_F(EmbedDocFrameTest, AFailedObjectLoadIsNotTriedAgain) {
    CountingLoader loader;
    // Set before the frame is made without an object, so the first GetOleItem(true) has to go to
    // this loader.
    clientDoc.SetObjectLoader(&loader);
    CEmbedDocFrame& frame = NewFrame();
    EXPECT_EQ(frame.GetOleItem(true), nullptr);
    EXPECT_EQ(frame.GetOleItem(true), nullptr);
    EXPECT_FALSE(frame.SupportsObjectHitTest());
    EXPECT_EQ(loader.calls, 1);
    EXPECT_TRUE(frame.HasItemLoadFailed());
    // Only the object is missing. The item itself can still be had as long as no load is asked
    // for.
    EXPECT_NE(frame.GetOleItem(false), nullptr);
}

TEST_F(EmbedDocFrameTest, CopiedFramesBringTheirDecorationAndLinkRecordsToThePaste) {
    // The plain frame is there to show that records of the linked one do not spill over to its
    // neighbour. Creation order fixes the order in which the two are found after the paste.
    CEmbedDocFrame& plain = NewFrame(std::make_unique<FakeObject>());
    CEmbedDocFrame& linked = NewFrame(std::make_unique<FakeObject>());
    linked.GetDecoration()->border.values[0] = 250;
    linked.GetDecoration()->border.fineUnit = 1;
    linked.GetDecoration()->outline.kind = CFrameOutline::kPolygon;
    linked.GetDecoration()->outline.values[4] = 3;
    linked.GetDecoration()->outline.points[2] = {40, 50};
    ASSERT_EQ(linked.GetHyperlinkRecord()->Address.Set(u"saved"), 1);
    ASSERT_EQ(linked.SetMap(WholeObjectMap(u"map")), 1);
    ASSERT_EQ(linked.GetSourceRecord()->SourceUrl.Set(u"file.vir"), 1);
    linked.GetSourceRecord()->FileNameStatus = 3;
    // Marking puts both frames into the selection that is saved below.
    plain.Mark();
    linked.Mark();

    plat::ComPtr<plat::IStorage> storage;
    ASSERT_TRUE(plat::Succeeded(plat::CreateMemoryStorage(storage.Out())));
    const CDocElementInfo elementInfo{};
    {
        // The saving stream set lives in its own block, so it is finished before the storage is
        // read for the paste.
        CFrameStreamSet saving(table.get(), storage.Get(), CFrameStreamSet::Mode::kSaveSelection, &elementInfo);
        ASSERT_EQ(table->SaveSelection(saving, 1), 1);
    }
    EXPECT_EQ(table->HasEmbeddedObjects(), 1);

    // Pasted after a frame of the document's own, so that the stored indices must be mapped.
    CDocFrameTable target(&control);
    // Takes slot 0, so the pasted frames land behind it. A record applied under its stored index
    // would reach this frame or the wrong pasted one.
    ASSERT_GE(target.RegisterFrame(target.CreateFrame(CDocFrame::kEmbeddedObject)), 0);
    ASSERT_EQ(target.LoadForInsert(storage.Get(), 1), 1);
    std::vector<CEmbedDocFrame*> pasted;
    FrameIterator it;
    // Pasted frames carry the inserted state and the document's own frame does not, so the walk
    // yields just the pasted ones.
    while (target.NextFrameWithState(it, CDocFrame::kInsertedState) != 0) {
        pasted.push_back(dynamic_cast<CEmbedDocFrame*>(it.frame));
    }
    // Fatal on purpose, as are the null checks after it: the code below indexes the vector and
    // uses both pointers.
    ASSERT_EQ(pasted.size(), 2u);
    ASSERT_NE(pasted[0], nullptr);
    ASSERT_NE(pasted[1], nullptr);
    EXPECT_FALSE(pasted[0]->GetHyperlinkRecord()->IsPresent());
    EXPECT_FALSE(pasted[0]->GetClickableMapRecord()->IsPresent());
    EXPECT_FALSE(pasted[0]->GetSourceRecord()->IsPresent());
    const CEmbedDocFrame& back = *pasted[1];
    EXPECT_EQ(back.GetDecoration()->border.values[0], 250);
    EXPECT_EQ(back.GetDecoration()->outline.points[2].y, 50);
    EXPECT_EQ(pasted[1]->GetHyperlinkRecord()->Address.View(), u"saved");
    EXPECT_TRUE(std::ranges::equal(pasted[1]->GetClickableMapRecord()->GetBlock(), WholeObjectMap(u"map")));
    EXPECT_EQ(pasted[1]->GetSourceRecord()->SourceUrl.View(), u"file.vir");
    EXPECT_EQ(pasted[1]->GetSourceRecord()->FileNameStatus, 3);
    // The document's own frame was not reached by the records.
    EXPECT_FALSE(target.GetFrame(0)->GetHyperlinkRecord()->IsPresent());
}

}  // namespace
}  // namespace vlk
