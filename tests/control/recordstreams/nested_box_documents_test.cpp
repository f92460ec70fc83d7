/*
 * Checks that whole nested documents can be kept as fields of the frame-text body and opened
 * again. StoreNestedDocument turns a storage into one field and returns its number, and
 * OpenNestedDocument makes a storage from that field or returns null. The helpers put a few bytes
 * into a stream of the nested document and read them back, so a test sees whether the content came
 * through and not just whether something opened.
 */
#include "control/recordstreams/nested_box_documents.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "control/recordstreams/frame_record_bodies.h"
#include "platform/util/byte_order.h"

namespace vlk {
namespace {

constexpr uint32_t kCreateMode = plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE;
constexpr uint32_t kReadMode = plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE;

// A nested document holding one stream with the bytes.
plat::ComPtr<plat::IStorage> DocumentWithStream(const std::vector<uint8_t>& bytes) {
    // The stream is released on return, while the storage that holds its bytes goes to the caller.
    plat::ComPtr<plat::IStorage> storage = CreateNestedDocument();
    EXPECT_NE(storage.Get(), nullptr);
    plat::ComPtr<plat::IStream> stream;
    EXPECT_TRUE(plat::Succeeded(storage->CreateStream(u"VLSG_0001000200011", kCreateMode, stream.Out())));
    uint32_t written = 0;
    EXPECT_TRUE(plat::Succeeded(stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written)));
    return storage;
}

std::vector<uint8_t> StreamBytes(plat::IStorage* storage) {
    plat::ComPtr<plat::IStream> stream;
    // A stream that cannot be opened gives an empty result, which then fails the caller's
    // comparison. At most 64 bytes are read, far more than the tests write.
    if (plat::Failed(storage->OpenStream(u"VLSG_0001000200011", kReadMode, stream.Out()))) return {};
    std::vector<uint8_t> bytes(64);
    uint32_t read = 0;
    EXPECT_TRUE(plat::Succeeded(stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read)));
    bytes.resize(read);
    return bytes;
}

// The bytes of frame-text field k.
std::vector<uint8_t> FieldBytes(const CFrameRecordBodies& bodies, uint16_t k) {
    const CRecordFields& fields = bodies.FrameTexts().Fields();
    std::vector<uint8_t> bytes(fields.UnitCount(k));
    EXPECT_EQ(fields.GetField(k, 0, static_cast<uint32_t>(bytes.size()), bytes), bytes.size());
    return bytes;
}

// Two documents are stored before either is opened, with contents of different length, so a
// mixed-up field number or a second field overwriting the first would show.
TEST(NestedBoxDocuments, EachChainTextIsOneFieldThatOpensAgain) {
    CFrameRecordBodies bodies;
    ASSERT_EQ(StoreNestedDocument(bodies, DocumentWithStream({1, 2, 3}).Get()), 0);
    ASSERT_EQ(StoreNestedDocument(bodies, DocumentWithStream({4, 5}).Get()), 1);
    EXPECT_EQ(bodies.FrameTexts().Fields().FieldCount(), 2);
    // The field is the byte count and the whole compound file.
    const std::vector<uint8_t> field = FieldBytes(bodies, 1);
    // Four bytes of count and at least the 512-byte header of a compound file.
    ASSERT_GE(field.size(), 4u + 512u);
    EXPECT_EQ(plat::LoadLittle<uint32_t>(field.data()), field.size() - 4);

    const plat::ComPtr<plat::IStorage> first = OpenNestedDocument(bodies, 0);
    const plat::ComPtr<plat::IStorage> second = OpenNestedDocument(bodies, 1);
    ASSERT_NE(first.Get(), nullptr);
    ASSERT_NE(second.Get(), nullptr);
    EXPECT_EQ(StreamBytes(first.Get()), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(StreamBytes(second.Get()), (std::vector<uint8_t>{4, 5}));
}

// Starts from one good field and damages it in a different way for each case; each time opening
// must return null and not a partly readable storage.
TEST(NestedBoxDocuments, ADamagedFieldOpensNothing) {
    CFrameRecordBodies stored;
    ASSERT_EQ(StoreNestedDocument(stored, DocumentWithStream({7}).Get()), 0);
    const std::vector<uint8_t> good = FieldBytes(stored, 0);
    const auto withCount = [&good](uint32_t count) {
        std::vector<uint8_t> bytes = good;
        plat::StoreLittle<uint32_t>(bytes.data(), count);
        return bytes;
    };
    std::vector<uint8_t> notCompound = good;
    // Overwrites the eight signature bytes that open a compound file, just after the count; count
    // and size stay right.
    std::fill(notCompound.begin() + 4, notCompound.begin() + 12, uint8_t{0x41});
    const struct {
        const char* what;
        std::vector<uint8_t> field;
    } cases[] = {
        {"count past the field", withCount(static_cast<uint32_t>(good.size()))},
        {"count of all ones", withCount(0xFFFFFFFF)},
        {"shorter than its count", std::vector<uint8_t>(good.begin(), good.begin() + 3)},
        {"no compound file", notCompound},
        {"nothing after the count", withCount(0)},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        CFrameRecordBodies bodies;
        // The field is filled by hand, past StoreNestedDocument, which would write a matching
        // count.
        const int32_t k = bodies.NextFrameTextField();
        ASSERT_EQ(k, 0);
        ASSERT_EQ(bodies.FrameTexts().Fields().InsertUnits(0, 0, static_cast<uint32_t>(entry.field.size()), entry.field),
                  entry.field.size());
        EXPECT_EQ(OpenNestedDocument(bodies, 0).Get(), nullptr);
        EXPECT_EQ(OpenNestedDocument(bodies, 1).Get(), nullptr) << "a field that is not there";
    }
    EXPECT_EQ(OpenNestedDocument(CFrameRecordBodies{}, 0).Get(), nullptr) << "no frame-text body";
}

}  // namespace
}  // namespace vlk
