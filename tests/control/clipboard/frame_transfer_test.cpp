// Frames through the transfer document: a frame list copied with its anchors and pasted as new
// frames at the caret, cut with undo, dragged and dropped, and damaged frame data refused with
// nothing changed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "control/clipboard/block_rows.h"
#include "control/clipboard/clipboard_commands.h"
#include "control/clipboard/clipboard_formats.h"
#include "control/clipboard/drag_transfer.h"
#include "control/clipboard/frame_anchor_scan.h"
#include "control/clipboard/paste_property.h"
#include "control/clipboard/range_data_object.h"
#include "control/clipboard/transfer_content.h"
#include "control/clipboard/transfer_error.h"
#include "control/clipboard/transfer_op.h"
#include "control/clipboard/transfer_reader.h"
#include "control/core/olebase/format_etc.h"
#include "control/core/shell/undo_journal.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_controller_site.h"
#include "control/editing/edit_para_cursor.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/doc_frame.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/frame_paste_hints.h"
#include "control/frames/index_map.h"
#include "control/frames/layout_box_doc_frame.h"
#include "control/styles/font_table.h"
#include "control/styles/frame_text_format.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/doc_text_stores.h"
#include "tests/control/clipboard/transfer_document_streams.h"
#include "tests/control/styles/font_table_fixture.h"
#include "tests/control/styles/style_sheet_fixture.h"
#include "platform/base/global_block.h"
#include "platform/transfer/ole_data_source.h"
#include "platform/transfer/stg_medium.h"
#include "tests/support/fixed_engine.h"

namespace vlk {
namespace {

namespace code = transfer_code;

using test::StreamOf;
using test::WithStream;

// The controller side of frame deletions, through the document's frame controller.
class FrameDeletionSite final : public IEditControllerSite {
public:
    explicit FrameDeletionSite(CFrameController& controller) : controller_(controller) {}
    bool CanDeleteFrame(int32_t frame) override { return controller_.CanDeleteFrame(frame); }
    bool DeleteFrame(int32_t frame) override { return controller_.DeleteFrame(frame) != 0; }

private:
    CFrameController& controller_;
};

class FrameTransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (testing::FixedEngine* engine : {&source, &target}) {
            ASSERT_EQ(engine->Create(), 1);
            engine->SetBodyText(u"あいうえお");
        }
        sourceSite = std::make_unique<FrameDeletionSite>(*Model(source).GetFrameController());
        Root(source).SetControllerSite(sourceSite.get());
    }
    void TearDown() override { Root(source).SetControllerSite(nullptr); }

    static CEditPublic& Root(testing::FixedEngine& engine) { return *GetEditRoot(engine.Control()); }
    static CDocumentModel& Model(testing::FixedEngine& engine) { return *GetDocumentModel(engine.Control()); }
    static CDocFrameTable& Frames(testing::FixedEngine& engine) { return *Model(engine).GetFrameTable(); }
    static std::u16string Body(testing::FixedEngine& engine) {
        CTextStore& body = *engine.Body();
        std::u16string units(static_cast<size_t>(body.GetCount() - 1), u'\0');
        EXPECT_EQ(body.GetChars(0, body.GetCount() - 1, units.data()), body.GetCount() - 1);
        return units;
    }
    static void PlaceCaret(testing::FixedEngine& engine, int32_t index) {
        ASSERT_GE(Root(engine).GetCaret().MoveToCharIndex(index, 0, 0), 0);
    }

    // A layout box of the given type with a text of its own, anchored at `at` of the body (or of
    // the text store `in`).
    static int32_t AddBox(testing::FixedEngine& engine, int16_t type, const std::u16string& own, int32_t at,
                          uint16_t in = CDocTextStores::kBodyStoreId) {
        uint16_t store = 0;
        CTextStore* text = nullptr;
        EXPECT_TRUE(Root(engine).GetTextStores()->CreateStore(0, store, text));
        EXPECT_EQ(text->InsertChars(0, static_cast<int32_t>(own.size()), own.data()),
                  static_cast<int32_t>(own.size()));
        const int32_t frame = Frames(engine).RegisterFrame(std::make_unique<CLayoutBoxDocFrame>(store));
        EXPECT_GE(frame, 0);
        Frames(engine).SetType(frame, type);
        Frames(engine).SetSize(frame, 3000, 2000);
        CEditParaCursor cursor(Root(engine).GetLayoutState());
        EXPECT_NE(cursor.SelectText(in), 0);
        EXPECT_GT(cursor.InsertFrameAnchor(at, frame, false, true), 0);
        return frame;
    }

