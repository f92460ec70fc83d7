/*
 * Answers a request for a pop-up menu with a bar kept in the host's own MenuBars collection.
 * GetPopupMenuProcedure asks the collection whether the bar exists, has BuildMacroEditBar create
 * it if not, and then fetches it by name in either case. Nothing is cached here, so the host's
 * collection is the only state. Each call on a host object is checked through RequireMember or a
 * helper built on it, except the final fetch.
 */
#include "library/file/macro_edit_popup.h"

#include "library/file/macro_value_reading.h"
#include "library/file/system_project_element.h"
#include "library/frame/late_bound_call.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

constexpr int32_t kMacroEditKind = 1;
constexpr int32_t kPopupBarType = 2;
constexpr const char16_t* kMacroEditBar = u"DlgMacroEdit";

struct PopupEntry {
    const char16_t* caption;  // null: a separator
    const char16_t* name;
};

// The order here is the order in the menu. The name becomes the item's Name property, so it is
// separate from the caption the user sees.
constexpr PopupEntry kMacroEditEntries[] = {
    {u"元に戻す(&U)", u"Undo"},   {nullptr, nullptr},        {u"切り取り(&T)", u"Cut"},
    {u"ｺﾋﾟｰ(&C)", u"Copy"},       {u"貼り付け(&P)", u"Paste"}, {u"削除(&D)", u"Delete"},
    {nullptr, nullptr},           {u"すべて選択(&A)", u"SelectAll"}, {nullptr, nullptr},
    {u"ﾍﾙﾌﾟ(&H)", u"Help"},
};

// Raises the member-not-found error both when the property is missing and when it holds no object,
// so callers can dereference the answer without a check.
DispatchPtr ObjectMember(kelto::CDispatchPart& object, const char16_t* name) {
    CMacroValue value;
    ReadMember(object, name, value);
    DispatchPtr member = ObjectOf(value);
    RequireMember(static_cast<bool>(member));
    return member;
}

void BuildMacroEditBar(kelto::CDispatchPart& menuBars) {
    // The module first: a host without it gets no bar, rather than one without its macros.
    const DispatchPtr module = SystemProjectElementObject(u"Popm");
    RequireMember(static_cast<bool>(module));
    CMacroValue added;
    RequireMember(CallMethodByName(menuBars, u"Add", &added, CMacroArgSpec().SetWide(kMacroEditBar),
                                   CMacroArgSpec().SetLong(kPopupBarType)));
    const DispatchPtr bar = ObjectOf(added);
    RequireMember(static_cast<bool>(bar));
    const DispatchPtr menus = ObjectMember(*bar, u"Menus");
    for (const PopupEntry& entry : kMacroEditEntries) {
        // A separator has no caption, name or macros, so the rest of the loop body is skipped for
        // it.
        if (!entry.caption) {
            RequireMember(CallMethodByName(*menus, u"AddSeparator", nullptr, CMacroArgSpec().SetLong(1)));
            continue;
        }
        CMacroValue item;
        RequireMember(CallMethodByName(*menus, u"AddItem", &item, CMacroArgSpec().SetWide(entry.caption),
                                       CMacroArgSpec().SetWide(u""), CMacroArgSpec().SetLong(0),
                                       CMacroArgSpec().SetLong(1)));
        // This is the new menu item. It hides the outer `added`, which holds the bar.
        const DispatchPtr added = ObjectOf(item);
        RequireMember(static_cast<bool>(added));
        RequireMember(PutPropertyByName(*added, u"Name", CMacroArgSpec().SetWide(entry.name)));
        const DispatchPtr macros = ObjectMember(*added, u"Macros");
        RequireMember(CallMethodByName(*macros, u"ReadFrom", nullptr, CMacroArgSpec().SetObject(module.Get())));
    }
}

}  // namespace

void GetPopupMenuProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    // For another kind `result` is left as the caller passed it, and the host is not asked for
    // anything.
    if (Dereferenced(*args.GetItem(0)).ToLong() != kMacroEditKind) return;
    const DispatchPtr menuBars = RequiredGlobal(u"MenuBars");
    CMacroValue existing;
    RequireMember(CallMethodByName(*menuBars, u"IsExisted", &existing, CMacroArgSpec().SetWide(kMacroEditBar)));
    // A bar that is already there is used as it stands; its entries are not compared with the
    // table above.
    if (!Dereferenced(existing).ToBool()) BuildMacroEditBar(*menuBars);
    CallDefaultMember(*menuBars, result, CMacroArgSpec().SetWide(kMacroEditBar));
}

}  // namespace klib
