#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/keisen/keisen_area_lines.h"
#include "control/keisen/keisen_segment_block.h"
#include "control/keisen/keisen_transfer.h"
#include "control/textstore/buf_stream_reader.h"
#include "control/textstore/buf_stream_writer.h"
#include "control/textstore/segment_stream.h"
#include "tests/control/keisen/keisen_manager_fixture.h"
#include "tests/control/textstore/persistence/byte_stream.h"

namespace vlk {
namespace {

using test::ByteStream;
using test::Diagonal;
using test::FreeTipBrace;

constexpr int32_t kCopyChars = CKeisenTransfer::kRangeChars | CKeisenTransfer::kModeCopy;
constexpr int32_t kPasteChars = CKeisenTransfer::kRangeChars | CKeisenTransfer::kModePaste;
constexpr int32_t kCopyRect = CKeisenTransfer::kRangeRect | CKeisenTransfer::kModeCopy;
constexpr int32_t kPasteRect = CKeisenTransfer::kRangeRect | CKeisenTransfer::kModePaste;

// Lines of ten positions each.
class TenPerLine final : public IKeisenAreaLines {
public:
    int32_t FindLineOfPosition(const KeisenLayoutKey&, int32_t position) override { return position < 0 ? -1 : position / 10; }
};

class KeisenTransferTest : public test::KeisenManagerFixture {
protected:
    KeisenTransferTest() {
        const std::u16string text = test::Letters(60);
        EXPECT_EQ(document.Body().InsertChars(0, static_cast<int32_t>(text.size()), text.data()), 60);
        transfer = manager.GetTransfer();
    }

    std::vector<CKeisenObject> Objects() {
        std::vector<CKeisenObject> objects;
        for (int32_t i = 0; i < manager.GetObjectCount(); ++i) objects.push_back(At(i));
        return objects;
    }

    // The body's position segment written and opened again for reading.
    void SaveBodyPositions() {
        ASSERT_TRUE(segments.Attach(&positions, false, CSegmentStream::kWriteMode));
        ASSERT_TRUE(document.Body().SavePositionEntries(segments, 0, 0));
        ASSERT_TRUE(segments.Detach(true));
        ASSERT_TRUE(segments.Attach(&positions, true, 0));
    }

