// The grayout modes, commands run by name and the grayout of menus against the host's
// command-status object, application and macro engine: modes queued for the application and
// for the window active at each call, a greyed command that beeps once and is not run, the
// macro-file check's codes before and after start-up, popups brought into step with the
// command status, the object menu filled with at most 16 verbs, and the menubar cache with its
// store into the menu file, tried at most three times while the file is in use.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error_report.h"
#include "host/objects/application_object.h"
#include "host/objects/command_table.h"
#include "host/objects/macro_engine_object.h"
#include "host/objects/status_object.h"
#include "host/objects/window_object.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/menus/command_by_name.h"
#include "library/menus/grayout_modes.h"
#include "library/menus/grayout_startup.h"
#include "library/menus/menu_loop.h"
#include "library/menus/menubar_cache.h"
#include "library/startup/start_flags.h"
#include "platform/util/message_beep.h"
#include "platform/util/utf16_string.h"
#include "tests/library/menus/menu_fixture.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroString;

class MenusTest : public ::testing::Test {
protected:
    void SetUp() override {
        status_ = kelto::AdoptDispatch(new khost::CStatusObject);
        kelto::RegisterGlobalObject(u"KeltoStatus", status_);
        kelto::RegisterGlobalObject(u"MacroEngine", kelto::AdoptDispatch(new khost::CMacroEngineObject));
        application_ = new khost::CApplicationObject(nullptr, nullptr);
        kelto::SetApplicationObject(kelto::AdoptDispatch(application_));
        ActivateWindow(1);
        SetGrayoutDisabled(false);
    }
    void TearDown() override {
        kelto::SetApplicationObject(nullptr);
        kelto::ClearGlobalObjects();
        ResetStartFlags();
    }

    void ActivateWindow(int32_t index) {
        kelto::RegisterGlobalObject(u"Window", kelto::AdoptDispatch(new khost::CWindowObject(u"doc", index)));
    }

    // Calls a procedure of the library with long arguments.
    template <class Procedure>
    void CallWithLongs(Procedure procedure, std::initializer_list<int32_t> values) {
        std::vector<CMacroArgSpec> specs;
        for (int32_t value : values) specs.push_back(CMacroArgSpec().SetLong(value));
        std::vector<const CMacroArgSpec*> list;
        for (const auto& spec : specs) list.push_back(&spec);
        kelto::CMacroArgs args(static_cast<uint16_t>(list.size()));
        args.SetFromSpecs(list);
        kelto::CMacroValue result;
        procedure(args, result);
    }

    int32_t StatusLong(const char16_t* method, std::initializer_list<int32_t> values) {
        std::vector<CMacroArgSpec> specs;
        for (int32_t value : values) specs.push_back(CMacroArgSpec().SetLong(value));
        std::vector<const CMacroArgSpec*> list;
        for (const auto& spec : specs) list.push_back(&spec);
        kelto::CMacroValue result;
        EXPECT_TRUE(CallMethodByNameV(*status_, method, &result, ArgSpecList(list.data(), list.size())));
        return result.ToLong();
    }

    int32_t CommandsRun() {
        kelto::CMacroValue set;
        EXPECT_TRUE(GetPropertyByName(application_->DispatchPart(), u"CommandSet", set));
        kelto::CMacroValue count;
        auto part = kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(set.GetObject()));
        EXPECT_TRUE(GetPropertyByName(*part, u"RunCount", count));
        return count.ToLong();
    }

    void Run(const char16_t* name, int32_t type) { CommandSetRun(CMacroString::ConstructFromWide(name), type); }

    plat::ComPtr<kelto::CDispatchPart> status_;
    khost::CApplicationObject* application_ = nullptr;
};

TEST_F(MenusTest, ModesAreQueuedForTheApplicationAndTakenBack) {
    CallWithLongs(SetGrayoutModeProcedure, {203, 205});
    EXPECT_EQ(StatusLong(u"GetGrayoutQueue", {203}), 1);
    EXPECT_EQ(StatusLong(u"GetGrayoutQueue", {205}), 1);
    CallWithLongs(ResetGrayoutModeProcedure, {203});
    EXPECT_EQ(StatusLong(u"GetGrayoutQueue", {203}), 0);
    EXPECT_EQ(StatusLong(u"GetGrayoutQueue", {205}), 1);
    // No argument: nothing queued, nothing raised.
    CallWithLongs(SetGrayoutModeProcedure, {});
}

