// The document state flags record of the edit style stream read from damaged bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "control/core/shell/vireon_control.h"
#include "control/fileio/style_record_streams.h"
#include "platform/storage/memory_storage.h"

namespace vlk {
namespace {

// A state flags item that cannot be read in full must fail the whole load and leave the flags
// untouched.
TEST(StyleRecordStreamsTest, ADamagedStateFlagsItemLeavesTheFlagsAsTheyWere) {
    struct Case {
        const char* what;
        std::vector<uint8_t> body;
    };
    const Case cases[] = {
        {"value cut short", {0, 0, 0, 4, 0, 1}},
        {"item longer than the body", {0, 0, 0, 8, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The last of these ten bytes is the body's real size, 6 in the first case and 8 in the
        // second, so the damage lies inside the body: the first case announces 4 bytes but holds
        // 2, the second announces 8 but holds 4.
        std::vector<uint8_t> bytes{0, 1, 0, 1, 0x20, 0x05, 0, 0, 0, static_cast<uint8_t>(c.body.size())};
        bytes.insert(bytes.end(), c.body.begin(), c.body.end());
        plat::ComPtr<plat::IStorage> storage;
        ASSERT_EQ(plat::CreateMemoryStorage(storage.Out()), plat::S_OK);
        plat::ComPtr<plat::IStream> stream;
        ASSERT_EQ(storage->CreateStream(u"DocumentEditStyles",
                                        plat::STGM_CREATE | plat::STGM_WRITE | plat::STGM_SHARE_EXCLUSIVE, stream.Out()),
                  plat::S_OK);
        uint32_t written = 0;
        ASSERT_EQ(stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written), plat::S_OK);
        // The stream was opened for exclusive use, so it is let go before the loader opens it.
        stream.Reset();

        CVireonControl control;
        // A value with varied digits shows a partial overwrite as well as a reset.
        control.SetDocumentStateFlags(0x1234ABCC);
        EXPECT_EQ(LoadEditStyles(control, storage.Get(), 6, 0), -32);
        EXPECT_EQ(control.GetDocumentStateFlags(), 0x1234ABCCu);
    }
}

}  // namespace
}  // namespace vlk
