/*
 * Brings the items of a popup menu into line with KeltoStatus: enabled state, caption, check mark
 * and message. GrayoutMenus walks the popup's direct items and passes commands to
 * UpdateCommandItem and submenus to UpdateSubmenuItem; unless a special rule applies, GrayoutMenu
 * then does the work for named commands. A submenu without a command of its own is enabled when
 * AnyEnabled finds an enabled command inside it. FillObjectMenu separately rebuilds the menu of
 * the selected object's verbs. Menu collections count from 1 throughout.
 */
#include "library/menus/menu_loop.h"

#include <algorithm>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/file/function_mode.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_array_access.h"
#include "library/frame/procedure_call.h"
#include "library/menus/command_by_name.h"
#include "library/menus/grayout_modes.h"
#include "library/menus/menu_loop_events.h"
#include "library/menus/menu_loop_walk.h"
#include "library/startup/edition_menu_rules.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CDispatchPart;
using kelto::CMacroArgSpec;
using kelto::CMacroString;
using kelto::CMacroValue;
using PartPtr = plat::ComPtr<CDispatchPart>;

// Grayout statuses of KeltoStatus.
constexpr int32_t kEnabled = 1;
// Leaves the item as it is. GetCheckStatus uses the same value for a check mark that is to stay.
constexpr int32_t kNoOpinion = 2;
// Kinds of a menu item's command.
constexpr int32_t kByName = 1;
// Macro items are judged by the one id kMacroExecutionCommand, and their caption is renewed by the
// item's name and not by its command.
constexpr int32_t kMacro = 2;
// A function mode in which the command "BFH" may run.
constexpr int32_t kFunctionModeForBfh = 10;

// An absent property raises an error here and is not read as false.
bool BoolProperty(CDispatchPart& object, const char16_t* name) {
    CMacroValue value;
    if (!GetPropertyByName(object, name, value)) RaiseMissingMember();
    return value.ToBool();
}

void PutProperty(CDispatchPart& object, const char16_t* name, const CMacroArgSpec& value) {
    if (!PutPropertyByName(object, name, value)) RaiseMissingMember();
}

PartPtr ItemAt(CDispatchPart& menus, int32_t index) {
    CMacroValue item;
    CallDefaultMember(menus, item, CMacroArgSpec().SetLong(index));
    return RequireObject(item);
}

// Sets the item's enabled state when the status gives one that differs; the status itself.
int32_t ApplyStatus(CDispatchPart& item, int32_t status) {
    // Status 2 changes nothing, 1 enables, and any other value, such as 0, disables. The property
    // is written only when it differs, which spares the host needless changes.
    if (status == kNoOpinion) return status;
    const bool enabled = status == kEnabled;
    if (BoolProperty(item, u"Enabled") != enabled) PutProperty(item, u"Enabled", CMacroArgSpec().SetBool(enabled));
    return status;
}

// A string answer of KeltoStatus replaces the item's text.
void RenewText(CDispatchPart& item, const char16_t* property, CMacroValue& answer) {
    if (answer.GetType() != kelto::macro_type::kString) return;
    CMacroString text;
    answer.ToString(text);
    PutProperty(item, property, CMacroArgSpec().SetString(text));
}

// The popup's items belong to the menu named "Word", which the edition's rules decide.
bool IsWordMenu(CDispatchPart& menus) {
    CMacroValue parent;
    // A popup without a parent object is simply not the Word menu; no error is raised.
    if (!GetPropertyByName(menus, u"PARENT", parent) || !kelto::IsObjectValue(parent, 2)) return false;
    CMacroValue name;
    CMacroString text;
    // Without a NAME the text stays empty and the comparison below fails.
    if (GetPropertyByName(*RequireObject(parent), u"NAME", name)) name.ToString(text);
    return text.IsEqualWide(u"Word");
}

