/*
 * Builds the list of formats a document can be saved as and uses it to match file names with
 * types. On first use SaveTypes asks the document utility for its styles, filters them into
 * entries and keeps the result; the macro procedures then work on that one list. The matching
 * functions take the list as a parameter and touch neither the stored list nor the utility. Type
 * codes and their names come from the fixed tables of save_types, so a style counts only when its
 * type name is known there.
 */
#include "library/file/save_type_list.h"

#include <algorithm>
#include <optional>

#include "common/runtime/macro_array.h"
#include "library/file/macro_value_reading.h"
#include "library/file/save_types.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_array_access.h"
#include "library/frame/procedure_call.h"
#include "platform/util/ascii_case.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

constexpr const char16_t* kSaveStyleList = u"KeltoV8.0Save";
// The display names of the formats that are never saved from the save dialog: the two link
// formats and the footnote format.
constexpr std::u16string_view kNotOffered[] = {u"ﾘﾝｸ形式1", u"ﾘﾝｸ形式2", u"脚注"};

// The optional keeps "not built yet" apart from "built but empty": an empty list is stored too and
// is not read again.
std::optional<SaveTypeList>& StoredSaveTypes() {
    static std::optional<SaveTypeList> list;
    return list;
}

// Only A to Z change; full-width and other letters stay as they are.
std::u16string Lowered(std::u16string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; });
    return text;
}

std::u16string Uppered(std::u16string text) {
    std::transform(text.begin(), text.end(), text.begin(), plat::AsciiToUpper<char16_t>);
    return text;
}

// The document utility's styles of the save list, in its order.
std::vector<SaveStyle> ReadSaveStyles() {
    // Three questions are chained: the style list gives the display names, each display name gives
    // a type name, and that type name gives the suffix.
    CMacroValue utilityValue;
    CallProcedure(u"GETVLDOCUTILITY", &utilityValue);
    const auto utility = ObjectOf(utilityValue);
    RequireMember(static_cast<bool>(utility));
    CMacroValue names;
    RequireMember(CallMethodByName(*utility, u"GetStyleNameList", &names, CMacroArgSpec().SetWide(kSaveStyleList),
                                   CMacroArgSpec().SetLong(1)));
    std::vector<SaveStyle> styles;
    const CMacroValue& list = Dereferenced(names);
    // An answer that is no array yields no styles without an error, and SaveTypes then keeps the
    // empty list for the rest of the process.
    if (list.GetType() != kelto::macro_type::kArray || !list.GetArray()) return styles;
    std::vector<std::u16string> displayNames;
    list.GetArray()->ForEach(
        [&](const MacroArray::Key&, const CMacroValue& name) { displayNames.push_back(TextOf(name)); });
    for (const std::u16string& displayName : displayNames) {
        CMacroValue display;
        SetTextValue(display, displayName);
        CMacroValue typeName;
        RequireMember(CallMethodByName(*utility, u"LookUpNameConvert", &typeName, CMacroArgSpec().SetValueRef(&display),
                                       CMacroArgSpec().SetLong(1), CMacroArgSpec().SetWide(kSaveStyleList)));
        CMacroValue suffixes;
        RequireMember(CallMethodByName(*utility, u"GetDefaultSuffix", &suffixes, CMacroArgSpec().SetValueRef(&typeName),
                                       CMacroArgSpec().SetLong(2), CMacroArgSpec().SetWide(kSaveStyleList)));
        std::u16string suffix;
        const CMacroValue& answer = Dereferenced(suffixes);
        // Without a "RECOMMENDSUFFIX" item the style keeps an empty suffix. It is still listed,
        // but no extension leads to it and ReformBySaveType leaves names unchanged for it.
        if (answer.GetType() == kelto::macro_type::kArray && answer.GetArray()) {
            if (const CMacroValue* item =
                    answer.GetArray()->Find(MacroArray::Key{std::u16string(u"RECOMMENDSUFFIX")})) {
                suffix = TextOf(*item);
            }
        }
        styles.push_back({displayName, TextOf(typeName), suffix});
    }
    return styles;
}

// A period or digit fails the test too, so only a name without an extension can pass.
bool AllCapitals(const std::u16string& name) {
    return std::all_of(name.begin(), name.end(), [](char16_t c) { return c >= u'A' && c <= u'Z'; });
}

}  // namespace

