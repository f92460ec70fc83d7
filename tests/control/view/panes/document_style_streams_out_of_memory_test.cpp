// The view and edit style streams when memory runs out at any allocation of a load or a save:
// the result is -7 (or success when the failing allocation was not needed), never a crash or a
// leak, and what loads afterwards is whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "control/fileio/style_record_streams.h"
#include "platform/storage/memory_storage.h"
#include "tests/control/view/panes/style_stream_document.h"
#include "tests/support/test_allocator.h"

namespace {

using namespace plat;
using namespace vlk;

// A storage holding both streams of a document with changed view settings and a kept record.
ComPtr<IStorage> SavedStorage(const CDocElementInfo& info) {
    ComPtr<IStorage> storage;
    EXPECT_EQ(CreateMemoryStorage(storage.Out()), S_OK);
    test::StyleStreamDocument doc;
    doc.ViewSettings().SetScreenType(kScreenDraft);
    doc.control.StyleStreams().KeptRecords(CStyleStreamState::kViewStream).push_back({0x1234, 2, {0x12, 0x34, 0, 0, 0, 2, 7, 7}});
    EXPECT_EQ(SaveViewStyles(doc.control, storage.Get(), 6, 0, &info), 1);
    EXPECT_EQ(SaveEditStyles(doc.control, storage.Get(), 6, 0, &info), 1);
    return storage;
}

TEST(DocumentStyleStreamsOutOfMemoryTest, LoadsAndSavesGiveNoMemoryOrSucceed) {
    const CDocElementInfo info;
    const ComPtr<IStorage> source = SavedStorage(info);
    test::StyleStreamDocument doc;
    int32_t loaded = 0;
    const uint64_t loadFailures = alloc_test::ForEachFailingAllocation(
        [&] {
            loaded = LoadViewStyles(doc.control, source.Get(), 6, 0);
            if (loaded == 1) loaded = LoadEditStyles(doc.control, source.Get(), 6, 0);
        },
        [&](bool failed) {
            if (failed) {
                EXPECT_TRUE(loaded == 1 || loaded == -7) << loaded;
            } else {
                EXPECT_EQ(loaded, 1);
            }
        });
    EXPECT_GT(loadFailures, 0u);
    EXPECT_EQ(doc.ShownViewSettings().GetScreenType(), kScreenDraft);
    EXPECT_EQ(doc.control.StyleStreams().KeptRecords(CStyleStreamState::kViewStream).size(), 1u);

    ComPtr<IStorage> target;
    ASSERT_EQ(CreateMemoryStorage(target.Out()), S_OK);
    int32_t saved = 0;
    const uint64_t saveFailures = alloc_test::ForEachFailingAllocation(
        [&] { saved = SaveViewStyles(doc.control, target.Get(), 6, 0, &info); },
        [&](bool failed) {
            if (!failed) { EXPECT_EQ(saved, 1); }
            // A failed save leaves no half-written stream behind.
            ComPtr<IStream> stream;
            const bool present = Succeeded(
                target->OpenStream(u"DocumentViewStyles", STGM_READ | STGM_SHARE_EXCLUSIVE, stream.Out()));
            EXPECT_EQ(present, saved == 1) << saved;
        });
    EXPECT_GT(saveFailures, 0u);
}

}  // namespace
