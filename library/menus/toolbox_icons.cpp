/*
 * Makes and holds two icon tables, one small and one large, each created when first asked for and
 * then shared by later callers until released. A new table opens the edition's static icon file
 * and gets its colour count and size; the user's icons are opened in a separate step, which a flag
 * per table keeps from being repeated. Other code can ask for a table, or peek without creating
 * one.
 */
#include "library/menus/toolbox_icons.h"

#include "common/macro_args.h"
#include "library/file/document_management.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/global_object_access.h"
#include "library/frame/host_edition.h"
#include "library/frame/late_bound_call.h"
#include "library/menus/grayout_startup.h"
#include "library/menus/toolbox_state.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kHomeIconColors = 256;
constexpr int32_t kSchoolIconColors = 16;

// The host's folder followed directly by the edition's static icon file.
std::u16string StaticIconFile() {
    const auto application = GetApplication();
    CMacroValue path;
    RequireMember(application && GetPropertyByName(*application, u"Path", path));
    // An edition other than kHome gets the second file, matching the 16 colours chosen in
    // MakeIconTable.
    const bool home = StoredHostEdition() == host_edition::kHome;
    return TextOf(path) + (home ? u"KEH_QIC.TBL" : u"KES_QIC.TBL");
}

plat::ComPtr<kelto::CDispatchPart> MakeIconTable(int32_t size) {
    auto table = CreateThroughMacroEngine(u"VL.IconTable.1");
    const std::u16string file = StaticIconFile();
    RequireMember(CallMethodByName(*table, u"OpenStaticIcon", nullptr, CMacroArgSpec().SetWide(file.c_str())));
    const int32_t colors = StoredHostEdition() == host_edition::kHome ? kHomeIconColors : kSchoolIconColors;
    RequireMember(PutPropertyByName(*table, u"CurrentColor", CMacroArgSpec().SetLong(colors)));
    SetIconSize(*table, size);
    return table;
}

void OpenUserIcons(kelto::CDispatchPart& table, int32_t& flag) {
    if (flag != 0) return;
    const std::u16string file = GetRegFileName(u"ToolBox");
    RequireMember(CallMethodByName(table, u"OpenUserIcon", nullptr, CMacroArgSpec().SetWide(file.c_str())));
    // Set only once the call has succeeded, so a failed opening is tried again next time.
    flag = 1;
}

// The two tables, released by the library object's end: kept in storage that outlives the
// process's static destruction, so that nothing is let go after the host has gone.
struct IconTables {
    plat::ComPtr<kelto::CDispatchPart> small;
    plat::ComPtr<kelto::CDispatchPart> large;
};

IconTables& HeldIconTables() {
    static IconTables* const tables = new IconTables();
    return *tables;
}

}  // namespace

plat::ComPtr<kelto::CDispatchPart> GetSmallIconTable() {
    plat::ComPtr<kelto::CDispatchPart>& table = HeldIconTables().small;
    // Stored only after MakeIconTable returns, so a failure there leaves the slot empty and the
    // next call starts over.
    if (!table) table = MakeIconTable(kSmallIconSize);
    return table;
}

plat::ComPtr<kelto::CDispatchPart> GetLargeIconTable() {
    plat::ComPtr<kelto::CDispatchPart>& table = HeldIconTables().large;
    if (!table) table = MakeIconTable(kLargeIconSize);
    return table;
}

// Borrowed pointers: null while no table is held, and no reference is taken for the caller.
kelto::CDispatchPart* PeekSmallIconTable() { return HeldIconTables().small.Get(); }
kelto::CDispatchPart* PeekLargeIconTable() { return HeldIconTables().large.Get(); }

void ReleaseIconTables() {
    // A caller's own reference keeps a table alive past this; the next Get call makes a new one.
    HeldIconTables().small = {};
    HeldIconTables().large = {};
}

void OpenUserIconTables() {
    ToolboxState& state = TheToolboxState();
    OpenUserIcons(*GetSmallIconTable(), state.iconOpenFlag);
    OpenUserIcons(*GetLargeIconTable(), state.largeIconOpenFlag);
}

void SetIconSize(kelto::CDispatchPart& table, int32_t size) {
    RequireMember(PutPropertyByName(table, u"CurrentSize", CMacroArgSpec().SetLong(size)));
}

void GetIconTableProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    // The macro result needs its own reference, as the temporary pointer gives its up at the end
    // of the statement.
    result.SetObject(GetSmallIconTable().Get(), kelto::macro_ref::kAddRef);
}

}  // namespace klib
