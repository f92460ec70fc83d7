/*
 * Checks how frame entries, object entries and object descriptions move between CFrameObjectTables
 * and their three streams. Streams are either built byte by byte, often with a header that
 * disagrees with the content, or written from filled tables and read back. Frame and object
 * streams start with their total length in bytes, header included, while the description stream
 * starts with an entry size and a count. The readers must check that header against the real
 * stream size before they trust it. Object entries and descriptions are separate lists tied
 * together by index.
 */
#include "control/recordstreams/frame_object_streams.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/util/byte_order.h"
#include "tests/control/records/record_body_fixture.h"

namespace vlk {
namespace {

using record_test::StreamFixture;

// The header is taken as given, not computed from the keys, so that a test can pass a wrong
// length. Each entry's number is its position in the stream, which lets a test follow it after
// sorting.
std::vector<uint8_t> FrameTableStreamBytes(uint32_t header, const std::vector<uint16_t>& keys) {
    std::vector<uint8_t> bytes(4 + keys.size() * kStoredFrameEntrySize);
    plat::StoreLittle<uint32_t>(bytes.data(), header);
    for (size_t i = 0; i < keys.size(); ++i) {
        FrameTableEntry entry;
        entry.sortKey = keys[i];
        entry.item.entryNumber = static_cast<uint16_t>(i);
        // A span of fixed extent needs a count equal to that extent, so the literal 26 has to
        // match kStoredFrameEntrySize.
        WriteStoredFrameEntry(entry, std::span<uint8_t, kStoredFrameEntrySize>(bytes.data() + 4 + i * 26, 26));
    }
    return bytes;
}

std::vector<uint16_t> FrameEntryNumbers(const CFrameObjectTables& tables) {
    std::vector<uint16_t> numbers;
    for (const FrameTableEntry& entry : tables.FrameEntries()) numbers.push_back(entry.item.entryNumber);
    return numbers;
}

TEST(FrameObjectStreams, FrameEntriesLoadInOrderOfTheirKeysLaterEqualKeysFirst) {
    // Keys 9, 2, 5, 2 belong to entries 0 to 3. Inserted one by one they give 0, then 1 0, then 1
    // 2 0, and the second key 2 goes in front of the first: 3 1 2 0.
    const StreamFixture fixture(FrameTableStreamBytes(4 + 4 * 26, {9, 2, 5, 2}));
    CFrameObjectTables tables;
    ASSERT_EQ(ReadFrameTableStream(fixture.Stream(), tables), 1);
    // An entry inserted sorted goes before the entries of its key that are already there.
    EXPECT_EQ(FrameEntryNumbers(tables), (std::vector<uint16_t>{3, 1, 2, 0}));

    FrameTableEntry another;
    another.sortKey = 5;
    another.item.entryNumber = 77;
    ASSERT_EQ(tables.InsertSortedEntry(another), 1);
    EXPECT_EQ(FrameEntryNumbers(tables), (std::vector<uint16_t>{3, 1, 77, 2, 0}));
}

TEST(FrameObjectStreams, FrameTableHeadersThatDoNotFitTheStreamFailBeforeReading) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int32_t result;
        size_t entries;
    };
    const Case cases[] = {
        {"empty table", FrameTableStreamBytes(4, {}), 1, 0},
        {"no header", {1, 0}, -1, 0},
        {"length below its own size", FrameTableStreamBytes(3, {}), -1, 0},
        {"length not 4 plus whole entries", FrameTableStreamBytes(4 + 26 + 1, {1, 2}), -1, 0},
        {"entries past the stream's end", FrameTableStreamBytes(4 + 2 * 26, {1}), -1, 0},
        {"a huge length", FrameTableStreamBytes(0xFFFFFFF0, {1}), -1, 0},
    };
    for (const Case& c : cases) {
        const StreamFixture fixture(c.bytes);
        CFrameObjectTables tables;
        // One entry is there beforehand, so the count tells the outcomes apart: a successful read
        // of an empty table replaces it and leaves 0, a failed one leaves 1.
        FrameTableEntry kept;
        ASSERT_EQ(tables.AppendFrameEntry(kept), 0);
        const int32_t result = ReadFrameTableStream(fixture.Stream(), tables);
        EXPECT_EQ(result, c.result) << c.what;
        // A failed read leaves the table as it was.
        EXPECT_EQ(tables.FrameEntryCount(), result == 1 ? c.entries : 1) << c.what;
    }
    CFrameObjectTables tables;
    // A null stream gives 0, distinct from the -1 of a malformed one.
    EXPECT_EQ(ReadFrameTableStream(nullptr, tables), 0);
}

