// The limits a new document window must pass, in their order: free file handles (the system
// resources), then the open windows; each refusal shows its one message and hands out its code.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "library/startup/document_window.h"
#include "tests/library/startup/screen_parts_fixture.h"
#include "tests/library/startup/startup_host_test.h"

namespace klib::test {
namespace {

using Log = std::vector<std::u16string>;

// Runs the window limit check against a collection of a set size and a lowered process handle
// limit. The fixture registers its `windows` part as the global Windows object, which OpenWindows
// fills up to a wanted count. Check clears the code first, so a code left by an earlier call can't
// pass for a new one.
class DocumentWindowLimitsTest : public StartupHostTest {
protected:
    void SetUp() override {
        StartupHostTest::SetUp();
        kelto::RegisterGlobalObject(u"Windows", windows_->GetDispatch());
    }
    void OpenWindows(size_t count) {
        while (windows_->items.size() < count) AddScreenPart(*windows_, u"w", true);
    }
    bool Check(int32_t& code) {
        code = 0;
        return CheckDocumentWindowLimits(&code);
    }

    // The holder below adopts this pointer, so the pointer must stay declared first: members are
    // initialised in declaration order.
    CScreenPart* windows_ = new CScreenPart(u"windows");
    const plat::ComPtr<kelto::CDispatchPart> windowsHolder_ = kelto::AdoptDispatch(windows_);
};

TEST_F(DocumentWindowLimitsTest, TheThirtySecondWindowIsTheLast) {
    int32_t code = 0;
    OpenWindows(31);
    EXPECT_TRUE(Check(code));
    EXPECT_EQ(code, 0);
    OpenWindows(32);
    EXPECT_FALSE(Check(code));
    EXPECT_EQ(code, window_limit_message::kTooManyWindows);
    EXPECT_EQ(TakeLog(), (Log{u"message 16976225"}));
}

TEST_F(DocumentWindowLimitsTest, FewFreeHandlesRefuseBeforeTheWindowsAreCounted) {
    std::vector<int> extra;
    for (int i = 0; i < 8; ++i) extra.push_back(open("/dev/null", O_RDONLY));
    int openCount = 0;
    // The eight extra handles are part of this count; the limit set from it leaves two free if the
    // open descriptor numbers have no gaps.
    for (int fd = 0; fd < 4096; ++fd) openCount += fcntl(fd, F_GETFD) != -1 ? 1 : 0;
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit tight = saved;
    tight.rlim_cur = static_cast<rlim_t>(openCount + 2);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    // 32 windows are refused on their own too, so the code shows which limit is asked first.
    OpenWindows(32);
    int32_t code = 0;
    const bool allowed = Check(code);
    // Put back before the checks, so a failed check doesn't leave later tests short of handles.
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
    for (const int fd : extra) close(fd);

    EXPECT_FALSE(allowed);
    EXPECT_EQ(code, window_limit_message::kLowResources);
    EXPECT_EQ(TakeLog(), (Log{u"message 16976226"}));
}

}  // namespace
}  // namespace klib::test