SaveTypeList MakeSaveTypeList(const std::vector<SaveStyle>& styles) {
    SaveTypeList list;
    for (const SaveStyle& style : styles) {
        // The display name is compared, exactly and with its half-width letters, not the type
        // name.
        if (std::find(std::begin(kNotOffered), std::end(kNotOffered), style.displayName) != std::end(kNotOffered)) {
            continue;
        }
        // Entries may share a code: "MSWordRTF", "MSWordV6.0" and "MSWordV5.0" all have 20. Each
        // stays in the list, and a search by code takes the first.
        const int32_t code = TypeCodeFromName(style.typeName);
        if (code == -1) continue;
        list.push_back({code, style.displayName, style.suffix, style.typeName});
    }
    return list;
}

const SaveTypeList& SaveTypes() {
    std::optional<SaveTypeList>& stored = StoredSaveTypes();
    // Stored only once the whole list is built, and not changed afterwards, so the returned
    // reference stays good for the life of the process.
    if (!stored) stored = MakeSaveTypeList(ReadSaveStyles());
    return *stored;
}

int32_t IsSaveType(const SaveTypeList& list, int32_t code) {
    return std::any_of(list.begin(), list.end(), [&](const SaveTypeEntry& e) { return e.code == code; }) ? 1 : 0;
}

int32_t SaveTypeByExtension(const SaveTypeList& list, const std::u16string& name) {
    if (name.empty()) return -2;
    const std::u16string extension = FileExtension(name);
    // Without this test a name with no extension would match the first entry whose suffix is
    // empty.
    if (extension.empty()) return -1;
    const auto entry = std::find_if(list.begin(), list.end(), [&](const SaveTypeEntry& e) {
        return plat::EqualsNoCaseAscii<char16_t>(e.suffix, extension);
    });
    return entry == list.end() ? -1 : entry->code;
}

// Picks the new extension first, then decides whether it replaces the old one or is added after
// it. The file system is not asked; the caller says whether the name is a folder's.
std::u16string ReformBySaveType(const SaveTypeList& list, const std::u16string& name, int32_t code, bool isFolder) {
    if (isFolder || name.empty()) return name;
    const size_t period = name.rfind(u'.');
    const bool hasExtension = period != std::u16string::npos;
    const std::u16string extension = FileExtension(name);
    std::u16string newExtension;
    if (IsTextLikeType(code)) {
        if (name.back() == u'.') return name;
        if (!hasExtension) return name + u".txt";
        // An unknown extension is taken as part of a text file's name: "notes.v2" stays as it is
        // when no entry has the suffix "v2".
        if (SaveTypeByExtension(list, name) == -1) return name;
        newExtension = u"txt";
    } else {
        const auto entry =
            std::find_if(list.begin(), list.end(), [&](const SaveTypeEntry& e) { return e.code == code; });
        // A code outside the list, or a type without a suffix, gives nothing to put on the name.
        if (entry == list.end() || entry->suffix.empty()) return name;
        newExtension = entry->suffix;
    }
    // With the suffix "rtf", "REPORT" becomes "REPORT.RTF" and "Report" becomes "Report.rtf".
    // Text-like types have already returned ".txt" for names without an extension.
    if (AllCapitals(name)) newExtension = Uppered(newExtension);
    const std::u16string lowered = Lowered(extension);
    // "qxw" counts as known even when no entry has it. Only the name's extension is lowered; the
    // suffixes are compared as they stand.
    const bool knownExtension =
        hasExtension && (lowered == u"qxw" || std::any_of(list.begin(), list.end(),
                                                          [&](const SaveTypeEntry& e) { return e.suffix == lowered; }));
    // A known extension is replaced, an unknown one kept in front of the new: for the suffix
    // "rtf", "data.qxw" becomes "data.rtf" but "data.v2" becomes "data.v2.rtf".
    const std::u16string stem = knownExtension ? name.substr(0, period + 1) : name + u".";
    // Compared without regard to case, so "Data.RTF" keeps its capitals instead of becoming
    // "Data.rtf".
    if (hasExtension && plat::EqualsNoCaseAscii<char16_t>(newExtension, extension)) return name;
    return stem + newExtension;
}