// The cases are tried in order and the first that fits ends the work, so their order decides which
// rule wins.
void UpdateCommandItem(CDispatchPart& item, int32_t firstColumn, bool wordMenu) {
    const CMacroString command = MenuText(item, u"Command");
    // Comes before the Word menu test, so the restriction also holds for an AHU item inside that
    // menu.
    if (command.IsEqualWide(u"AHU") && IsComponentStatusRestricted()) {
        SetAhuItemEnabled(item, command.View(), false);
        return;
    }
    // Items of the Word menu are left to the edition's rules: neither the BFH rule nor GrayoutMenu
    // is applied to them here.
    if (wordMenu) {
        UpdateEditionMenuItem(item, command.View(), GetFunctionMode());
        UpdateRodmausMenuItem(item, command.View());
        return;
    }
    // Outside mode 10 the item is disabled without asking KeltoStatus. In mode 10 it goes on to
    // GrayoutMenu like other commands.
    if (command.IsEqualWide(u"BFH") && GetFunctionMode() != kFunctionModeForBfh) {
        PutProperty(item, u"ENABLED", CMacroArgSpec().SetBool(0));
        return;
    }
    static_cast<void>(GrayoutMenu(item, command, firstColumn));
}

// Declared ahead because RebuildObjectMenu needs it, while its definition follows the helpers it
// is built from.
void FillObjectMenu(CDispatchPart& menus);

// The object menu's submenu is filled anew from the selected object's verbs.
void RebuildObjectMenu(CDispatchPart& item, const CMacroString& command) {
    if (!command.IsEqualWide(u"AMN")) return;
    FillObjectMenu(*RequireObjectProperty(item, u"Menus"));
}

void UpdateSubmenuItem(CDispatchPart& item, int32_t firstColumn) {
    // When UpdateDictionaryMenu answers true it has dealt with the item, and nothing below may
    // touch it.
    if (UpdateDictionaryMenu(item)) return;
    CMacroValue kind;
    if (!GetPropertyByName(item, u"CommandType", kind)) RaiseMissingMember();
    if (kind.ToLong() == kByName) {
        const CMacroString command = MenuText(item, u"Command");
        // Status 0 means the item is disabled, so its submenu is not rebuilt. Both 1 and 2 let the
        // rebuild go ahead.
        if (GrayoutMenu(item, command, firstColumn) != 0) RebuildObjectMenu(item, command);
        return;
    }
    // A submenu without a named command has no status of its own, so its state follows from its
    // contents.
    const auto submenu = RequireObjectProperty(item, u"Menus");
    const bool enabled = GetMenuEnabled(*submenu);
    if (BoolProperty(item, u"Enabled") != enabled) PutProperty(item, u"Enabled", CMacroArgSpec().SetBool(enabled));
}

bool AnyEnabled(CDispatchPart& menus, CDispatchPart& status, int depth) {
    // Bounds the recursion: the top menu is depth 0 and menus down to kMaxMenuDepth are searched.
    // Anything deeper counts as not enabled.
    if (depth > kMaxMenuDepth) return false;
    const int32_t count = RequireLongProperty(menus, u"Count");
    for (int32_t i = 1; i <= count; ++i) {
        const auto item = ItemAt(menus, i);
        const int32_t type = RequireLongProperty(*item, u"TYPE");
        if (type == menu_item_type::kCommand) {
            const CMacroString command = MenuText(*item, u"Command");
            // The state is sought by command name first, then by the macro id for a macro item
            // without a command. An item that fits neither keeps kNoOpinion.
            int32_t state = kNoOpinion;
            if (!command.View().empty()) {
                state = GrayoutStatusOfName(status, command);
            } else if (RequireLongProperty(*item, u"CommandType") == kMacro) {
                state = GrayoutStatusOfId(status, kMacroExecutionCommand);
            }
            // With no opinion from KeltoStatus, the item's present Enabled property decides.
            if (state == kNoOpinion) state = BoolProperty(*item, u"Enabled") ? kEnabled : 0;
            // One enabled command is enough, so the search stops here and the remaining items are
            // not queried.
            if (state == kEnabled) return true;
        } else if (type == menu_item_type::kSubmenu) {
            // The search goes into the submenu whatever the submenu item's own Enabled property
            // says.
            if (AnyEnabled(*RequireObjectProperty(*item, u"Menus"), status, depth + 1)) return true;
        }
    }
    return false;
}

