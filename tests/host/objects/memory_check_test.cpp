// The memory-check timer's tick over the host's timers and message dialogs: low figures warn
// only with a main window on screen, one message after the other, and leave the timer running.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/runtime/macro_error.h"
#include "host/objects/host_objects.h"
#include "library/commands/toolbox_init_timer.h"
#include "library/errors/coded_message_lookup.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "platform/registry/registry.h"
#include "platform/util/system_figures.h"
#include "platform/util/utf16_string.h"
#include "platform/win/main_window.h"
#include "platform/win/windows.h"
#include "tests/library/errors/message_library_builder.h"
#include "tests/support/scoped_registry.h"

namespace khost::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// The upper 16 bits of both codes are 0x0103, the group the fixture declares in its message
// library.
constexpr uint32_t kLowResources = 0x1030962;
constexpr uint32_t kLowMemory = 0x103000C;
// Handed to Advance as the time that passes; the tests count one step of this length as one tick.
constexpr int32_t kTickInterval = 30000;

// Supplies a host, a message library holding just the two warnings, and system figures and a main
// window that each test sets for itself.
class MemoryCheckTest : public ::testing::Test {
protected:
    // The folder carries the running test's name, so tests running side by side do not write or
    // delete each other's library file.
    MemoryCheckTest() {
        folder_ = std::filesystem::temp_directory_path() /
                  ("memory_check_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(folder_);
        klib::test::MessageLibraryBuilder library;
        // Both messages below name button set 10, whose one choice shows caption 1, so each
        // warning has a single button.
        library.Group(0x0103).Caption(1, 1, "COK").Buttons(10, {{1, {1}}});
        library.Message(kLowResources, 1, 10, "リソースが不足しています。");
        library.Message(kLowMemory, 1, 10, "メモリが不足しています。");
        const std::filesystem::path file = folder_ / "TEST_QEM.TBL";
        library.WriteTo(file.string());
        EXPECT_EQ(klib::AddErrMsgFile(plat::Utf8ToUtf16(file.string())), 0);
        // TimerEnabled dereferences this timer without a check, so its presence is established
        // here.
        EXPECT_TRUE(klib::GetMemoryCheckTimer());
    }
    // The fixed figures, the main window and the macro error are not members of the fixture and
    // would carry over into the next test, so each is put back here.
    ~MemoryCheckTest() override {
        plat::SetFixedSystemFigures(std::nullopt);
        // Cleared before the window is destroyed, so the main window is never a handle to a window
        // that is gone.
        plat::win::SetMainWindow(0);
        if (mainWindow_ != 0) static_cast<void>(plat::win::DestroyWindow(mainWindow_));
        std::filesystem::remove_all(folder_);
        kelto::ResetMacroError();
    }

    // Call it at most once per test: the destructor destroys only the handle kept here.
    void ShowMainWindow() {
        mainWindow_ = plat::win::CreateWindow({u"frame", 0, {0, 0, 800, 600}, true, &plat::win::DefaultWindowProc});
        plat::win::SetMainWindow(mainWindow_);
    }

    // The host's output over one tick of the timer.
    static std::string Tick() {
        // The Timers object is fetched before the capture starts, so the returned text holds only
        // what Advance itself prints.
        CMacroValue timers;
        EXPECT_TRUE(klib::GetPropertyByName(*klib::GetApplication(), u"Timers", timers));
        testing::internal::CaptureStdout();
        EXPECT_TRUE(klib::CallMethodByName(*klib::ObjectOf(timers), u"Advance", nullptr, CMacroArgSpec().SetLong(kTickInterval)));
        return testing::internal::GetCapturedStdout();
    }

    static bool TimerEnabled() { return klib::ReadBoolMember(*klib::GetMemoryCheckTimer(), u"Enable"); }

    // Members are built in this order and destroyed in reverse: the registry is in place before
    // the host is built and outlives it.
    plat::Registry registry_;
    test_support::ScopedRegistry installed_{registry_};
    HostObjects host_;
    std::filesystem::path folder_;
    plat::win::WindowHandle mainWindow_ = 0;
};

TEST_F(MemoryCheckTest, LowFiguresWarnOneAfterTheOtherWithAMainWindow) {
    ShowMainWindow();
    // Both figures are low at once, so a single tick has to produce both warnings.
    plat::SetFixedSystemFigures(plat::SystemFigures{0x100000, 5});
    const std::string output = Tick();
    const size_t resources = output.find("リソースが不足しています。");
    const size_t memory = output.find("メモリが不足しています。");
    // Both finds must succeed before the positions are compared: npos is the largest size_t, so a
    // missing memory warning would otherwise satisfy the order check.
    ASSERT_NE(resources, std::string::npos) << output;
    ASSERT_NE(memory, std::string::npos) << output;
    EXPECT_LT(resources, memory);
    EXPECT_TRUE(TimerEnabled());
}

TEST_F(MemoryCheckTest, WithoutAMainWindowOrWithEnoughNothingIsShown) {
    // Each half withholds one condition: here the figures are low but no window exists, further
    // down the window exists but the figures are ample.
    plat::SetFixedSystemFigures(plat::SystemFigures{0x100000, 5});
    // These two characters occur in both warning texts, so one search rules out either message.
    EXPECT_EQ(Tick().find("不足"), std::string::npos);
    ShowMainWindow();
    plat::SetFixedSystemFigures(plat::SystemFigures{0x10000000, 80});
    EXPECT_EQ(Tick().find("不足"), std::string::npos);
    EXPECT_TRUE(TimerEnabled());
}

}  // namespace
}  // namespace khost::test
