// The pagination saved with a document comes back on a fast load without laying anything out;
// damaged marks are refused or cut back, and the document still lays out to the same pages.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "control/fileio/doc_element_info.h"
#include "control/fileio/document_io_flags.h"
#include "control/layout/pages/layout_mark_streams.h"
#include "control/textstore/doc_text_stores.h"
#include "platform/registry/registry.h"
#include "platform/storage/memory_storage.h"
#include "tests/control/layout/pages/line_flow_fixture.h"

namespace vlk::testing {
namespace {

namespace io = document_io;

// Creating with STGM_CREATE replaces a stream that already has the name. PutStream relies on this
// when a changed copy goes over the intact one.
constexpr uint32_t kWriteMode = plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE;
constexpr uint32_t kReadMode = plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE;
constexpr char16_t kLineMark[] = u"LineMark";
constexpr char16_t kPaperMark[] = u"PaperMark";
constexpr char16_t kPageMark[] = u"PageMark";

// Uses EXPECT rather than ASSERT because a failing ASSERT returns void, which a function with a
// result cannot do. A failed creation is reported and the null pointer still goes back to the
// caller.
plat::ComPtr<plat::IStorage> NewStorage() {
    plat::ComPtr<plat::IStorage> storage;
    EXPECT_EQ(plat::CreateMemoryStorage(storage.Out()), plat::S_OK);
    return storage;
}

// A failed open for whatever reason counts as a missing stream. The opened stream is released on
// return, so the exclusive share mode does not block a later open.
bool HasStream(plat::IStorage* storage, const char16_t* name) {
    plat::ComPtr<plat::IStream> stream;
    return plat::Succeeded(storage->OpenStream(name, kReadMode, stream.Out()));
}

// Reads with one call into a 1 MiB buffer and trims it to the count read, so a stream must fit in
// that size to come back whole. A stream that cannot be opened and an empty one both give an empty
// vector.
std::vector<uint8_t> StreamBytes(plat::IStorage* storage, const char16_t* name) {
    plat::ComPtr<plat::IStream> stream;
    if (plat::Failed(storage->OpenStream(name, kReadMode, stream.Out()))) return {};
    std::vector<uint8_t> bytes(1 << 20);
    uint32_t read = 0;
    EXPECT_EQ(stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read), plat::S_OK);
    bytes.resize(read);
    return bytes;
}

// Returns void so that ASSERT can be used. A failure ends only this helper, and the calling test
// runs on with the failure recorded.
void PutStream(plat::IStorage* storage, const char16_t* name, const std::vector<uint8_t>& bytes) {
    plat::ComPtr<plat::IStream> stream;
    ASSERT_EQ(storage->CreateStream(name, kWriteMode, stream.Out()), plat::S_OK);
    uint32_t written = 0;
    ASSERT_EQ(stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written), plat::S_OK);
}

// Overwrites four bytes in big-endian order, the order of the mark streams; 0x8000 becomes 00 00
// 80 00. The vector does not grow, so at + 4 must not exceed its size.
void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// What the pagination of a document shows: papers, pages with their line ranges, line starts.
struct Pagination {
    int32_t pageCount = 0;
    int32_t paperCount = 0;
    std::vector<std::vector<int32_t>> papers;  // first page, page count
    std::vector<std::vector<int32_t>> pages;   // paper, first line, last line, style
    // The memberwise comparison covers both counts and each row in order, so one EXPECT_EQ on two
    // Pagination values checks the whole layout.
    bool operator==(const Pagination&) const = default;
};

// Both loops include the index equal to the count, because the counts name the last paper and page
// reached, not how many there are. An index without a record is skipped, so row i belongs to page
// i only if there are no gaps.
Pagination PaginationOf(const CALayoutManager& manager) {
    Pagination p;
    p.pageCount = manager.GetPageCount();
    p.paperCount = manager.GetPaperCount();
    for (int32_t i = 0; i <= p.paperCount; ++i) {
        const CALayoutPaper* paper = manager.GetPaper(i);
        if (paper != nullptr) p.papers.push_back({paper->FirstPage, paper->PageCount});
    }
    for (int32_t i = 0; i <= p.pageCount; ++i) {
        const CALayoutPage* page = manager.GetPage(i);
        if (page != nullptr) p.pages.push_back({page->Paper, page->FirstLine, page->LastLine, page->Style});
    }
    return p;
}

