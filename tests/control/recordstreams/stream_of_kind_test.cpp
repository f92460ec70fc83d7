/*
 * Checks how reading and writing one stream by kind turn a callback's result into their own, using
 * a memory storage made anew for each test. A missing stream is skipped and an existing one is
 * passed to the reader; a write keeps or deletes the stream according to what its writer returns.
 */
#include "control/recordstreams/stream_of_kind.h"

#include <gtest/gtest.h>

#include "control/records/record_streams.h"
#include "platform/com/unknown.h"
#include "platform/storage/memory_storage.h"

namespace vlk {
namespace {

constexpr uint16_t kKind = 0x15;

bool HasStream(plat::IStorage* storage) { return static_cast<bool>(OpenRecordStream(storage, RecordStreamId::OfKind(kKind))); }

TEST(StreamOfKind, MissingStreamIsSkippedAndPresentOneReachesItsReader) {
    plat::ComPtr<plat::IStorage> storage;
    ASSERT_FALSE(plat::Failed(plat::CreateMemoryStorage(storage.Out())));
    int calls = 0;
    // The reader answers -2 for a real stream, so a result of 1 can only mean that it was skipped.
    const auto reader = [&calls](plat::IStream* stream) {
        ++calls;
        return stream != nullptr ? -2 : 0;
    };
    EXPECT_EQ(ReadStreamOfKind(storage.Get(), kKind, reader), 1);
    EXPECT_EQ(calls, 0);

    ASSERT_EQ(WriteStreamOfKind(storage.Get(), kKind, [](plat::IStream*) { return 1; }), 1);
    EXPECT_EQ(ReadStreamOfKind(storage.Get(), kKind, reader), -2);
    EXPECT_EQ(calls, 1);
}

TEST(StreamOfKind, NothingToWriteDeletesTheStreamAndOtherFailuresKeepIt) {
    plat::ComPtr<plat::IStorage> storage;
    ASSERT_FALSE(plat::Failed(plat::CreateMemoryStorage(storage.Out())));
    ASSERT_EQ(WriteStreamOfKind(storage.Get(), kKind, [](plat::IStream*) { return 1; }), 1);
    ASSERT_TRUE(HasStream(storage.Get()));

    // The stream from the first write has to outlive this failure, or the deletion checked below
    // would prove nothing.
    EXPECT_EQ(WriteStreamOfKind(storage.Get(), kKind, [](plat::IStream*) { return -3; }), -3);
    EXPECT_TRUE(HasStream(storage.Get()));
    EXPECT_EQ(WriteStreamOfKind(storage.Get(), kKind, [](plat::IStream*) { return kRecordNothingToWrite; }), 1);
    EXPECT_FALSE(HasStream(storage.Get()));
    EXPECT_EQ(WriteStreamOfKind(nullptr, kKind, [](plat::IStream*) { return 1; }), -1);
}

}  // namespace
}  // namespace vlk