// Asks the utility anew at each call; unlike the save types, the answer is not kept.
std::u16string GetDefaultLoadCodeName() {
    CMacroValue utility;
    CallProcedure(u"GETVLDOCUTILITY", &utility);
    const auto object = ObjectOf(utility);
    RequireMember(static_cast<bool>(object));
    CMacroValue names;
    RequireMember(CallMethodByName(*object, u"GetCodeNameList", &names, CMacroArgSpec().SetWide(u"KeltoV8.0Load"),
                                   CMacroArgSpec().SetLong(1)));
    CMacroValue first;
    const CMacroValue& list = Dereferenced(names);
    if (list.GetType() == kelto::macro_type::kArray && list.GetArray()) {
        // This list is read from key 0, while the arrays built here for macros start at 1. When
        // nothing is found, the lookup below is still made, with an empty value.
        if (const CMacroValue* item = list.GetArray()->Find(kelto::MacroArray::Key{0})) first.Copy(*item);
    }
    CMacroValue name;
    RequireMember(CallMethodByName(*object, u"LookUpCodeNameByName", &name, CMacroArgSpec().SetValueRef(&first),
                                   CMacroArgSpec().SetLong(1), CMacroArgSpec().SetWide(u"KeltoV8.0Load")));
    return TextOf(name);
}

void FilerGetSaveTypeInfo(kelto::CMacroArgs&, CMacroValue& result) {
    const SaveTypeList& list = SaveTypes();
    // Built in a local value and copied into the result at the end, so an error on the way leaves
    // the result untouched. An empty list gives an empty array.
    CMacroValue array;
    array.MakeArray();
    int32_t index = 1;
    for (const SaveTypeEntry& e : list) {
        CMacroValue entry;
        entry.MakeArray();
        CMacroValue item;
        item.SetLong(e.code);
        SetArrayItemByIndex(*entry.GetArray(), 1, item);
        for (const auto& [position, text] : {std::pair{2, &e.displayName}, {3, &e.suffix}, {4, &e.typeName}}) {
            SetTextValue(item, *text);
            SetArrayItemByIndex(*entry.GetArray(), position, item);
            item.Clear();
        }
        SetArrayItemByIndex(*array.GetArray(), index++, entry);
    }
    result.Clear();
    result.Copy(array);
}

void FilerIsCorrespondToSaveType(kelto::CMacroArgs& args, CMacroValue& result) {
    const int32_t code = TypeCodeOf(*args.GetItem(0));
    // An unknown name is settled by the first test, without building the list.
    result.SetBool(code != -1 && IsSaveType(SaveTypes(), code) == 1);
}

void FilerReformBySaveType(kelto::CMacroArgs& args, CMacroValue& result) {
    const std::u16string name = TextOf(*args.GetItem(0));
    const int32_t code = TypeCodeOf(*args.GetItem(1));
    bool isFolder = false;
    // The folder question goes to another procedure and is skipped for an empty name, which stays
    // empty anyway.
    if (!name.empty()) {
        CMacroValue folder;
        CMacroValue path;
        SetTextValue(path, name);
        CallProcedure(u"FILEREXISTASFOLDER", &folder, CMacroArgSpec().SetValueRef(&path));
        isFolder = Dereferenced(folder).ToBool();
    }
    SetTextValue(result, ReformBySaveType(SaveTypes(), name, code, isFolder));
}

void FilerGetExtType(kelto::CMacroArgs& args, CMacroValue& result) {
    const CMacroValue* name = args.GetCount() > 0 ? args.GetItem(0) : nullptr;
    if (!name || IsEmptyValue(Dereferenced(*name))) {
        result.SetLong(-2);
        return;
    }
    const CMacroValue* modeValue = args.GetCount() > 1 ? args.GetItem(1) : nullptr;
    // A missing or empty mode counts as 0, which is neither 1 nor 2, so the result is then left
    // unset.
    const int32_t mode = modeValue && !IsEmptyValue(*modeValue) ? modeValue->ToLong() : 0;
    if (mode != 1 && mode != 2) return;
    const int32_t code = SaveTypeByExtension(SaveTypes(), TextOf(*name));
    if (mode == 1) {
        result.SetLong(code);
    } else {
        // The name comes from the code table, not from the entry found: an entry "MSWordV6.0" has
        // code 20 and answers "MSWordRTF". An extension of no save type gives -1, which has no
        // row, and so an empty text.
        SetTextValue(result, TypeNameFromCode(code));
    }
}

}  // namespace klib