// Keeps two documents that share only the storage: one is laid out and saved there, the other is
// loaded from it. What the second one knows of the pagination therefore came through the streams
// or from its own layout.
class LayoutMarkStreamsTest : public LineFlowFixture {
protected:
    // Lays out the saved document whole and saves it.
    void SetUp() override {
        // Installed before either document is made ready. TearDown must put the previous registry
        // back, because this one is destroyed with the fixture.
        previousRegistry_ = plat::InstallRegistry(&registry_);
        ASSERT_TRUE(saved.Ready());
        ASSERT_TRUE(saved.SetText(JapaneseParagraphs(300, 50)));
        ASSERT_EQ(saved.manager->LayoutAll(), 1);
        // The tests of cut and partial marks need a pagination long enough to lose pages and still
        // keep some.
        ASSERT_GE(saved.manager->GetPageCount(), 8);
        // Recorded before the save, as the reference for what a load or a fresh layout must give.
        laidOut = PaginationOf(*saved.manager);
        ASSERT_EQ(saved.control.SaveToStorage(storage.Get(), io::kCurrentNamed, io::kWholeDocument, true), 1);
    }
    void TearDown() override { plat::InstallRegistry(previousRegistry_); }

    // Loads the storage into the second document; the counters start from there.
    void Load(uint32_t flags) {
        ASSERT_TRUE(loaded.Ready());
        ASSERT_EQ(loaded.control.LoadFromStorage(storage.Get(), io::kCurrentNamed, flags, true), 1);
        // Work done during the load itself is not counted after this. A zero counter later means
        // that nothing was laid out since the load returned.
        loaded.manager->ResetFlowCounters();
    }

    // The loaded document paginated from what it holds gives the saved pagination.
    void ExpectSamePagesWhenLaidOut() {
        // The layout may start from restored marks, from a partial pagination or from nothing but
        // the text. The result must be the same in each case, or the marks would change how a
        // document breaks into pages.
        ASSERT_EQ(loaded.manager->LayoutAll(), 1);
        EXPECT_EQ(loaded.manager->IsMainTextComplete(), 1);
        EXPECT_EQ(PaginationOf(*loaded.manager), laidOut);
    }

    // Declared ahead of the documents and so destroyed after them, since members go in reverse
    // order.
    plat::Registry registry_;
    plat::Registry* previousRegistry_ = nullptr;
    FlowDocument saved;
    FlowDocument loaded;
    Pagination laidOut;
    plat::ComPtr<plat::IStorage> storage = NewStorage();
};

TEST_F(LayoutMarkStreamsTest, AFastLoadGivesBackThePaginationWithoutLayingOut) {
    for (const char16_t* name : {kLineMark, kPaperMark, kPageMark}) EXPECT_TRUE(HasStream(storage.Get(), name));
    Load(io::kFast);
    // Checked before and after PaginationOf: the first check covers the state left by the load,
    // the second shows that reading papers and pages does not trigger a layout by itself.
    EXPECT_EQ(loaded.manager->GetFlowCounters().PagesSetUp, 0);
    EXPECT_EQ(PaginationOf(*loaded.manager), laidOut);
    EXPECT_EQ(loaded.manager->GetFlowCounters().PagesSetUp, 0);
    EXPECT_EQ(loaded.manager->GetFlowCounters().LinesBuilt, 0);

    // The lines stand where they were, laid-out ones flagged for re-layout, with the metrics
    // of the pages' first and last lines.
    CALineTable& before = *saved.MainTable();
    CALineTable& after = *loaded.MainTable();
    // Stops the test on a mismatch, because the loop below uses this index to reach lines in both
    // tables.
    ASSERT_EQ(after.LastLaidOutLine, before.LastLaidOutLine);
    for (int32_t i = 0; i <= after.LastLaidOutLine; ++i) {
        ASSERT_EQ(after.GetLine(i)->StartPos(), before.GetLine(i)->StartPos()) << i;
        ASSERT_EQ(after.GetLine(i)->NextStart, before.GetLine(i)->NextStart) << i;
        ASSERT_NE(after.GetLine(i)->Flags & line_flag::kRelayoutPending, 0u) << i;
    }
    // Only the first and last line of a page have a metrics block in the page stream, so positions
    // and heights are compared for these lines alone. In a row, index 1 is the first line and
    // index 2 the last.
    for (const std::vector<int32_t>& page : laidOut.pages) {
        for (int32_t line : {page[1], page[2]}) {
            EXPECT_EQ(after.GetLine(line)->Y, before.GetLine(line)->Y) << line;
            EXPECT_EQ(after.GetLine(line)->DraftY, before.GetLine(line)->DraftY) << line;
            EXPECT_EQ(after.GetLine(line)->Height, before.GetLine(line)->Height) << line;
        }
    }
    ExpectSamePagesWhenLaidOut();
}