TEST_F(MenusTest, WindowModesGoToTheWindowActiveAtTheTime) {
    const int32_t first = khost::CWindowObject::kWindowHandleBase + 1;
    const int32_t second = khost::CWindowObject::kWindowHandleBase + 2;
    CallWithLongs(SetGrayoutModeWin, {131});
    ActivateWindow(2);
    CallWithLongs(SetGrayoutModeWin, {133});
    EXPECT_EQ(StatusLong(u"GetWindowGrayoutQueue", {first, 131}), 1);
    EXPECT_EQ(StatusLong(u"GetWindowGrayoutQueue", {first, 133}), 0);
    EXPECT_EQ(StatusLong(u"GetWindowGrayoutQueue", {second, 133}), 1);
    // The window's modes grey commands only while that window is active.
    EXPECT_EQ(StatusLong(u"GetGrayoutStatus", {301, 3}), 0);
    ActivateWindow(3);
    EXPECT_EQ(StatusLong(u"GetGrayoutStatus", {301, 3}), 1);
    ActivateWindow(2);
    CallWithLongs(ResetGrayoutModeWin, {133});
    EXPECT_EQ(StatusLong(u"GetWindowGrayoutQueue", {second, 133}), 0);
}

TEST_F(MenusTest, CommandsRunByNameOnlyWhenEnabled) {
    const uint64_t beeps = plat::MessageBeepCount();
    Run(u"太字", 3);
    EXPECT_EQ(CommandsRun(), 0);
    EXPECT_EQ(plat::MessageBeepCount(), beeps);

    Run(u"太字", 1);
    Run(u"CIT", 2);
    EXPECT_EQ(CommandsRun(), 2);

    CallWithLongs(SetGrayoutModeProcedure, {131});
    Run(u"太字", 1);
    EXPECT_EQ(CommandsRun(), 2);
    EXPECT_EQ(plat::MessageBeepCount(), beeps + 1);
    // A command the mode does not grey still runs.
    Run(u"AOP", 2);
    EXPECT_EQ(CommandsRun(), 3);
    // A written name the host does not know converts to nothing, which cannot run.
    Run(u"no such command", 1);
    EXPECT_EQ(plat::MessageBeepCount(), beeps + 2);
}

TEST_F(MenusTest, InitKeltoStatusEnablesGrayoutAgain) {
    CallWithLongs(DisableGrayout, {1});
    EXPECT_TRUE(IsGrayoutDisabled());
    CallWithLongs(SetGrayoutModeProcedure, {193});
    EXPECT_TRUE(InitKeltoStatus());
    EXPECT_FALSE(IsGrayoutDisabled());
    // The host's grayout library started afresh: its queues are empty.
    EXPECT_EQ(StatusLong(u"GetGrayoutQueue", {193}), 0);
    // Without the host's object nothing is initialised, and the answer says so.
    kelto::ClearGlobalObjects();
    EXPECT_FALSE(InitKeltoStatus());
}

TEST_F(MenusTest, MacroFileCheckTellsStartUpFromLater) {
    const auto folder = std::filesystem::temp_directory_path() / "kelto_menus_macro_check";
    std::filesystem::create_directories(folder);
    const auto file = folder / "macros.mac";
    std::ofstream(file) << "macro";
    EXPECT_EQ(CheckMacroFileList(plat::Utf8ToUtf16(file.string())), 0);

    const std::u16string missing = plat::Utf8ToUtf16((folder / "missing.mac").string());
    EXPECT_EQ(CheckMacroFileList(missing), kMacroFileListFailedAtStartup);
    EXPECT_EQ(CheckMacroFileList(u""), kMacroFileListFailedAtStartup);
    TheStartFlags().toolboxReady = true;  // KELTOINITCOMPLETE ran
    EXPECT_EQ(CheckMacroFileList(missing), kMacroFileListFailed);

    kelto::ClearGlobalObjects();
    EXPECT_EQ(CheckMacroFileList(missing), kMacroLibraryFailed);
    std::filesystem::remove_all(folder);
}

