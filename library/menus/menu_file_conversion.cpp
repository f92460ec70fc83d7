/*
 * Brings an old menu definition file to the newer layout. The entry point reopens the file, builds
 * a new menubar list from the reference caption, then passes every stored menubar through a
 * temporary host menubar where its items are converted recursively. The list goes into the
 * captions and the file is saved only after all menubars have been converted. Reading and
 * converting share one error path, storing and saving another, so the returned code tells which
 * half failed.
 */
#include "library/menus/menu_file_conversion.h"

#include <string>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "common/runtime/value_convert.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/menus/definition_file_access.h"
#include "library/menus/definition_file_codes.h"
#include "library/menus/menu_file_update.h"
#include "library/menus/menubar_file.h"
#include "library/menus/toolbox_calls.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CDispatchPart;
using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

// Two separate numberings follow: the first two constants are compared with an item's TYPE, the
// next three with its CommandType. The values overlap, so they must not be mixed.
constexpr int32_t kCommandItem = 1;
constexpr int32_t kSubmenuItem = 2;
constexpr int32_t kOldCommandKind = 0;
constexpr int32_t kCommandKind = 1;
constexpr int32_t kMacroKind = 2;
constexpr char16_t kObjectMenuTag[] = u"_A";
constexpr char16_t kObjectMenuCommand[] = u"AMN";
constexpr char16_t kStandardMacroElement[] = u"Msmac";
constexpr char16_t kConversionMenubar[] = u"DummyMenuBar";
// The help topic that macro items show, asked of the command-status object.
constexpr int32_t kMacroItemHelpTopic = 649;
constexpr int32_t kMacroItemHelpKind = 3;
// Deeper than any menu the host stores: a file that claims more is damaged.
constexpr int32_t kMaxSubmenuDepth = 32;

// The standard macro's image, read from the system project on the first macro item.
class StandardMacroImage {
public:
    CMacroValue& Get() {
        // An empty value marks the image as not yet loaded, so menus without macro items never
        // read it and later macro items reuse it. A failed read raises an error instead of handing
        // out an empty image.
        if (image_.GetType() == kelto::macro_type::kEmpty) {
            CMacroValue noProject;
            if (GetStoredImage(image_, kStandardMacroElement, definition_file_type::kMenu, 0, noProject) !=
                definition_file_code::kOk) {
                kelto::RaiseMacroError(kelto::MacroErrorCode::kMissingElement);
            }
        }
        return image_;
    }

private:
    CMacroValue image_;
};

void ConvertMacroItem(CDispatchPart& item, StandardMacroImage& standardMacro) {
    CMacroValue topic;
    RequireMember(CallMethodByName(*RequireGlobal(u"KeltoStatus"), u"GetHelpContextID", &topic,
                                   CMacroArgSpec().SetLong(kMacroItemHelpTopic),
                                   CMacroArgSpec().SetLong(kMacroItemHelpKind)));
    PutLongProperty(item, u"HelpContextID", kelto::runtime::ConvertToLong(topic));
    const auto macros = RequireObjectProperty(item, u"Macros");
    // The item's old macros are cleared before the standard image is read in.
    CallPlainMethod(*macros, u"Clear");
    RequireMember(CallMethodByName(*macros, u"ReadFrom", nullptr, CMacroArgSpec().SetValueRef(&standardMacro.Get())));
}

// The tag is cleared whatever the kind. Kind 0 becomes 1, kind 2 keeps its number but gets the
// standard macro, and other kinds stay as they are.
void ConvertCommandItem(CDispatchPart& item, StandardMacroImage& standardMacro) {
    PutTextProperty(item, u"Tag", u"");
    const int32_t kind = ReadLongMember(item, u"CommandType");
    if (kind == kOldCommandKind) {
        PutLongProperty(item, u"CommandType", kCommandKind);
    } else if (kind == kMacroKind) {
        ConvertMacroItem(item, standardMacro);
    }
}

// Declared ahead because the conversion of a submenu and the loop over its items call each other.
void ConvertItemsBelow(CDispatchPart& menus, int32_t depth, StandardMacroImage& standardMacro);

void ConvertSubmenuItem(CDispatchPart& item, int32_t depth, StandardMacroImage& standardMacro) {
    // The tag has to be tested before it is cleared below, as it is the only mark of an object
    // menu. Such a submenu gets a command, and its own items are still converted afterwards.
    if (ReadTextMember(item, u"Tag") == kObjectMenuTag) {
        PutTextProperty(item, u"Command", kObjectMenuCommand);
        PutLongProperty(item, u"CommandType", kCommandKind);
    }
    PutTextProperty(item, u"Tag", u"");
    ConvertItemsBelow(*RequireObjectProperty(item, u"Menus"), depth + 1, standardMacro);
}

void ConvertItemsBelow(CDispatchPart& menus, int32_t depth, StandardMacroImage& standardMacro) {
    // The top level has depth 0 and each submenu adds 1, so depth 32 is still converted and depth
    // 33 raises. This bounds the recursion.
    if (depth > kMaxSubmenuDepth) kelto::RaiseMacroError(kelto::MacroErrorCode::kMissingElement);
    // Reading the count once is enough, because the loop changes properties of items but adds and
    // removes none.
    const int32_t count = ReadLongMember(menus, u"Count");
    for (int32_t i = 1; i <= count; ++i) {
        CMacroValue value;
        CallDefaultMember(menus, value, CMacroArgSpec().SetLong(i));
        const auto item = RequireObject(value);
        const int32_t type = ReadLongMember(*item, u"TYPE");
        if (type == kCommandItem) {
            ConvertCommandItem(*item, standardMacro);
        } else if (type == kSubmenuItem) {
            ConvertSubmenuItem(*item, depth, standardMacro);
        }
    }
}

