/*
 * Checks the stream in which a storage keeps its class information: what is written reads back,
 * and bytes that stray from the layout are refused. StorageWith plants raw bytes under the
 * stream's name in a storage held in memory, so the reader also meets input that the writer would
 * not produce. A missing stream and a malformed one give different errors.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/convlib/class_information.h"
#include "platform/storage/memory_storage.h"

namespace plat {
namespace {

constexpr uint32_t kWrite = STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE;

// The writing stream is released on return, so the reader opens one that nobody else holds. Empty
// input still creates the stream, which makes it a malformed stream and not a missing one.
ComPtr<IStorage> StorageWith(const std::vector<uint8_t>& bytes) {
    ComPtr<IStorage> storage;
    EXPECT_EQ(CreateMemoryStorage(storage.Out()), S_OK);
    ComPtr<IStream> stream;
    EXPECT_EQ(storage->CreateStream(kClassInformationStream.data(), kWrite, stream.Out()), S_OK);
    uint32_t written = 0;
    EXPECT_EQ(stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written), S_OK);
    return storage;
}

TEST(ClassInformationTest, WrittenInformationReadsBack) {
    ComPtr<IStorage> storage;
    ASSERT_EQ(CreateMemoryStorage(storage.Out()), S_OK);
    ClassInformation none;
    EXPECT_EQ(ReadClassInformation(storage.Get(), none), STG_E_FILENOTFOUND);

    ClassInformation info;
    info.className = u"VL Kelto";
    info.version = 8;
    info.flags = 1;
    info.conversionBits = 2;
    info.elementVersions[0] = 1;
    info.elementVersions[1] = 0x800;
    info.converterName = u"KeltoV8.0Template";
    ASSERT_EQ(WriteClassInformation(storage.Get(), info), S_OK);
    ClassInformation read;
    ASSERT_EQ(ReadClassInformation(storage.Get(), read), S_OK);
    EXPECT_EQ(read.className, info.className);
    EXPECT_EQ(read.version, 8);
    EXPECT_EQ(read.flags, 1);
    EXPECT_EQ(read.conversionBits, 2);
    EXPECT_EQ(read.elementVersions[1], 0x800);
    EXPECT_EQ(read.converterName, info.converterName);

    // One unit over the limit is refused by the writer, before such a text could reach a reader.
    info.className.assign(kMaxClassTextUnits + 1, u'x');
    EXPECT_EQ(WriteClassInformation(storage.Get(), info), E_INVALIDARG);
}

TEST(ClassInformationTest, StreamsOffTheLayoutAreBadData) {
    // Format word 1, class "A", version 8, flags, bits, two element versions, converter "B".
    const std::vector<uint8_t> good = {0, 1, 0, 1, 0, 'A', 0, 8, 1, 0, 0, 1, 8, 0, 0, 1, 0, 'B'};
    // Words are stored high byte first, so the pair 8, 0 is element version 0x800. Each text is a
    // count of units followed by the units, here 0, 1 and then 0, 'A'.
    ClassInformation read;
    ASSERT_EQ(ReadClassInformation(StorageWith(good).Get(), read), S_OK);
    EXPECT_EQ(read.className, u"A");
    EXPECT_EQ(read.converterName, u"B");

    // The count of 65 units is backed by the 130 bytes added below, so the text itself is not cut
    // short.
    std::vector<uint8_t> longText = {0, 1, 0, 65};
    longText.resize(longText.size() + 130, 0);
    const std::vector<std::vector<uint8_t>> bad = {
        {},                                                    // empty
        {0, 2, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0},            // unknown format word
        {good.begin(), good.end() - 1},                         // cut inside the converter name
        [&] { auto longer = good; longer.push_back(0); return longer; }(),  // bytes after the end
        longText,                                              // a text longer than allowed
        std::vector<uint8_t>(1000, 0),                         // larger than any valid stream
    };
    for (size_t i = 0; i < bad.size(); ++i) {
        ClassInformation untouched;
        // A preset name shows whether a failed read has written to the caller's structure.
        untouched.className = u"kept";
        EXPECT_EQ(ReadClassInformation(StorageWith(bad[i]).Get(), untouched), STG_E_DOCFILECORRUPT) << i;
        EXPECT_EQ(untouched.className, u"kept") << i;
    }
}

}  // namespace
}  // namespace plat