    CTransferContent CopyFrames(const std::vector<int32_t>& frames, int32_t request = CTransferOp::kRequestCopy) {
        CTransferContent content;
        CTransferOp operation(&Root(source));
        EXPECT_EQ(operation.TransferFrames(frames, request, &content), code::kOk);
        return content;
    }

    // The frames the body's anchors name, in text order.
    static std::vector<uint32_t> AnchoredFrames(testing::FixedEngine& engine) {
        std::vector<uint32_t> named;
        FrameIterator it;
        while (Frames(engine).NextFrameWithState(it, 0) != 0) {
            if (frame_anchor_scan::FindAnchorOf(*engine.Body(), static_cast<uint32_t>(it.index)).pos >= 0) {
                named.push_back(static_cast<uint32_t>(it.index));
            }
        }
        return named;
    }

    // The text of a layout box.
    static std::u16string BoxText(testing::FixedEngine& engine, uint32_t frame) {
        const int32_t id = Frames(engine).GetFrameTextStoreId(static_cast<int32_t>(frame));
        CTextStore* text = nullptr;
        if (id < 0 || !Root(engine).GetTextStores()->FindStore(static_cast<uint16_t>(id), text)) return u"(none)";
        std::u16string units(static_cast<size_t>(text->GetCount() - 1), u'\0');
        EXPECT_EQ(text->GetChars(0, text->GetCount() - 1, units.data()), text->GetCount() - 1);
        return units;
    }
    // The frames the anchors in the body's units [start, end) name, in text order.
    static std::vector<uint32_t> FramesAnchoredIn(testing::FixedEngine& engine, int32_t start, int32_t end) {
        std::vector<std::pair<int32_t, uint32_t>> found;
        for (const uint32_t frame : AnchoredFrames(engine)) {
            const int32_t at = frame_anchor_scan::FindAnchorOf(*engine.Body(), frame).pos;
            if (at >= start && at < end) found.emplace_back(at, frame);
        }
        std::sort(found.begin(), found.end());
        std::vector<uint32_t> frames;
        for (const auto& entry : found) frames.push_back(entry.second);
        return frames;
    }

    testing::FixedEngine source;
    testing::FixedEngine target;
    std::unique_ptr<FrameDeletionSite> sourceSite;
};

// A copied frame list carries the frames' anchors and the frames with their texts; pasted into
// another control at the caret, each frame comes in as a new frame whose anchor stands at the
// caret and names it, its text with it, in one undo step. Pasted into the source again, the
// copies are frames of their own beside the originals.
TEST_F(FrameTransferTest, CopiedFramesArriveAsNewFramesAnchoredAtTheCaret) {
    const int32_t first = AddBox(source, 1, u"ONE", 1);
    const int32_t second = AddBox(source, 2, u"TWO", 0);
    const std::u16string sourceBody = Body(source);
    const CTransferContent copied = CopyFrames({second, first});
    EXPECT_EQ(copied.property.rangeType, paste_property::kFrameList);
    EXPECT_TRUE(copied.property.type1Frames);
    EXPECT_TRUE(copied.property.type2Frames);
    EXPECT_FALSE(copied.property.otherFrames);
    EXPECT_TRUE(copied.text.empty());
    EXPECT_EQ(Body(source), sourceBody) << "a copy changes nothing";

    // A frame to be kept in the target, so that the pasted ones take other indices.
    const int32_t own = AddBox(target, 1, u"OWN", 5);
    const std::u16string before = Body(target);
    PlaceCaret(target, 3);
    ASSERT_EQ(PasteTransferDocument(&Root(target), copied.document), code::kOk);
    EXPECT_EQ(Frames(target).GetLiveFrameCount(), 3);
    const std::vector<uint32_t> named = AnchoredFrames(target);
    ASSERT_EQ(named.size(), 3u);
    const std::u16string after = Body(target);
    EXPECT_EQ(after.substr(0, 3), before.substr(0, 3));
    EXPECT_EQ(after.substr(after.size() - (before.size() - 3)), before.substr(3))
        << "both anchors went in at the caret";
    std::vector<std::u16string> texts;
    for (const uint32_t frame : named) {
        if (static_cast<int32_t>(frame) == own) continue;
        const auto anchor = frame_anchor_scan::FindAnchorOf(*target.Body(), frame);
        EXPECT_GE(anchor.pos, 3);
        EXPECT_LT(anchor.pos, static_cast<int32_t>(after.size() - (before.size() - 3)));
        texts.push_back(BoxText(target, frame));
    }
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"ONE", u"TWO"})) << "each frame's text came with it";

    ASSERT_EQ(target.Control().GetUndoJournal()->Undo(), 1);
    EXPECT_EQ(Frames(target).GetLiveFrameCount(), 1);
    EXPECT_EQ(Body(target), before);

    // Into its own control: the originals stay, the copies are new frames.
    PlaceCaret(source, 0);
    ASSERT_EQ(PasteTransferDocument(&Root(source), copied.document), code::kOk);
    EXPECT_EQ(Frames(source).GetLiveFrameCount(), 4);
    EXPECT_EQ(AnchoredFrames(source).size(), 4u);
}