// The reference entries of the menubars the file stores, under the reference's keys.
void ListStoredMenubars(CDispatchPart& elements, const CMacroValue& referenceList, CMacroValue& list) {
    list.MakeArray();
    const int32_t count = ReadLongMember(elements, u"Count");
    for (int32_t i = 1; i <= count; ++i) {
        CMacroValue value;
        CallDefaultMember(elements, value, CMacroArgSpec().SetLong(i));
        const auto key = FindEntryByName(referenceList, ReadTextMember(*RequireObject(value), u"Name"));
        const CMacroValue* entry = key ? ItemOfArray(referenceList, *key) : nullptr;
        // A stored menubar without a reference entry is left out of the list, though its items are
        // still converted later. Past this line `key` is known to hold a value, since `entry` is
        // null without one.
        if (!entry) continue;
        // Two elements of one name share the reference's key: the later entry replaces the earlier.
        CMacroValue& slot = list.GetArray()->Slot(*key);
        slot.Clear();
        slot.Copy(*entry);
    }
}

void StoreMenubarList(CMacroValue& caption, const CMacroValue& list) {
    // A caption that is no array is replaced by a new one. In an existing array only the MenuBars
    // slot changes and the other entries stay.
    if (caption.GetType() != kelto::macro_type::kArray) caption.MakeArray();
    // The file's caption of an earlier update already has a list: it is freed before the new one.
    CMacroValue& slot = caption.GetArray()->Slot(NameKey(u"MenuBars"));
    slot.Clear();
    slot.Copy(list);
}

}  // namespace

void ConvertMenuItems(CDispatchPart& menus) {
    // One image holder serves a whole menubar, so its macro items share a single read, however
    // deeply they are nested.
    StandardMacroImage standardMacro;
    ConvertItemsBelow(menus, 0, standardMacro);
}

void ConvertStoredMenubar(CDispatchPart& element, CDispatchPart& bar) {
    CMacroValue image;
    RequireMember(CallMethodByName(element, u"Get", &image));
    RequireMember(CallMethodByName(bar, u"ReadFrom", nullptr, CMacroArgSpec().SetValueRef(&image)));
    // Demand-load submenus are filled before the conversion, because the item loop reaches only
    // what the bar holds at that moment. WriteTo then puts the result into the same image value.
    FillDemandSubmenus(bar, image);
    ConvertMenuItems(*RequireObjectProperty(bar, u"Menus"));
    RequireMember(CallMethodByName(bar, u"WriteTo", nullptr, CMacroArgSpec().SetValueRef(&image)));
}

void ConvertStoredMenubars(CDispatchPart& elements) {
    const auto menuBars = RequireGlobal(u"MenuBars");
    const int32_t count = ReadLongMember(elements, u"Count");
    for (int32_t i = 1; i <= count; ++i) {
        CMacroValue value;
        CallDefaultMember(elements, value, CMacroArgSpec().SetLong(i));
        const auto element = RequireObject(value);
        // The temporary bar has the same name for each element and is deleted before the next one
        // is added, so two of them never exist side by side.
        CMacroValue added;
        RequireMember(CallMethodByName(*menuBars, u"Add", &added, CMacroArgSpec().SetWide(kConversionMenubar),
                                       CMacroArgSpec().SetLong(kCommandKind)));
        const auto bar = RequireObject(added);
        // The temporary menubar goes also when the conversion fails.
        try {
            ConvertStoredMenubar(*element, *bar);
        } catch (...) {
            // An error from this clean-up is swallowed so that the rethrow below reports the
            // original failure of the conversion.
            try {
                CallPlainMethod(*bar, u"Delete");
            } catch (const kelto::CMacroException&) {
                kelto::ResetMacroError();
            }
            throw;
        }
        CallPlainMethod(*bar, u"Delete");
    }
}

int32_t ConvertOldMenuFile(CMacroValue& project, const CMacroValue& reference, CMacroValue& fileCaption) {
    const int32_t reopened = ReopenDefinitionFile(project, definition_file_type::kMenu, false);
    if (reopened != definition_file_code::kOk) return reopened;
    // The object is taken from `project` only after the reopening has succeeded, so the writes
    // below go to the writable file.
    const auto file = ObjectOf(project);
    CMacroValue list;
    CMacroValue caption;
    try {
        const auto elements = RequireObjectProperty(*file, u"Elements");
        // Used when the reference has no MenuBars entry: the listing then works on an empty value
        // instead of a null pointer.
        static const CMacroValue kNoList;
        const CMacroValue* referenceList = ItemOfArray(reference, NameKey(u"MenuBars"));
        ListStoredMenubars(*elements, referenceList ? *referenceList : kNoList, list);
        ConvertStoredMenubars(*elements);
        ReadMember(*file, u"Caption", caption);
    } catch (const kelto::CMacroException& error) {
        // A not-implemented error goes on to the caller; other macro errors in this half become
        // the unreadable-element code.
        if (IsNotImplementedError(error)) throw;
        kelto::ResetMacroError();
        return definition_file_code::kElementUnreadable;
    }
    try {
        // StoreMenubarList leaves `caption` as an array in every case, which the GetArray call on
        // the next line relies on.
        StoreMenubarList(caption, list);
        RequireMember(PutPropertyByName(*file, u"Caption", CMacroArgSpec().SetArray(caption.GetArray())));
        // The caller's caption is updated before Save, so it already carries the new list when
        // saving fails.
        StoreMenubarList(fileCaption, list);
        CallPlainMethod(*file, u"Save");
    } catch (const kelto::CMacroException& error) {
        return CaughtProjectError(error);
    }
    return definition_file_code::kOk;
}

}  // namespace klib