// The streams are in the storage here too, but without the fast flag the load must not take its
// pagination from them. The lower page count shows that.
TEST_F(LayoutMarkStreamsTest, OnlyAFastLoadReadsTheMarks) {
    Load(io::kWholeDocument);
    EXPECT_LT(loaded.manager->GetPageCount(), laidOut.pageCount);  // only the start, laid out by the load
    ExpectSamePagesWhenLaidOut();
}

TEST_F(LayoutMarkStreamsTest, DamagedMarksAreRefusedAndTheDocumentLaysOutFromScratch) {
    const std::vector<uint8_t> lines = StreamBytes(storage.Get(), kLineMark);
    const std::vector<uint8_t> papers = StreamBytes(storage.Get(), kPaperMark);
    const std::vector<uint8_t> pages = StreamBytes(storage.Get(), kPageMark);
    // Some changes below write at fixed offsets. The furthest in the line stream is byte 10, the
    // first byte after its header, so the stream must be longer than 10 bytes.
    ASSERT_GT(lines.size(), 10u);
    ASSERT_GT(pages.size(), 60u);
    // One way to spoil one stream: the label appears in failure messages, and the function edits a
    // copy of the intact bytes. Leaving the copy empty means that the stream is to be removed.
    struct Damage {
        const char* what;
        const char16_t* stream;
        std::function<void(std::vector<uint8_t>&)> change;
    };
    // The offsets follow the stream layout. Line marks have a version at 0, the line count at 2,
    // the last laid-out line at 6 and records from 10. Paper and page marks have a 12-byte header
    // with the last index at 8. The first paper's page count ends at byte 17. The first page has
    // its paper at 12, style at 18, first line at 20 and last line at 24. With two 28-byte metrics
    // blocks a page takes 16 + 56 = 72 bytes, so 12 + 72 + 5 = 89 is the low flag byte of the
    // second page.
    const std::vector<Damage> damages = {
        {"an earlier version", kLineMark, [](std::vector<uint8_t>& b) { b[1] = 0x01; }},
        {"line records cut", kLineMark, [](std::vector<uint8_t>& b) { b.resize(b.size() - 2); }},
        {"a line count beyond the bytes", kLineMark, [](std::vector<uint8_t>& b) { PutU32(b, 2, 0x7FFFFFFF); }},
        {"lines past the text", kLineMark, [](std::vector<uint8_t>& b) { b[10] = 0xFF; }},
        {"a last laid-out line past the lines", kLineMark, [](std::vector<uint8_t>& b) { PutU32(b, 6, 0x10000); }},
        {"no paper records", kPaperMark, [](std::vector<uint8_t>& b) { b.resize(12); }},
        {"a paper of three pages", kPaperMark, [](std::vector<uint8_t>& b) { b[17] = 3; }},
        {"a paper count past the records", kPaperMark, [](std::vector<uint8_t>& b) { PutU32(b, 8, 0x8000); }},
        {"a page on another paper", kPageMark, [](std::vector<uint8_t>& b) { PutU32(b, 12, 5); }},
        {"a line past the lines", kPageMark, [](std::vector<uint8_t>& b) { PutU32(b, 20, 0x7FFFFFF0); }},
        {"the first page's lines cut", kPageMark, [](std::vector<uint8_t>& b) { b.resize(40); }},
        {"a first page that ends elsewhere", kPageMark, [](std::vector<uint8_t>& b) { PutU32(b, 24, 38); }},
        {"a first page of another style", kPageMark, [](std::vector<uint8_t>& b) { b[18] = 3; }},
        {"a page passed over before the last", kPageMark, [](std::vector<uint8_t>& b) { b[12 + 72 + 5] = 0; }},
        {"no page stream", kPageMark, [](std::vector<uint8_t>& b) { b.clear(); }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        FlowDocument document;
        ASSERT_TRUE(document.Ready());
        // Loaded without the fast flag, so the document has its text but no pagination from the
        // marks. The spoiled streams are then given to LoadLayoutMarks directly.
        ASSERT_EQ(document.control.LoadFromStorage(storage.Get(), io::kCurrentNamed, io::kWholeDocument, true), 1);
        // A separate storage for each damage keeps the fixture's streams intact, so one case
        // cannot influence the next.
        plat::ComPtr<plat::IStorage> marks = NewStorage();
        PutStream(marks.Get(), kLineMark, lines);
        PutStream(marks.Get(), kPaperMark, papers);
        PutStream(marks.Get(), kPageMark, pages);
        std::vector<uint8_t> bytes = StreamBytes(marks.Get(), damage.stream);
        damage.change(bytes);
        // An empty vector stands for an absent stream, so the element is destroyed rather than
        // written with no bytes.
        if (bytes.empty()) {
            ASSERT_EQ(marks->DestroyElement(damage.stream), plat::S_OK);
        } else {
            PutStream(marks.Get(), damage.stream, bytes);
        }
        // The result -2 means that the marks were refused. The checks after it show that the
        // refusal leaves the document with its short starting layout and still able to reach the
        // full pagination.
        EXPECT_EQ(LoadLayoutMarks(*document.manager, marks.Get()), -2);
        EXPECT_LT(document.manager->GetPageCount(), laidOut.pageCount);
        ASSERT_EQ(document.manager->LayoutAll(), 1);
        EXPECT_EQ(PaginationOf(*document.manager), laidOut);
    }
}

TEST_F(LayoutMarkStreamsTest, APageStreamCutInARecordKeepsTheWholePapersBeforeTheCut) {
    std::vector<uint8_t> pages = StreamBytes(storage.Get(), kPageMark);
    // The extra 5 bytes keep the cut off a record boundary when pages take 72 bytes. With 8 such
    // pages the stream has 12 + 576 = 588 bytes and is cut to 299: three whole pages and 71 bytes
    // of the fourth.
    pages.resize(pages.size() / 2 + 5);
    PutStream(storage.Get(), kPageMark, pages);
    Load(io::kFast);
    const int32_t kept = loaded.manager->GetPageCount();
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, laidOut.pageCount);
    // Includes the page numbered kept, since the count is the last page's index. The record must
    // exist, as it is used without a null check.
    for (int32_t page = 0; page <= kept; ++page) {
        EXPECT_EQ(loaded.manager->GetPage(page)->FirstLine, laidOut.pages[static_cast<size_t>(page)][1]) << page;
    }
    EXPECT_EQ(loaded.manager->GetFlowCounters().PagesSetUp, 0);
    ExpectSamePagesWhenLaidOut();
}

