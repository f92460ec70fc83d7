// What loading a text costs in memory: a loaded text takes a few bytes an element, and a
// damaged one is refused before memory is taken for the elements it claims.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/util/byte_order.h"
#include "control/textstore/buf_stream_reader.h"
#include "control/textstore/lazy_text_store.h"
#include "control/textstore/segment_stream.h"
#include "control/textstore/wide_string.h"
#include "tests/support/test_allocator.h"
#include "tests/control/textstore/persistence/byte_stream.h"
#include "tests/control/textstore/persistence/text_fixtures.h"

namespace vlk {
namespace {

using alloc_test::AllocationMeter;
using test::ByteStream;

constexpr int32_t kElements = 100000;
// Bytes an element that a loaded text may take: units, a record reference and room to spare.
constexpr size_t kBytesPerElement = 8;
// What a refused load may take whatever it claims: buffers, never the claimed elements.
constexpr size_t kRefusedLoadBytes = 64 * 1024;

std::vector<uint8_t> Words(std::initializer_list<uint32_t> words) {
    std::vector<uint8_t> bytes(words.size() * 4);
    size_t at = 0;
    for (const uint32_t word : words) plat::StoreBig(bytes.data() + 4 * at++, word);
    return bytes;
}

// n units of a text and then the given record bytes.
std::vector<uint8_t> UnitsThen(uint32_t n, std::initializer_list<uint8_t> records) {
    std::vector<uint8_t> bytes(2 * size_t{n});
    for (uint32_t i = 0; i < n; ++i) plat::StoreBig(bytes.data() + 2 * i, static_cast<uint16_t>(0x3042 + i % 80));
    bytes.insert(bytes.end(), records);
    return bytes;
}

std::vector<uint8_t> Concat(std::vector<uint8_t> head, const std::vector<uint8_t>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// A segment stream holding the given segments.
void WriteSegments(ByteStream& stream, std::initializer_list<std::pair<uint32_t, std::vector<uint8_t>>> segments) {
    CSegmentStream writer;
    ASSERT_TRUE(writer.Attach(&stream, false, CSegmentStream::kWriteMode));
    for (const auto& [id, bytes] : segments) {
        ASSERT_TRUE(writer.CreateSegment(id));
        ASSERT_EQ(writer.Write(bytes.data(), static_cast<uint32_t>(bytes.size())), bytes.size());
        ASSERT_TRUE(writer.EndSegment());
    }
    ASSERT_TRUE(writer.Detach(true));
}

TEST(LoadMemory, ALoadedTextTakesAFewBytesAnElement) {
    const test::TextContent text = test::PatternText(kElements, 0, 5000);
    CTextStore saved(nullptr, 2, false);
    test::Append(saved, text);
    ByteStream stream;
    CSegmentStream segments;
    ASSERT_TRUE(segments.Attach(&stream, false, CSegmentStream::kWriteMode));
    ASSERT_TRUE(saved.SaveSegment(segments, 4));

    CTextStore loaded(nullptr, 3, false);
    const AllocationMeter meter;
    ASSERT_TRUE(loaded.LoadSegment(segments, 4));
    EXPECT_LE(meter.PeakBytes(), kBytesPerElement * kElements);
    EXPECT_EQ(test::ContentOf(loaded), text);
}

TEST(LoadMemory, ALoadedBodyInPiecesTakesAFewBytesAnElement) {
    const test::TextContent text = test::PatternText(kElements, 0, 5000);
    ByteStream stream;
    {
        CLazyTextStore body(nullptr, 0, false);
        test::Append(body, text);
        ASSERT_TRUE(body.SaveBody(&stream, false));
    }
    CLazyTextStore loaded(nullptr, 0, false);
    const AllocationMeter meter;
    ASSERT_TRUE(loaded.LoadBody(&stream, false));
    EXPECT_LE(meter.PeakBytes(), kBytesPerElement * kElements);
    EXPECT_EQ(test::ContentOf(loaded), text);
}

// Bodies whose counts their bytes cannot back, or whose records break off after many units.
struct RefusedBody {
    const char* what;
    std::vector<uint8_t> table;   // segment 0
    std::vector<uint8_t> piece;   // segment 1

    friend void PrintTo(const RefusedBody& body, std::ostream* out) { *out << body.what; }
};

class RefusedBodyTest : public ::testing::TestWithParam<RefusedBody> {};

TEST_P(RefusedBodyTest, FailsWithoutTakingMemoryForTheClaimedElements) {
    ByteStream stream;
    WriteSegments(stream, {{0, GetParam().table}, {1, GetParam().piece}});
    CLazyTextStore body(nullptr, 0, false);
    const AllocationMeter meter;
    EXPECT_FALSE(body.LoadBody(&stream, false)) << GetParam().what;
    EXPECT_LE(meter.PeakBytes(), kRefusedLoadBytes) << GetParam().what;
    EXPECT_EQ(body.GetCount(), 1) << GetParam().what;
}

const uint32_t kText = plat::FourCharTag("Text");
const uint32_t kPieces = plat::FourCharTag("QLST");
const uint32_t kVersion = plat::FourCharTag("V.01");

INSTANTIATE_TEST_SUITE_P(
    Claims, RefusedBodyTest,
    ::testing::Values(
        RefusedBody{"text claiming a huge count", Concat(Words({kText, kVersion, 0x7FFFFFF0}), UnitsThen(4, {0})), {}},
        RefusedBody{"text whose records break off",
                    Concat(Words({kText, kVersion, kElements}), UnitsThen(kElements, {0xFE, 1, 2, 0, 5, 0x07})), {}},
        RefusedBody{"text whose repeat runs past its count",
                    Concat(Words({kText, kVersion, kElements}), UnitsThen(kElements, {0, 0x7F, 0xFF, 0xFF, 0xFF})),
                    {}},
        RefusedBody{"piece claiming a huge length", Words({kPieces, kVersion, 1, 0x7FFFFFF0, 1, 0}),
                    UnitsThen(4, {0})},
        RefusedBody{"piece whose records break off", Words({kPieces, kVersion, 1, kElements, 1, 0}),
                    UnitsThen(kElements, {0, 0, 0, 0, 5, 0x07})},
        RefusedBody{"piece without records", Words({kPieces, kVersion, 1, kElements, 1, 0}),
                    UnitsThen(kElements, {})}));

// A long counted string (as mark names are kept) grows a few times as its units arrive, not once
// for every chunk read, so reading it takes linear time.
TEST(LoadMemory, ALongCountedStringGrowsGeometrically) {
    constexpr uint32_t kUnits = 300000;
    ByteStream stream(Concat(Words({kUnits}), UnitsThen(kUnits, {})));
    CBufStreamReader reader(&stream);
    CWString name;
    const AllocationMeter meter;
    reader.ReadCountedString(name);
    EXPECT_LE(meter.Allocations(), 64u);
    EXPECT_LE(meter.PeakBytes(), 8 * size_t{kUnits});
    ASSERT_EQ(name.GetLength(), static_cast<int32_t>(kUnits));
    EXPECT_EQ(name.GetText()[kUnits - 1], static_cast<char16_t>(0x3042 + (kUnits - 1) % 80));
}

// Segment stream tables whose counts their bytes cannot back: the attach fails before the
// table's lists are allocated.
class RefusedSegmentTableTest : public ::testing::TestWithParam<std::vector<uint8_t>> {};

TEST_P(RefusedSegmentTableTest, AttachFailsWithoutTakingMemoryForTheClaimedLists) {
    ByteStream stream(GetParam());
    CSegmentStream segments;
    const AllocationMeter meter;
    EXPECT_FALSE(segments.Attach(&stream, true, 0));
    EXPECT_LE(meter.PeakBytes(), kRefusedLoadBytes);
}

const uint32_t kSegments = plat::FourCharTag("Ssmg");

INSTANTIATE_TEST_SUITE_P(
    Claims, RefusedSegmentTableTest,
    ::testing::Values(Words({kSegments, kVersion, 0x10000000, 256, 0, 0}),         // segments
                      Words({kSegments, kVersion, 1, 256, 0x00FFFFFF, 0}),         // blocks
                      Words({kSegments, kVersion, 1, 1, 0, 0, 0, 0, 0, 0x3FFFFFFF, 0}),  // listed blocks
                      Words({kSegments, kVersion, 0, 256, 0, 0x3FFFFFFF, 0})));   // free blocks

}  // namespace
}  // namespace vlk