PartPtr ObjectArgument(kelto::CMacroArgs& args, uint32_t index) { return RequireObject(*args.GetItem(index)); }

int32_t MenuCount(CDispatchPart& menus) { return RequireLongProperty(menus, u"Count"); }

// Deletes the items for which `remove` is true, last first so that the indexes stay valid.
template <class Remove>
void DeleteItems(CDispatchPart& menus, Remove&& remove) {
    for (int32_t i = MenuCount(menus); i >= 1; --i) {
        if (!remove(*ItemAt(menus, i))) continue;
        if (!CallMethodByName(menus, u"Delete", nullptr, CMacroArgSpec().SetLong(i))) RaiseMissingMember();
    }
}

// The caller supplies the caption; the internal name, message and help context all come from
// KeltoStatus by the command id.
void AddItemForCommand(CDispatchPart& menus, const CMacroString& caption, int32_t id) {
    const auto status = RequireGlobal(u"KeltoStatus");
    CMacroValue name;
    if (!CallMethodByName(*status, u"GetName", &name, CMacroArgSpec().SetLong(id),
                          CMacroArgSpec().SetLong(command_name_kind::kInternal))) {
        RaiseMissingMember();
    }
    CMacroString nameText;
    name.ToString(nameText);
    CMacroValue added;
    // The final 2 equals menu_insert_mode::kBeforeCurrent, so the item goes in before the menu's
    // current item.
    if (!CallMethodByName(menus, u"AddItem", &added, CMacroArgSpec().SetString(caption),
                          CMacroArgSpec().SetString(nameText), CMacroArgSpec().SetLong(0), CMacroArgSpec().SetLong(2))) {
        RaiseMissingMember();
    }
    const auto item = RequireObject(added);
    CMacroValue help;
    if (!CallMethodByName(*status, u"GetHelpText", &help, CMacroArgSpec().SetLong(id),
                          CMacroArgSpec().SetLong(command_name_kind::kId))) {
        RaiseMissingMember();
    }
    CMacroString helpText;
    help.ToString(helpText);
    PutProperty(*item, u"Message", CMacroArgSpec().SetString(helpText));
    CMacroValue context;
    if (!CallMethodByName(*status, u"GetHelpContextID", &context, CMacroArgSpec().SetLong(id),
                          CMacroArgSpec().SetLong(3))) {
        RaiseMissingMember();
    }
    PutProperty(*item, u"HelpContextID", CMacroArgSpec().SetLong(context.ToLong()));
}

// The caption is fetched here because AddItemForCommand looks up everything but the caption
// itself.
void AddFallbackItem(CDispatchPart& menus) {
    const auto status = RequireGlobal(u"KeltoStatus");
    CMacroValue caption;
    if (!CallMethodByName(*status, u"GetMenuCaption", &caption, CMacroArgSpec().SetLong(kObjectMenuFallbackCommand),
                          CMacroArgSpec().SetLong(3))) {
        RaiseMissingMember();
    }
    CMacroString text;
    caption.ToString(text);
    AddItemForCommand(menus, text, kObjectMenuFallbackCommand);
}

void AddSeparator(CDispatchPart& menus) {
    // The 2 is again the insert mode kBeforeCurrent, as for the items.
    if (!CallMethodByName(menus, u"AddSeparator", nullptr, CMacroArgSpec().SetLong(2))) RaiseMissingMember();
}

// The selected object's verbs; an empty value when no document is open.
void SelectedObjectVerbs(CMacroValue& verbs) {
    const auto document = GetGlobalObject(u"Document");
    if (!document) return;
    CMacroValue frame;
    // Only the first frame selection is asked, so the verbs are those of one object even when
    // several are selected.
    if (!GetPropertyByName(*document, u"FrameSelections", frame, CMacroArgSpec().SetLong(1))) RaiseMissingMember();
    if (!GetPropertyByName(*RequireObject(frame), u"Verbs", verbs)) RaiseMissingMember();
}