// An album leaf of frames (a data object offering the frame object, not a document object) goes
// in at the caret as new frames with their texts; a leaf offering neither is refused.
TEST_F(FrameTransferTest, AnAlbumLeafOfFramesGoesInAtTheCaret) {
    const int32_t box = AddBox(source, 1, u"ONE", 1);
    const CTransferContent copied = CopyFrames({box});
    const auto leaf = [&](const char16_t* format) {
        auto data = plat::ComPtr<plat::COleDataSource>::Attach(new plat::COleDataSource());
        plat::StgMedium medium;
        EXPECT_EQ(plat::MediumFromBytes(copied.document, plat::TYMED_ISTORAGE, &medium), plat::S_OK);
        data->CacheData(RegisteredFormat(format), &medium);
        return data;
    };
    CClipboardCommands commands;
    PlaceCaret(target, 2);
    EXPECT_EQ(commands.InsertAlbumLeaf(Root(target), leaf(kFrameObjectFormatName).Get()), 0);
    const std::vector<uint32_t> named = AnchoredFrames(target);
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(BoxText(target, named[0]), u"ONE");
    constexpr int32_t kGeneralFailure = 0x01010001;
    EXPECT_EQ(commands.InsertAlbumLeaf(Root(target), leaf(kBlockObjectFormatName).Get()), kGeneralFailure);
    EXPECT_EQ(Frames(target).GetLiveFrameCount(), 1);
}