    CKeisenTransfer* transfer = nullptr;
    ByteStream positions;
    CSegmentStream segments;
};

// The objects of the body travel in its position segment and come back whole, but for an x
// value above 65535, which is cut to 16 bits; a text's block takes only that text's objects.
TEST_F(KeisenTransferTest, ObjectsSurviveTheirTextsPositionSegment) {
    ASSERT_NE(transfer, nullptr);
    CKeisenObject wide = Diagonal(0, 3, 40, 2, 0x10005);
    wide.SetEndArrow(1);
    wide.SetShape(3);
    wide.SetLineAttributes({-2, 0x00123456, 0x1FF});
    const CKeisenObject brace = FreeTipBrace(0, 10, 30, 7);
    Add(wide);
    Add(brace);
    Add(Diagonal(5, 1, 2));
    SaveBodyPositions();
    uint64_t size = 0;
    ASSERT_TRUE(segments.GetSegmentSizeOf(0, size));
    EXPECT_EQ(size, 8u + 2u + keisen_block::kHeaderBytes + keisen_block::kDiagonalBytes + keisen_block::kBraceBytes + 2u);

    ASSERT_EQ(manager.RemoveTextObjects(0), 1);
    ASSERT_TRUE(document.Body().LoadPositionEntries(segments, 0));
    const std::vector<CKeisenObject> loaded = Objects();
    ASSERT_EQ(loaded.size(), 3u);
    CKeisenObject cut = wide;
    cut.SetEndX(5);
    cut.SetBackColor(0xFF);
    EXPECT_EQ(loaded[0], cut);
    EXPECT_EQ(loaded[1], brace);
    EXPECT_EQ(loaded[2].GetTextId(), 5u);
}

// An empty block reads as success; a count that the bytes left cannot hold files nothing and
// fails; a block that ends inside a record keeps the records before it and fails.
TEST_F(KeisenTransferTest, BlockCountsAreCheckedAgainstTheBytesLeft) {
    const auto read = [&](const std::vector<uint8_t>& bytes) {
        ByteStream stream(bytes);
        CBufStreamReader reader(&stream);
        return transfer->ReadText(reader, bytes.size(), 0);
    };
    EXPECT_EQ(read({0, 0, 0, 0, 0, 36}), 1);
    EXPECT_EQ(manager.GetObjectCount(), 0);

    ByteStream written;
    CBufStreamWriter writer(&written);
    keisen_block::WriteHeader(writer, 2);
    keisen_block::WriteRecord(writer, CKeisenTransfer::ToRecord(Diagonal(0, 1, 2)));
    keisen_block::WriteRecord(writer, CKeisenTransfer::ToRecord(Diagonal(0, 3, 4)));
    writer.Detach();
    const std::vector<uint8_t> body(written.bytes.begin() + 2, written.bytes.end());

    std::vector<uint8_t> lying = body;
    lying[3] = 3;  // three records claimed, two there
    EXPECT_EQ(read(lying), 0);
    EXPECT_EQ(manager.GetObjectCount(), 0);

    // Room for three records, but the third, a brace, is cut short by a byte.
    lying.resize(lying.size() + keisen_block::kDiagonalBytes, 0);
    EXPECT_EQ(read(lying), 0);
    EXPECT_EQ(manager.GetObjectCount(), 2);
}

// A block whose records come backwards is filed in the list's order, each after the one before:
// the filed objects are not moved again for each record.
TEST_F(KeisenTransferTest, BackwardBlockIsFiledInTheListsOrder) {
    constexpr int32_t kRecords = 2000;
    ByteStream stream;
    CBufStreamWriter writer(&stream);
    keisen_block::WriteHeader(writer, kRecords);
    for (int32_t i = 0; i < kRecords; ++i) {
        const int32_t start = kRecords - i;
        keisen_block::WriteRecord(writer, CKeisenTransfer::ToRecord(Diagonal(0, start, start + 1)));
    }
    writer.Detach();
    stream.position = 2;  // past the kind word
    CBufStreamReader reader(&stream);
    ASSERT_EQ(transfer->ReadText(reader, stream.bytes.size() - 2, 0), 1);
    ASSERT_EQ(manager.GetObjectCount(), kRecords);
    for (int32_t i = 0; i < kRecords; ++i) ASSERT_EQ(At(i).GetStartPos(), i + 1);
}

// Records come in any order and are filed in the list's order, equal starts in block order.
TEST_F(KeisenTransferTest, RecordsAreFiledInTheListsOrder) {
    Add(Diagonal(0, 25, 26));
    Add(Diagonal(3, 1, 2));
    for (const int32_t start : {30, 10, 20, 20, 40}) {
        ASSERT_EQ(transfer->AddObject(CKeisenTransfer::ToRecord(Diagonal(0, start, 50, start % 7))), 1);
    }
    std::vector<std::pair<int32_t, int32_t>> order;
    for (const CKeisenObject& object : Objects()) order.emplace_back(object.GetStartPos(), object.GetStartX());
    EXPECT_EQ(order, (std::vector<std::pair<int32_t, int32_t>>{{10, 3}, {20, 6}, {20, 6}, {25, 1}, {30, 2}, {40, 5}, {1, 1}}));
}

// A text without objects writes nothing, not even the kind word.
TEST_F(KeisenTransferTest, TextWithoutObjectsWritesNoBlock) {
    Add(Diagonal(3, 1, 2));
    ByteStream stream;
    CBufStreamWriter writer(&stream);
    EXPECT_EQ(transfer->WriteText(writer, 0), 0);
    writer.Detach();
    EXPECT_TRUE(stream.bytes.empty());
}

// A filed record has its positions in order and its kind made valid.
TEST_F(KeisenTransferTest, AddObjectOrdersPositionsAndFixesTheKind) {
    KeisenTransferRecord record = CKeisenTransfer::ToRecord(Diagonal(0, 9, 4));
    record.Kind = 7;
    ASSERT_EQ(transfer->AddObject(record), 1);
    const CKeisenObject filed = At(0);
    EXPECT_EQ(filed.GetStartPos(), 4);
    EXPECT_EQ(filed.GetEndPos(), 9);
    EXPECT_EQ(filed.GetKind(), CKeisenObject::kDiagonal);

    CKeisenTransfer unbound;
    EXPECT_EQ(unbound.AddObject(record), 0);
}

// A copy takes the objects inside the range relative to it; finishing a copy places nothing.
// A paste moves them to the paste place and files them when it finishes.
TEST_F(KeisenTransferTest, CopiedRangeIsPastedAtItsPlace) {
    Add(Diagonal(0, 5, 8));    // starts before the range
    Add(Diagonal(0, 12, 15));  // inside
    Add(Diagonal(0, 18, 25));  // ends after the range
    ASSERT_EQ(transfer->SetMode(kCopyChars), 1);
    ASSERT_EQ(transfer->TransferRange(0, nullptr, 10, 20, 0, 0, {}), 1);
    ASSERT_EQ(transfer->CountPending(0), 1);
    EXPECT_EQ(transfer->GetPending()[0].StartPos, 2);
    EXPECT_EQ(transfer->GetPending()[0].EndPos, 5);
    const std::vector<KeisenTransferRecord> copied = transfer->GetPending();
    ASSERT_EQ(transfer->SetMode(CKeisenTransfer::kModeFinish), 1);
    EXPECT_EQ(manager.GetObjectCount(), 3);
    EXPECT_EQ(transfer->CountPending(0), 0);

    CTextStore& second = document.NewStore();
    const std::u16string text = test::Letters(50);
    ASSERT_EQ(second.InsertChars(0, 50, text.data()), 50);
    ASSERT_EQ(transfer->SetMode(kPasteChars), 1);
    ASSERT_EQ(transfer->AddObject(copied[0]), 1);
    EXPECT_EQ(transfer->RenumberPending(0, second.GetId()), 1);
    ASSERT_EQ(transfer->TransferRange(second.GetId(), nullptr, 40, 0, 0, 0, {}), 1);
    EXPECT_EQ(manager.GetObjectCount(), 3) << "pending until the paste finishes";
    ASSERT_EQ(transfer->SetMode(CKeisenTransfer::kModeFinish), 1);
    ASSERT_EQ(manager.GetObjectCount(), 4);
    EXPECT_EQ(At(3).GetTextId(), second.GetId());
    EXPECT_EQ(At(3).GetStartPos(), 42);
    EXPECT_EQ(At(3).GetEndPos(), 45);
}

// Pasted records must lie in their text (the notes text: before its last two elements).
TEST_F(KeisenTransferTest, PastedRecordsOutsideTheirTextAreDropped) {
    CTextStore& notes = document.Store(CKeisenTransfer::kNotesTextId);
    const std::u16string text = test::Letters(9);
    ASSERT_EQ(notes.InsertChars(0, 9, text.data()), 9);
    const int32_t lastOfNotes = notes.GetCount() - 2;
    ASSERT_EQ(transfer->SetMode(kPasteChars), 1);
    for (const CKeisenObject& object : {Diagonal(1, 0, lastOfNotes), Diagonal(1, 0, lastOfNotes + 1), Diagonal(0, 0, 60),
                                        Diagonal(0, 0, 61), Diagonal(0, -1, 3), Diagonal(77, 0, 1)}) {
        ASSERT_EQ(transfer->AddObject(CKeisenTransfer::ToRecord(object)), 1);
    }
    ASSERT_EQ(transfer->SetMode(CKeisenTransfer::kModeFinish), 1);
    const std::vector<CKeisenObject> placed = Objects();
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].GetEndPos(), 60);
    EXPECT_EQ(placed[1].GetEndPos(), lastOfNotes);
}

