/*
 * Finds out what the object, its storage and the registry say about a frame's embedded object: its
 * verbs, type name, icon, data format and the classes it can be converted to. The verb functions
 * go through ListVerbs, so a position from 1 up means the same verb in each of them. Type name and
 * icon are looked for in a fixed order of sources, ending in built-in values. Default values under
 * the classes root are read through ReadText, which cuts them to a byte limit. The item is not
 * changed, except that FillConvertList resets its status.
 */
#include "control/frames/ole_item_helpers.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <span>
#include <system_error>
#include <vector>

#include "control/core/olebase/presentation_formats.h"
#include "control/frames/client_document.h"
#include "control/frames/icon_label.h"
#include "platform/com/class_registry.h"
#include "platform/com/clipboard_formats.h"
#include "platform/com/ole_interfaces.h"
#include "platform/com/ole_registration.h"
#include "platform/registry/registry.h"
#include "platform/storage/storage_class.h"
#include "platform/text/code_page_932_bounded.h"
#include "platform/util/ascii_case.h"
#include "platform/util/utf16_string.h"

namespace vlk::ole_helpers {

namespace {

constexpr plat::RegistryRoot kClasses = plat::RegistryRoot::ClassesRoot;
// These limits count code page 932 bytes with the terminating zero: 50 leaves room for 49 bytes,
// or 24 double-byte characters.
constexpr size_t kLabelBytes = 512;
constexpr size_t kIconFileBytes = 2048;
constexpr size_t kUnknownTypeBytes = 50;
constexpr size_t kClassEntryBytes = 128;
constexpr char16_t kObjectSuffix[] = u"オブジェクト";
constexpr char16_t kUnknown[] = u"不明";
constexpr char16_t kUnknownObject[] = u"不明オブジェクト";
constexpr char16_t kFileGroupKey[] = u"SOFTWARE\\VizaRidire\\Common\\SETUP\\FileGroupSelection";

std::u16string ClassText(const plat::CLSID& clsid) {
    const std::string braced = clsid.ToString();
    return std::u16string(braced.begin(), braced.end());
}

// The default value of a key as an ANSI read into a buffer of `bytes` would give it: whole
// characters of its code page 932 form up to the buffer less its terminating zero. Nothing
// when the key or value is missing, not a text, or has no code page 932 form.
std::optional<std::u16string> ReadText(std::u16string_view path, size_t bytes) {
    plat::RegistryValue value;
    if (plat::CurrentRegistry().QueryValue(kClasses, path, u"", value) != plat::RegStatus::Success) return std::nullopt;
    const std::u16string* text = value.AsString();
    if (text == nullptr) return std::nullopt;
    // An empty value is a found value. It is answered here because a converted length of 0 means
    // failure further down.
    if (text->empty()) return std::u16string();
    std::vector<char> ansi(bytes - 1);
    const plat::BoundedConversion narrow = plat::Utf16ToCp932Bounded(*text, std::span<char>(ansi));
    if (narrow.length == 0) return std::nullopt;
    // A character takes at least one byte in code page 932, so as many UTF-16 units as there are
    // bytes are enough.
    std::u16string out(narrow.length, u'\0');
    const plat::BoundedConversion wide =
        plat::Cp932ToUtf16Bounded(std::string_view(ansi.data(), narrow.length), std::span<char16_t>(out));
    out.resize(wide.length);
    return out;
}

// Verbs kept in the registry under the class: "Verb\<number>" with "name,flags,attributes".
std::vector<std::pair<int32_t, std::u16string>> RegistryVerbs(const plat::CLSID& clsid) {
    std::vector<std::pair<int32_t, std::u16string>> verbs;
    const std::u16string key = u"CLSID\\" + ClassText(clsid) + u"\\Verb";
    std::u16string name;
    // Runs until the first index that cannot be read. Subkeys that are not verb numbers or have no
    // readable text are passed over.
    for (uint32_t index = 0; plat::CurrentRegistry().EnumKey(kClasses, key, index, name) == plat::RegStatus::Success; ++index) {
        // A verb number: an optional minus and up to nine digits.
        const bool negative = !name.empty() && name[0] == u'-';
        const std::u16string_view digits = std::u16string_view(name).substr(negative ? 1 : 0);
        if (digits.empty() || digits.size() > 9) continue;
        int32_t number = 0;
        bool isNumber = true;
        for (const char16_t c : digits) {
            isNumber = isNumber && c >= u'0' && c <= u'9';
            number = number * 10 + (c - u'0');
        }
        if (!isNumber) continue;
        const std::optional<std::u16string> text = ReadText(key + u"\\" + name, kClassEntryBytes);
        if (!text) continue;
        // "&Edit,0,2" gives "&Edit"; a text without a comma is taken whole. A key named "-2" gives
        // verb -2, which ListVerbs drops later.
        verbs.emplace_back(negative ? -number : number, text->substr(0, text->find(u',')));
    }
    return verbs;
}

// True only when an icon file was found. The label may have been set even when the result is
// false; labelRead tells the caller so.
bool ReadIconFromClass(const plat::CLSID& clsid, CIconLabel& out, bool& labelRead) {
    if (IsOle1Class(clsid)) return false;
    const std::u16string key = u"CLSID\\" + ClassText(clsid);
    const std::optional<std::u16string> label = ReadText(key, kLabelBytes);
    if (!label) return false;
    out.SetLabel(*label);
    labelRead = true;
    const std::optional<std::u16string> icon = ReadText(key + u"\\DefaultIcon", kIconFileBytes);
    if (!icon) return false;
    const size_t comma = icon->find(u',');
    out.SetIconFile(std::u16string_view(*icon).substr(0, comma));
    // "APP.EXE,3" gives index 3. Without a comma, or with something other than a digit right after
    // it, the index stays 0.
    int32_t index = 0;
    if (comma != std::u16string::npos) {
        for (size_t at = comma + 1; at < icon->size() && (*icon)[at] >= u'0' && (*icon)[at] <= u'9'; ++at) {
            // The limit is 214748363: one more digit gives at most 2147483639, which still fits.
            if (index > (INT32_MAX - 9) / 10) break;  // more digits than an index holds
            index = index * 10 + ((*icon)[at] - u'0');
        }
    }
    out.SetIconIndex(index);
    return true;
}

// Second choice after the class key: the server entry of the first OLE under the ProgID. The whole
// value is taken as the file name, and a label already read from the class is kept.
bool ReadIconFromServer(const plat::CLSID& clsid, CIconLabel& out, bool labelRead) {
    const std::u16string progId = plat::TheClassRegistry().ProgIdFromClsid(clsid);
    if (progId.empty() || plat::CurrentRegistry().OpenKey(kClasses, progId) != plat::RegStatus::Success) return false;
    if (!labelRead) out.SetLabel(ReadText(progId, kLabelBytes).value_or(std::u16string()));
    const std::optional<std::u16string> server = ReadText(progId + u"\\protocol\\StdFileEditing\\server", kIconFileBytes);
    if (!server) return false;
    out.SetIconFile(*server);
    out.SetIconIndex(0);
    return true;
}

// The full type name comes before the short one, and the key's default value is the last resort.
// Nothing means that FillConvertList leaves the class out.
std::optional<std::u16string> UserTypeOfClass(const plat::CLSID& clsid, std::u16string_view keyDefault) {
    std::u16string type;
    if (plat::Succeeded(plat::OleRegGetUserType(clsid, kUserTypeFull, type)) && !type.empty()) return type;
    if (plat::Succeeded(plat::OleRegGetUserType(clsid, kUserTypeShort, type)) && !type.empty()) return type;
    // A class known only to the registry names its type by its key's default value.
    if (!keyDefault.empty()) return std::u16string(keyDefault);
    return std::nullopt;
}

std::u16string ProgIdOfClass(const plat::CLSID& clsid, std::u16string_view key) {
    std::u16string progId = plat::TheClassRegistry().ProgIdFromClsid(clsid);
    if (progId.empty()) progId = ReadText(std::u16string(key) + u"\\ProgID", kClassEntryBytes).value_or(std::u16string());
    return progId;
}

}  // namespace

// Returns 0 with the list filled, 1 when the object says it has no verbs, and -1 when there is
// nothing to ask or the call fails. The list is empty in the last two cases.
int32_t ListVerbs(const CVadFrameInfo& item, std::vector<std::pair<int32_t, std::u16string>>& verbs) {
    verbs.clear();
    if (item.GetItemType() == CVlClientItem::kStaticType || !item.HasObject()) return -1;
    std::vector<std::pair<int32_t, std::u16string>> all;
    const plat::HRESULT hr = item.GetObject()->EnumVerbs(&all);
    if (hr == plat::OLEOBJ_E_NOVERBS) return 1;
    // This is a success code that tells the caller to read the registry instead, so it has to be
    // tested before the general check for S_OK.
    if (hr == plat::OLE_S_USEREG) {
        plat::CLSID clsid{};
        if (!item.GetItemClassId(clsid)) return -1;
        all = RegistryVerbs(clsid);
    } else if (hr != plat::S_OK) {
        return -1;
    }
    for (auto& verb : all) {
        // OLE uses negative numbers for its predefined verbs, so they are not listed. From -1, 0
        // and 1, position 1 is verb 0.
        if (verb.first >= 0) verbs.push_back(std::move(verb));
    }
    return 0;
}

int16_t CountVerbs(const CVadFrameInfo& item) {
    std::vector<std::pair<int32_t, std::u16string>> verbs;
    const int32_t listed = ListVerbs(item, verbs);
    // A result of 1, no verbs, passes on and counts as 0; only a failed listing gives -1.
    if (listed < 0) return -1;
    return static_cast<int16_t>(std::min<size_t>(verbs.size(), 0x7FFF));
}

int32_t GetVerbId(const CVadFrameInfo& item, int32_t n) {
    std::vector<std::pair<int32_t, std::u16string>> verbs;
    // n is tested against 1 before the cast, since a negative number would become a huge size.
    if (n < 1 || ListVerbs(item, verbs) != 0 || static_cast<size_t>(n) > verbs.size()) return kNoVerb;
    return verbs[static_cast<size_t>(n) - 1].first;
}

int32_t GetVerbName(const CVadFrameInfo& item, int32_t n, std::u16string& name) {
    std::vector<std::pair<int32_t, std::u16string>> verbs;
    const int32_t listed = ListVerbs(item, verbs);
    if (listed < 0) return -1;
    // -2 means the object could be asked but has no verb at this position, -1 that it could not be
    // asked. The name is left alone in both cases.
    if (listed > 0 || n < 1 || static_cast<size_t>(n) > verbs.size()) return -2;
    name = verbs[static_cast<size_t>(n) - 1].second;
    return 0;
}

int32_t FindVerbByName(const CVadFrameInfo& item, std::u16string_view name) {
    std::vector<std::pair<int32_t, std::u16string>> verbs;
    if (ListVerbs(item, verbs) != 0) return kNoVerb;
    for (const auto& [number, verbName] : verbs) {
        // The match is exact, including case and any ampersand in the name.
        if (verbName == name) return number;
    }
    // A name not in the list gives 0, OLE's number for the primary verb, whereas kNoVerb means
    // there was no list to search.
    return 0;
}

// Returns 0, with the name untouched, just for a static item. Otherwise the answer is 1 and comes
// from the first source with a name: the object, the registry if the object points there, the
// storage, the registry's name for unknown types, the built-in text.
int32_t GetUserTypeWithFallback(const CVadFrameInfo& item, uint32_t form, bool appendObject, std::u16string& name) {
    if (item.GetItemType() == CVlClientItem::kStaticType) return 0;
    name.clear();
    if (item.HasObject()) {
        const plat::HRESULT hr = item.GetObject()->GetUserType(form, &name);
        if (hr == plat::S_OK && !name.empty()) return 1;
        plat::CLSID clsid{};
        if (hr == plat::OLE_S_USEREG && item.GetItemClassId(clsid) &&
            plat::Succeeded(plat::OleRegGetUserType(clsid, static_cast<int32_t>(form), name)) && !name.empty()) {
            return 1;
        }
    }
    uint32_t format = 0;
    if (item.GetItemStorage() != nullptr && plat::Succeeded(plat::ReadFmtUserTypeStg(item.GetItemStorage(), &format, &name)) &&
        !name.empty()) {
        return 1;
    }
    if (std::optional<std::u16string> unknown = ReadText(u"SoftWare\\Microsoft\\OLE2\\UnknownUserType", kUnknownTypeBytes)) {
        name = std::move(*unknown);
        // The suffix is added to names for unknown types and not to a type name that was really
        // found.
        if (appendObject) name += kObjectSuffix;
        if (!name.empty()) return 1;
    }
    name = appendObject ? kUnknownObject : kUnknown;
    return 1;
}

void GetIconSourceFromRegistry(const CVadFrameInfo& item, CIconLabel& out) {
    if (item.GetItemType() == CVlClientItem::kStaticType) return;
    plat::CLSID clsid{};
    const bool known = item.GetItemClassId(clsid);
    bool labelRead = false;
    // The server entry is tried if the class key gives no icon; labelRead carries over whether the
    // label is already settled.
    if (known && (ReadIconFromClass(clsid, out, labelRead) || ReadIconFromServer(clsid, out, labelRead))) return;
    if (FileExists(u"OLE2.DLL")) {
        out.SetIconFile(u"OLE2.DLL");
        out.SetIconIndex(0);
    } else if (FileExists(u"PROGMAN.EXE")) {
        out.SetIconFile(u"PROGMAN.EXE");
        out.SetIconIndex(20);
    } else {
        out.SetIconFile(u" ");
        out.SetIconIndex(0);
    }
    // Belongs to all three fallbacks, and replaces a label that a class without an icon may have
    // left.
    out.SetLabel(u" ");
}

bool GetStorageFormatName(const CVadFrameInfo& item, std::u16string& name) {
    name.clear();
    uint32_t format = 0;
    std::u16string userType;
    if (item.GetItemStorage() != nullptr && plat::Succeeded(plat::ReadFmtUserTypeStg(item.GetItemStorage(), &format, &userType)) &&
        format != 0) {
        // Predefined formats are named by their number, so 3 gives "3". Registered formats start
        // at 0xC000 and may have another number in the next session, so their name is used.
        if (format < 0xC000) {
            const std::string digits = std::to_string(format);
            name.assign(digits.begin(), digits.end());
        } else {
            name = plat::GetClipboardFormatName(format);
        }
        if (!name.empty()) return true;
    }
    plat::CLSID clsid{};
    if (!item.GetItemClassId(clsid)) return false;
    const std::optional<std::u16string> file = ReadText(u"CLSID\\" + ClassText(clsid) + u"\\DataFormats\\DefaultFile", 256);
    if (!file || file->empty()) return false;
    name = *file;
    return true;
}

// The first entry is the item's own class. The others are registered classes whose list of
// readable, or readable and writable, formats contains the item's storage format.
std::vector<ConvertEntry> FillConvertList(CVadFrameInfo& item, bool readable) {
    item.SetStatus(1);
    std::vector<ConvertEntry> entries;
    plat::CLSID own{};
    const bool known = item.GetItemClassId(own);
    ConvertEntry self;
    self.progId = item.GetProgId();
    if (self.progId.empty() && known) self.progId = plat::TheClassRegistry().ProgIdFromClsid(own);
    if (GetUserTypeWithFallback(item, kUserTypeFull, true, self.userType) == 0) {
        static_cast<void>(GetUserTypeWithFallback(item, kUserTypeShort, true, self.userType));
    }
    entries.push_back(std::move(self));
    std::u16string format;
    // Without a format name there is nothing to match, and the item's own entry is the whole list.
    if (!GetStorageFormatName(item, format)) return entries;
    const std::u16string_view listName = readable ? u"\\Conversion\\Readable\\Main" : u"\\Conversion\\Readwritable\\Main";
    std::u16string subkey;
    for (uint32_t index = 0; plat::CurrentRegistry().EnumKey(kClasses, u"CLSID", index, subkey) == plat::RegStatus::Success;
         ++index) {
        if (subkey.size() >= kClassEntryBytes) continue;
        const std::optional<plat::CLSID> clsid = plat::GUID::Parse(plat::Utf16ToUtf8(subkey));
        // Passes over subkeys that are not class ids, and the item's own class, which is already
        // the first entry.
        if (!clsid || (known && *clsid == own)) continue;
        const std::u16string key = u"CLSID\\" + subkey;
        const std::optional<std::u16string> name = ReadText(key, kClassEntryBytes);
        if (!name) continue;
        const std::optional<std::u16string> list = ReadText(key + std::u16string(listName), kClassEntryBytes);
        if (!list || FindInCommaList(*list, format) < 0) continue;
        std::u16string progId = ProgIdOfClass(*clsid, key);
        std::optional<std::u16string> type = UserTypeOfClass(*clsid, *name);
        // An entry needs both a ProgID and a type name.
        if (progId.empty() || !type) continue;
        entries.push_back({std::move(progId), std::move(*type)});
    }
    return entries;
}

// Returns the position from 0, or -1: "a,b,c" with "B" gives 1. Letter case is ignored for ASCII
// only and spaces around a name are not trimmed. An empty list counts as one empty name.
int32_t FindInCommaList(std::u16string_view list, std::u16string_view name) {
    int32_t index = 0;
    while (true) {
        const size_t comma = list.find(u',');
        if (plat::EqualsNoCaseAscii(list.substr(0, comma), name)) return index;
        if (comma == std::u16string_view::npos) return -1;
        list.remove_prefix(comma + 1);
        ++index;
    }
}

bool FileExists(std::u16string_view name) {
    if (name.empty()) return false;
    std::error_code error;
    // The form with an error code does not throw; an unreadable path counts as missing. A bare
    // name such as "OLE2.DLL" is looked for in the current directory, not along the search path.
    return std::filesystem::is_regular_file(std::filesystem::path(plat::Utf16ToUtf8(name)), error);
}

// Returns 0 and leaves the value alone when the key is missing. With the key there it returns 1,
// and a value that is absent or not a DWORD reads as 0.
int32_t ReadFileGroupSelection(std::u16string_view valueName, uint32_t& value) {
    plat::Registry& registry = plat::CurrentRegistry();
    if (registry.OpenKey(plat::RegistryRoot::LocalMachine, kFileGroupKey) != plat::RegStatus::Success) return 0;
    value = 0;
    plat::RegistryValue stored;
    if (registry.QueryValue(plat::RegistryRoot::LocalMachine, kFileGroupKey, valueName, stored) == plat::RegStatus::Success) {
        if (const uint32_t* number = stored.AsDword()) value = *number;
    }
    return 1;
}

}  // namespace vlk::ole_helpers