class MenuLoopTest : public MenusTest {
protected:
    void Grayout(CFakeMenus& menus) {
        const CMacroArgSpec spec = CMacroArgSpec().SetObject(&menus.DispatchPart());
        const CMacroArgSpec* list[] = {&spec};
        kelto::CMacroArgs args(1);
        args.SetFromSpecs(list);
        kelto::CMacroValue result;
        GrayoutMenus(args, result);
    }

    plat::ComPtr<kelto::CDispatchPart> Make(CFakeMenus*& menus) {
        menus = new CFakeMenus;
        return kelto::AdoptDispatch(menus);
    }
};

TEST_F(MenuLoopTest, ItemsFollowTheCommandStatus) {
    CFakeMenus* popup = nullptr;
    const auto held = Make(popup);
    CFakeMenuItem& bold = popup->Add(1, u"CBD");
    CFakeMenuItem& open = popup->Add(1, u"AOP");
    CFakeMenuItem& macro = popup->Add(1, u"");
    macro.commandType = 2;
    CFakeMenuItem& none = popup->Add(1, u"");
    none.commandType = 0;
    none.enabled = false;
    CFakeMenus* inner = nullptr;
    CFakeMenuItem& submenu = popup->Add(2, u"");
    submenu.commandType = 0;
    submenu.menus = Make(inner);
    inner->Add(1, u"BCT");
    CFakeMenus* deeper = nullptr;
    CFakeMenuItem& nested = inner->Add(2, u"");
    nested.menus = Make(deeper);
    deeper->Add(1, u"BPS");

    CallWithLongs(SetGrayoutModeProcedure, {131, 209});
    Grayout(*popup);
    EXPECT_FALSE(bold.enabled);
    EXPECT_TRUE(open.enabled);
    EXPECT_EQ(open.enabledWrites, 0);  // written only when it changes
    EXPECT_FALSE(macro.enabled);       // the macro-execution command is greyed
    EXPECT_FALSE(none.enabled);        // no command: the item keeps its own state
    EXPECT_FALSE(submenu.enabled);     // every command inside, at any depth, is greyed

    CallWithLongs(ResetGrayoutModeProcedure, {131});
    Grayout(*popup);
    EXPECT_TRUE(bold.enabled);
    EXPECT_TRUE(submenu.enabled);

    // With the grayout switch set nothing changes.
    CallWithLongs(SetGrayoutModeProcedure, {131});
    SetGrayoutDisabled(true);
    Grayout(*popup);
    EXPECT_TRUE(bold.enabled);
}

TEST_F(MenuLoopTest, TheWordMenuFollowsTheEditionsRules) {
    CFakeMenus* holder = nullptr;
    const auto heldHolder = Make(holder);
    CFakeMenuItem& word = holder->Add(2, u"");
    word.name = u"Word";
    CFakeMenus* popup = nullptr;
    const auto held = Make(popup);
    popup->parent = &word.DispatchPart();
    CFakeMenuItem& check = popup->Add(1, u"BGL");
    check.enabled = false;
    CFakeMenuItem& dictionary = popup->Add(1, u"BID");
    CFakeMenuItem& other = popup->Add(1, u"AOP");
    other.enabled = false;

    // Function mode 0 and no input method: the check is on, the input method's command off, and
    // a command the rule does not name keeps its state without asking the command status.
    CallWithLongs(SetGrayoutModeProcedure, {131});
    Grayout(*popup);
    EXPECT_TRUE(check.enabled);
    EXPECT_FALSE(dictionary.enabled);
    EXPECT_FALSE(other.enabled);
    CallWithLongs(ResetGrayoutModeProcedure, {131});
}

