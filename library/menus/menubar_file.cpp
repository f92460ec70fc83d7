/*
 * Moves menubars between the host's MenuBars and the images stored in definition files. The kept
 * list, shared by these functions, maps an index to a menubar's stored name and kind;
 * KeepMenubarList fills it from a project's caption, and loading by index depends on it. A load
 * creates the host menubar, fetches its image and reads it in, then fills the empty demand-load
 * submenus from the same image. Writing goes the other way, through an element and its area.
 * CreateMenuFile joins both directions: it loads each kept menubar from the system project, writes
 * it to the new file and stores the list in the caption.
 */
#include "library/menus/menubar_file.h"

#include <variant>
#include <vector>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "common/runtime/value_convert.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/menus/definition_file_access.h"
#include "library/menus/definition_file_codes.h"
#include "library/menus/grayout_startup.h"
#include "library/menus/menubar_cache.h"
#include "library/menus/menubar_lookup.h"
#include "library/menus/toolbox_calls.h"
#include "library/startup/menubar_names.h"
#include "library/startup/required_calls.h"
#include "library/startup/system_project.h"

namespace klib {
namespace {

using kelto::CDispatchPart;
using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

constexpr char16_t kMenuProjectName[] = u"MENU";
constexpr char16_t kCreatorMark[] = u"VL Kelto";
constexpr int32_t kMenuElementType = 5;
constexpr int32_t kMenubarSubType = 1;
constexpr int32_t kStoredLocation = 2;
constexpr int32_t kSubmenuItemType = 2;
// Together with major version 8, set in WriteMenuFileCaption, these make version 8.2 revision 2,
// the numbers StoreMenubarCache also writes.
constexpr int32_t kMenuFileMinor = 2;
constexpr int32_t kMenuFileRevision = 2;
constexpr int32_t kMenuFileKind = 1;
// The image sources: the system project and the user's menu file.
constexpr int32_t kFromSystemProject = 0;
constexpr int32_t kFromMenuFile = 1;

// One list for the whole process, created on the first call. It is not an array until a list has
// been kept, which CreateMenuFile and FindKeptMenubar test for.
CMacroValue& KeptList() {
    static CMacroValue kept;
    return kept;
}

// Only the main menu's name differs between host and file. Other names, and a name already in host
// form, come back unchanged, so converting twice does no harm.
std::u16string HostName(std::u16string_view stored) {
    return stored == menubar_name::kMainStored ? std::u16string(menubar_name::kMain) : std::u16string(stored);
}
// The reverse of HostName. A name already in stored form passes through, so callers may give
// either form.
std::u16string StoredName(std::u16string_view host) {
    return host == menubar_name::kMain ? std::u16string(menubar_name::kMainStored) : std::u16string(host);
}

// The entry belongs to the kept list, so the pointer must not be held across KeepMenubarList or
// ForgetMenubarList. Null when the index has no entry.
const CMacroValue* KeptEntry(int32_t index) { return ItemOfArray(KeptList(), MacroArray::Key{index}); }

plat::ComPtr<CDispatchPart> MenuBars() { return RequireGlobal(u"MenuBars"); }

void AddMenubar(CDispatchPart& menuBars, const std::u16string& name, int32_t kind, CMacroValue& bar) {
    RequireMember(CallMethodByName(menuBars, u"Add", &bar, CMacroArgSpec().SetWide(name.c_str()),
                                   CMacroArgSpec().SetLong(kind)));
    // Checks that Add handed back an object; the reference itself is not needed here, as `bar`
    // holds it.
    static_cast<void>(RequireObject(bar));
}

// Closes a project that an operation opened itself, also when the operation fails on the way.
class OpenedHereGuard {
public:
    // Notes whether the caller already gave an open project, so the guard must be made before the
    // call that may open one. It keeps a reference to `project`, which has to outlive it.
    OpenedHereGuard(CMacroValue& project, int32_t source)
        : project_(project), given_(static_cast<bool>(ObjectOf(project))), source_(source) {}
    ~OpenedHereGuard() {
        if (source_ == kFromMenuFile && !given_) CloseLeftProject(project_);
    }
    // A copy would close the same project a second time.
    OpenedHereGuard(const OpenedHereGuard&) = delete;
    OpenedHereGuard& operator=(const OpenedHereGuard&) = delete;

private:
    CMacroValue& project_;
    bool given_;
    int32_t source_;
};

// The type is tested before "Menus" is read, so that member is asked of submenus only. A submenu
// that has items counts as filled.
bool IsUnfilledDemandSubmenu(CDispatchPart& menu) {
    if (!ReadBoolMember(menu, u"DemandLoad") || ReadLongMember(menu, u"TYPE") != kSubmenuItemType) return false;
    return ReadLongMember(*RequireObjectProperty(menu, u"Menus"), u"Count") == 0;
}

void DeleteMenubar(CDispatchPart& bar) { CallPlainMethod(bar, u"Delete"); }

// Reads the main menubar as the host holds it now, so it must be loaded with its submenus first.
void ReadMenubarCache(CMacroValue& cache) {
    CacheMainMenu(0);
    ReadMember(*RequireGlobal(u"KeltoStatus"), u"MenubarGrayoutCache", cache);
}

// Builds a new caption instead of extending the old one. The kept list goes in under "MenuBars",
// the key KeepMenubarList reads, so the list can be taken from the new file later.
void WriteMenuFileCaption(CDispatchPart& file, const CMacroValue& cache) {
    CMacroValue caption;
    caption.MakeArray();
    SetTextValue(caption.GetArray()->Slot(NameKey(u"CRT")), kCreatorMark);
    caption.GetArray()->Slot(NameKey(u"CACHE")).Copy(cache);
    caption.GetArray()->Slot(NameKey(u"MenuBars")).Copy(KeptList());
    RequireMember(PutPropertyByName(file, u"Caption", CMacroArgSpec().SetArray(caption.GetArray())));
    PutLongProperty(file, u"MajorVersion", 8);
    PutLongProperty(file, u"MinorVersion", kMenuFileMinor);
    PutLongProperty(file, u"Revision", kMenuFileRevision);
}

// Copies every kept menubar of the system project into the file; the main menu's grayout
// cache into `cache`.
void CopyKeptMenubars(CDispatchPart& file, bool keepNoDocumentMenubar, CMacroValue& cache) {
    // The indexes are gathered first, so the loading, which looks entries up in the same list,
    // runs after the walk over it has ended. Keys that are not integers are skipped.
    std::vector<int32_t> indexes;
    if (KeptList().GetType() == kelto::macro_type::kArray) {
        KeptList().GetArray()->ForEach([&](const MacroArray::Key& key, const CMacroValue&) {
            if (const int32_t* index = std::get_if<int32_t>(&key)) indexes.push_back(*index);
        });
    }
    for (const int32_t index : indexes) {
        const std::u16string name = GetKeptMenubarName(index);
        CMacroValue bar;
        // Stays empty: the image comes from the system project, for which the guard in LoadMenubar
        // closes nothing.
        CMacroValue noProject;
        static_cast<void>(LoadMenubar(index, bar, noProject, kFromSystemProject, true, true));
        // Only possible while the main menubar is in the host, so it comes after the load and
        // before the delete below.
        if (name == menubar_name::kMainStored) ReadMenubarCache(cache);
        static_cast<void>(WriteMenubarToFile(file, name));
        const auto loaded = ObjectOf(bar);
        if (loaded && !(keepNoDocumentMenubar && name == menubar_name::kNoDocument)) DeleteMenubar(*loaded);
    }
}

}  // namespace

plat::ComPtr<CDispatchPart> AddStoredMenubarElement(CDispatchPart& elements, std::u16string_view name) {
    const std::u16string text(name);
    CMacroValue added;
    RequireMember(CallMethodByName(elements, u"Add", &added, CMacroArgSpec().SetWide(text.c_str())));
    auto element = RequireObject(added);
    PutLongProperty(*element, u"TYPE", kMenuElementType);
    PutLongProperty(*element, u"SubType", kMenubarSubType);
    PutLongProperty(*element, u"LocationType", kStoredLocation);
    // The location repeats the element's name, the same name under which WriteMenubarToFile asks
    // for the area.
    PutTextProperty(*element, u"Location", name);
    return element;
}

void FillDemandSubmenus(CDispatchPart& bar, CMacroValue& image) {
    const auto menus = RequireObjectProperty(bar, u"Menus");
    const int32_t count = ReadLongMember(*menus, u"Count");
    for (int32_t i = 1; i <= count; ++i) {
        CMacroValue item;
        CallDefaultMember(*menus, item, CMacroArgSpec().SetLong(i));
        const auto menu = RequireObject(item);
        // Submenus with items are passed over, so a second call does not load them again.
        if (!IsUnfilledDemandSubmenu(*menu)) continue;
        RequireMember(CallMethodByName(*menu, u"xvlLoadSubMenu", nullptr, CMacroArgSpec().SetValueRef(&image)));
    }
}

void KeepMenubarList(CDispatchPart* project) {
    plat::ComPtr<CDispatchPart> source(project);
    if (!source) source = RequireSystemProject();
    CMacroValue caption;
    ReadMember(*source, u"Caption", caption);
    // `list` points into the local caption, so its content is copied before the function returns.
    if (const CMacroValue* list = ItemOfArray(caption, NameKey(u"MenuBars"))) {
        KeptList().Clear();
        KeptList().Copy(*list);
    }
}

void ForgetMenubarList() { KeptList().Clear(); }

// A missing entry, a missing "Name" and a name that is not text give the same empty result.
std::u16string GetKeptMenubarName(int32_t index) {
    const CMacroValue* entry = KeptEntry(index);
    const CMacroValue* name = entry ? ItemOfArray(*entry, NameKey(u"Name")) : nullptr;
    return name && IsTextValue(*name) ? TextOf(*name) : std::u16string();
}

int32_t FindKeptMenubar(std::u16string_view name) {
    const std::u16string wanted = StoredName(name);
    int32_t found = definition_file_code::kElementUnreadable;
    if (KeptList().GetType() != kelto::macro_type::kArray) return found;
    KeptList().GetArray()->ForEach([&](const MacroArray::Key& key, const CMacroValue& entry) {
        const int32_t* index = std::get_if<int32_t>(&key);
        const CMacroValue* entryName = ItemOfArray(entry, NameKey(u"Name"));
        // The walk goes on after a match, but `found` is then no longer negative, so the first
        // match stays: entries 3 and 7 of the same name, visited in that order, give 3.
        if (found < 0 && index && entryName && IsTextValue(*entryName) && TextOf(*entryName) == wanted) found = *index;
    });
    return found;
}

int32_t LoadMenubar(int32_t index, CMacroValue& bar, CMacroValue& project, int32_t source, bool replace,
                    bool withSubmenus) {
    // Lets a caller pass on the result of FindKeptMenubar without testing it first.
    if (index == definition_file_code::kElementUnreadable) return index;
    const OpenedHereGuard openedHere(project, source);
    const std::u16string stored = GetKeptMenubarName(index);
    const std::u16string name = HostName(stored);
    // Kind 0 is used when the entry or its "Kind" is missing.
    int32_t kind = 0;
    if (const CMacroValue* entry = KeptEntry(index)) {
        if (const CMacroValue* value = ItemOfArray(*entry, NameKey(u"Kind"))) kind = kelto::runtime::ConvertToLong(*value);
    }
    const auto menuBars = MenuBars();
    if (MenubarExists(*menuBars, name)) {
        const auto existing = MenubarNamed(*menuBars, name);
        if (!replace) {
            // `existing` gives up its reference on return, so `bar` takes one of its own.
            bar.SetObject(existing.Get(), kelto::macro_ref::kAddRef);
            if (withSubmenus) static_cast<void>(LoadSubmenus(*existing, project, source));
            return definition_file_code::kOk;
        }
        // The old menubar goes before Add is called with the same name.
        DeleteMenubar(*existing);
    }
    // The menubar is created before its image is fetched, so `bar` holds an object even when a
    // failure code is returned.
    AddMenubar(*menuBars, name, kind, bar);
    CMacroValue image;
    const int32_t code = GetStoredImage(image, stored, kMenuFileKind, source, project);
    if (code == definition_file_code::kOk) {
        const auto created = RequireObject(bar);
        RequireMember(CallMethodByName(*created, u"ReadFrom", nullptr, CMacroArgSpec().SetValueRef(&image)));
        // Comes after ReadFrom, which brings in the menus that are searched here for empty
        // submenus.
        if (withSubmenus) FillDemandSubmenus(*created, image);
    }
    return code;
}

int32_t LoadSubmenus(CDispatchPart& bar, CMacroValue& project, int32_t source) {
    // When LoadMenubar passes a project that is already open, this guard leaves it open for its
    // owner.
    const OpenedHereGuard openedHere(project, source);
    CMacroValue image;
    const int32_t code = GetStoredImage(image, StoredName(ReadTextMember(bar, u"Name")), kMenuFileKind, source, project);
    if (code != definition_file_code::kOk) return code;
    FillDemandSubmenus(bar, image);
    return definition_file_code::kOk;
}

int32_t WriteMenubarToFile(CDispatchPart& project, std::u16string_view name) {
    const std::u16string stored = StoredName(name);
    const auto elements = RequireObjectProperty(project, u"Elements");
    CMacroValue previous;
    // An element and its area are removed separately, both before the new element of that name is
    // added.
    if (FindElementByName(*elements, stored, previous) != 0) {
        static_cast<void>(DeleteElementByName(*elements, stored, 0));
        RequireMember(CallMethodByName(project, u"DeleteArea", nullptr, CMacroArgSpec().SetWide(stored.c_str())));
    }
    static_cast<void>(AddStoredMenubarElement(*elements, stored));
    plat::ComPtr<CDispatchPart> bar;
    try {
        bar = MenubarNamed(*MenuBars(), HostName(stored));
    } catch (const kelto::CMacroException& error) {
        // A missing menubar raises an error, which becomes a result code here; the not-implemented
        // error alone is passed on to the caller.
        if (IsNotImplementedError(error)) throw;
        kelto::ResetMacroError();
        return definition_file_code::kElementUnreadable;
    }
    try {
        CMacroValue area;
        RequireMember(CallMethodByName(project, u"GetArea", &area, CMacroArgSpec().SetWide(stored.c_str())));
        // The area goes in by reference, so the menubar writes its image straight into it.
        RequireMember(CallMethodByName(*bar, u"WriteTo", nullptr, CMacroArgSpec().SetValueRef(&area)));
    } catch (const kelto::CMacroException& error) {
        return CaughtProjectError(error);
    }
    return definition_file_code::kOk;
}

int32_t CreateMenuFile(std::u16string_view fileName) {
    const auto projects = RequireGlobal(u"Projects");
    CMacroValue added;
    RequireMember(CallMethodByName(*projects, u"Add", &added, CMacroArgSpec().SetWide(kMenuProjectName)));
    CMacroValue project;
    project.Copy(added);
    const auto file = RequireObject(project);
    // A list kept earlier is used as it is; without one, the system project supplies it.
    if (KeptList().GetType() != kelto::macro_type::kArray) KeepMenubarList(nullptr);
    const auto menuBars = MenuBars();
    plat::ComPtr<CDispatchPart> standIn;
    int32_t result = 0;
    try {
        const std::u16string name(fileName);
        // Gives the new project its file name first, so that the plain Save at the end writes to
        // that file.
        RequireMember(CallMethodByName(*file, u"SaveAs", nullptr, CMacroArgSpec().SetWide(name.c_str())));
        // While a stand-in menubar is active the menubar without documents can be rebuilt.
        if (MenubarExists(*menuBars, menubar_name::kNoDocument)) {
            CMacroValue bar;
            AddMenubar(*menuBars, menubar_name::kStandIn, 1, bar);
            standIn = RequireObject(bar);
            CallPlainMethod(*standIn, u"Activate");
        }
        CMacroValue cache;
        CopyKeptMenubars(*file, static_cast<bool>(standIn), cache);
        WriteMenuFileCaption(*file, cache);
        // A failed save becomes result 1 instead of leaving the function, so the project is still
        // closed and the menubar without documents activated again.
        try {
            CallPlainMethod(*file, u"Save");
        } catch (const kelto::CMacroException& error) {
            if (IsNotImplementedError(error)) throw;
            kelto::ResetMacroError();
            result = 1;
        }
    } catch (...) {
        CloseLeftProject(project);
        throw;
    }
    CloseLeftProject(project);
    if (standIn) {
        CallPlainMethod(*MenubarNamed(*menuBars, menubar_name::kNoDocument), u"Activate");
        DeleteMenubar(*standIn);
    }
    return result;
}

bool LoadSubmenuFromMenuFile(CDispatchPart& source, CDispatchPart& target) {
    CMacroValue project;
    try {
        // Elements carry the stored form of a name, so the host's name is converted before the
        // lookup.
        const std::u16string element = HanToZen(ReadTextMember(source, u"Name"));
        const std::u16string fileName = GetRegFileName(u"Menu");
        RequireMember(CallMethodByName(*RequireGlobal(u"Projects"), u"Open", &project,
                                       CMacroArgSpec().SetWide(fileName.c_str()),
                                       CMacroArgSpec().SetLong(definition_open_mode::kMenuReadOnly)));
        const auto elements = RequireObjectProperty(*RequireObject(project), u"Elements");
        CMacroValue found;
        CallDefaultMember(*elements, found, CMacroArgSpec().SetWide(element.c_str()));
        CMacroValue image;
        RequireMember(CallMethodByName(*RequireObject(found), u"Get", &image));
        RequireMember(CallMethodByName(target, u"xvlLoadSubMenu", nullptr, CMacroArgSpec().SetValueRef(&image)));
    } catch (const kelto::CMacroException& error) {
        // The project is closed on both ways out, before the error is passed on or turned into
        // false.
        CloseLeftProject(project);
        if (IsNotImplementedError(error)) throw;
        kelto::ResetMacroError();
        return false;
    }
    CloseLeftProject(project);
    return true;
}

void MakeMenuFileProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    result.SetLong(CreateMenuFile(TextOf(kelto::Dereferenced(*args.GetItem(0)))));
}

void MenubarLoadSubmenuProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const int32_t source = kelto::runtime::ConvertToLong(kelto::Dereferenced(*args.GetItem(1)));
    bool loaded = true;
    if (source == kFromSystemProject || source == kFromMenuFile) {
        // Starts empty, so a menu file opened for this call is closed again by the guard in
        // LoadSubmenus.
        CMacroValue project;
        loaded = LoadSubmenus(*RequireObject(*args.GetItem(0)), project, source) == definition_file_code::kOk;
    }
    // True is given as -1, the Automation form of the value with all bits set.
    result.SetBool(loaded ? -1 : 0);
}

void OnMenubarsLoadSubmenuProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const bool loaded = LoadSubmenuFromMenuFile(*RequireObject(*args.GetItem(0)), *RequireObject(*args.GetItem(1)));
    result.SetBool(loaded ? -1 : 0);
}

}  // namespace klib