// A cut takes the frames with their anchors in one undo step; its transfer document pastes them
// back. A frame the document does not hold, one listed twice and an empty list are refused.
TEST_F(FrameTransferTest, CutFramesLeaveWithTheirAnchorsAndComeBackOnUndo) {
    const int32_t frame = AddBox(source, 1, u"ONE", 2);
    const std::u16string anchored = Body(source);
    const CTransferContent cut = CopyFrames({frame}, CTransferOp::kRequestCut);
    EXPECT_EQ(Frames(source).GetLiveFrameCount(), 0);
    EXPECT_EQ(Body(source), u"あいうえお");
    ASSERT_EQ(source.Control().GetUndoJournal()->Undo(), 1);
    EXPECT_EQ(Frames(source).GetLiveFrameCount(), 1);
    EXPECT_EQ(Body(source), anchored);
    ASSERT_EQ(PasteTransferDocument(&Root(target), cut.document), code::kOk);
    EXPECT_EQ(Frames(target).GetLiveFrameCount(), 1);

    struct Case {
        const char* name;
        std::vector<int32_t> frames;
        int32_t result;
    };
    const Case cases[] = {
        {"no frame", {}, code::kEmptyRange},
        {"a frame the document does not hold", {frame + 5}, code::kBadStructure},
        {"a frame listed twice", {frame, frame}, code::kBadStructure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTransferOp operation(&Root(source));
        CTransferContent content;
        EXPECT_EQ(operation.TransferFrames(c.frames, CTransferOp::kRequestCut, &content), c.result);
        EXPECT_EQ(Frames(source).GetLiveFrameCount(), 1);
        EXPECT_EQ(Body(source), anchored);
        EXPECT_TRUE(content.document.empty());
    }
}

// A copied range carries the frame anchored in it: every pasted copy gets a frame of its own,
// its anchor where the copy put it, its text with it. A cut takes the frame along, an undo
// brings it back with its anchor.
TEST_F(FrameTransferTest, ARangeCarriesItsFramesAndEachCopyGetsItsOwn) {
    const int32_t frame = AddBox(source, 1, u"ONE", 2);
    const int32_t anchorLength = static_cast<int32_t>(Body(source).size()) - 5;
    const int32_t end = 2 + anchorLength + 1;  // "い", the anchor and "う"
    CTransferContent copied;
    ASSERT_EQ(CTransferOp(&Root(source)).TransferRange({0, CDocTextStores::kBodyStoreId, 1, end},
                                                       CTransferOp::kRequestCopy, &copied),
              code::kOk);
    EXPECT_EQ(copied.frames, std::vector<uint32_t>{static_cast<uint32_t>(frame)});
    EXPECT_TRUE(copied.property.type1Frames);

    PlaceCaret(target, 1);
    ASSERT_EQ(PasteTransferDocument(&Root(target), copied.document, 2), code::kOk);
    const int32_t copyLength = end - 1;
    const std::vector<uint32_t> first = FramesAnchoredIn(target, 1, 1 + copyLength);
    const std::vector<uint32_t> second = FramesAnchoredIn(target, 1 + copyLength, 1 + 2 * copyLength);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(first.front(), second.front());
    EXPECT_EQ(BoxText(target, first.front()), u"ONE");
    EXPECT_EQ(BoxText(target, second.front()), u"ONE");
    EXPECT_EQ(frame_anchor_scan::FindAnchorOf(*target.Body(), first.front()).pos, 2) << "after the copy's い";

    const std::u16string anchored = Body(source);
    CTransferContent cut;
    ASSERT_EQ(CTransferOp(&Root(source)).TransferRange({0, CDocTextStores::kBodyStoreId, 1, end},
                                                       CTransferOp::kRequestCut, &cut),
              code::kOk);
    EXPECT_EQ(Body(source), u"あえお");
    EXPECT_EQ(Frames(source).GetLiveFrameCount(), 0);
    ASSERT_EQ(source.Control().GetUndoJournal()->Undo(), 1);
    EXPECT_EQ(Body(source), anchored);
    EXPECT_EQ(Frames(source).GetLiveFrameCount(), 1);
}

// A box whose rows carry frames: "PasteProperty" ties each frame to its row, and pasted, each
// row's run brings its frame's anchor into its own line.
TEST_F(FrameTransferTest, ABoxKeepsEachRowsFrameOnItsRow) {
    source.SetBodyText(u"abcd\nefgh");
    const int32_t top = AddBox(source, 1, u"TOP", 2);
    const int32_t lineTwo = static_cast<int32_t>(Body(source).find(u'e'));
    const int32_t bottom = AddBox(source, 1, u"BOTTOM", lineTwo + 2);
    CTransferContent block;
    ASSERT_EQ(CTransferOp(&Root(source)).TransferBlock({CDocTextStores::kBodyStoreId, 0, 1, 1, 3},
                                                       CTransferOp::kRequestCopy, &block),
              code::kOk);
    ASSERT_EQ(block.property.rows.size(), 2u);
    EXPECT_EQ(block.property.rows[0].frameCount, 1);
    EXPECT_EQ(block.property.rows[1].frameCount, 1);
    const std::vector<uint32_t> tied{static_cast<uint32_t>(top), static_cast<uint32_t>(bottom)};
    EXPECT_EQ(block.property.rowFrames, tied);

    target.SetBodyText(u"XY\nZW");
    PlaceCaret(target, 1);
    ASSERT_EQ(PasteTransferDocument(&Root(target), block.document), code::kOk);
    const std::u16string pasted = Body(target);
    const auto lineBreak = static_cast<int32_t>(pasted.find(u'\n'));
    const std::vector<uint32_t> firstRow = FramesAnchoredIn(target, 0, lineBreak);
    const std::vector<uint32_t> secondRow = FramesAnchoredIn(target, lineBreak, static_cast<int32_t>(pasted.size()));
    ASSERT_EQ(firstRow.size(), 1u);
    ASSERT_EQ(secondRow.size(), 1u);
    EXPECT_EQ(BoxText(target, firstRow.front()), u"TOP");
    EXPECT_EQ(BoxText(target, secondRow.front()), u"BOTTOM");
}

// The frames anchored in a box's text do not travel with the box: its pasted text holds none of
// their anchors, so none names a frame of the source. The undo takes the pasted box away.
TEST_F(FrameTransferTest, APastedBoxTextHoldsNoAnchorsOfFramesLeftBehind) {
    const int32_t outer = AddBox(source, 1, u"ONE", 1);
    const auto outerText = static_cast<uint16_t>(Frames(source).GetFrameTextStoreId(outer));
    AddBox(source, 1, u"IN", 1, outerText);
    ASSERT_NE(BoxText(source, static_cast<uint32_t>(outer)), u"ONE") << "the inner frame is anchored in the box";
    const auto anchored = static_cast<int32_t>(Body(source).size());  // あ, the anchor, いうえお
    CTransferContent range;
    ASSERT_EQ(CTransferOp(&Root(source)).TransferRange({0, CDocTextStores::kBodyStoreId, 0, anchored - 3},
                                                       CTransferOp::kRequestCopy, &range),
              code::kOk);
    struct Case {
        const char* name;
        std::vector<uint8_t> document;
    };
    const Case cases[] = {{"a frame list", CopyFrames({outer}).document}, {"a range", range.document}};

    // Frames of the target's own take the indices the source frames had.
    AddBox(target, 1, u"OWN", 0);
    AddBox(target, 1, u"OWN2", 0);
    const std::u16string before = Body(target);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaceCaret(target, 3);
        ASSERT_EQ(PasteTransferDocument(&Root(target), c.document), code::kOk);
        EXPECT_EQ(Frames(target).GetLiveFrameCount(), 3);
        const std::vector<uint32_t> named = AnchoredFrames(target);
        ASSERT_EQ(named.size(), 3u);
        std::vector<std::u16string> texts;
        for (const uint32_t frame : named) texts.push_back(BoxText(target, frame));
        std::sort(texts.begin(), texts.end());
        EXPECT_EQ(texts, (std::vector<std::u16string>{u"ONE", u"OWN", u"OWN2"}));

        ASSERT_EQ(target.Control().GetUndoJournal()->Undo(), 1);
        EXPECT_EQ(Frames(target).GetLiveFrameCount(), 2);
        EXPECT_EQ(Body(target), before);
    }
}