// The empty value left when no document is open counts as 0 verbs. The cap keeps the command ids
// between kFirstVerbCommand and kFirstVerbCommand + kMaxObjectVerbs - 1.
int32_t VerbCount(const CMacroValue& verbs) {
    if (verbs.GetType() != kelto::macro_type::kArray || !verbs.GetArray()) return 0;
    return static_cast<int32_t>(std::min<uint32_t>(verbs.GetArray()->Count(), kMaxObjectVerbs));
}

void FillObjectMenu(CDispatchPart& menus) {
    CMacroValue verbs;
    SelectedObjectVerbs(verbs);
    const int32_t count = VerbCount(verbs);
    // The ANE item survives both branches below, so it is never deleted and made again.
    const auto keeps = [](CDispatchPart& item) { return MenuText(item, u"Command").IsEqualWide(u"ANE"); };
    if (count == 0) {
        // Without verbs the separators go as well, since there is nothing left to set apart. If no
        // ANE item remains, the fallback keeps the menu from being empty.
        DeleteItems(menus, [&](CDispatchPart& item) { return !keeps(item); });
        if (MenuCount(menus) == 0) AddFallbackItem(menus);
        return;
    }
    // Separators are spared here, so a separator from an earlier filling is used again and they do
    // not pile up.
    DeleteItems(menus, [&](CDispatchPart& item) {
        return !keeps(item) && RequireLongProperty(item, u"TYPE") != menu_item_type::kSeparator;
    });
    // With 0 items left, the fallback and a separator are added; with 1, only a separator. With 2
    // or more, such as ANE and its separator, the menu is ready for the verbs.
    const int32_t left = MenuCount(menus);
    if (left == 0) {
        AddFallbackItem(menus);
        AddSeparator(menus);
    } else if (left == 1) {
        AddSeparator(menus);
    }
    // Verbs go in from last to first, each with the insert mode "before current". The id follows
    // the verb's position and not the order of insertion: of three verbs, the third gets
    // kFirstVerbCommand + 2 and the first kFirstVerbCommand.
    for (int32_t i = count; i >= 1; --i) {
        CMacroValue verb;
        static_cast<void>(GetArrayItem(verbs, verb, CMacroArgSpec().SetLong(i)));
        CMacroString caption;
        verb.ToString(caption);
        AddItemForCommand(menus, caption, kFirstVerbCommand + i - 1);
    }
}

}  // namespace

// Renews the caption, then for named commands the message and check mark, and last the enabled
// state. The status is returned so that UpdateSubmenuItem can tell whether to rebuild a submenu.
int32_t GrayoutMenu(CDispatchPart& item, const CMacroString& command, int32_t firstColumn) {
    const auto status = RequireGlobal(u"KeltoStatus");
    const int32_t kind = RequireLongProperty(item, u"CommandType");
    const CMacroString name = MenuText(item, u"Name");
    const CMacroString caption = MenuText(item, u"Caption");
    if (kind == kByName || kind == kMacro) {
        CMacroValue renewed;
        if (!CallMethodByName(*status, u"RenewMenuCaption", &renewed,
                              CMacroArgSpec().SetString(kind == kByName ? command : name), CMacroArgSpec().SetLong(command_name_kind::kInternal),
                              CMacroArgSpec().SetString(caption), CMacroArgSpec().SetLong(kind),
                              CMacroArgSpec().SetLong(firstColumn))) {
            RaiseMissingMember();
        }
        RenewText(item, u"Caption", renewed);
    }
    if (kind == kByName) {
        CMacroValue renewed;
        if (!CallMethodByName(*status, u"RenewHelpText", &renewed, CMacroArgSpec().SetString(command),
                              CMacroArgSpec().SetLong(command_name_kind::kInternal),
                              CMacroArgSpec().SetString(MenuText(item, u"Message")))) {
            RaiseMissingMember();
        }
        RenewText(item, u"Message", renewed);
        CMacroValue check;
        if (!CallMethodByName(*status, u"GetCheckStatus", &check, CMacroArgSpec().SetString(command),
                              CMacroArgSpec().SetLong(command_name_kind::kInternal))) {
            RaiseMissingMember();
        }
        const int32_t checked = check.ToLong();
        // A check value of 2 keeps the present mark; any other is written only when it differs
        // from the item's.
        if (checked != kNoOpinion && checked != RequireLongProperty(item, u"Checked")) {
            PutProperty(item, u"Checked", CMacroArgSpec().SetLong(checked));
        }
        return ApplyStatus(item, GrayoutStatusOfName(*status, command));
    }
    // Macros get neither a renewed message nor a check mark, as those are asked for by command
    // name.
    if (kind == kMacro) return ApplyStatus(item, GrayoutStatusOfId(*status, kMacroExecutionCommand));
    // Items of any other command kind are left untouched.
    return kNoOpinion;
}

