/*
 * Holds two values for the life of the process, the file dialog's type and the save dialog's
 * option record, and lets macro procedures set, read and reset them. The option procedure packs
 * its arguments into one array with keys 1 to 10, and the reading procedure copies those items
 * back through the caller's references. Reading does not use the record up: it stays until it is
 * replaced or reset. The quoting of names for messages stands apart and uses no held state.
 */
#include "library/file/save_dialog_options.h"

#include "common/runtime/macro_array.h"
#include "library/file/menu_file_title.h"
#include "library/frame/macro_array_access.h"
#include "library/frame/macro_text_value.h"

namespace klib {
namespace {

constexpr size_t kLongestQuotedName = 40;
constexpr uint32_t kSaveOptionItems = 10;

std::u16string& HeldDialogType() {
    static std::u16string type;
    return type;
}

kelto::CMacroValue& HeldSaveOption() {
    static kelto::CMacroValue record;
    return record;
}

}  // namespace

void SetFileDialogType(std::u16string_view type) { HeldDialogType() = type; }
std::u16string FileDialogType() { return HeldDialogType(); }

// The reference is to the one held record, so a later set or reset changes what its holder sees.
const kelto::CMacroValue& SaveDialogOption() { return HeldSaveOption(); }
void ResetSaveDialogOption() { HeldSaveOption().Clear(); }

void SetSaveDialogOption(const kelto::CMacroValue& record) {
    // Copied before the held record is cleared, because the argument may be that very record, as
    // SaveDialogOption returns it; clearing first would lose its items.
    kelto::CMacroValue copy;
    copy.Copy(record);
    HeldSaveOption().Clear();
    HeldSaveOption().Copy(copy);
}

std::u16string DisplayNameForMessage(std::u16string_view name) {
    // Cut before the ampersands are doubled, so the limit counts the name's own units and no
    // doubled pair is split. A name of 40 units stays whole; one of 41 keeps 40 and gets "...".
    std::u16string shown(name.substr(0, kLongestQuotedName));
    if (name.size() > kLongestQuotedName) shown += u"...";
    return u"'" + EscapeMenuAmpersands(shown) + u"'";
}

void FilerSetDialogTypeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    SetFileDialogType(TextOf(*args.GetItem(0)));
}

void FilerGetDialogTypeProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetTextValue(result, FileDialogType());
}

void FilerSetSaveDialogOptionProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    kelto::CMacroValue record;
    record.MakeArray();
    // The index counts from 0 and the keys from 1, so indexes 7, 8 and 9 are the optional items 8,
    // 9 and 10. An empty argument among the first seven has no default and is stored as empty.
    for (uint32_t i = 0; i < kSaveOptionItems; ++i) {
        kelto::CMacroValue item;
        if (i < args.GetCount() && !IsEmptyValue(kelto::Dereferenced(*args.GetItem(i)))) {
            item.Copy(kelto::Dereferenced(*args.GetItem(i)));
        } else if (i == 7) {
            item.SetBool(0);
        } else if (i == 8) {
            item.SetLong(0);
        } else if (i == 9) {
            SetTextValue(item, u"");
        } else {
            item.Copy(kelto::Dereferenced(*args.GetItem(i)));
        }
        SetArrayItemByIndex(*record.GetArray(), static_cast<int32_t>(i + 1), item);
    }
    SetSaveDialogOption(record);
}

void FilerResetSaveDialogOptionProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { ResetSaveDialogOption(); }

void FilerGetSaveDialogOptionProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const kelto::CMacroValue& record = SaveDialogOption();
    if (record.GetType() != kelto::macro_type::kArray || !record.GetArray()) {
        result.SetBool(0);
        return;
    }
    constexpr uint32_t kRequiredItems = 7;
    for (uint32_t i = 0; i < kSaveOptionItems && i < args.GetCount(); ++i) {
        // The type is tested below on the argument itself, before its reference is followed, so a
        // passed variable that is still empty gets its item.
        kelto::CMacroValue& argument = *args.GetItemAt(i);
        // Items 8 to 10 go only into arguments the caller passed.
        if (i >= kRequiredItems && argument.GetType() == kelto::macro_type::kEmpty) continue;
        const kelto::CMacroValue* item = record.GetArray()->Find(kelto::MacroArray::Key{static_cast<int32_t>(i + 1)});
        kelto::CMacroValue& target = kelto::Dereferenced(argument);
        // Cleared first, so an item the record lacks leaves the argument empty instead of keeping
        // its old value.
        target.Clear();
        if (item) target.Copy(*item);
    }
    result.SetBool(1);
}

void GetDisplayNameProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    SetTextValue(result, DisplayNameForMessage(TextOf(*args.GetItem(0))));
}

}  // namespace klib