TEST_F(LayoutMarkStreamsTest, ADocumentWithFootnotesSavesNoMarksAndDropsOldOnes) {
    CTextStore* footnotes = nullptr;
    ASSERT_TRUE(static_cast<CDocumentModel*>(saved.control.GetDocumentModel())
                    ->GetTextStores()
                    ->GetStore(CDocTextStores::kFootnoteStoreId, footnotes));
    EXPECT_EQ(SaveLayoutMarks(*saved.manager, storage.Get(), nullptr), 0);
    // The save in SetUp had put all three streams here, so their absence shows that a save which
    // stores no marks also removes the old ones.
    for (const char16_t* name : {kLineMark, kPaperMark, kPageMark}) EXPECT_FALSE(HasStream(storage.Get(), name));
}

TEST_F(LayoutMarkStreamsTest, MarksThatCannotBeWrittenLeaveNoneBehind) {
    // Without element information the document streams cannot be made.
    EXPECT_EQ(SaveLayoutMarks(*saved.manager, storage.Get(), nullptr), 0);
    // The streams written by SetUp must be gone too. Old marks left beside a failed save could
    // describe a different layout.
    for (const char16_t* name : {kLineMark, kPaperMark, kPageMark}) EXPECT_FALSE(HasStream(storage.Get(), name));
    // A manager that has laid nothing out has nothing to store.
    FlowDocument fresh;
    ASSERT_TRUE(fresh.Ready());
    // Element information is supplied this time, so the missing layout is what leads to the result
    // 0.
    const CDocElementInfo info;
    EXPECT_EQ(SaveLayoutMarks(*fresh.manager, storage.Get(), &info), 0);
}

