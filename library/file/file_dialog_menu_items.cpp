/*
 * Holds the fixed texts of the file dialogs' pop-up menu items and puts items and separators into
 * a host menu through late-bound calls. A caller picks one of the constants, or the viewer item
 * chosen by host edition, and passes it with a position to the adding function. That function
 * creates the entry, names it and loads its macros.
 */
#include "library/file/file_dialog_menu_items.h"

#include <string>

#include "library/file/macro_value_reading.h"
#include "library/frame/host_edition.h"
#include "library/frame/late_bound_call.h"
#include "library/startup/element_macros.h"

namespace klib {

namespace file_dialog_item {
// The extern declarations in the header give these const objects external linkage; without them
// each would be local to this file. The views point at string literals, which last for the whole
// program.
const FileDialogMenuItem kRemove{u"Remove", u"削除(&D)", u"選択されているファイルまたはフォルダを削除します。", u"Fdel"};
const FileDialogMenuItem kRename{u"Rename", u"名前の変更(&M)", u"選択されているファイルまたはフォルダ名を変更します。",
                                 u"Fren"};
const FileDialogMenuItem kShellExec{u"ShellExec", u"起動編集(&E)", u"関連付けられたｱﾌﾟﾘｹｰｼｮﾝを起動します。", u"Fexec"};
const FileDialogMenuItem kProperty{u"Property", u"文書情報(&J)...", u"選択されているﾌｧｲﾙの文書情報を表示します。",
                                   u"Fprop"};
const FileDialogMenuItem kFindFile{u"FindFile", u"ﾌｧｲﾙ名検索(&F)...", u"指定した名前のﾌｧｲﾙを検索し、一覧表示します。",
                                   u"Ffind"};
const FileDialogMenuItem kRegist{u"Regist", u"登録(&A)", u" ", u"Ffreg"};
const FileDialogMenuItem kEdit{u"Edit", u"編集(&E)...", u" ", u"Fflst"};
}  // namespace file_dialog_item

// The two items differ only in caption, so name, message and macros are the same in every edition.
// The edition is looked up on each call, and any edition other than kHome gets the half-width
// caption.
const FileDialogMenuItem& ViewerMenuItem() {
    static constexpr std::u16string_view kMessage = u"選択されているファイルのビューアを表示します。";
    static const FileDialogMenuItem kHome{u"Viewer", u"ビューア(&V)...", kMessage, u"Fview"};
    static const FileDialogMenuItem kSchool{u"Viewer", u"ﾋﾞｭｰｱ(&V)...", kMessage, u"Fview"};
    return StoredHostEdition() == host_edition::kHome ? kHome : kSchool;
}

plat::ComPtr<kelto::CDispatchPart> AddFileDialogMenuItem(kelto::CDispatchPart& menus, const FileDialogMenuItem& item,
                                                         int32_t mode) {
    // SetWide receives a bare pointer and a string_view does not promise a closing null, so the
    // texts are copied into strings that live until the calls are done.
    const std::u16string caption(item.caption);
    const std::u16string name(item.name);
    const std::u16string message(item.message);
    kelto::CMacroValue added;
    RequireMember(CallMethodByName(menus, u"AddItem", &added, kelto::CMacroArgSpec().SetWide(caption.c_str()),
                                   kelto::CMacroArgSpec().SetWide(u""), kelto::CMacroArgSpec().SetLong(0),
                                   kelto::CMacroArgSpec().SetLong(mode)));
    const plat::ComPtr<kelto::CDispatchPart> entry = ObjectOf(added);
    // Checked before the entry is used, which is why callers can rely on a non-null result.
    RequireMember(static_cast<bool>(entry));
    RequireMember(PutPropertyByName(*entry, u"Name", kelto::CMacroArgSpec().SetWide(name.c_str())));
    RequireMember(PutPropertyByName(*entry, u"Message", kelto::CMacroArgSpec().SetWide(message.c_str())));
    LoadElementMacros(*entry, item.macroElement);
    return entry;
}

void AddMenuSeparator(kelto::CDispatchPart& menus, int32_t mode) {
    RequireMember(CallMethodByName(menus, u"AddSeparator", nullptr, kelto::CMacroArgSpec().SetLong(mode)));
}

// A host without IsExisted raises an error instead of answering false, so false really means there
// is no such menu bar.
bool MenuBarExists(kelto::CDispatchPart& menuBars, const char16_t* name) {
    kelto::CMacroValue answer;
    RequireMember(CallMethodByName(menuBars, u"IsExisted", &answer, kelto::CMacroArgSpec().SetWide(name)));
    return kelto::Dereferenced(answer).ToBool();
}

}  // namespace klib