// A pasted box and its text name their fonts by the target's ids for them.
TEST_F(FrameTransferTest, APastedBoxAndItsTextKeepTheirFonts) {
    const int32_t box = AddBox(source, 1, u"ONE", 1);
    CFontTable& fonts = *Root(source).GetTextStores()->GetTextDocument()->GetFontTable();
    int16_t fontId = CFontTable::kNoFont;
    for (const char16_t* face : {u"IPAGothic", u"IPAPGothic", u"IPAMincho"}) {
        CFontDescription font = font_test::RequestedFont(face, u"Regular");
        ASSERT_TRUE(fonts.FindOrAddFont(fontId, font));
    }
    CTextStore* text = nullptr;
    ASSERT_TRUE(Root(source).GetTextStores()->FindStore(
        static_cast<uint16_t>(Frames(source).GetFrameTextStoreId(box)), text));
    CTextAttrRecord styled = CTextAttrRecord::Blank();
    styled.Font = static_cast<uint16_t>(fontId);
    ASSERT_EQ(text->SetCharAttrs(1, 1, &styled), 1);
    Frames(source).GetFrame(box)->GetBoxRecord()->Format.FontIds[2] = fontId;

    ASSERT_EQ(PasteTransferDocument(&Root(target), CopyFrames({box}).document), code::kOk);
    const std::vector<uint32_t> named = AnchoredFrames(target);
    ASSERT_EQ(named.size(), 1u);
    ASSERT_TRUE(Root(target).GetTextStores()->FindStore(
        static_cast<uint16_t>(Frames(target).GetFrameTextStoreId(static_cast<int32_t>(named.front()))), text));
    CTextAttrRecord pasted{};
    ASSERT_EQ(text->GetCharAttrs(1, 1, &pasted), 1);
    CWString face;
    ASSERT_TRUE(Root(target).GetTextStores()->GetTextDocument()->GetFontTable()->GetFaceName(
        static_cast<int16_t>(pasted.Font), face));
    EXPECT_EQ(std::u16string(face.View()), u"IPAMincho");
    const int16_t boxFont =
        Frames(target).GetFrame(static_cast<int32_t>(named.front()))->GetBoxRecord()->Format.FontIds[2];
    ASSERT_TRUE(Root(target).GetTextStores()->GetTextDocument()->GetFontTable()->GetFaceName(boxFont, face));
    EXPECT_EQ(std::u16string(face.View()), u"IPAMincho") << "the box's own roman font";
}

