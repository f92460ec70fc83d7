/*
 * Walks a host menubar and hands its commands one at a time to KeltoStatus, which holds the cache
 * between calls. The walk runs through AddMenu and AddMenus, which call each other to follow
 * nested submenus. For a whole menubar the order is fixed: InitializeMenubarCache with the menu
 * count, then AddMenubarCache for a menu before its commands, then GrayoutMenubar. The store
 * builds on this: it loads the submenus, rebuilds the cache, reads it back from KeltoStatus and
 * writes it into the menu file's caption.
 */
#include "library/menus/menubar_cache.h"

#include "common/runtime/macro_error.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_array_access.h"
#include "library/frame/procedure_call.h"
#include "library/menus/command_by_name.h"
#include "library/menus/menu_loop.h"
#include "library/menus/menu_loop_walk.h"
#include "library/startup/menubar_names.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CDispatchPart;
using kelto::CMacroArgSpec;
using kelto::CMacroString;
using kelto::CMacroValue;

const char16_t* MenubarName(int32_t mode) {
    if (mode == 1) return menubar_name::kMainStored;
    if (mode == 2) return menubar_name::kWork;
    return menubar_name::kMain;
}

// Passes no menu along with the command, so where it is counted depends on the calls KeltoStatus
// received before.
void AddItem(CDispatchPart& status, const CMacroString& command) {
    if (!CallMethodByName(status, u"AddMenubarItem", nullptr, CMacroArgSpec().SetString(command),
                          CMacroArgSpec().SetLong(command_name_kind::kInternal))) {
        RaiseMissingMember();
    }
}

// Declared ahead because AddMenu and AddMenus call each other.
void AddMenus(CDispatchPart& status, CDispatchPart& menus, int depth);

// A command item adds its command; a submenu the command its tag names or, without one, the
// commands of its own items.
void AddMenu(CDispatchPart& status, CDispatchPart& menu, int depth) {
    const int32_t type = RequireLongProperty(menu, u"TYPE");
    if (type == menu_item_type::kCommand) {
        AddItem(status, MenuText(menu, u"Command"));
    } else if (type == menu_item_type::kSubmenu) {
        CMacroValue converted;
        if (!CallMethodByName(status, u"ConvertName", &converted, CMacroArgSpec().SetString(MenuText(menu, u"Tag")),
                              CMacroArgSpec().SetLong(command_name_kind::kMenuTag), CMacroArgSpec().SetLong(command_name_kind::kInternal))) {
            RaiseMissingMember();
        }
        CMacroString command;
        converted.ToString(command);
        // An empty conversion means the tag names no command, so the submenu's items are walked.
        // Otherwise the submenu counts as that one command and its items are not visited.
        if (command.View().empty()) {
            AddMenus(status, *RequireObjectProperty(menu, u"Menus"), depth + 1);
        } else {
            AddItem(status, command);
        }
    }
}

void AddMenus(CDispatchPart& status, CDispatchPart& menus, int depth) {
    // Ends the recursion without an error: items nested deeper are left out of the cache, and the
    // walk goes on with the next sibling.
    if (depth > kMaxMenuDepth) return;
    const int32_t count = RequireLongProperty(menus, u"Count");
    // Host collections count from 1, so the last index is Count itself.
    for (int32_t i = 1; i <= count; ++i) {
        CMacroValue item;
        CallDefaultMember(menus, item, CMacroArgSpec().SetLong(i));
        AddMenu(status, *RequireObject(item), depth);
    }
}

}  // namespace

void CacheMainMenu(int32_t mode) {
    // Fetched outside the guarded walk because GrayoutMenubar needs it even when the walk has
    // ended early.
    const auto status = RequireGlobal(u"KeltoStatus");
    GuardedMenuWalk([&] {
        const auto menuBars = RequireGlobal(u"MenuBars");
        CMacroValue bar;
        if (!CallMethodByName(*menuBars, u"Item", &bar, CMacroArgSpec().SetWide(MenubarName(mode)))) {
            RaiseMissingMember();
        }
        const auto menus = RequireObjectProperty(*RequireObject(bar), u"Menus");
        const int32_t count = RequireLongProperty(*menus, u"Count");
        if (!CallMethodByName(*status, u"InitializeMenubarCache", nullptr, CMacroArgSpec().SetLong(count))) {
            RaiseMissingMember();
        }
        for (int32_t i = 1; i <= count; ++i) {
            CMacroValue item;
            CallDefaultMember(*menus, item, CMacroArgSpec().SetLong(i));
            const auto menu = RequireObject(item);
            CMacroValue mdi;
            if (!GetPropertyByName(*menu, u"MDIMenu", mdi)) RaiseMissingMember();
            CMacroValue renamed;
            // Must come before AddMenu for the same menu, since the commands are added without
            // naming it. A string result is a new name for the menu; a result of another type
            // leaves the name alone.
            if (!CallMethodByName(*status, u"AddMenubarCache", &renamed,
                                  CMacroArgSpec().SetString(MenuText(*menu, u"Name")),
                                  CMacroArgSpec().SetBool(mdi.ToBool()))) {
                RaiseMissingMember();
            }
            if (renamed.GetType() == kelto::macro_type::kString) {
                CMacroString name;
                renamed.ToString(name);
                if (!PutPropertyByName(*menu, u"Name", CMacroArgSpec().SetString(name))) RaiseMissingMember();
            }
            // Depth 0 is the top-level menu. It goes through AddMenu like a nested one, so a
            // top-level command item or a tagged submenu adds a single command.
            AddMenu(*status, *menu, 0);
        }
    });
    if (!CallMethodByName(*status, u"GrayoutMenubar", nullptr)) RaiseMissingMember();
}

