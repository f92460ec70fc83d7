/*
 * Loads the menus at start-up from the configured menu file and falls back once to the edition's
 * standard file. LoadMainMenu creates a missing file and opens it, and LoadOpenedMenuFile checks
 * it, builds the two menubars, closes the project and then settles the grayout cache. Host errors
 * become kMenuFileUnusable, except those IsMissingWork recognises, which are thrown on to the
 * caller. TakeStoredCache and IsFileInUse also serve the switch to another menu file.
 */
#include "library/menus/menu_initialize.h"

#include <optional>

#include "common/runtime/macro_error.h"
#include "library/file/file_existence.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/host_edition.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/menus/definition_file_access.h"
#include "library/menus/definition_file_codes.h"
#include "library/menus/grayout_startup.h"
#include "library/menus/in_place_menu.h"
#include "library/menus/menu_version.h"
#include "library/menus/menubar_cache.h"
#include "library/menus/menubar_file.h"
#include "library/menus/proofreading_confirm.h"
#include "library/menus/toolbox_calls.h"
#include "library/startup/folder_paths.h"
#include "library/startup/registry_settings.h"
#include "library/startup/required_calls.h"
#include "library/startup/school_account.h"

namespace klib {
namespace {

using kelto::CDispatchPart;
using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// Menubar indexes for LoadMenubar, usable once KeepMenubarList has run on the open file.
constexpr int32_t kMainMenubar = 0;
constexpr int32_t kNoDocumentMenubar = 1;
constexpr int32_t kFromMenuFile = 1;

// Gives the bare file name; MenuInitialize puts the folder in front. Every edition but the two
// school ones shares the default name.
std::u16string StandardMenuFileName() {
    switch (StoredHostEdition()) {
        case host_edition::kSchoolLower:
            return u"KGL_STK.MNU";
        case host_edition::kSchoolUpper:
            return u"KGH_STK.MNU";
        default:
            return u"KEH_STK.MNU";
    }
}

void CreateFileList(CDispatchPart& bar) {
    CallProcedure(u"KELTOCREATEFILELIST", nullptr, CMacroArgSpec().SetObject(&bar));
}

// Loads a kept menubar from the open file in place of any of its name; a menubar whose image
// cannot be read stays empty.
void BuildMenubar(int32_t index, CMacroValue& project, CMacroValue& bar) {
    static_cast<void>(LoadMenubar(index, bar, project, kFromMenuFile, true, false));
}

int32_t LoadOpenedMenuFile(const std::u16string& fileName, CMacroValue& project) {
    if (const int32_t checked = CheckMenuFileVersion(project, 0, true); checked != 0) {
        CloseLeftProject(project);
        return checked;
    }
    // Must come before BuildMenubar, which names its menubar by an index into this list.
    KeepMenubarList(RequireObject(project).Get());
    // Copied out while the project is open, since the cache in it is looked at only after the
    // project is closed.
    CMacroValue caption;
    ReadMember(*RequireObject(project), u"Caption", caption);
    CMacroValue main;
    BuildMenubar(kMainMenubar, project, main);
    const auto mainBar = RequireObject(main);
    CreateFileList(*mainBar);
    CallPlainMethod(*mainBar, u"Activate");
    CMacroValue noDocument;
    BuildMenubar(kNoDocumentMenubar, project, noDocument);
    // Closed before the cache is stored, because StoreMenubarCache is given the file's name and
    // not this project.
    CloseLeftProject(project);
    if (!TakeStoredCache(caption)) {
        const int32_t stored = StoreMenubarCache(fileName, *mainBar, IsFileInUse);
        // A cache that cannot be stored ends the load with its code, before the teacher items and
        // the in-place menu are made, and MenuInitialize then turns to the standard file.
        if (stored != 0) return stored;
    }
    CreateFileList(*mainBar);
    // Added after the cache was built from the main menubar, so a newly stored cache does not
    // cover these items.
    AddTeacherMenuItems(*mainBar);
    static_cast<void>(GetProofreadingConfirm(1));
    MakeInPlaceMenu();
    return 0;
}

// Work that the library or the host lacks passes on; any other error of the host is the menu
// file's failure.
bool IsMissingWork(const kelto::CMacroException& error) {
    const kelto::MacroErrorCode code = error.GetError().code;
    return code == kelto::MacroErrorCode::kNotImplemented || code == kelto::MacroErrorCode::kMemberNotFound ||
           code == kelto::MacroErrorCode::kProcedureNotFound;
}

// The project named "MENU" among the host's projects is removed.
void RemoveMenuProject() {
    const auto projects = RequireGlobal(u"Projects");
    const int32_t count = ReadLongMember(*projects, u"Count");
    for (int32_t index = 1; index <= count; ++index) {
        CMacroValue project;
        CallDefaultMember(*projects, project, CMacroArgSpec().SetLong(index));
        if (ReadTextMember(*RequireObject(project), u"Name") != u"MENU") continue;
        RequireMember(CallMethodByName(*projects, u"Remove", nullptr, CMacroArgSpec().SetWide(u"MENU")));
        // Leaving right after the removal matters: `count` and the later indexes no longer fit the
        // collection.
        return;
    }
}

void StoreMenuFileName(const std::u16string& fileName) {
    CMacroValue value;
    SetTextValue(value, fileName);
    WriteProfileSetting(u"\\General\\File", u"Menu", value);
}

}  // namespace

// A missing CACHE entry, or one that MergeMenuFile has cleared, gives false, and the callers then
// build the cache themselves.
bool TakeStoredCache(const CMacroValue& caption) {
    const CMacroValue* cache = ItemOfArray(caption, NameKey(u"CACHE"));
    if (!cache || cache->GetType() != kelto::macro_type::kArray) return false;
    RequireMember(PutPropertyByName(*RequireGlobal(u"KeltoStatus"), u"MenubarGrayoutCache",
                                    CMacroArgSpec().SetArray(cache->GetArray())));
    return true;
}

// Handed to StoreMenubarCache as its test for a sharing violation.
bool IsFileInUse(const kelto::CMacroException& error) {
    return MapProjectError(error) == definition_file_code::kSharingViolation;
}

int32_t LoadMainMenu(const std::u16string& fileName) {
    CMacroValue project;
    try {
        // The result can be ignored: if no file was made, the opening below fails and gives
        // kMenuFileUnusable.
        if (!FileExistsAsFile(fileName)) static_cast<void>(CreateMenuFile(fileName));
        if (OpenToolBoxFile(fileName, definition_open_mode::kMenuReadOnly, project) < 0) return kMenuFileUnusable;
        return LoadOpenedMenuFile(fileName, project);
    } catch (const kelto::CMacroException& error) {
        if (IsMissingWork(error)) {
            // Both ways out close the project. Here the error state is left as it is, because the
            // exception goes on to the caller.
            CloseLeftProject(project);
            throw;
        }
        kelto::ResetMacroError();
        CloseLeftProject(project);
        return kMenuFileUnusable;
    }
}

int32_t MenuInitialize() {
    const std::u16string fileName = GetRegFileName(u"Menu");
    const int32_t loaded = LoadMainMenu(fileName);
    if (loaded == 0) return 0;
    // The standard file is made when missing: only in the user's own folder, never in the
    // program's folder, which the user's settings do not own.
    const std::optional<std::u16string> home = FindUserHomeDirectory();
    if (!home) return loaded;
    // Joined without a separator, so the home folder must already end with one.
    const std::u16string standard = *home + StandardMenuFileName();
    // The standard file itself has just failed, so trying it again would gain nothing.
    if (fileName == standard) return loaded;
    try {
        RemoveMenuProject();
        // Stored before the second load, so the setting names the standard file even when that
        // load fails too.
        StoreMenuFileName(standard);
    } catch (const kelto::CMacroException& error) {
        if (IsMissingWork(error)) throw;
        kelto::ResetMacroError();
        return kMenuFileUnusable;
    }
    return LoadMainMenu(standard);
}

void MenuInitializeProcedure(kelto::CMacroArgs&, CMacroValue& result) { result.SetLong(MenuInitialize()); }

}  // namespace klib