TEST_F(LayoutMarkStreamsTest, APartlyLaidOutDocumentKeepsTwoLinesAfterTheLaidOutOnes) {
    // Leaves the document with only part of its pages, which the comparison with the full page
    // count confirms before the save.
    ASSERT_EQ(saved.manager->ResetLayout(2), 1);
    const Pagination partly = PaginationOf(*saved.manager);
    ASSERT_LT(partly.pageCount, laidOut.pageCount);
    // The paper breaks are kept in the paper flags; the checked flag is not read back.
    CALayoutPaper& paper = *saved.manager->GetPaper(1);
    // The saved flags hold the break state in bits 1 and 2 and only whether there is a break value
    // in bit 3. State 2 with value 5 becomes 4 | 8 = 12, and the 5 itself is not kept.
    paper.BreakState = 2;
    paper.BreakValue = 5;
    paper.Flags |= CALayoutPaper::kChecked;
    const CDocElementInfo info;
    ASSERT_EQ(SaveLayoutMarks(*saved.manager, storage.Get(), &info), 1);
    // The laid-out lines and up to two after them.
    const int32_t lastLaidOut = saved.MainTable()->LastLaidOutLine;
    // LastLaidOutLine is an index, so the laid-out lines number one more than it, and two further
    // lines make + 3. With 99 as the last index, 102 lines are stored if the table has that many,
    // and the stream takes 10 + 4 * 102 = 418 bytes.
    const int32_t lines = std::min(lastLaidOut + 3, saved.MainTable()->LineCount());
    EXPECT_EQ(StreamBytes(storage.Get(), kLineMark).size(), 10u + 4u * static_cast<size_t>(lines));

    Load(io::kFast);
    EXPECT_EQ(PaginationOf(*loaded.manager), partly);
    // The loaded table holds just the stored lines at first. The rest of the text gets its lines
    // when layout goes on.
    EXPECT_EQ(loaded.MainTable()->LineCount(), lines);
    const CALayoutPaper& back = *loaded.manager->GetPaper(1);
    EXPECT_EQ(back.BreakState, 2);
    // The value 5 comes back as 1 because a single bit carried it.
    EXPECT_EQ(back.BreakValue, 1);
    EXPECT_EQ(back.Flags & CALayoutPaper::kChecked, 0);
    // The mask 0xE takes bits 1 to 3, the break state and the value bit, which give 4 + 8 = 12
    // here.
    EXPECT_EQ(back.Flags & 0xE, (2 << 1) | 0x8);
    EXPECT_EQ(loaded.manager->GetFlowCounters().PagesSetUp, 0);
    ExpectSamePagesWhenLaidOut();
}

// The stream layout of the records.
TEST(LayoutMarkCodecTest, RecordsKeepTheirFieldsAndLineBlocksFollowOnlyKnownLines) {
    CALayoutMarks marks;
    marks.LastLaidOutLine = 1;
    marks.Lines = {{10, 0x3}, {20, 0x4}, {0, 0}};
    marks.PaperCount = 0;
    marks.Papers = {{0, 2, static_cast<uint16_t>((2 << 1) | 0x8 | 0x10)}};
    marks.PageCount = 1;
    CAPageMark first;
    first.Paper = 0;
    first.Flags = CALayoutPage::kSetUp;
    first.FirstLine = 0;
    first.LastLine = 1;
    first.HasFirstMetrics = first.HasLastMetrics = true;
    // A negative position and, below, the largest 16-bit value show that the decoder keeps the
    // sign of one field and all bits of the other.
    first.FirstMetrics.Y = -5;
    first.LastMetrics.SpacingValue = 0xFFFF;
    CAPageMark second;
    second.Paper = 0;
    second.Flags = CALayoutPage::kSetUp;
    second.Style = 7;
    second.FirstLine = 1;
    second.LastLine = 3;  // no record: the page carries the first block alone
    second.HasFirstMetrics = true;
    marks.Pages = {first, second};

    std::vector<uint8_t> bytes;
    EncodeLineMarks(marks, bytes);
    EXPECT_EQ(bytes.size(), 10u + 3 * 4);
    CALayoutMarks back;
    // The line marks are decoded first and into the same object. A page record has no field that
    // tells which metrics blocks follow it, so the page decoder needs the known lines.
    ASSERT_EQ(DecodeLineMarks(bytes, back), 1);
    EncodePaperMarks(marks, bytes);
    // The buffer still held the 22 bytes of the line marks. A size of 20 shows that an encoder
    // replaces the contents instead of appending.
    EXPECT_EQ(bytes.size(), 12u + 8);
    ASSERT_EQ(DecodePaperMarks(bytes, back), 1);
    EncodePageMarks(marks, bytes);
    // The first page has both blocks and takes 72 bytes, the second has one and takes 44, so with
    // the header the stream is 128 bytes long.
    EXPECT_EQ(bytes.size(), 12u + (16 + 2 * 28) + (16 + 28));
    ASSERT_EQ(DecodePageMarks(bytes, back), 1);

    EXPECT_EQ(back.LastLaidOutLine, 1);
    ASSERT_EQ(back.Lines.size(), 3u);
    EXPECT_EQ(back.Lines[1].Length, 20);
    EXPECT_EQ(back.Lines[0].Flags, 0x3);
    EXPECT_EQ(back.Papers[0].Flags, (2 << 1) | 0x8 | 0x10);
    ASSERT_EQ(back.Pages.size(), 2u);
    EXPECT_EQ(back.Pages[0].FirstMetrics.Y, -5);
    EXPECT_EQ(back.Pages[0].LastMetrics.SpacingValue, 0xFFFF);
    EXPECT_TRUE(back.Pages[1].HasFirstMetrics);
    EXPECT_FALSE(back.Pages[1].HasLastMetrics);
    EXPECT_EQ(back.Pages[1].Style, 7);
    // Line 3 has no record: the marks do not describe this table.
    EXPECT_EQ(CheckLayoutMarks(back, 100), -2);
    // Index 2 is the last of the three line records, so the page now ends on a known line and the
    // marks are accepted.
    back.Pages[1].LastLine = 2;
    EXPECT_EQ(CheckLayoutMarks(back, 100), 1);
    // The line lengths add up to 10 + 20 + 0 = 30, which fits in a text of 100 but not in one of
    // 20.
    EXPECT_EQ(CheckLayoutMarks(back, 20), -2);  // the lines reach past the text
    back.Pages[1].Flags = 0;  // the last page reached is not set up
    EXPECT_EQ(CheckLayoutMarks(back, 100), -2);
}