bool GetMenuEnabled(CDispatchPart& menus) {
    // Set only when the walk completes its search, so a walk that is broken off answers false.
    bool enabled = false;
    GuardedMenuWalk([&] { enabled = AnyEnabled(menus, *RequireGlobal(u"KeltoStatus"), 0); });
    return enabled;
}

void GrayoutMenus(kelto::CMacroArgs& args, CMacroValue&) {
    // Comes before anything is read, so with the grayout disabled even the arguments are not
    // looked at.
    if (IsGrayoutDisabled()) return;
    const auto menus = ObjectArgument(args, 0);
    // Asked once for the whole popup, since the answer depends on the parent and not on the single
    // items.
    const bool wordMenu = IsWordMenu(*menus);
    static_cast<void>(GuardedMenuWalk([&] {
        int32_t firstColumn = 1;
        const int32_t count = MenuCount(*menus);
        for (int32_t i = 1; i <= count; ++i) {
            const auto item = ItemAt(*menus, i);
            // firstColumn is 1 until the first item with Break set, and that item already belongs
            // to the next column. With Break on the third of four items, the values are 1, 1, 0,
            // 0. It never returns to 1, so Break is not read again.
            if (firstColumn == 1 && BoolProperty(*item, u"Break")) firstColumn = 0;
            // Types other than command and submenu, separators among them, only take part in the
            // column test above.
            const int32_t type = RequireLongProperty(*item, u"TYPE");
            if (type == menu_item_type::kCommand) {
                UpdateCommandItem(*item, firstColumn, wordMenu);
            } else if (type == menu_item_type::kSubmenu) {
                UpdateSubmenuItem(*item, firstColumn);
            }
        }
    }));
}

void GrayoutMenuProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    CMacroString command;
    args.GetItem(1)->ToString(command);
    // The third argument is optional; without it the item is taken to stand in the first column.
    const int32_t firstColumn = args.GetCount() > 2 ? args.GetItem(2)->ToLong() : 1;
    result.SetLong(GrayoutMenu(*ObjectArgument(args, 0), command, firstColumn));
}

void GetMenuEnabledProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    result.SetBool(GetMenuEnabled(*ObjectArgument(args, 0)));
}

// Argument 0 is the menu item, whose "Menus" are refilled. RebuildObjectMenu does nothing for a
// command other than AMN.
void MenuSpecial(kelto::CMacroArgs& args, CMacroValue&) {
    CMacroString command;
    args.GetItem(1)->ToString(command);
    const auto item = ObjectArgument(args, 0);
    static_cast<void>(GuardedMenuWalk([&] { RebuildObjectMenu(*item, command); }));
}

// Argument 0 is the menu collection itself, so it is filled directly and no command is checked,
// unlike in MenuSpecial.
void OnModifyObjectMenu(kelto::CMacroArgs& args, CMacroValue&) {
    const auto menus = ObjectArgument(args, 0);
    static_cast<void>(GuardedMenuWalk([&] { FillObjectMenu(*menus); }));
}

// Takes the menu, the caption and the command id. No GuardedMenuWalk surrounds the call, so an
// error raised while adding reaches the calling macro code.
void AddPrevMenuItem(kelto::CMacroArgs& args, CMacroValue&) {
    CMacroString caption;
    args.GetItem(1)->ToString(caption);
    AddItemForCommand(*ObjectArgument(args, 0), caption, args.GetItem(2)->ToLong());
}

}  // namespace klib
