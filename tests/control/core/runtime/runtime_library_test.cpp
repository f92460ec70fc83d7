/*
 * Checks how calls through vlk::rtlib reach libraries that are loaded on first use. The modules
 * that the fixture registers lead to RecordCall, which stores the arguments and returns a fixed
 * word, so a test can compare what went in and what came back. A first call takes the load name
 * from the registry folder, loads the library, finds the entry and passes the arguments on; a step
 * that fails gives 0. Handles, module table, path mapper and installed registry are shared by the
 * whole process, so each test must clean up after itself.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "control/core/runtime/runtime_library_entries.h"
#include "control/core/runtime/runtime_library_exports.h"
#include "control/core/runtime/runtime_library_table.h"
#include "platform/registry/registry.h"
#include "platform/util/path_map.h"

namespace runtime_library_test {

using plat::ModuleWord;
using plat::RegistryRoot;
using plat::RegistryValue;

// Guards recordedCalls against entries called from several threads at once. The tests read the
// list without it, after the calling threads have been joined or their result fetched.
std::mutex recordedCallsMutex;
std::vector<std::vector<ModuleWord>> recordedCalls;

ModuleWord RecordCall(std::span<const ModuleWord> arguments) {
    const std::lock_guard lock(recordedCallsMutex);
    recordedCalls.emplace_back(arguments.begin(), arguments.end());
    return static_cast<ModuleWord>(0x7FFF'0000'1234);  // wider than 32 bits: passed through whole
}

// Stand-ins for the libraries, each with some of its entries; "HteSetCharSize" has the wrong
// argument count on purpose.
constexpr plat::ModuleEntry kHtmlModelEntries[] = {
    {"HteInitialize", 0, &RecordCall}, {"HteInsertText", 4, &RecordCall}, {"HteSetCharSize", 2, &RecordCall}};
constexpr plat::ModuleEntry kFigureEntries[] = {{"VOV_putFig", 2, &RecordCall}};
constexpr plat::ModuleEntry kDrawingFileEntries[] = {{"DRFL_SaveVOV", 5, &RecordCall}};
constexpr plat::ModuleEntry kGifEntries[] = {{"GFCReleaseBmpToGif", 1, &RecordCall}};

constexpr plat::ModuleDefinition kHtmlModel{"zirev32.dll", kHtmlModelEntries};
constexpr plat::ModuleDefinition kFigures{"reruv.dll", kFigureEntries};
constexpr plat::ModuleDefinition kDrawingFiles{"zudazo.dll", kDrawingFileEntries};
constexpr plat::ModuleDefinition kGif{"vlgif.dll", kGifEntries};

// A registry store whose saving waits until it is let go: while a change is being saved, the
// registry is locked and every read of it waits.
class HeldRegistryStore : public plat::RegistryStore {
public:
    plat::RegistryLoadStatus Load(plat::RegistryTree&) override { return plat::RegistryLoadStatus::Missing; }
    // Applies the change first, then blocks until Release. released_ is not set back, so later
    // saves pass straight through.
    bool Update(plat::RegistryTree& tree, const TreeChange& change) override {
        change(tree);
        std::unique_lock lock(mutex_);
        saving_ = true;
        changed_.notify_all();
        // The predicate makes a Release that came before the wait count, and it ignores spurious
        // wake-ups.
        changed_.wait(lock, [&] { return released_; });
        return true;
    }
    std::vector<std::string> SetAsideFiles() const override { return {}; }
    void WaitUntilSaving() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return saving_; });
    }
    void Release() {
        const std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool saving_ = false;
    bool released_ = false;
};

class RuntimeLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousRegistry_ = plat::InstallRegistry(&registry_);
        vlk::ClearRuntimeLibraryHandles();
        // The list is global and tests compare its exact size, so it has to start empty.
        recordedCalls.clear();
        for (const auto* module : {&kHtmlModel, &kFigures, &kDrawingFiles}) {
            ASSERT_TRUE(plat::TheModuleTable().Register(*module));
        }
    }
    void TearDown() override {
        // Libraries are freed before their modules leave the table, so no handle outlives its
        // module.
        vlk::FreeRuntimeLibraries();
        for (const auto* module : {&kHtmlModel, &kFigures, &kDrawingFiles}) {
            EXPECT_TRUE(plat::TheModuleTable().Unregister(module->name));
        }
        // Only some tests register this one.
        static_cast<void>(plat::TheModuleTable().Unregister(kGif.name));
        // registry_ dies with the fixture and must not stay installed.
        plat::InstallRegistry(previousRegistry_);
    }

    void SetFolder(RegistryValue value) {
        ASSERT_EQ(registry_.SetValue(RegistryRoot::LocalMachine, vlk::kRuntimeLibraryFolderKey,
                                     vlk::kRuntimeLibraryFolderValue, std::move(value)),
                  plat::RegStatus::Success);
    }

    plat::Registry registry_;
    plat::Registry* previousRegistry_ = nullptr;
};

TEST_F(RuntimeLibraryTest, LoadNameComesFromTheRecordedFolderOrIsTheBareName) {
    // No folder is recorded yet, so index 1 gives the bare file name; index 13 has no library and
    // gives no name.
    EXPECT_EQ(vlk::RuntimeLibraryLoadName(1), "reruv.dll");
    EXPECT_EQ(vlk::RuntimeLibraryLoadName(13), std::nullopt);

    SetFolder(RegistryValue::String(u"/opt/maker/lib"));
    EXPECT_EQ(vlk::RuntimeLibraryLoadName(1), "/opt/maker/lib/reruv.dll");

    ASSERT_TRUE(plat::ProcessPathMapper().MapDrive(u'C', "/srv/drive_c"));
    SetFolder(RegistryValue::String(u"C:\\Maker\\Lib"));
    // C: maps to /srv/drive_c, the backslashes turn into slashes and the file name of library 12
    // is appended.
    EXPECT_EQ(vlk::RuntimeLibraryLoadName(12), "/srv/drive_c/Maker/Lib/keltolib.dll");
    // The mapper belongs to the process: taking the drive away tests the unmapped case and also
    // keeps the mapping from later tests.
    plat::ProcessPathMapper().UnmapDrive(u'C');
    EXPECT_EQ(vlk::RuntimeLibraryLoadName(12), std::nullopt);  // a folder that cannot be mapped

    // A recorded folder that is unusable is not replaced by a search under the bare name.
    for (const auto& unusable : {RegistryValue::String(u"relative\\lib"), RegistryValue::String(u""),
                                 RegistryValue::Dword(1), RegistryValue::String(u"/opt/../../lib")}) {
        SetFolder(unusable);
        EXPECT_EQ(vlk::RuntimeLibraryLoadName(1), std::nullopt);
        // reruv.dll is registered under its bare name, so a fall-back search would find it and the
        // call would not give 0.
        EXPECT_EQ(vlk::rtlib::VOV_putFig(1, 2), 0);
    }
    EXPECT_TRUE(recordedCalls.empty());
}

TEST_F(RuntimeLibraryTest, FirstCallLoadsTheLibraryOnceAndPassesArgumentsAndResultThrough) {
    SetFolder(RegistryValue::String(u"/opt/maker/lib"));
    EXPECT_EQ(vlk::RuntimeLibraryHandles()[8], nullptr);  // nothing loaded ahead of need

    const char text[] = "text";
    EXPECT_EQ(vlk::rtlib::HteInsertText(7, text, -1, nullptr), 0x7FFF'0000'1234);
    ASSERT_EQ(recordedCalls.size(), 1u);
    // Each argument becomes one word: the pointer its address, -1 stays negative and nullptr
    // becomes 0.
    EXPECT_EQ(recordedCalls[0], (std::vector<ModuleWord>{7, reinterpret_cast<ModuleWord>(text), -1, 0}));
    EXPECT_NE(vlk::RuntimeLibraryHandles()[8], nullptr);
    EXPECT_EQ(plat::TheModuleTable().LoadCount("zirev32.dll"), 1u);

    // Later calls neither load again nor read the registry: an unusable folder now changes nothing.
    SetFolder(RegistryValue::Dword(0));
    EXPECT_EQ(vlk::rtlib::HteInitialize(), 0x7FFF'0000'1234);
    EXPECT_EQ(plat::TheModuleTable().LoadCount("zirev32.dll"), 1u);
    EXPECT_EQ(recordedCalls.size(), 2u);

    const auto handles = vlk::RuntimeLibraryHandles();
    // Only the library that was called may have a handle; loading it must not pull in others.
    for (size_t index = 0; index < vlk::kRuntimeLibraryCount; ++index) {
        EXPECT_EQ(handles[index] != nullptr, index == 8) << index;
    }
}

TEST_F(RuntimeLibraryTest, MissingLibrariesAndEntriesGiveZeroAndCallNothing) {
    EXPECT_EQ(vlk::rtlib::GFCReleaseBmpToGif(1), 0);  // no such library: each call tries again
    EXPECT_EQ(vlk::RuntimeLibraryHandles()[11], nullptr);
    ASSERT_TRUE(plat::TheModuleTable().Register(kGif));
    EXPECT_EQ(vlk::rtlib::GFCReleaseBmpToGif(1), 0x7FFF'0000'1234);

    EXPECT_EQ(vlk::rtlib::HteGetTitleText(1, 2), 0);     // library loaded, entry missing
    EXPECT_EQ(vlk::rtlib::HteSetCharSize(1, 2, 3, 4), 0);  // the entry takes two arguments
    EXPECT_EQ(vlk::CallRuntimeEntry(13, "VOV_putFig", {}), 0);
    // Only the call made after kGif was registered reached RecordCall; the four that gave 0 added
    // nothing.
    EXPECT_EQ(recordedCalls.size(), 1u);
}

TEST_F(RuntimeLibraryTest, FreeingNullsEveryHandleAndALaterCallLoadsAgain) {
    ASSERT_NE(vlk::rtlib::VOV_putFig(1, 2), 0);
    ASSERT_NE(vlk::rtlib::HteInitialize(), 0);
    vlk::LoadRuntimeLibrary(8);  // already loaded: no second load
    EXPECT_EQ(plat::TheModuleTable().LoadCount("zirev32.dll"), 1u);

    vlk::FreeRuntimeLibraries();
    for (const auto handle : vlk::RuntimeLibraryHandles()) EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(plat::TheModuleTable().LoadCount("reruv.dll"), 0u);
    EXPECT_EQ(plat::TheModuleTable().LoadCount("zirev32.dll"), 0u);

    EXPECT_NE(vlk::rtlib::VOV_putFig(1, 2), 0);
    EXPECT_EQ(plat::TheModuleTable().LoadCount("reruv.dll"), 1u);
}

// Same name and argument count as the first figure entry but another result: 2 tells that the new
// module answered, 0x7FFF'0000'1234 that a stale entry was used.
ModuleWord SecondFigureCall(std::span<const ModuleWord>) { return 2; }
constexpr plat::ModuleEntry kSecondFigureEntries[] = {{"VOV_putFig", 2, &SecondFigureCall}};
constexpr plat::ModuleDefinition kSecondFigures{"reruv.dll", kSecondFigureEntries};

TEST_F(RuntimeLibraryTest, AnEntryFoundBeforeIsNotCalledOnceItsLibraryWasFreed) {
    ASSERT_EQ(vlk::rtlib::VOV_putFig(1, 2), 0x7FFF'0000'1234);
    ASSERT_EQ(vlk::rtlib::VOV_putFig(1, 2), 0x7FFF'0000'1234);  // the second call finds it again
    vlk::FreeRuntimeLibraries();
    ASSERT_TRUE(plat::TheModuleTable().Unregister(kFigures.name));
    ASSERT_TRUE(plat::TheModuleTable().Register(kSecondFigures));
    EXPECT_EQ(vlk::rtlib::VOV_putFig(1, 2), 2);
    vlk::FreeRuntimeLibraries();
    ASSERT_TRUE(plat::TheModuleTable().Unregister(kSecondFigures.name));
    ASSERT_TRUE(plat::TheModuleTable().Register(kFigures));
    EXPECT_EQ(recordedCalls.size(), 2u);
}

TEST_F(RuntimeLibraryTest, ThreadsCallLoadedLibrariesWhileALoadWaitsForTheRegistry) {
    auto store = std::make_unique<HeldRegistryStore>();
    HeldRegistryStore& held = *store;
    // The registry takes ownership of the store, so the test keeps a reference; held stays valid
    // while slowRegistry lives.
    plat::Registry slowRegistry(std::move(store));
    plat::InstallRegistry(&slowRegistry);
    EXPECT_NE(vlk::rtlib::VOV_putFig(1, 2), 0);  // loaded while the registry answers at once

    std::thread writer([&] {
        const RegistryValue value = RegistryValue::Dword(1);
        static_cast<void>(slowRegistry.SetValue(RegistryRoot::CurrentUser, u"SOFTWARE\\Other", u"x", value));
    });
    // The loader must start only once the save holds the registry, or its read could finish at
    // once and nothing would be waiting.
    held.WaitUntilSaving();
    std::thread loader([] { static_cast<void>(vlk::rtlib::HteInitialize()); });  // waits for the registry
    // Gives the loader time to reach its registry read before the next call is made.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    auto call = std::async(std::launch::async, [] { return vlk::rtlib::VOV_putFig(1, 2); });
    const bool answered = call.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    // Released before the check, whatever the answer: the threads could not be joined otherwise,
    // and a failing test would hang.
    held.Release();
    writer.join();
    loader.join();
    // slowRegistry is a local, so the fixture's registry goes back before it is destroyed.
    plat::InstallRegistry(&registry_);

    EXPECT_TRUE(answered) << "a call of a loaded library waited for another library's registry read";
    EXPECT_EQ(call.get(), 0x7FFF'0000'1234);
    EXPECT_EQ(plat::TheModuleTable().LoadCount("zirev32.dll"), 1u);
    // One call before the save, the loader's, and the one made during the wait: 3.
    EXPECT_EQ(recordedCalls.size(), 3u);
}

TEST_F(RuntimeLibraryTest, ThreadsThatCallAtOnceLoadALibraryOnce) {
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) threads.emplace_back([] { static_cast<void>(vlk::rtlib::HteInitialize()); });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(plat::TheModuleTable().LoadCount("zirev32.dll"), 1u);
    // Eight threads give eight recorded calls but one load: threads that arrive during or after
    // the load use its handle instead of loading again.
    EXPECT_EQ(recordedCalls.size(), 8u);
}

TEST_F(RuntimeLibraryTest, DrawingFileExportsForwardToTheDrawingFileLibrary) {
    EXPECT_EQ(DRFL_SaveVOV(1, 2, 3, 4, 5), 0x7FFF'0000'1234);
    ASSERT_EQ(recordedCalls.size(), 1u);
    EXPECT_EQ(recordedCalls[0], (std::vector<ModuleWord>{1, 2, 3, 4, 5}));
    EXPECT_EQ(DRFL_LoadVOV(1, 2, 3, 4, 5, 6), 0);  // not in this stand-in
}

TEST(RuntimeLibraryEntries, EveryBoundEntryNamesItsLibraryAndNoneNamesTheUnusedOnes) {
    std::array<size_t, vlk::kRuntimeLibraryCount> perLibrary{};
    for (const auto& binding : vlk::rtlib::kRuntimeEntryBindings) {
        // ASSERT stops the test before an index past the array could be used for the count below.
        ASSERT_LT(binding.library, vlk::kRuntimeLibraryCount);
        ++perLibrary[binding.library];
    }
    // Entry counts by library index: library 1 has 37 and library 8 has 52; the zeros at 5, 6 and
    // 12 are the libraries without bound entries. A new binding means raising its library's number
    // here.
    EXPECT_EQ(perLibrary, (std::array<size_t, vlk::kRuntimeLibraryCount>{4, 37, 20, 4, 2, 0, 0, 10, 52, 6, 9, 2, 0}));
    EXPECT_EQ(vlk::rtlib::VOV_setViewport.Name(), "VOV_setViewport");
}

}  // namespace runtime_library_test