// A rectangle copy keeps the objects whose x values and lines lie inside, as lines and x values
// relative to the rectangle; the paste turns lines into the starts of the pasted lines.
TEST_F(KeisenTransferTest, RectangleIsCopiedAsLinesAndPastedThroughTheLineTable) {
    TenPerLine lines;
    transfer->SetAreaLines(&lines);
    Add(Diagonal(0, 12, 35, 4, 8));   // lines 1-3, inside
    Add(Diagonal(0, 14, 55, 4, 8));   // line 5 lies below
    Add(Diagonal(0, 15, 25, 2, 8));   // starts left of the rectangle
    CKeisenObject brace = FreeTipBrace(0, 21, 38, 5);  // tip on line 2
    brace.SetStartX(5);
    brace.SetEndX(5);
    Add(brace);
    const KeisenLayoutKey area{2};
    ASSERT_EQ(transfer->SetMode(kCopyRect), 1);
    ASSERT_EQ(transfer->TransferRange(0, &area, 3, 10, 1, 4, {}), 1);
    std::vector<KeisenTransferRecord> copied = transfer->GetPending();
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_EQ(std::vector<int32_t>({copied[0].StartPos, copied[0].EndPos, copied[0].StartX, copied[0].EndX}),
              std::vector<int32_t>({0, 2, 1, 5}));
    EXPECT_EQ(std::vector<int32_t>({copied[1].StartPos, copied[1].EndPos, copied[1].TipOffset}), std::vector<int32_t>({1, 2, 1}));

    const std::vector<KeisenPasteLine> table = {{100, 0, false}, {110, 0, false}, {0, 125, true}};
    ASSERT_EQ(transfer->SetMode(kPasteRect), 1);
    copied.push_back(copied[0]);
    copied.back().EndPos = 3;  // a line the paste does not have
    for (const KeisenTransferRecord& record : copied) ASSERT_EQ(transfer->AddObject(record), 1);
    ASSERT_EQ(transfer->TransferRange(0, nullptr, 20, 0, 0, 0, table), 1);
    const std::vector<KeisenTransferRecord>& pasted = transfer->GetPending();
    ASSERT_EQ(pasted.size(), 2u);
    EXPECT_EQ(std::vector<int32_t>({pasted[0].StartPos, pasted[0].EndPos, pasted[0].StartX, pasted[0].EndX}),
              std::vector<int32_t>({100, 125, 21, 25}));
    EXPECT_EQ(std::vector<int32_t>({pasted[1].StartPos, pasted[1].EndPos, pasted[1].TipOffset}), std::vector<int32_t>({110, 125, 0}));
    EXPECT_EQ(transfer->SetMode(CKeisenTransfer::kModeIdle), 1);
}

