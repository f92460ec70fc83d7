/*
 * Checks how the lesser parts of a document travel between memory and a compound storage: HTML
 * settings, merge data name, side notes and the toolbox storage. For the three streams a save
 * writes a value into an in-memory storage and a load reads it into a second variable, which in
 * several tests already holds something else so that leftovers would show. Other tests plant raw
 * bytes to pin down the stored layout and the answer to damaged input. The toolbox is instead
 * copied whole and written back into fresh storages. Each test makes its own storages, so no state
 * passes from one to another.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "control/core/shell/engine_result_codes.h"
#include "control/document/html_settings_stream.h"
#include "control/document/kept_toolbox.h"
#include "control/document/merge_data_name_stream.h"
#include "control/document/side_note_stream.h"
#include "control/textstore/segment_stream.h"
#include "platform/storage/memory_storage.h"

// A namespace of its own: the unity build joins this file with the other storage tests.
namespace vlk::further_streams_test {
namespace {

namespace result = engine_result;

// Structured storage demands exclusive sharing for child elements, so a handle has to be released
// before the same element is opened again. STGM_CREATE replaces an element of the same name
// instead of failing on it.
constexpr uint32_t kCreateMode = plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE;
constexpr uint32_t kReadMode = plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE;
const CDocElementInfo kInfo{};

// EXPECT is used because gtest's ASSERT returns without a value and fits only void functions.
// After a failed creation the test therefore goes on with the pointer as it is.
plat::ComPtr<plat::IStorage> NewStorage() {
    plat::ComPtr<plat::IStorage> storage;
    EXPECT_EQ(plat::CreateMemoryStorage(storage.Out()), plat::S_OK);
    return storage;
}

// A side-data store with the entries given (nullopt: no entry).
CSideDataStore SideData(std::optional<std::vector<uint8_t>> notes, std::optional<std::vector<uint8_t>> cells) {
    // Append names no entry, so its bytes belong to the entry CreateOrClear has just opened; the
    // two calls must stay paired. An empty vector still creates an entry, of zero bytes, while
    // nullopt creates none. The pairs hold pointers to the optionals, hence the double
    // dereference.
    CSideDataStore store;
    for (const auto& [id, bytes] : {std::pair{CSideDataStore::kSideNotes, &notes}, std::pair{CSideDataStore::kCellData, &cells}}) {
        if (!bytes->has_value()) continue;
        EXPECT_TRUE(store.CreateOrClear(id));
        EXPECT_TRUE(store.Append(**bytes));
    }
    store.Close();
    return store;
}

// The stream is released on return, which frees its exclusive hold before a load opens the same
// name. A failed ASSERT leaves only this helper; the calling test carries on.
void PutStream(plat::IStorage* storage, const char16_t* name, const std::vector<uint8_t>& bytes) {
    plat::ComPtr<plat::IStream> stream;
    ASSERT_EQ(storage->CreateStream(name, kCreateMode, stream.Out()), plat::S_OK);
    uint32_t written = 0;
    ASSERT_EQ(stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written), plat::S_OK);
}

// The stream's bytes; none when it is absent.
std::vector<uint8_t> StreamBytes(plat::IStorage* storage, const char16_t* name) {
    plat::ComPtr<plat::IStream> stream;
    // An absent stream and an empty one both give an empty vector here. Tests that must tell them
    // apart use HasElement.
    if (plat::Failed(storage->OpenStream(name, kReadMode, stream.Out()))) return {};
    // The buffer is also the limit: bytes past 8192 would not be returned. The longest stream read
    // through here is 2504 bytes.
    std::vector<uint8_t> bytes(8192);
    uint32_t read = 0;
    EXPECT_EQ(stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read), plat::S_OK);
    bytes.resize(read);
    return bytes;
}

// Looks at the names directly inside the given storage, streams and storages alike, and does not
// go down into child storages.
bool HasElement(plat::IStorage* storage, const char16_t* name) {
    std::vector<plat::StatStg> elements;
    EXPECT_EQ(storage->EnumElements(&elements), plat::S_OK);
    for (const plat::StatStg& element : elements) {
        if (element.name == name) return true;
    }
    return false;
}

// Values count up and wrap after 255: Bytes(300, 1) runs 1 to 255, then 0, and ends at 44.
std::vector<uint8_t> Bytes(size_t count, uint8_t first) {
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(first + i);
    return bytes;
}

// Serves both as the value for the round trip and as the earlier content that a failed load must
// leave alone, so it is built afresh on each call and compared by value.
CHtmlSettings FullHtmlSettings() {
    CHtmlSettings settings;
    settings.backImageFileName = u"背景.png";
    settings.backImageFileURL = u"http://example.invalid/背景.png";
    settings.saveKind = 2;
    settings.uploadKind = 0;
    settings.savePath = std::u16string(300, u'路');  // more than one piece of units
    settings.uploadURL = u"ftp://example.invalid/";
    settings.expressKind = -1;
    return settings;
}

// All three streams share one storage and are saved repeatedly, so each later round also shows
// that a save replaces the longer or shorter stream of the round before.
TEST(FurtherStreamsTest, EachStreamComesBackAsWritten) {
    plat::ComPtr<plat::IStorage> storage = NewStorage();

    const CHtmlSettings html = FullHtmlSettings();
    ASSERT_EQ(SaveHtmlSettings(html, kInfo, storage.Get()), result::kOk);
    CHtmlSettings htmlBack;
    ASSERT_EQ(LoadHtmlSettings(htmlBack, storage.Get()), result::kOk);
    EXPECT_EQ(htmlBack, html);

    // A block of exactly one piece is read whole: a full piece, then an empty one.
    for (const size_t size : {size_t{0}, size_t{1024}, size_t{2500}}) {
        const std::optional<CMergeDataNameBlock> name = CMergeDataNameBlock{1, 2, Bytes(size, 7)};
        ASSERT_EQ(SaveMergeDataName(name, kInfo, storage.Get()), result::kOk);
        // The two numbers ahead of the block take four bytes together, so the sizes 0, 1024 and
        // 2500 give streams of 4, 1028 and 2504 bytes.
        EXPECT_EQ(StreamBytes(storage.Get(), u"MergeDataName").size(), size + 4);
        std::optional<CMergeDataNameBlock> nameBack;
        ASSERT_EQ(LoadMergeDataName(nameBack, storage.Get()), result::kOk);
        EXPECT_EQ(nameBack, name) << size;
    }

    // One block alone is written too (a missing segment reads as a missing block).
    for (const CSideDataStore& notes : {SideData(Bytes(300, 1), Bytes(5, 9)), SideData(Bytes(3, 1), {}),
                                        SideData({}, std::vector<uint8_t>{})}) {
        ASSERT_EQ(SaveSideNotes(notes, kInfo, storage.Get()), result::kOk);
        // Both entries are filled beforehand. In the second round only side notes were saved, so
        // cell data surviving from here would make the comparison fail.
        CSideDataStore notesBack = SideData(Bytes(1, 0), Bytes(1, 0));
        ASSERT_EQ(LoadSideNotes(notesBack, storage.Get()), result::kOk);
        EXPECT_EQ(notesBack, notes);
    }
}

// Only saveKind is set, so one item follows the 8-byte head: kind 3, length 4, value 2, which is
// 10 bytes. The end item 0xFFFF with a zero length adds 6, making 24 in all. A setting left at its
// default adds nothing.
TEST(FurtherStreamsTest, HtmlSettingsWriteOnlyWhatDiffersFromTheDefaults) {
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    CHtmlSettings settings;
    settings.saveKind = 2;
    ASSERT_EQ(SaveHtmlSettings(settings, kInfo, storage.Get()), result::kOk);
    EXPECT_EQ(StreamBytes(storage.Get(), u"HtmlAdditionalData"),
              (std::vector<uint8_t>{0, 0, 0, 1, 0, 0, 0, 1, 0, 3, 0, 0, 0, 4, 0, 0, 0, 2, 0xFF, 0xFF, 0, 0, 0, 0}));
}

TEST(FurtherStreamsTest, SideNoteSegmentsShowTheirTagsInLetterOrder) {
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    ASSERT_EQ(SaveSideNotes(SideData(Bytes(2, 1), Bytes(1, 5)), kInfo, storage.Get()), result::kOk);
    plat::ComPtr<plat::IStream> stream;
    ASSERT_EQ(storage->OpenStream(u"Redozo-Sidenote", kReadMode, stream.Out()), plat::S_OK);
    CSegmentStream segments;
    ASSERT_TRUE(segments.Attach(stream.Get(), true, 0));
    // Each segment: the tag, a zero word and the length, big-endian, then the bytes.
    for (const auto& [tag, length] : {std::pair{0x5669736Eu, 2}, std::pair{0x43656C6Cu, 1}}) {
        // Segments are found by tag, so the loop's order is not itself a check of their order in
        // the stream.
        ASSERT_TRUE(segments.OpenSegment(tag));
        uint8_t head[12] = {};
        ASSERT_EQ(segments.Read(head, 12), 12u);
        // Big-endian order puts the tag's top byte first: 0x5669736E gives 0x56 in head[0] and
        // 0x6E in head[3].
        EXPECT_EQ(head[0], static_cast<uint8_t>(tag >> 24));
        EXPECT_EQ(head[3], static_cast<uint8_t>(tag));
        // The bytes joined by OR are zero only if each of them is zero.
        EXPECT_EQ(head[4] | head[5] | head[6] | head[7], 0);
        EXPECT_EQ(head[8] | head[9] | head[10], 0);
        // Lengths 2 and 1 fit into the lowest byte, so the three bytes above it must be zero. With
        // the 12 head bytes read, what remains has to be exactly the block, with no padding after
        // it.
        EXPECT_EQ(head[11], length);
        EXPECT_EQ(segments.GetRemainingBytes(), static_cast<uint64_t>(length));
    }
    static_cast<void>(segments.Detach(false));
}

TEST(FurtherStreamsTest, NothingToWriteRemovesAnOlderStream) {
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    for (const char16_t* name : {u"HtmlAdditionalData", u"MergeDataName", u"Redozo-Sidenote"}) {
        PutStream(storage.Get(), name, {1, 2, 3});
    }
    // Default settings, no name and a store without entries each count as nothing to write. The
    // save still succeeds, and it has to delete the old stream, or a later load would bring back
    // outdated data.
    EXPECT_EQ(SaveHtmlSettings({}, kInfo, storage.Get()), result::kOk);
    EXPECT_EQ(SaveMergeDataName(std::nullopt, kInfo, storage.Get()), result::kOk);
    EXPECT_EQ(SaveSideNotes(CSideDataStore{}, kInfo, storage.Get()), result::kOk);
    for (const char16_t* name : {u"HtmlAdditionalData", u"MergeDataName", u"Redozo-Sidenote"}) {
        // HasElement is needed here, since StreamBytes would accept a stream left behind empty.
        EXPECT_FALSE(HasElement(storage.Get(), name));
    }
}

TEST(FurtherStreamsTest, AbsentStreamsLoadAsEmpty) {
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    CHtmlSettings html;
    EXPECT_EQ(LoadHtmlSettings(html, storage.Get()), result::kOk);
    EXPECT_EQ(html, CHtmlSettings{});
    // The name and the notes hold data before the load, so these checks prove that an absent
    // stream clears the target and does not merely leave it untouched.
    std::optional<CMergeDataNameBlock> name = CMergeDataNameBlock{1, 2, {3}};
    EXPECT_EQ(LoadMergeDataName(name, storage.Get()), result::kOk);
    EXPECT_FALSE(name.has_value());
    CSideDataStore notes = SideData(Bytes(1, 0), Bytes(1, 0));
    EXPECT_EQ(LoadSideNotes(notes, storage.Get()), result::kOk);
    EXPECT_EQ(notes, CSideDataStore{});
    CKeptToolbox toolbox;
    EXPECT_EQ(toolbox.Keep(storage.Get()), result::kOk);
    EXPECT_TRUE(toolbox.IsEmpty());
}

TEST(FurtherStreamsTest, BadHtmlSettingsGiveBadDataAndChangeNothing) {
    const std::vector<uint8_t> head{0, 0, 0, 1, 0, 0, 0, 1};
    // Each entry follows the head and, apart from the last, spoils one thing in an otherwise
    // regular run. The text count is in units of two bytes: in the fourth entry a count of 2 needs
    // four bytes and finds two.
    const std::vector<std::vector<uint8_t>> items{
        {0, 8, 0, 0, 0, 4, 0, 0, 0, 2, 0xFF, 0xFF, 0, 0, 0, 0},        // unknown kind
        {0, 3, 0, 0, 0, 5, 0, 0, 0, 2, 0, 0xFF, 0xFF, 0, 0, 0, 0},     // a number of 5 bytes
        {0, 1, 0xFF, 0xFF, 0xFF, 0xF0, 0, 0x41, 0xFF, 0xFF, 0, 0, 0, 0},  // more units than the stream
        {0, 1, 0, 0, 0, 2, 0, 0x41},                                     // units cut short
        {0, 3, 0, 0, 0, 4, 0, 0, 0, 2},                                  // no end item
        {},                                                              // nothing after the head
    };
    for (size_t i = 0; i < items.size(); ++i) {
        std::vector<uint8_t> bytes = head;
        bytes.insert(bytes.end(), items[i].begin(), items[i].end());
        plat::ComPtr<plat::IStorage> storage = NewStorage();
        PutStream(storage.Get(), u"HtmlAdditionalData", bytes);
        // Starts from full settings, so a load that stored items as it read them, before meeting
        // the bad one, would be caught.
        CHtmlSettings settings = FullHtmlSettings();
        EXPECT_EQ(LoadHtmlSettings(settings, storage.Get()), result::kBadData) << i;
        EXPECT_EQ(settings, FullHtmlSettings()) << i;
    }
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    // The head itself is cut after six of its eight bytes.
    PutStream(storage.Get(), u"HtmlAdditionalData", {0, 0, 0, 1, 0, 0});
    CHtmlSettings settings;
    EXPECT_EQ(LoadHtmlSettings(settings, storage.Get()), result::kBadData);
}

TEST(FurtherStreamsTest, ShortMergeDataNameGivesBadData) {
    // Lengths 0 and 3 both fall short of the four bytes of leading numbers. Four bytes alone would
    // be valid, with an empty block.
    for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>{}, std::vector<uint8_t>{0, 1, 0}}) {
        plat::ComPtr<plat::IStorage> storage = NewStorage();
        PutStream(storage.Get(), u"MergeDataName", bytes);
        std::optional<CMergeDataNameBlock> name;
        EXPECT_EQ(LoadMergeDataName(name, storage.Get()), result::kBadData);
        EXPECT_FALSE(name.has_value());
    }
}

// Writes one segment with the given words and bytes into "Redozo-Sidenote".
void PutSideNoteSegment(plat::IStorage* storage, uint32_t id, const std::vector<uint32_t>& words, size_t byteCount) {
    plat::ComPtr<plat::IStream> stream;
    ASSERT_EQ(storage->CreateStream(u"Redozo-Sidenote", kCreateMode, stream.Out()), plat::S_OK);
    CSegmentStream segments;
    ASSERT_TRUE(segments.Attach(stream.Get(), false, CSegmentStream::kWriteMode));
    // The tag stands twice: as the segment's id here and again as the first of the words. Keeping
    // the two apart lets a test make them disagree.
    ASSERT_TRUE(segments.CreateSegment(id));
    ASSERT_EQ(segments.WriteU32s(words.data(), static_cast<uint32_t>(words.size())), words.size());
    const std::vector<uint8_t> bytes = Bytes(byteCount, 0);
    ASSERT_EQ(segments.Write(bytes.data(), static_cast<uint32_t>(bytes.size())), bytes.size());
    ASSERT_TRUE(segments.Detach(true));
}

// Each case breaks one rule of the 12-byte head. A length of 5 over 4 bytes is just too long, and
// 0xFFFFFFF0 is far beyond what the segment holds; the last case stops after 8 bytes of the head.
TEST(FurtherStreamsTest, DamagedSideNotesGiveBadDataAndNoBlocks) {
    constexpr uint32_t kVisn = 0x5669736E;
    struct Case {
        std::vector<uint32_t> words;
        size_t bytes;
    };
    const Case cases[] = {
        {{0x43656C6C, 0, 4}, 4},   // the other block's tag
        {{kVisn, 1, 4}, 4},        // the word after the tag is not 0
        {{kVisn, 0, 5}, 4},        // longer than the segment
        {{kVisn, 0, 0xFFFFFFF0}, 4},
        {{kVisn, 0}, 0},           // no length
    };
    for (const Case& c : cases) {
        plat::ComPtr<plat::IStorage> storage = NewStorage();
        PutSideNoteSegment(storage.Get(), kVisn, c.words, c.bytes);
        // Unlike the HTML settings, which keep their earlier values on bad data, the side notes
        // must come back empty.
        CSideDataStore notes = SideData(Bytes(1, 0), {});
        EXPECT_EQ(LoadSideNotes(notes, storage.Get()), result::kBadData) << c.words.size() << " " << c.bytes;
        EXPECT_EQ(notes, CSideDataStore{});
    }
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    // The stream exists but its five bytes cannot hold a segment with a 12-byte head, so the
    // result is bad data and not the success that an absent stream gives.
    PutStream(storage.Get(), u"Redozo-Sidenote", {'S', 's', 'm', 'g', 0xFF});
    CSideDataStore notes;
    EXPECT_EQ(LoadSideNotes(notes, storage.Get()), result::kBadData);
}

TEST(FurtherStreamsTest, TheToolboxStorageIsKeptAndWrittenBackByteForByte) {
    plat::ComPtr<plat::IStorage> source = NewStorage();
    {
        // The inner scope releases these exclusive handles before Keep opens the same elements.
        plat::ComPtr<plat::IStorage> toolbox;
        ASSERT_EQ(source->CreateStorage(u"Toolbox", kCreateMode, toolbox.Out()), plat::S_OK);
        PutStream(toolbox.Get(), u"ToolboxInfo", Bytes(105, 3));
        plat::ComPtr<plat::IStorage> entry;
        ASSERT_EQ(toolbox->CreateStorage(u"ToolBox0000A", kCreateMode, entry.Out()), plat::S_OK);
        PutStream(entry.Get(), u"ToolboxData", Bytes(12, 40));
    }
    CKeptToolbox kept;
    ASSERT_EQ(kept.Keep(source.Get()), result::kOk);
    source.Reset();  // the copy outlives the storage it came from
    // Two rounds show that Restore leaves the kept copy intact, so a document can be saved more
    // than once.
    for (int save = 0; save < 2; ++save) {
        plat::ComPtr<plat::IStorage> target = NewStorage();
        ASSERT_EQ(kept.Restore(target.Get()), result::kOk);
        plat::ComPtr<plat::IStorage> toolbox;
        ASSERT_EQ(target->OpenStorage(u"Toolbox", kReadMode, toolbox.Out()), plat::S_OK);
        EXPECT_EQ(StreamBytes(toolbox.Get(), u"ToolboxInfo"), Bytes(105, 3));
        plat::ComPtr<plat::IStorage> entry;
        ASSERT_EQ(toolbox->OpenStorage(u"ToolBox0000A", kReadMode, entry.Out()), plat::S_OK);
        EXPECT_EQ(StreamBytes(entry.Get(), u"ToolboxData"), Bytes(12, 40));
        // The source had no such stream, so the copy must not invent one.
        EXPECT_FALSE(HasElement(entry.Get(), u"ToolboxObjectData"));
    }
    // Nothing kept: nothing written.
    kept.Discard();
    plat::ComPtr<plat::IStorage> target = NewStorage();
    // Restoring nothing succeeds and must not leave an empty Toolbox storage behind.
    ASSERT_EQ(kept.Restore(target.Get()), result::kOk);
    EXPECT_FALSE(HasElement(target.Get(), u"Toolbox"));
}

}  // namespace
}  // namespace vlk::further_streams_test