// Adds to the cache as it stands: it neither initialises it nor applies the graying, unlike
// CacheMainMenu.
void CacheMenuItems(CDispatchPart& menus) {
    const auto status = RequireGlobal(u"KeltoStatus");
    GuardedMenuWalk([&] { AddMenus(*status, menus, 0); });
}

namespace {

// The menu file opened writable; null when it does not open.
plat::ComPtr<CDispatchPart> OpenMenuFileWritable(const std::u16string& fileName) {
    CMacroValue project;
    CallProcedure(u"OPENTOOLBOXFILE2", &project, CMacroArgSpec().SetWide(fileName.c_str()), CMacroArgSpec().SetLong(0));
    // A result that is not an object, or is a null one, counts as a file that did not open.
    if (project.GetType() != kelto::macro_type::kObject || !project.GetObject()) return {};
    return kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(project.GetObject()));
}

// Used after a failed write, so an error of the close itself is cleared and dropped; the write's
// error decides what the store does next.
void CloseProject(CDispatchPart& project) {
    try {
        static_cast<void>(CallMethodByName(project, u"Close", nullptr));
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();
    }
}

void PutLong(CDispatchPart& object, const char16_t* name, int32_t value) {
    if (!PutPropertyByName(object, name, CMacroArgSpec().SetLong(value))) RaiseMissingMember();
}

void WriteCache(CDispatchPart& project) {
    const auto status = RequireGlobal(u"KeltoStatus");
    CMacroValue cache;
    if (!GetPropertyByName(*status, u"MenubarGrayoutCache", cache)) RaiseMissingMember();
    CMacroValue caption;
    if (!GetPropertyByName(project, u"Caption", caption)) RaiseMissingMember();
    // An array caption is kept and only its two keys are set, so its other entries stay. A caption
    // of another type is replaced by a new array.
    if (caption.GetType() != kelto::macro_type::kArray) caption.MakeArray();
    const CMacroString cacheKey = CMacroString::ConstructFromWide(u"CACHE");
    SetArrayItemByKey(*caption.GetArray(), cacheKey.GetBuffer(), cache);
    const CMacroString creatorKey = CMacroString::ConstructFromWide(u"CRT");
    CMacroValue creator;
    creator.SetString(CMacroString::ConstructFromWide(u"VL Kelto"));
    SetArrayItemByKey(*caption.GetArray(), creatorKey.GetBuffer(), creator);
    if (!PutPropertyByName(project, u"Caption", CMacroArgSpec().SetArray(caption.GetArray()))) RaiseMissingMember();
    // Version 8.2 revision 2 is set together with the cache and before Save, so the saved file
    // carries both.
    PutLong(project, u"MajorVersion", 8);
    PutLong(project, u"MinorVersion", 2);
    PutLong(project, u"Revision", 2);
    if (!CallMethodByName(project, u"Save", nullptr)) RaiseMissingMember();
    if (!CallMethodByName(project, u"Close", nullptr)) RaiseMissingMember();
}

}  // namespace

int32_t StoreMenubarCache(const std::u16string& fileName, CDispatchPart& mainBar,
                          const std::function<bool(const kelto::CMacroException&)>& isFileInUse) {
    // Has to come before the cache is built: a demand-load submenu without items would add no
    // commands. Source 1 is the menu file.
    CallProcedure(u"MENUBARLOADSUBMENU", nullptr, CMacroArgSpec().SetObject(&mainBar), CMacroArgSpec().SetLong(1));
    CacheMainMenu(0);
    for (int attempt = 1; attempt <= kMaxMenubarCacheStoreAttempts; ++attempt) {
        // Opened afresh for each attempt, as the failed one closed its project. A null project
        // ends the store at once, without another attempt.
        const auto project = OpenMenuFileWritable(fileName);
        if (!project) return kMenuFileNotWritten;
        try {
            WriteCache(*project);
            return 0;
        } catch (const kelto::CMacroException& error) {
            if (error.GetError().code == kelto::MacroErrorCode::kNotImplemented) throw;
            kelto::ResetMacroError();
            CloseProject(*project);
            // Only a file in use leads to another attempt. With a limit of 3, two busy attempts
            // followed by a good one give 0, and a third busy one leaves the loop.
            if (!isFileInUse(error)) return kMenuFileNotWritten;
        }
    }
    return kMenuFileNotWritten;
}

void CacheMainMenuProcedure(kelto::CMacroArgs& args, CMacroValue&) { CacheMainMenu(args.GetItem(0)->ToLong()); }

void CacheMenuItemProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    CacheMenuItems(*RequireObject(*args.GetItem(0)));
}

}  // namespace klib
