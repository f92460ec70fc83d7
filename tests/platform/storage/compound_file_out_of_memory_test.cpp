// Opening a compound file while memory runs out at each allocation in turn: every attempt
// either opens the whole tree or answers STG_E_INSUFFICIENTMEMORY with nothing handed out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/storage/compound_file.h"
#include "platform/storage/memory_storage.h"
#include "tests/platform/storage/storage_test_support.h"
#include "tests/support/test_allocator.h"

namespace {

using namespace plat;
using namespace storage_test;

TEST(CompoundFileOutOfMemory, OpeningFailsCleanlyAtEveryAllocation) {
    // The process id keeps test runs going on at the same time from using the same file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("kelto_storage_oom_" + std::to_string(::getpid()) + ".cfb")).string();
    Listing written;
    {
        ComPtr<IStorage> root;
        ASSERT_EQ(CreateCompoundFile(path, kCreate, root.Out()), S_OK);
        // Sizes on both sides of the 4096-byte limit and a nested storage, so that opening has to
        // deal with mini sectors, ordinary sectors and a deeper directory.
        PutStream(root.Get(), u"Small", Pattern(100, 1));
        PutStream(root.Get(), u"Large", Pattern(9000, 2));
        ComPtr<IStorage> sub;
        ASSERT_EQ(root->CreateStorage(u"Sub", kCreate, sub.Out()), S_OK);
        PutStream(sub.Get(), u"Inner", Pattern(700, 3));
        sub.Reset();
        ASSERT_EQ(root->Commit(0), S_OK);
        written = List(root.Get());
    }

    const uint64_t failures = alloc_test::ForEachFailingAllocation(
        [&] {
            ComPtr<IStorage> opened;
            const HRESULT result = OpenCompoundFile(path, kRead, opened.Out());
            // The expected result depends on whether an allocation really failed during this
            // attempt: one that did must surface as an error and not be swallowed.
            if (alloc_test::AllocationFailureHappened()) {
                EXPECT_EQ(result, STG_E_INSUFFICIENTMEMORY);
                EXPECT_EQ(opened.Get(), nullptr);
            } else {
                EXPECT_EQ(result, S_OK);
            }
        },
        [&](bool failed) {
            // A failed attempt has nothing more to compare. After the one that went through, the
            // file is opened again and must list exactly what was written.
            if (failed) return;
            ComPtr<IStorage> opened;
            ASSERT_EQ(OpenCompoundFile(path, kRead, opened.Out()), S_OK);
            EXPECT_EQ(List(opened.Get()), written);
        });
    // Without a single forced failure the checks above would pass and prove nothing.
    EXPECT_GT(failures, 0u);
    std::filesystem::remove(path);
}

// A stream whose opening runs out of memory can be opened again afterwards.
TEST(CompoundFileOutOfMemory, AFailedOpenLeavesTheStreamOpenable) {
    ComPtr<IStorage> root;
    ASSERT_EQ(CreateMemoryStorage(root.Out()), S_OK);
    PutStream(root.Get(), u"Data", Pattern(40, 4));
    // Declared outside both functions, because the second judges the result of the first.
    HRESULT result = S_OK;
    const uint64_t failures = alloc_test::ForEachFailingAllocation(
        [&] {
            ComPtr<IStream> stream;
            result = root->OpenStream(u"Data", kRead, stream.Out());
        },
        [&](bool failed) {
            if (failed && Failed(result)) { EXPECT_EQ(result, STG_E_INSUFFICIENTMEMORY); }
            ComPtr<IStream> stream;
            // Runs after each attempt, failed or not. If a failed open left the stream marked as
            // in use, this one would be refused.
            ASSERT_EQ(root->OpenStream(u"Data", kRead, stream.Out()), S_OK);
            EXPECT_EQ(ReadAll(stream.Get()), Pattern(40, 4));
        });
    EXPECT_GT(failures, 0u);
}

}  // namespace