TEST_F(MenuLoopTest, TheObjectMenuShowsAtMostSixteenVerbs) {
    auto* document = new CFakeObjectDocument;
    for (int i = 1; i <= 20; ++i) document->verbs.push_back(u"verb " + plat::Utf8ToUtf16(std::to_string(i)));
    kelto::RegisterGlobalObject(u"Document", kelto::AdoptDispatch(document));
    CFakeMenus* menu = nullptr;
    const auto held = Make(menu);
    menu->Add(1, u"XYZ");
    menu->Add(1, u"ANE");

    const CMacroArgSpec spec = CMacroArgSpec().SetObject(&menu->DispatchPart());
    const CMacroArgSpec* list[] = {&spec};
    kelto::CMacroArgs args(1);
    args.SetFromSpecs(list);
    kelto::CMacroValue result;
    OnModifyObjectMenu(args, result);

    // The verbs first (each put in front), then the item kept and a separator.
    ASSERT_EQ(menu->items.size(), 18u);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(menu->At(static_cast<size_t>(i)).caption, u"verb " + plat::Utf8ToUtf16(std::to_string(i + 1)));
        const khost::HostCommand* command = khost::FindCommandByInternalName(menu->At(static_cast<size_t>(i)).name);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->id, 326 + i);
    }
    EXPECT_EQ(menu->At(16).command, u"ANE");
    EXPECT_EQ(menu->At(17).type, 3);

    // Without verbs only the item kept is left, or else the fallback item.
    document->verbs.clear();
    OnModifyObjectMenu(args, result);
    ASSERT_EQ(menu->items.size(), 1u);
    EXPECT_EQ(menu->At(0).command, u"ANE");
    menu->items.erase(menu->items.begin());
    menu->Add(1, u"XYZ");
    OnModifyObjectMenu(args, result);
    ASSERT_EQ(menu->items.size(), 1u);
    EXPECT_EQ(menu->At(0).name, u"AOB");
}

TEST_F(MenuLoopTest, TheMenubarCacheHoldsEachTopLevelMenusCommands) {
    CFakeMenus* top = nullptr;
    auto* barItem = new CFakeMenuItem;
    const auto bar = kelto::AdoptDispatch(barItem);
    barItem->menus = Make(top);
    CFakeMenus* file = nullptr;
    CFakeMenuItem& fileMenu = top->Add(2, u"");
    fileMenu.name = u"File";
    fileMenu.menus = Make(file);
    file->Add(1, u"AOP");
    file->Add(1, u"ASV");
    CFakeMenus* edit = nullptr;
    CFakeMenuItem& editMenu = top->Add(2, u"");
    editMenu.name = u"Edit";
    editMenu.mdiMenu = true;
    editMenu.menus = Make(edit);
    edit->Add(1, u"BCT");
    CFakeMenus* paste = nullptr;
    edit->Add(2, u"").menus = Make(paste);
    paste->Add(1, u"BPS");
    // A submenu whose tag names a command is cached as that one command.
    CFakeMenus* object = nullptr;
    CFakeMenuItem& objectMenu = top->Add(2, u"");
    objectMenu.name = u"Object";
    objectMenu.tag = u"AOB";
    objectMenu.menus = Make(object);
    object->Add(1, u"BCT");
    top->Add(1, u"AAN").name = u"New";

    auto* bars = new CFakeMenuBars;
    bars->name = u"ﾒｲﾝﾒﾆｭｰ";
    bars->bar = bar;
    kelto::RegisterGlobalObject(u"MenuBars", kelto::AdoptDispatch(bars));
    CallWithLongs(SetGrayoutModeProcedure, {131});
    CallWithLongs(CacheMainMenuProcedure, {7});

    kelto::CMacroValue cache;
    ASSERT_TRUE(GetPropertyByName(*status_, u"MenubarGrayoutCache", cache));
    const auto items = [&](int32_t menu) {
        std::vector<std::u16string> commands;
        const kelto::CMacroValue* entry = cache.GetArray()->Find(kelto::MacroArray::Key{menu});
        const kelto::CMacroValue* list = entry->GetArray()->Find(kelto::MacroArray::Key{std::u16string(u"Items")});
        list->GetArray()->ForEach([&](const kelto::MacroArray::Key&, const kelto::CMacroValue& command) {
            CMacroString text;
            command.ToString(text);
            commands.emplace_back(text.View());
        });
        return commands;
    };
    ASSERT_EQ(cache.GetArray()->Count(), 4u);
    EXPECT_EQ(items(1), (std::vector<std::u16string>{u"AOP", u"ASV"}));
    EXPECT_EQ(items(2), (std::vector<std::u16string>{u"BCT", u"BPS"}));
    EXPECT_EQ(items(3), (std::vector<std::u16string>{u"AOB"}));
    EXPECT_EQ(items(4), (std::vector<std::u16string>{u"AAN"}));
    // Only the menu whose every command the mode greys is greyed.
    EXPECT_EQ(StatusLong(u"MenubarGreyed", {1}), 0);
    EXPECT_EQ(StatusLong(u"MenubarGreyed", {2}), 1);
    EXPECT_EQ(StatusLong(u"MenubarGreyed", {3}), 0);

    // Mode 1 looks the main menubar up under its full-width name: not there, so the walk ends
    // before the cache is begun again, and the cache kept is applied anew.
    CallWithLongs(ResetGrayoutModeProcedure, {131});
    CallWithLongs(CacheMainMenuProcedure, {1});
    ASSERT_TRUE(GetPropertyByName(*status_, u"MenubarGrayoutCache", cache));
    EXPECT_EQ(cache.GetArray()->Count(), 4u);
    EXPECT_EQ(StatusLong(u"MenubarGreyed", {2}), 0);
}

