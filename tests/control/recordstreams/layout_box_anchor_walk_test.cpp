// Layout-box anchors: the export's slots with their names, the import's walk in text order and
// the registering of the anchors a text reached.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "control/records/doc_serializer.h"
#include "control/recordstreams/document_settings.h"
#include "control/recordstreams/layout_box_anchors.h"
#include "control/recordstreams/pending_layout_box_anchors.h"
#include "control/recordstreams/stored_paragraph_reader.h"
#include "control/recordstreams/stored_texts.h"
#include "control/recordstreams/text_import_context.h"
#include "platform/base/exceptions.h"
#include "tests/control/recordstreams/echo_settings_model.h"
#include "tests/control/recordstreams/record_body_stream.h"
#include "tests/control/textstore/text_store_fixture.h"

namespace vlk {
namespace {

// The anchors as a load gives them: written by the export, read back (and so sorted).
CLayoutBoxAnchors Reloaded(const CLayoutBoxAnchors& saved) {
    record_test::RecordBodyStream stream;
    uint32_t length = 0;
    EXPECT_EQ(saved.Write(stream.Get(), &length), 1);
    stream.Rewind();
    CLayoutBoxAnchors loaded;
    EXPECT_EQ(loaded.Read(stream.Get(), length), 1);
    return loaded;
}

int32_t PositionOf(const CLayoutBoxAnchors& anchors, int32_t slot) { return slot < 0 ? -1 : anchors.At(static_cast<size_t>(slot)).position; }

TEST(LayoutBoxAnchorWalkTest, AnEighthAnchorIsDroppedAndCounted) {
    CLayoutBoxAnchors anchors;
    for (uint16_t box = 0; box < 8; ++box) anchors.AddLayoutBoxAnchor(0, box, box * 10, u"");
    EXPECT_EQ(anchors.Count(), 7u);
    EXPECT_EQ(anchors.DroppedCount(), 1);
    EXPECT_EQ(anchors.At(0).flags, 5);
    EXPECT_EQ(Reloaded(anchors).Count(), 7u);
    anchors.Clear();
    EXPECT_EQ(anchors.DroppedCount(), 0);
    anchors.AddLayoutBoxAnchor(1, 2, 0, u"A");
    EXPECT_EQ(anchors.At(0).flags, 13 | 0x20);
}

TEST(LayoutBoxAnchorWalkTest, NamesKeepWhatFitsSixtyFourBytes) {
    // 63 single bytes and a two-byte character that would cross byte 64.
    const std::u16string name = std::u16string(63, u'a') + u"\u3042" + u"bbbbbb";
    CLayoutBoxAnchors anchors;
    anchors.AddLayoutBoxAnchor(0, 0, 0, name);
    const auto& stored = anchors.At(0).name;
    EXPECT_EQ(stored[62], 'a');
    EXPECT_EQ(stored[63], 0);
    anchors.AddLayoutBoxAnchor(0, 1, 0, std::u16string(70, u'z'));
    EXPECT_EQ(anchors.At(1).name[63], 'z');
    // A stored name: whole characters only, up to its first 0 byte.
    const std::vector<uint8_t> storedName = {'a', 0x82, 0xA0, 0, 'b'};
    anchors.AddLayoutBoxAnchor(0, 2, 0, std::span<const uint8_t>(storedName.data(), 2));
    EXPECT_EQ(anchors.At(2).name[0], 'a');
    EXPECT_EQ(anchors.At(2).name[1], 0);
    anchors.AddLayoutBoxAnchor(0, 3, 0, std::span<const uint8_t>(storedName));
    EXPECT_EQ(anchors.At(3).name[2], 0xA0);
    EXPECT_EQ(anchors.At(3).name[3], 0);
    EXPECT_EQ(anchors.At(3).flags & CLayoutBoxAnchors::kNamed, CLayoutBoxAnchors::kNamed);
}

TEST(LayoutBoxAnchorWalkTest, TheWalkMeetsBodyAnchorsByPositionThenTheFootnoteText) {
    CLayoutBoxAnchors saved;
    saved.AddLayoutBoxAnchor(0, 0, 40, u"");
    saved.AddLayoutBoxAnchor(1, 1, 5, u"");
    saved.AddLayoutBoxAnchor(0, 2, 10, u"");
    saved.AddLayoutBoxAnchor(0, 3, 60, u"");  // never reached in the body
    CLayoutBoxAnchors loaded = Reloaded(saved);

    EXPECT_EQ(PositionOf(loaded, loaded.NextAnchorBefore(20, false)), 10);
    EXPECT_EQ(loaded.NextAnchorBefore(20, false), -1);
    EXPECT_EQ(PositionOf(loaded, loaded.NextAnchorBefore(41, false)), 40);
    // The footnote text passes over the body's anchor at 60 for good.
    EXPECT_EQ(PositionOf(loaded, loaded.NextAnchor(true)), 5);
    EXPECT_EQ(loaded.NextAnchor(true), -1);
    EXPECT_EQ(loaded.NextAnchor(false), -1);

    CLayoutBoxAnchors::Slot slot;
    EXPECT_EQ(loaded.GetAnchorSlot(7, slot), 0);
    EXPECT_EQ(loaded.GetAnchorSlot(0, slot), 1);
    loaded.RepairPositions(0xFFFF, 3, 50);  // the export's paragraph word: only the slot at 60
    for (int32_t slot = 0; slot < 4; ++slot) {
        const bool repaired = loaded.GetAnchorBoxNumber(slot) == 3;
        EXPECT_EQ(PositionOf(loaded, slot) == 3, repaired) << slot;
    }
}

TEST(LayoutBoxAnchorWalkTest, PendingAnchorsRegisterByBoxNumber) {
    CLayoutBoxAnchors saved;
    saved.AddLayoutBoxAnchor(0, 4, 10, u"late");
    saved.AddLayoutBoxAnchor(0, 1, 30, u"");
    saved.AddLayoutBoxAnchor(1, 2, 0, u"note");
    CLayoutBoxAnchors anchors = Reloaded(saved);
    std::vector<std::tuple<uint16_t, uint16_t, int32_t, std::u16string>> registered;
    bool failing = false;
    const LayoutBoxAnchorSink sink = [&](uint16_t box, uint16_t text, int32_t position, const std::u16string& name) {
        registered.emplace_back(box, text, position, name);
        return !failing;
    };

    CPendingLayoutBoxAnchors pending;
    const int32_t limit = 20;
    pending.Collect(anchors, false, &limit, 7);  // the anchor at 10 lies behind stored position 20
    pending.Collect(anchors, false, nullptr, 12);
    EXPECT_EQ(pending.Count(), 2u);
    pending.Register(anchors, 5, sink);
    EXPECT_EQ(pending.Count(), 0u);
    ASSERT_EQ(registered.size(), 2u);
    EXPECT_EQ(registered[0], std::make_tuple(uint16_t{1}, uint16_t{5}, 12, std::u16string()));
    EXPECT_EQ(registered[1], std::make_tuple(uint16_t{4}, uint16_t{5}, 7, std::u16string(u"late")));

    failing = true;
    pending.Collect(anchors, true, nullptr, 0);
    EXPECT_THROW(pending.Register(anchors, 1, sink), plat::CMemoryException);
}

// The import of an empty body takes every body anchor at the text's end, none of the footnote
// text's, and registers them in the text's store.
TEST(LayoutBoxAnchorWalkTest, ImportOfATextRegistersItsRemainingAnchors) {
    test::TestDocument document;
    RecordPass recordPass;
    CDocSerializer serializer;
    record_test::EchoSettingsModel model;
    CDocumentSettings settings{serializer, recordPass, model};
    CLayoutBoxAnchors saved;
    saved.AddLayoutBoxAnchor(0, 3, 10, u"");
    saved.AddLayoutBoxAnchor(1, 2, 0, u"");
    settings.Anchors() = Reloaded(saved);
    CStoredTexts texts;
    ASSERT_NE(texts.PrepareTextBuffers(StoredTextWhich::kMain), nullptr);

    std::vector<uint16_t> boxes;
    StoredTextPass pass;
    pass.document = document.Model().GetTextDocument();
    pass.texts = &texts;
    pass.settings = &settings;
    pass.anchorLayoutBox = [&boxes](uint16_t box, uint16_t text, int32_t, const std::u16string&) {
        EXPECT_EQ(text, 0);
        boxes.push_back(box);
        return true;
    };
    CStoredParagraphReader paragraphs{pass};
    CTextImportContext context{pass};
    context.ImportText(paragraphs, 0, 1);
    EXPECT_EQ(boxes, std::vector<uint16_t>{3});
}

}  // namespace
}  // namespace vlk
