/*
 * Checks that a macro data block survives reading and writing byte for byte, and that damage makes
 * reading fail with an empty result. MacroBlock builds the bytes: a four-byte length that counts
 * the whole block, 18 header bytes, then a body of record fields. Both tests feed such bytes to a
 * CMacroDataBlock through an in-memory stream.
 */
#include "control/recordstreams/macro_data_block.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "control/records/record_streams.h"
#include "platform/util/byte_order.h"
#include "tests/control/recordstreams/record_body_stream.h"

namespace vlk {
namespace {

using Bytes = std::vector<uint8_t>;

// A block whose body holds one byte field with data; length replaces the stored L when given.
Bytes MacroBlock(const Bytes& data, int64_t length = -1) {
    // The body is a field count and one ten-byte descriptor, whose length stands at body offset 8.
    // The signed 64-bit parameter lets -1 mean "use the true size" while 0xFFFFFFFF can still be
    // stored.
    Bytes body(2 + 10, 0);
    plat::StoreLittle<uint16_t>(body.data(), 1);
    plat::StoreLittle<uint16_t>(body.data() + 2, 1);
    plat::StoreLittle<uint32_t>(body.data() + 8, static_cast<uint32_t>(data.size()));
    body.insert(body.end(), data.begin(), data.end());
    Bytes block(4 + 18, 0);
    for (uint8_t i = 0; i < 18; ++i) block[4 + i] = static_cast<uint8_t>(0xA0 + i);
    block.insert(block.end(), body.begin(), body.end());
    plat::StoreLittle<uint32_t>(block.data(), length >= 0 ? static_cast<uint32_t>(length)
                                                          : static_cast<uint32_t>(block.size()));
    return block;
}

TEST(MacroDataBlock, ABlockIsWrittenBackAsItWasRead) {
    record_test::RecordBodyStream stream;
    const Bytes block = MacroBlock({'m', 'a', 'c', 'r', 'o'});
    stream.SetBytes(block);
    CMacroDataBlock kept;
    ASSERT_EQ(kept.Read(stream.Get()), 1);
    EXPECT_EQ(kept.Header()[0], 0xA0);
    EXPECT_EQ(kept.Fields().UnitCount(0), 5u);

    stream.Reset();
    ASSERT_EQ(kept.Write(stream.Get()), 1);
    EXPECT_EQ(stream.Bytes(), block);
    // Nothing kept: nothing to write, and the caller drops the stream.
    EXPECT_EQ(CMacroDataBlock{}.Write(stream.Get()), kRecordNothingToWrite);
}

TEST(MacroDataBlock, ADamagedBlockFailsAndKeepsNothing) {
    const Bytes good = MacroBlock({1, 2, 3});
    Bytes fieldPastData = good;
    // Offset 22 is the start of the body, so this claims 40 bytes for a field that has 3.
    plat::StoreLittle<uint32_t>(fieldPastData.data() + 22 + 8, 40);
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"no block", {}},
        {"length below the header", MacroBlock({1, 2, 3}, 21)},
        {"stream shorter than its length", MacroBlock({1, 2, 3}, static_cast<int64_t>(good.size()) + 5)},
        {"length of all ones", MacroBlock({1, 2, 3}, 0xFFFFFFFF)},
        {"a field past the body's data", fieldPastData},
        {"header cut short", Bytes(good.begin(), good.begin() + 10)},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        record_test::RecordBodyStream stream;
        stream.SetBytes(entry.bytes);
        CMacroDataBlock kept;
        EXPECT_EQ(kept.Read(stream.Get()), -2);
        EXPECT_TRUE(kept.IsEmpty());
    }
}

}  // namespace
}  // namespace vlk