class MenubarCacheStoreTest : public MenusTest {
protected:
    static constexpr int32_t kFileInUse = 70;

    void SetUp() override {
        MenusTest::SetUp();
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CFakeMenuProcedures));
        MenuProcedures() = {};
    }
    void TearDown() override {
        kelto::ClearProcedureLibraries();
        MenusTest::TearDown();
    }

    int32_t Store() {
        auto* bar = new CFakeMenuItem;
        const auto held = kelto::AdoptDispatch(bar);
        return StoreMenubarCache(u"menu.mnu", bar->DispatchPart(), [](const kelto::CMacroException& error) {
            return error.GetReport() && error.GetReport()->number == kFileInUse;
        });
    }
};

TEST_F(MenubarCacheStoreTest, TheCacheIsWrittenWithItsStamps) {
    auto* project = new CFakeProject;
    const auto held = kelto::AdoptDispatch(project);
    MenuProcedures().project = project;
    EXPECT_EQ(Store(), 0);
    EXPECT_EQ(MenuProcedures().submenuLoads, 1);
    EXPECT_EQ(project->versionWrites, 3);
    EXPECT_EQ(project->closes, 1);
    const kelto::CMacroValue* creator = project->caption.GetArray()->Find(kelto::MacroArray::Key{std::u16string(u"CRT")});
    ASSERT_NE(creator, nullptr);
    CMacroString text;
    creator->ToString(text);
    EXPECT_EQ(text.View(), u"VL Kelto");
    const kelto::CMacroValue* cache = project->caption.GetArray()->Find(kelto::MacroArray::Key{std::u16string(u"CACHE")});
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->GetType(), kelto::macro_type::kArray);
}

TEST_F(MenubarCacheStoreTest, AFileInUseIsTriedAgainAtMostThreeTimes) {
    struct Case {
        std::vector<int32_t> saveErrors;
        int32_t result;
        int32_t opens;
    };
    const Case cases[] = {
        {{kFileInUse, kFileInUse}, 0, 3},                                  // the third attempt saves
        {{kFileInUse, kFileInUse, kFileInUse, kFileInUse}, kMenuFileNotWritten, 3},  // stays in use
        {{5}, kMenuFileNotWritten, 1},  // any other error ends the store as a failure, the file closed
        {{kFileInUse, 5}, kMenuFileNotWritten, 2},  // in use, then another error: no third attempt
    };
    for (const Case& one : cases) {
        auto* project = new CFakeProject;
        const auto held = kelto::AdoptDispatch(project);
        project->saveErrors = one.saveErrors;
        MenuProcedures() = {};
        MenuProcedures().project = project;
        EXPECT_EQ(Store(), one.result);
        EXPECT_EQ(MenuProcedures().opens, one.opens);
        EXPECT_EQ(project->closes, one.opens);
    }
    MenuProcedures() = {};
    EXPECT_EQ(Store(), kMenuFileNotWritten);  // the file does not open
    EXPECT_EQ(MenuProcedures().opens, 1);
}

}  // namespace
}  // namespace klib::test