TEST(FrameObjectStreams, TablesWriteAndReadBack) {
    CFrameObjectTables tables;
    FrameTableEntry frame;
    frame.sortKey = 4;
    frame.item.storedKind = stored_frame_kind::kObjectFrame;
    frame.item.acrossExtent = 300;
    // Appending returns the index of the new entry, not a success flag, so 0 is the right result
    // for the first.
    EXPECT_EQ(tables.AppendFrameEntry(frame), 0);
    frame.sortKey = 6;
    EXPECT_EQ(tables.AppendFrameEntry(frame), 1);
    for (uint16_t i = 0; i < 3; ++i) {
        // The second word of entry 1 is 0xFFFF, which makes that entry invalid for GetObjectEntry.
        ObjectTableEntry entry{.words = {i, static_cast<uint16_t>(i == 1 ? 0xFFFF : 10 + i), 0, 0, 0, 0}};
        ObjectDescription description;
        description.bytes[6] = static_cast<uint8_t>(i + 1);
        ASSERT_EQ(tables.AppendObject(entry, description), i);
    }

    const StreamFixture frames, objects, descriptions;
    ASSERT_EQ(WriteFrameTableStream(frames.Stream(), tables), 1);
    ASSERT_EQ(WriteObjectTableStream(objects.Stream(), tables), 1);
    ASSERT_EQ(WriteObjectDescriptionStream(descriptions.Stream(), tables), 1);
    EXPECT_EQ(frames.Bytes().size(), 4u + 2 * 26);
    EXPECT_EQ(plat::LoadLittle<uint32_t>(frames.Bytes().data()), 4u + 2 * 26);
    EXPECT_EQ(plat::LoadLittle<uint32_t>(objects.Bytes().data()), 4u + 3 * 16);
    // The high word is the size of one description, 476, and the low word is the count, 3.
    EXPECT_EQ(plat::LoadLittle<uint32_t>(descriptions.Bytes().data()), 476u * 65536 + 3);

    CFrameObjectTables loaded;
    ASSERT_EQ(ReadFrameTableStream(frames.Stream(), loaded), 1);
    ASSERT_EQ(ReadObjectDescriptionStream(descriptions.Stream(), loaded), 1);
    ASSERT_EQ(ReadObjectTableStream(objects.Stream(), loaded), 1);
    FrameTableEntry entry;
    ASSERT_EQ(loaded.GetFrameEntry(1, entry), 1);
    EXPECT_EQ(entry.item.entryNumber, 1);
    EXPECT_EQ(entry.item.acrossExtent, 300);
    EXPECT_EQ(loaded.GetFrameEntry(2, entry), 0);
    EXPECT_EQ(loaded.GetFrameEntry(-1, entry), 0);

    ObjectTableEntry object;
    EXPECT_EQ(loaded.GetObjectEntry(2, object), 1);
    EXPECT_EQ(object.words[1], 12);
    // An invalid entry is copied all the same.
    EXPECT_EQ(loaded.GetObjectEntry(1, object), 0);
    EXPECT_EQ(object.words[0], 1);
    // An index past the end also returns 0, so the result alone does not separate a missing entry
    // from an invalid one.
    EXPECT_EQ(loaded.GetObjectEntry(3, object), 0);
    ObjectDescription description;
    ASSERT_EQ(loaded.GetObjectDescription(2, description), 1);
    EXPECT_EQ(description.bytes[6], 3);
}

// Success does not mean that bytes were written: not even the 4-byte header appears for an empty
// table.
TEST(FrameObjectStreams, EmptyFrameTableWritesNothing) {
    const StreamFixture fixture;
    EXPECT_EQ(WriteFrameTableStream(fixture.Stream(), CFrameObjectTables{}), 1);
    EXPECT_TRUE(fixture.Bytes().empty());
}

TEST(FrameObjectStreams, DescriptionCountIsBoundedByTheStream) {
    std::vector<uint8_t> bytes(4 + 2 * kObjectDescriptionSize);
    // Returns a copy of the whole buffer, so each fixture gets its own bytes with the new header.
    const auto header = [&bytes](uint32_t value) {
        plat::StoreLittle<uint32_t>(bytes.data(), value);
        return bytes;
    };
    struct Case {
        uint32_t header;
        int32_t result;
        uint16_t count;
    };
    // The stream has room for two descriptions, so counts of 3 and 0xFFFF fail, as does an entry
    // size of 475. A count of 0 succeeds although bytes follow the header.
    for (const Case c : {Case{476u * 65536 + 2, 1, 2}, Case{476u * 65536 + 3, -1, 0}, Case{476u * 65536 + 0xFFFF, -1, 0},
                         Case{475u * 65536 + 1, -1, 0}, Case{476u * 65536, 1, 0}}) {
        const StreamFixture fixture(header(c.header));
        CFrameObjectTables tables;
        EXPECT_EQ(ReadObjectDescriptionStream(fixture.Stream(), tables), c.result) << c.header;
        EXPECT_EQ(tables.DescriptionCount(), c.count) << c.header;
    }
}

TEST(FrameObjectStreams, ObjectTableLengthMustBeWholeEntries) {
    std::vector<uint8_t> bytes(4 + 2 * kStoredObjectEntrySize);
    // 36 covers exactly the two entries present. 24 leaves 20 bytes, which is not a multiple of
    // 16, and 52 asks for a third entry that the stream does not have.
    for (const auto& [total, result] : {std::pair{4u + 32u, 1}, std::pair{4u + 20u, -1}, std::pair{4u + 48u, -1}}) {
        plat::StoreLittle<uint32_t>(bytes.data(), total);
        const StreamFixture fixture(bytes);
        CFrameObjectTables tables;
        EXPECT_EQ(ReadObjectTableStream(fixture.Stream(), tables), result) << total;
    }
}

// Setting entries alone leaves one entry and no description. Appending a pair would then give its
// halves different indexes, so both the append and the description write return -1.
TEST(FrameObjectStreams, ObjectsAddedApartFromTheirDescriptionsAreRefused) {
    const StreamFixture fixture;
    CFrameObjectTables tables;
    ASSERT_EQ(tables.SetObjectEntries({ObjectTableEntry{}}), 1);
    EXPECT_EQ(tables.AppendObject(ObjectTableEntry{}, ObjectDescription{}), -1);
    EXPECT_EQ(WriteObjectDescriptionStream(fixture.Stream(), tables), -1);
}

}  // namespace
}  // namespace vlk
