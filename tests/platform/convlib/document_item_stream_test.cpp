/*
 * Checks how a document's numbered items are stored in one stream of a storage. The stream is a
 * 16-bit format word, a 32-bit count and then, for each item, its number, its length and its
 * bytes, all big-endian. StreamOf builds such streams by hand for the decoder, while the other
 * tests write and read through a memory storage.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/convlib/document_item_stream.h"
#include "platform/convlib/library_stream.h"
#include "platform/storage/memory_storage.h"
#include "platform/util/byte_order.h"

namespace plat {
namespace {

// A stream's bytes from 32-bit fields after the 16-bit format word.
std::vector<uint8_t> StreamOf(uint16_t format, std::initializer_list<uint32_t> words,
                              std::initializer_list<uint8_t> tail = {}) {
    // Nothing is checked here: the count and lengths are ordinary words, so a case can make them
    // disagree with the tail.
    std::vector<uint8_t> bytes;
    BigEndianAppender appender(bytes);
    appender.Append(format);
    for (const uint32_t word : words) appender.Append(word);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

TEST(DocumentItemStreamTest, ItemsReadBackAsWrittenAndNoItemsLeaveNoStream) {
    ComPtr<IStorage> storage;
    ASSERT_EQ(CreateMemoryStorage(storage.Out()), S_OK);
    // The numbers run from high to low although a stream must hold them ascending, so this order
    // may not matter to the writer. The blocks cover both ends of the allowed size, full and
    // empty.
    const DocumentItems items{{0x31000002, {'T', 'i'}}, {0x1000000F, std::vector<uint8_t>(kMaxItemBytes, 7)}, {5, {}}};
    ASSERT_EQ(WriteDocumentItems(storage.Get(), items), S_OK);
    // The stale item 1 has to vanish, since reading replaces the items.
    DocumentItems read{{1, {1}}};
    ASSERT_EQ(ReadDocumentItems(storage.Get(), read), S_OK);
    EXPECT_EQ(read, items);

    ASSERT_EQ(WriteDocumentItems(storage.Get(), {}), S_OK);
    std::vector<StatStg> elements;
    ASSERT_EQ(storage->EnumElements(&elements), S_OK);
    EXPECT_TRUE(elements.empty());
    // A missing stream is a normal state and reads as no items.
    ASSERT_EQ(ReadDocumentItems(storage.Get(), read), S_OK);
    EXPECT_TRUE(read.empty());
}

TEST(DocumentItemStreamTest, BadStreamsAreCorruptAndLeaveTheItemsUntouched) {
    const uint32_t tooLong = static_cast<uint32_t>(kMaxItemBytes + 1);
    // The length 0xFFFFFFFF has to be compared with the bytes that remain. Added to the block's
    // offset of 14 in 32 bits, it would wrap to 13 and seem to fit the 15-byte stream.
    const std::vector<uint8_t> cases[] = {
        {},
        {0x00, 0x01, 0x00},                                   // count cut short
        StreamOf(2, {0}),                                     // unknown format
        StreamOf(1, {1}),                                     // an item that is not there
        StreamOf(1, {1, 7, 3}, {'a', 'b'}),                   // a block cut short
        StreamOf(1, {1, 7, 0xFFFFFFFF}, {'a'}),               // a length far past the end
        StreamOf(1, {1, 7, tooLong}),                         // a block longer than any item
        StreamOf(1, {2, 9, 0, 8, 0}),                         // items out of order
        StreamOf(1, {2, 9, 0, 9, 0}),                         // the same item twice
        StreamOf(1, {1, 7, 0}, {0}),                          // bytes after the last item
        StreamOf(1, {static_cast<uint32_t>(kMaxDocumentItems + 1)}),  // more items than allowed
        StreamOf(1, {0xFFFFFFFF}),
    };
    for (const std::vector<uint8_t>& bytes : cases) {
        DocumentItems items{{1, {1}}};
        EXPECT_EQ(DecodeDocumentItems(bytes, items), STG_E_DOCFILECORRUPT) << bytes.size();
        EXPECT_EQ(items, (DocumentItems{{1, {1}}}));
    }
}

TEST(DocumentItemStreamTest, StreamsAreReadWholeWithinTheirLimit) {
    ComPtr<IStorage> storage;
    ASSERT_EQ(CreateMemoryStorage(storage.Out()), S_OK);
    const std::vector<uint8_t> bytes(10, 1);
    ASSERT_EQ(WriteLibraryStream(storage.Get(), kDocumentItemsStream, bytes), S_OK);
    std::vector<uint8_t> read;
    // The limit is inclusive: ten bytes fail under a limit of 9, leaving the output empty, and
    // pass under 10.
    EXPECT_EQ(ReadLibraryStream(storage.Get(), kDocumentItemsStream, 9, read), STG_E_DOCFILECORRUPT);
    EXPECT_TRUE(read.empty());
    ASSERT_EQ(ReadLibraryStream(storage.Get(), kDocumentItemsStream, 10, read), S_OK);
    EXPECT_EQ(read, bytes);

    // A stream that exists but is empty lacks its format word, so it is corrupt, unlike no stream
    // at all.
    ASSERT_EQ(WriteLibraryStream(storage.Get(), kDocumentItemsStream, {}), S_OK);
    DocumentItems items;
    EXPECT_EQ(ReadDocumentItems(storage.Get(), items), STG_E_DOCFILECORRUPT);
}

}  // namespace
}  // namespace plat