// A character style that only a box's text uses travels with the copied box and names the
// target's style of its name.
TEST_F(FrameTransferTest, AStyleOnlyABoxTextUsesComesWithTheBox) {
    CLayoutStyleSheet& targetStyles = *Root(target).GetTextStores()->GetTextDocument()->GetStyleSheet();
    uint16_t own = 0;
    ASSERT_EQ(targetStyles.AddTextStyle(style_test::TextStyle(100), u"own", &own, CLayoutStyleSheet::kAnyStyleId), 0);
    CLayoutStyleSheet& sourceStyles = *Root(source).GetTextStores()->GetTextDocument()->GetStyleSheet();
    uint16_t inBox = 0;
    ASSERT_EQ(sourceStyles.AddTextStyle(style_test::TextStyle(300), u"in the box", &inBox, CLayoutStyleSheet::kAnyStyleId), 0);
    const int32_t box = AddBox(source, 1, u"ONE", 1);
    CTextStore* text = nullptr;
    ASSERT_TRUE(Root(source).GetTextStores()->FindStore(
        static_cast<uint16_t>(Frames(source).GetFrameTextStoreId(box)), text));
    CTextAttrRecord styled = CTextAttrRecord::Blank();
    styled.StyleFormatId = inBox;
    ASSERT_EQ(text->SetCharAttrs(1, 1, &styled), 1);

    ASSERT_EQ(PasteTransferDocument(&Root(target), CopyFrames({box}).document), code::kOk);
    const std::vector<uint32_t> named = AnchoredFrames(target);
    ASSERT_EQ(named.size(), 1u);
    ASSERT_TRUE(Root(target).GetTextStores()->FindStore(
        static_cast<uint16_t>(Frames(target).GetFrameTextStoreId(static_cast<int32_t>(named.front()))), text));
    CTextAttrRecord pasted{};
    ASSERT_EQ(text->GetCharAttrs(1, 1, &pasted), 1);
    std::u16string name;
    ASSERT_EQ(targetStyles.GetTextStyleById(pasted.StyleFormatId, nullptr, &name), 1);
    EXPECT_EQ(name, u"in the box");
}

// Frame data that does not hold together is refused with -2 and the target keeps its text and
// frames: anchors naming frames the document does not carry, a frame stream cut short, a frame
// stream whose count promises more records than it holds, and a frame list whose text holds
// more than anchors (the text of another copy). Type refusals keep their codes.
TEST_F(FrameTransferTest, DamagedFrameDataIsRefusedAndChangesNothing) {
    const int32_t frame = AddBox(source, 1, u"ONE", 1);
    const CTransferContent copied = CopyFrames({frame});
    const std::vector<uint8_t> frames = StreamOf(copied.document, u"Frame");
    ASSERT_GT(frames.size(), 24u);
    std::vector<uint8_t> overCounted = frames;
    overCounted[12 + 3] += 5;  // the count chunk's value, after the 8-byte header and its chunk head
    CTransferContent text;
    {
        CTransferOp operation(&Root(source));
        ASSERT_EQ(operation.TransferRange({0, CDocTextStores::kBodyStoreId, 0, 1}, CTransferOp::kRequestCopy, &text),
                  code::kOk);
    }
    const std::vector<uint8_t> plainText = StreamOf(text.document, u"DocumentText");

    struct Case {
        const char* name;
        std::vector<uint8_t> document;
    };
    const Case cases[] = {
        {"no frame stream", WithStream(copied.document, u"Frame", {})},
        {"a frame stream cut short", WithStream(copied.document, u"Frame", {frames.begin(), frames.begin() + 20})},
        {"a count above the records", WithStream(copied.document, u"Frame", overCounted)},
        {"text beside the anchors", WithStream(copied.document, u"DocumentText", plainText)},
    };
    const std::u16string before = Body(target);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaceCaret(target, 2);
        EXPECT_EQ(PasteTransferDocument(&Root(target), c.document), code::kBadData);
        EXPECT_EQ(Frames(target).GetLiveFrameCount(), 0);
        EXPECT_EQ(Body(target), before);
    }
}

