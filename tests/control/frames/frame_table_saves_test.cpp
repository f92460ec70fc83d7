// The frame table's saves, its insertion load and the paste of frames from a transfer storage.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "control/fileio/doc_element_info.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/embed_doc_frame.h"
#include "control/frames/frame_layout.h"
#include "control/frames/frame_link_resolver.h"
#include "control/frames/frame_paste_hints.h"
#include "control/frames/frame_stream_set.h"
#include "storage_bytes.h"

namespace vlk {
namespace {

using test::AppendBig16;
using test::AppendBig32;
using test::AppendChunk;

// A chainable frame without records of its own kind.
class ChainFrame final : public CDocFrame {
public:
    explicit ChainFrame(int16_t type = 0) {
        SetChainable(true);
        SetKind(kLayoutBox);
        CFrameProperties props = GetProperties();
        props.Type = type;
        StoreProperties(props);
    }
    [[nodiscard]] int32_t Save(CFrameStreamSet& /*streams*/) override { return 1; }
    [[nodiscard]] int32_t Load(CFrameStreamSet& /*streams*/) override { return 1; }
};

// A page layout that lays out no frame; the caret may stand in a frame.
class CaretLayout final : public IFrameLayout {
public:
    int32_t GetFramePage(int32_t) override { return -1; }
    int32_t PageToPaper(int32_t) override { return -1; }
    bool GetFrameObjectRect(int32_t, FrameRect&) override { return false; }
    void InvalidatePaperRect(int32_t, const FrameRect&) override {}
    int32_t GetCaretFrame() override { return caretFrame; }
    int32_t caretFrame = -1;
};

class FrameTableSavesTest : public ::testing::Test {
protected:
    int32_t Add(int16_t type = 0) {
        const int32_t index = table.RegisterFrame(std::make_unique<ChainFrame>(type));
        EXPECT_GE(index, 0);
        return index;
    }
    CDocFrame& Frame(int32_t index) { return *table.GetFrame(index); }
    std::vector<std::u16string> ElementNames(plat::IStorage* storage) {
        std::vector<plat::StatStg> elements;
        EXPECT_TRUE(plat::Succeeded(storage->EnumElements(&elements)));
        std::vector<std::u16string> names;
        for (const auto& element : elements) {
            if (element.name.front() >= u' ') names.push_back(element.name);  // not the element stamps
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    CDocFrameTable table{nullptr};
    CDocElementInfo info;
};

TEST_F(FrameTableSavesTest, SelectionSavesRankZOrdersAndWritesOneHintPerFrame) {
    const int32_t first = Add();
    Add();  // not copied
    const int32_t second = Add();
    const int32_t third = Add();
    Frame(first).SetZOrder(4);
    Frame(second).SetZOrder(9);
    Frame(third).SetZOrder(7);
    for (int32_t index : {first, second, third}) Frame(index).Mark();

    auto storage = test::NewMemoryStorage();
    CFrameStreamSet streams(&table, storage.Get(), CFrameStreamSet::Mode::kSaveSelection, &info);
    ASSERT_EQ(table.SaveSelection(streams, 1), 1);
    EXPECT_EQ(Frame(first).GetSavedOrder(), 1);
    EXPECT_EQ(Frame(second).GetSavedOrder(), 3);
    EXPECT_EQ(Frame(third).GetSavedOrder(), 2);
    EXPECT_EQ(streams.GetFrameCount(), 3u);

    const auto hints = test::StreamBytes(storage.Get(), kPasteHintStreamName);
    ASSERT_EQ(hints.size(), 4u + 3 * CFramePasteHint::kRecordSize);
    EXPECT_EQ(plat::LoadBig<uint32_t>(hints.data()), 3u);
    CFramePasteHints loaded;
    ASSERT_EQ(loaded.Load(storage.Get()), 1);
    EXPECT_EQ(loaded.GetAt(0)->frameIndex, first);  // in frame-index order
    EXPECT_EQ(loaded.GetAt(2)->frameIndex, third);
}

TEST_F(FrameTableSavesTest, DocumentSavesWriteTheStreamsTheirFormatAsks) {
    {
        // No frames: the frame elements of the last save go and none is written.
        auto storage = test::NewMemoryStorage();
        test::PutStream(storage.Get(), u"Frame", {0, 1, 0, 4, 0, 2, 0, 1});
        ASSERT_EQ(table.SaveFrames(storage.Get(), 1, info), 1);
        EXPECT_TRUE(ElementNames(storage.Get()).empty());
    }
    const int32_t named = Add();
    Add();
    Add();
    ASSERT_EQ(table.SetName(named, u"box"), 1);
    {
        auto storage = test::NewMemoryStorage();
        ASSERT_EQ(table.SaveFrames(storage.Get(), 0, info), 1);
        EXPECT_EQ(ElementNames(storage.Get()), std::vector<std::u16string>{u"Frame"});
    }
    auto storage = test::NewMemoryStorage();
    ASSERT_EQ(table.SaveFrames(storage.Get(), 1, info), 1);
    EXPECT_EQ(ElementNames(storage.Get()), (std::vector<std::u16string>{u"Frame", u"FrameName"}));
    // The header, one name chunk and the end chunk.
    const auto names = test::StreamBytes(storage.Get(), u"FrameName");
    ASSERT_EQ(names.size(), 8u + (4 + 4 + 66) + 4);
    EXPECT_EQ(plat::LoadBig<uint16_t>(names.data() + 8), 0x0701);
    EXPECT_EQ(plat::LoadBig<uint32_t>(names.data() + 12), static_cast<uint32_t>(named));
    EXPECT_EQ(plat::LoadBig<uint16_t>(names.data() + 16), u'b');
    EXPECT_EQ(plat::LoadBig<uint16_t>(names.data() + names.size() - 4), 0xFFFF);
}

TEST_F(FrameTableSavesTest, LinkRecordsAreWrittenForTheFramesThatHaveThem) {
    // Flags that a damaged file gives a frame without link records promise nothing to write.
    Frame(Add()).SetRecordFlags(CDocFrame::kHyperlinkRecord | CDocFrame::kSourceRecord, true);
    auto embedded = std::make_unique<CEmbedDocFrame>();
    ASSERT_EQ(embedded->GetHyperlinkRecord()->Address.Set(u"http://a"), 1);
    const int32_t index = table.RegisterFrame(std::move(embedded));
    ASSERT_GE(index, 0);
    auto storage = test::NewMemoryStorage();
    ASSERT_EQ(table.SaveFrames(storage.Get(), 1, info), 1);
    const auto links = test::StreamBytes(storage.Get(), u"HyperLinkFrame");
    ASSERT_GT(links.size(), 8u + 8 + 4);
    EXPECT_EQ(plat::LoadBig<uint16_t>(links.data() + 8), 0x0801);
    EXPECT_EQ(plat::LoadBig<uint32_t>(links.data() + 12), static_cast<uint32_t>(index));
    EXPECT_EQ(plat::LoadBig<uint32_t>(links.data() + links.size() - 4), 0xFFFF0000u);
    // Without a record no stream is made.
    table.GetFrame(index)->SetRecordFlags(CDocFrame::kHyperlinkRecord, false);
    static_cast<void>(table.GetHyperlinkRecord(index)->Address.Set(std::nullopt));
    auto again = test::NewMemoryStorage();
    ASSERT_EQ(table.SaveFrames(again.Get(), 1, info), 1);
    EXPECT_FALSE(test::HasElement(again.Get(), u"HyperLinkFrame"));
}

// A Frame stream holding merge-field records of the given Types (current layout).
std::vector<uint8_t> FrameStreamOf(const std::vector<int16_t>& types) {
    std::vector<uint8_t> bytes;
    AppendChunk(bytes, 0x0001, {0, 2, 0, 1});
    std::vector<uint8_t> count;
    AppendBig32(count, static_cast<uint32_t>(types.size()));
    AppendChunk(bytes, 0x0101, count);
    uint32_t index = 0;
    for (int16_t type : types) {
        std::vector<uint8_t> body;
        AppendBig32(body, index++);
        AppendBig16(body, CDocFrame::kMergeField);
        AppendBig32(body, 1);  // saved order
        AppendBig16(body, 0);  // layer
        AppendBig16(body, static_cast<uint16_t>(type));
        body.resize(body.size() + 42, 0);
        AppendChunk(bytes, 0x0102, body);
    }
    return bytes;
}

TEST_F(FrameTableSavesTest, PasteChecksTheTypesByHintsOrByTheFrameStream) {
    struct Case {
        const char* name;
        int16_t type;
        bool withHints;
        int32_t context;
        int32_t result;
        int32_t code;
    };
    const Case cases[] = {
        {"Type 1 by hint, context 9", 1, true, 9, 0, -113},  {"Type 1 by hint, context 8", 1, true, 8, 1, 0},
        {"Type 2 by hint, context 3", 2, true, 3, 0, -112},  {"Type 2 by hint, context 2", 2, true, 2, 1, 0},
        {"Type 2 by hint, context 5", 2, true, 5, 0, -112},
        {"Type 1 by scan, context 9", 1, false, 9, 0, -113}, {"Type 2 by scan, context 0", 2, false, 0, 0, -112},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto storage = test::NewMemoryStorage();
        if (c.withHints) {
            CFramePasteHints hints;
            CFramePasteHint hint;
            hint.frameIndex = 0;
            hint.type = c.type;
            ASSERT_TRUE(hints.Append(hint));
            ASSERT_EQ(hints.Write(storage.Get()), 1);
        } else {
            test::PutStream(storage.Get(), u"Frame", FrameStreamOf({0, c.type}));
        }
        CDocFrameTable target{nullptr};
        int32_t code = 0;
        EXPECT_EQ(target.PasteFrames(storage.Get(), c.context, 0, 0, 1, code), c.result);
        EXPECT_EQ(code, c.code);
    }
}

TEST_F(FrameTableSavesTest, InsertionsThatFailOrHoldNothingLeaveTheDocumentsFrames) {
    Add();
    Add();
    {
        auto storage = test::NewMemoryStorage();
        test::PutStream(storage.Get(), u"Frame", FrameStreamOf({}));
        EXPECT_EQ(table.LoadForInsert(storage.Get(), 1), 1);
        EXPECT_EQ(table.GetLiveFrameCount(), 2);
    }
    {
        // The frames are read, then a damaged name stream fails the insertion.
        auto storage = test::NewMemoryStorage();
        test::PutStream(storage.Get(), u"Frame", FrameStreamOf({0, 0}));
        std::vector<uint8_t> names;
        AppendChunk(names, 0x0001, {0, 1, 0, 1});
        AppendBig16(names, 0x0701);
        AppendBig16(names, 70);  // promises more than is there
        AppendBig32(names, 0);
        test::PutStream(storage.Get(), u"FrameName", names);
        EXPECT_EQ(table.LoadForInsert(storage.Get(), 1), 0);
        EXPECT_EQ(table.GetLiveFrameCount(), 2);
        FrameIterator it;
        EXPECT_EQ(table.NextFrameWithState(it, CDocFrame::kInsertedState), 0);
    }
}

// Inserted frames whose names the document's frames of their kind have take free names; names of
// another kind, empty names and names that are free stay.
TEST_F(FrameTableSavesTest, InsertedFramesTakeFreeNames) {
    const std::u16string longName = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";  // 32 units
    const auto named = [this](const std::u16string& name, bool inserted) {
        CDocFrame& frame = Frame(Add());
        CFrameProperties props = frame.GetProperties();
        CopyFrameName(props.Name, name.c_str());
        frame.StoreProperties(props);
        if (inserted) frame.SetStateBits(CDocFrame::kInsertedState);
        return frame.GetIndex();
    };
    for (const std::u16string& name : {std::u16string(u"枠"), std::u16string(u"枠~2"), longName}) named(name, false);
    struct Case {
        std::u16string name;
        std::u16string expected;
    };
    const Case cases[] = {
        {u"枠", u"枠~3"},  // ~2 is taken
        {u"枠", u"枠~4"},
        {u"枠~2", u"枠~5"},  // a copy of a copy counts on from its base
        {u"其", u"其"},
        {u"", u""},
        {longName, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123~2"},
        {u"~7", u"~7"},
    };
    std::vector<int32_t> frames;
    for (const Case& c : cases) frames.push_back(named(c.name, true));
    table.FreeInsertedNames();
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(static_cast<int>(i));
        char16_t name[kFrameNameUnits + 1] = {};
        table.GetName(frames[i], name);
        EXPECT_EQ(std::u16string(name), cases[i].expected);
    }
}

// Fragment B-C of chain A-B-C-D pasted back: A (0) and D (3) stay, B and C come in at 4 and 5
// with their old links.
class FragmentRelinkTest : public FrameTableSavesTest {
protected:
    void SetUp() override {
        for (int i = 0; i < 4; ++i) Add();
        ASSERT_NE(table.TakeFrame(1), nullptr);
        ASSERT_NE(table.TakeFrame(2), nullptr);
        Frame(0).StoreLinks(-1, 3);
        Frame(3).StoreLinks(0, -1);
        table.SetNoSlotReuse(1);
        AddInserted(1, 0, 2);
        AddInserted(2, 1, 3);
        table.SetLayout(&layout);
    }
    void AddInserted(int32_t source, int32_t oldPrev, int32_t oldNext) {
        CDocFrame& frame = Frame(Add());
        frame.SetStateBits(CDocFrame::kInsertedState);
        frame.SetSourceIndex(source);
        frame.SetOldLinks(oldPrev, oldNext);
    }
    // {B prev, B next, C prev, C next}.
    std::vector<int32_t> Resolve() {
        CIndexMap map;
        EXPECT_EQ(table.ListFrameIds(map), 1);
        CFrameLinkResolver links(table, map);
        return {links.ResolvePrevLink(4), links.ResolveNextLink(4), links.ResolvePrevLink(5), links.ResolveNextLink(5)};
    }

    CaretLayout layout;
};

TEST_F(FragmentRelinkTest, AttachesToTheNeighboursThatStillMeet) {
    table.SetRelinkOnInsert(1);
    EXPECT_EQ(Resolve(), (std::vector<int32_t>{0, 5, 4, 3}));
    EXPECT_EQ(Frame(0).GetNextLink(), 4);
    EXPECT_EQ(Frame(3).GetPrevLink(), 5);
    EXPECT_NE(Frame(5).GetStateBits() & CDocFrame::kReaddState, 0u);
}

TEST_F(FragmentRelinkTest, FormsAChainOfItsOwnOtherwise) {
    const std::vector<int32_t> ownChain{-1, 5, 4, -1};
    EXPECT_EQ(Resolve(), ownChain);  // relinking off
    table.SetRelinkOnInsert(1);
    layout.caretFrame = 0;  // the caret is in A
    EXPECT_EQ(Resolve(), ownChain);
    layout.caretFrame = -1;
    Frame(0).StoreLinks(-1, -1);  // A and D no longer adjacent
    Frame(3).StoreLinks(-1, -1);
    EXPECT_EQ(Resolve(), ownChain);
    EXPECT_EQ(Frame(0).GetNextLink(), -1);
    EXPECT_EQ(Frame(3).GetPrevLink(), -1);
}

TEST_F(FragmentRelinkTest, TwoFragmentsForOnePlaceFormChainsOfTheirOwn) {
    // E claims the place between A and D too: A and D could be linked back to one only.
    AddInserted(7, 0, 3);
    table.SetRelinkOnInsert(1);
    CIndexMap map;
    ASSERT_EQ(table.ListFrameIds(map), 1);
    CFrameLinkResolver links(table, map);
    EXPECT_FALSE(links.IsRelinkAllowed());
    EXPECT_EQ(links.ResolvePrevLink(6), -1);
    EXPECT_EQ(links.ResolveNextLink(6), -1);
    EXPECT_EQ(Frame(0).GetNextLink(), 3);
    EXPECT_EQ(Frame(3).GetPrevLink(), 0);
}

TEST_F(FragmentRelinkTest, ALongFragmentIsWalkedOnce) {
    // X and Y meet; a fragment of many frames from between them comes back. Each frame's walk
    // to the fragment's ends must not start over, or the paste takes quadratic time.
    const int32_t x = Add();
    const int32_t y = Add();
    Frame(x).StoreLinks(-1, y);
    Frame(y).StoreLinks(x, -1);
    constexpr int32_t kLength = 20000;
    constexpr int32_t kFirstSource = 1000;
    std::vector<int32_t> fragment;
    for (int32_t i = 0; i < kLength; ++i) {
        const int32_t oldPrev = i == 0 ? x : kFirstSource + i - 1;
        const int32_t oldNext = i + 1 == kLength ? y : kFirstSource + i + 1;
        AddInserted(kFirstSource + i, oldPrev, oldNext);
        fragment.push_back(table.GetSlotCount() - 1);
    }
    table.SetRelinkOnInsert(1);
    CIndexMap map;
    ASSERT_EQ(table.ListFrameIds(map), 1);
    CFrameLinkResolver links(table, map);
    ASSERT_TRUE(links.IsRelinkAllowed());
    EXPECT_EQ(links.ResolvePrevLink(fragment.front()), x);
    EXPECT_EQ(links.ResolveNextLink(fragment.front()), fragment[1]);
    EXPECT_EQ(links.ResolveNextLink(fragment.back()), y);
    EXPECT_EQ(Frame(x).GetNextLink(), fragment.front());
    EXPECT_EQ(Frame(y).GetPrevLink(), fragment.back());
}

}  // namespace
}  // namespace vlk
