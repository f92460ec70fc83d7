// Segment streams and texts loaded while memory runs out at each allocation in turn: every
// attempt either loads everything or fails with the segment table detached and the text empty.
#include <gtest/gtest.h>

#include <vector>

#include "control/textstore/segment_stream.h"
#include "control/textstore/text_store.h"
#include "tests/control/textstore/persistence/byte_stream.h"
#include "tests/control/textstore/persistence/text_fixtures.h"
#include "tests/support/test_allocator.h"

namespace vlk {
namespace {

using test::ByteStream;
using test::TextContent;

TEST(TextLoadOutOfMemory, ASegmentTableLoadsWholeOrLeavesTheStreamDetached) {
    ByteStream stream;
    {
        CSegmentStream segments;
        ASSERT_TRUE(segments.Attach(&stream, false, CSegmentStream::kWriteMode));
        for (uint32_t id : {0u, 2u, 7u, 40u}) {
            const std::vector<uint8_t> bytes(700 + id * 13, static_cast<uint8_t>(id));
            ASSERT_TRUE(segments.CreateSegment(id));
            ASSERT_EQ(segments.Write(bytes.data(), static_cast<uint32_t>(bytes.size())), bytes.size());
            ASSERT_TRUE(segments.EndSegment());
        }
        ASSERT_TRUE(segments.Detach(true));
    }
    CSegmentStream segments;
    bool attached = false;
    const uint64_t failures = alloc_test::ForEachFailingAllocation(
        [&] { attached = segments.Attach(&stream, true, 0); },
        [&](bool failed) {
            if (failed && !attached) {
                EXPECT_FALSE(segments.IsAttached());
                EXPECT_EQ(segments.GetSegmentCount(), 0u);
            } else {
                EXPECT_TRUE(attached);
                EXPECT_EQ(segments.GetSegmentCount(), 4u);
                EXPECT_EQ(test::SegmentBytes(segments, 7), std::vector<uint8_t>(791, 7));
            }
            static_cast<void>(segments.Detach(false));  // read-only: nothing to commit
        });
    EXPECT_GT(failures, 0u);
}

TEST(TextLoadOutOfMemory, ATextLoadsWholeOrLeavesTheStoreEmpty) {
    ByteStream stream;
    CSegmentStream saved;
    ASSERT_TRUE(saved.Attach(&stream, false, CSegmentStream::kWriteMode));
    const TextContent incoming = test::PatternText(3000, u'a', 7);
    {
        CTextStore source(nullptr, 1, false);
        test::Append(source, incoming);
        ASSERT_TRUE(source.SaveSegment(saved, 4));
    }
    CTextStore store(nullptr, 2, false);
    const TextContent before = test::PatternText(50, u'x', 3);
    test::Append(store, before);

    bool loaded = false;
    const uint64_t failures = alloc_test::ForEachFailingAllocation(
        [&] { loaded = store.LoadSegment(saved, 4); },
        [&](bool failed) {
            if (failed && !loaded) {
                // A load checks the stored text before it clears the store: a failure while checking
                // leaves the store as it was, a later one leaves it empty.
                const TextContent after = test::ContentOf(store);
                EXPECT_TRUE(after == before || after == TextContent{});
            } else {
                EXPECT_TRUE(loaded);
                EXPECT_EQ(test::ContentOf(store), incoming);
            }
        });
    EXPECT_GT(failures, 0u);
}

}  // namespace
}  // namespace vlk