// Dragged frames: their data object offers the frame object with where the drag holds them, and
// a drop pastes them at the caret; a hold whose descriptor does not read is none.
TEST_F(FrameTransferTest, DraggedFramesCarryTheirHoldAndDropAtTheCaret) {
    const int32_t frame = AddBox(source, 1, u"ONE", 1);
    int32_t status = 0;
    const std::vector<int32_t> frames{frame};
    const plat::ComPtr<plat::IDataObject> data = MakeFramesDataObject(Root(source), frames, {3000, 2000, 120, 80}, status);
    ASSERT_TRUE(data);
    EXPECT_EQ(status, code::kOk);
    EXPECT_TRUE(IsDroppedFrameList(data.Get()));
    EXPECT_TRUE(CanPasteDroppedData(data.Get()));
    EXPECT_FALSE(IsDroppedBlock(data.Get()));
    const std::optional<plat::gfx::Point> hold = DroppedFramesHold(data.Get());
    ASSERT_TRUE(hold.has_value());
    EXPECT_EQ(hold->x, 120);
    EXPECT_EQ(hold->y, 80);

    PlaceCaret(target, 2);
    ASSERT_EQ(PasteDroppedData(Root(target), data.Get(), true), code::kOk);
    const std::vector<uint32_t> named = AnchoredFrames(target);
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(BoxText(target, named.front()), u"ONE");

    const plat::ComPtr<plat::COleDataSource> damaged = plat::ComPtr<plat::COleDataSource>::Attach(new plat::COleDataSource());
    const std::vector<uint8_t> shortHead(20, 0xFF);
    damaged->CacheGlobalData(RegisteredFormat(kObjectDescriptorFormatName), plat::GlobalBlock::CopyOf(shortHead).Release());
    EXPECT_FALSE(DroppedFramesHold(damaged.Get()).has_value());
    EXPECT_FALSE(DroppedFramesHold(nullptr).has_value());
}

// The controller's placing of pasted frames: no frames is success with nothing read or changed;
// a storage without paste hints, a frame the document does not hold and a frame without a hint
// are refused before anything moves. A frame list without hints is refused as a paste, which
// leaves the document as it was.
TEST_F(FrameTransferTest, PlacingPastedFramesRefusesWhatItCannotArrange) {
    const int32_t frame = AddBox(source, 1, u"ONE", 1);
    const CTransferContent copied = CopyFrames({frame});
    CFrameController& controller = *Model(target).GetFrameController();
    const std::u16string before = Body(target);
    CIndexMap none;
    EXPECT_EQ(controller.InsertFramesFromStorage(nullptr, {}, none), 1);
    EXPECT_EQ(Body(target), before);
    EXPECT_EQ(Frames(target).GetLiveFrameCount(), 0);

    const int32_t own = AddBox(target, 1, u"OWN", 1);
    plat::ComPtr<plat::IStorage> storage;
    ASSERT_TRUE(plat::Succeeded(plat::OpenMemoryStorage(copied.document, plat::STGM_READ, storage.Out())));
    CFramePasteHints hints;
    ASSERT_EQ(hints.Load(storage.Get()), 1);
    const int32_t stored = hints.GetAt(0)->frameIndex;
    struct Case {
        const char* name;
        std::vector<uint8_t> document;
        int32_t source;
        int32_t mapsTo;
    };
    const Case cases[] = {
        {"no hints", WithStream(copied.document, kPasteHintStreamName, {}), stored, own},
        {"a frame the document does not hold", copied.document, stored, own + 7},
        {"a frame without a hint", copied.document, stored + 1, own},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::ComPtr<plat::IStorage> document;
        ASSERT_TRUE(plat::Succeeded(plat::OpenMemoryStorage(c.document, plat::STGM_READ, document.Out())));
        CIndexMap map;
        ASSERT_TRUE(map.Add(c.source, c.mapsTo));
        map.Sort();
        const int32_t sources[] = {c.source};
        EXPECT_EQ(controller.InsertFramesFromStorage(document.Get(), sources, map), 0);
    }

    const std::u16string withOwn = Body(target);
    PlaceCaret(target, 0);
    EXPECT_EQ(PasteTransferDocument(&Root(target), WithStream(copied.document, kPasteHintStreamName, {})),
              code::kCannotPaste);
    EXPECT_EQ(Body(target), withOwn);
    EXPECT_EQ(Frames(target).GetLiveFrameCount(), 1);
}

}  // namespace
}  // namespace vlk