// Each stream's bytes: big-endian counts and fields, records one after another.
TEST(LayoutMarkCodecTest, StreamsHaveTheirKnownBytes) {
    CALayoutMarks marks;
    marks.LastLaidOutLine = 1;
    // The bytes of the fields differ from one another, so swapped fields or a wrong byte order
    // change the expected stream.
    marks.Lines = {{0x0102, 0x0304}, {0, 0}};
    marks.Papers = {{0, 1, 0x0506}};
    CAPageMark page;
    page.Paper = 0;
    page.Flags = 0x0708;
    page.Style = 9;
    page.ColumnIndex = 10;
    page.FirstLine = 0;
    page.LastLine = 5;  // no record: only the first metrics block follows
    page.HasFirstMetrics = true;
    page.FirstMetrics.Y = 0x0A0B0C0D;
    page.FirstMetrics.Height = 0x0E0F;
    // Encoded in two's complement as FF FF FF FE.
    page.FirstMetrics.DraftY = -2;
    page.FirstMetrics.SpacingValue = 0x1112;
    marks.Pages = {page};

    using Encode = void (*)(const CALayoutMarks&, std::vector<uint8_t>&);
    using Decode = int32_t (*)(std::span<const uint8_t>, CALayoutMarks&);
    struct Case {
        const char* stream;
        Encode encode;
        Decode decode;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"LineMark", EncodeLineMarks, DecodeLineMarks,
         {0x08, 0x02, 0, 0, 0, 2, 0, 0, 0, 1, 0x01, 0x02, 0x03, 0x04, 0, 0, 0, 0}},
        {"PaperMark", EncodePaperMarks, DecodePaperMarks,
         {0, 0, 0, 1, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0x05, 0x06}},
        {"PageMark", EncodePageMarks, DecodePageMarks,
         {0, 0, 0, 1, 0, 0, 0, 16, 0, 0, 0, 0,                            // count, record size, page count
          0, 0, 0, 0, 0x07, 0x08, 9, 10, 0, 0, 0, 0, 0, 0, 0, 5,         // the page record
          0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0xFF, 0xFF, 0xFF, 0xFE,    // Y, height, draft Y
          0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x11, 0x12}},  // the nine 16-bit fields
    };
    CALayoutMarks back;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stream);
        std::vector<uint8_t> bytes;
        c.encode(marks, bytes);
        EXPECT_EQ(bytes, c.bytes);
        // Decodes the expected bytes, not the encoder's output, so an error made alike in both
        // directions cannot cancel out. Encoding the result again then shows that no field was
        // lost.
        ASSERT_EQ(c.decode(c.bytes, back), 1);
        c.encode(back, bytes);
        EXPECT_EQ(bytes, c.bytes) << "decoded and encoded again";
    }
}

}  // namespace
}  // namespace vlk::testing