// Pending records follow the edits made while a paste is placed.
TEST_F(KeisenTransferTest, PendingRecordsFollowEdits) {
    struct Case {
        const char* what;
        CKeisenObject object;
        int32_t operation;
        int32_t at;
        int32_t count;
        int32_t start, end, tip;  // start -1: the record goes
    };
    const Case cases[] = {
        {"insert before", Diagonal(0, 10, 20), CKeisenTransfer::kInsert, 10, 3, 13, 23, 0},
        {"insert inside", Diagonal(0, 10, 20), CKeisenTransfer::kInsert, 11, 3, 10, 23, 0},
        {"insert before the tip", FreeTipBrace(0, 10, 20, 4), CKeisenTransfer::kInsert, 12, 3, 10, 23, 7},
        {"delete all of it", FreeTipBrace(0, 10, 20, 4), CKeisenTransfer::kDelete, 8, 20, 7, 7, 0},
        {"delete at the start of the text", Diagonal(0, 0, 2), CKeisenTransfer::kDelete, 0, 5, 0, 0, 0},
        {"delete over the end", Diagonal(0, 10, 20), CKeisenTransfer::kDelete, 15, 10, 10, 15, 0},
        {"delete before", Diagonal(0, 10, 20), CKeisenTransfer::kDelete, 2, 3, 7, 17, 0},
        {"delete moves the tip", FreeTipBrace(0, 10, 20, 6), CKeisenTransfer::kDelete, 12, 3, 10, 17, 3},
        {"delete takes the tip to its start", FreeTipBrace(0, 10, 20, 2), CKeisenTransfer::kDelete, 11, 3, 10, 17, 1},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(transfer->SetMode(kPasteChars), 1);
        ASSERT_EQ(transfer->AddObject(CKeisenTransfer::ToRecord(c.object)), 1);
        ASSERT_EQ(transfer->AddObject(CKeisenTransfer::ToRecord(Diagonal(4, 10, 20))), 1);  // another text stays
        EXPECT_EQ(transfer->AdjustPending(0, c.operation, c.at, c.count), 1);
        ASSERT_EQ(transfer->CountPending(4), 1) << c.what;
        ASSERT_EQ(transfer->CountPending(0), c.start < 0 ? 0 : 1) << c.what;
        if (c.start >= 0) {
            const KeisenTransferRecord& record = transfer->GetPending()[0];
            EXPECT_EQ(std::vector<int32_t>({record.StartPos, record.EndPos, record.TipOffset}),
                      std::vector<int32_t>({c.start, c.end, c.object.IsFreeBrace() ? c.tip : 0}))
                << c.what;
        }
        ASSERT_EQ(transfer->SetMode(CKeisenTransfer::kModeIdle), 1);
    }
}

}  // namespace
}  // namespace vlk
