/*
 * Creates streams and storages inside an in-memory root storage and checks the stamp, a small
 * companion stream that records the element's information under a prefixed name. The tests fix the
 * stamp's byte layout, the rule that picks a version from the descriptor, and which failures reach
 * the caller. A missing information object stops the creation, while a stamp that cannot be
 * written does not. Each test gets a fresh root from SetUp, so element counts start at zero.
 */
#include "control/fileio/doc_element_creation.h"

#include <gtest/gtest.h>

#include <vector>

#include "control/fileio/element_info_stamp.h"
#include "platform/storage/memory_storage.h"

namespace {

using namespace plat;
using namespace vlk;

constexpr uint32_t kCreateWrite = 0x1011;

class DocElementCreationTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(CreateMemoryStorage(root_.Out()), S_OK); }

    // The stamp stream's bytes, or nothing when the element has no stamp.
    std::vector<uint8_t> Stamp(const std::u16string& elementName) {
        ComPtr<IStream> stream;
        const std::u16string name = ElementInfoStampName(elementName);
        if (Failed(root_->OpenStream(name.c_str(), STGM_READ | STGM_SHARE_EXCLUSIVE, stream.Out()))) return {};
        // The buffer is larger than the 20-byte stamp, so surplus bytes would show up in the
        // result. The resize then cuts it to what was really read.
        std::vector<uint8_t> bytes(64);
        uint32_t read = 0;
        EXPECT_EQ(stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read), S_OK);
        bytes.resize(read);
        return bytes;
    }

    ComPtr<IStorage> root_;
};

TEST_F(DocElementCreationTest, StreamIsCreatedAndStampedBesideIt) {
    CDocElementInfo info;
    info.kind = 0x10;
    info.flags = 1;
    info.versions[0] = 0x0102;
    info.versions[1] = 0x0304;
    info.versions[2] = 2;  // the descriptor's second version number
    info.versions[3] = 0x0506;
    info.versions[4] = 0x0708;
    info.versions[5] = 0x090A;
    info.versions[6] = 0x0B0C;
    info.value = 0x0D0E0F10;
    const StreamDescriptor descriptor{"DocumentText", {0x1111, 0x2222}};
    ComPtr<IStream> stream;
    ASSERT_EQ(CreateDocStream(&info, root_.Get(), descriptor, kCreateWrite, false, stream.Out()), S_OK);
    uint32_t written = 0;
    ASSERT_EQ(stream->Write("text", 4, &written), S_OK);
    stream.Reset();

    // Kind and flags take one byte each, then seven 16-bit versions and the 32-bit value follow
    // with the high byte first: 1 + 1 + 14 + 4 = 20 bytes. The place of versions[2] does not show
    // the selector 2 but the version it selects, 0x2222.
    EXPECT_EQ(Stamp(u"DocumentText"), (std::vector<uint8_t>{0x10, 0x01, 0x01, 0x02, 0x03, 0x04, 0x22, 0x22, 0x05, 0x06,
                                                            0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10}));
    std::vector<StatStg> elements;
    ASSERT_EQ(root_->EnumElements(&elements), S_OK);
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0].name, u"DocumentText");
    EXPECT_EQ(elements[0].size, 4u);
    // The literal is split on purpose: in one piece, the D of the name is a hexadecimal digit and
    // would be read as part of the escape.
    EXPECT_EQ(elements[1].name, u"\x03" u"DocumentText");
}

TEST_F(DocElementCreationTest, TheStampTakesTheVersionTheSelectorNames) {
    const StreamDescriptor descriptor{"Font", {7, 9}};
    struct Case {
        uint16_t b;
        uint16_t selector;
        uint16_t version;
    };
    // With versions[1] nonzero, selector 1 takes the descriptor's first number (7) and selector 2
    // its second (9). A zero versions[1] gives 0 even with selector 2, and so do selectors outside
    // 1 and 2.
    for (const Case& c : {Case{1, 1, 7}, Case{1, 2, 9}, Case{0, 2, 0}, Case{1, 0, 0}, Case{1, 3, 0}}) {
        CDocElementInfo info;
        info.versions[1] = c.b;
        info.versions[2] = c.selector;
        EXPECT_EQ(SelectedElementVersion(info, descriptor), c.version) << c.b << " " << c.selector;
    }
}

TEST_F(DocElementCreationTest, WithoutElementInformationNothingIsCreated) {
    const StreamDescriptor descriptor{"Font", {1, 1}};
    ComPtr<IStream> stream;
    EXPECT_EQ(CreateDocStream(nullptr, root_.Get(), descriptor, kCreateWrite, false, stream.Out()), E_FAIL);
    ComPtr<IStorage> storage;
    EXPECT_EQ(CreateDocStorage(nullptr, root_.Get(), descriptor, 0x1012, storage.Out()), E_FAIL);
    // The empty list covers the stamps too: a refused creation must not leave one behind without
    // its element.
    std::vector<StatStg> elements;
    ASSERT_EQ(root_->EnumElements(&elements), S_OK);
    EXPECT_TRUE(elements.empty());
}

TEST_F(DocElementCreationTest, StorageIsStampedAndAStampThatCannotBeWrittenFailsNothing) {
    const CDocElementInfo info{};
    ComPtr<IStorage> storage;
    ASSERT_EQ(CreateDocStorage(&info, root_.Get(), StreamDescriptor{"EmbedItems", {1, 1}}, 0x1012, storage.Out()),
              S_OK);
    storage.Reset();
    EXPECT_EQ(Stamp(u"EmbedItems").size(), kElementInfoStampBytes);

    // A 31-character name leaves no room for the stamp's prefix.
    const std::string longName(31, 'L');
    ComPtr<IStream> stream;
    ASSERT_EQ(CreateDocStream(&info, root_.Get(), StreamDescriptor{longName.c_str(), {1, 1}}, kCreateWrite, true,
                              stream.Out()),
              S_OK);
    EXPECT_TRUE(ElementInfoStampName(std::u16string(31, u'L')).empty());

    // The creation's own failure is the result.
    EXPECT_EQ(CreateDocStream(&info, root_.Get(), StreamDescriptor{"EmbedItems", {1, 1}}, 0x11, false, stream.Out()),
              STG_E_FILEALREADYEXISTS);
}

}  // namespace
