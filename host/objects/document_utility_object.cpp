/*
 * Answers questions about paths, drives, save formats and text code sets, keeping nothing between
 * calls. Format and code set names come from fixed tables: LookUpNameConvert turns a display name
 * into a type name, and GetDefaultSuffix turns that type name into an extension. Most path members
 * work on the text alone, but CheckPathType asks the file system and DriveType may ask for the
 * kind of a drive.
 */
#include "host/objects/document_utility_object.h"

#include <filesystem>
#include <system_error>

#include "common/runtime/macro_array.h"
#include "host/objects/host_value.h"
#include "platform/util/utf16_string.h"
#include "platform/win/logical_drives.h"

namespace khost {
namespace {

constexpr int32_t kPathOther = 1;
constexpr int32_t kPathFolder = 2;
constexpr int32_t kPathUnreachable = 3;

constexpr std::u16string_view kLoadCodeList = u"KeltoV8.0Load";
// The code sets the conversion library reads text in, the default first.
constexpr std::u16string_view kLoadCodeSets[] = {u"ShiftJIS", u"Unicode", u"UTF-8", u"EUC", u"JIS"};

constexpr std::u16string_view kSaveStyleList = u"KeltoV8.0Save";
struct SaveStyleRow {
    std::u16string_view displayName;
    std::u16string_view typeName;
    std::u16string_view suffix;
};
// The formats the document control writes, under the extensions it chooses its writer by.
constexpr SaveStyleRow kSaveStyles[] = {
    {u"Kelto文書", u"KeltoV8.0", u"qkd"},          {u"Keltoテンプレート", u"KeltoV8.0Template", u"qkt"},
    {u"Kelto７文書", u"KeltoV7.0", u"qfw"},        {u"テキスト", u"Text", u"txt"},
    {u"Unicodeテキスト", u"UnicodeText", u"txt"},  {u"RTF", u"RTFV1.0", u"rtf"},
    {u"HTML", u"HTML", u"htm"},
};

// Gives a pointer into the static table, or null. The flag matters: "RTF" is found only as a
// display name, because its type name is "RTFV1.0".
const SaveStyleRow* FindSaveStyle(std::u16string_view name, bool byTypeName) {
    for (const SaveStyleRow& row : kSaveStyles) {
        if ((byTypeName ? row.typeName : row.displayName) == name) return &row;
    }
    return nullptr;
}

}  // namespace

void CDocumentUtilityObject::CheckPathType(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::filesystem::path path(plat::Utf16ToUtf8(ArgumentText(args, 0)));
    std::error_code error;
    // With an error_code, a path that cannot be examined gives false instead of throwing, and goes
    // on to the parent check.
    if (std::filesystem::is_directory(path, error)) {
        result.SetLong(kPathFolder);
        return;
    }
    const std::filesystem::path folder = path.parent_path();
    // If /tmp exists, "/tmp/new.txt" gives 1 whether or not the file is there. A path whose parent
    // is no folder gives 3, and a bare "a.txt" has an empty parent and gives 1.
    const bool reachable = folder.empty() || std::filesystem::is_directory(folder, error);
    result.SetLong(reachable ? kPathOther : kPathUnreachable);
}

void CDocumentUtilityObject::GetShortPath(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    SetResultText(result, ArgumentText(args, 0));
}

void CDocumentUtilityObject::GetCodeNameList(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // For an unknown list name the result is left as it came, not set to an empty array.
    if (ArgumentText(args, 0) != kLoadCodeList) return;
    result.MakeArray();
    int32_t index = 0;
    for (const std::u16string_view name : kLoadCodeSets) {
        // Keys start at 0, so "ShiftJIS" is at 0 and "JIS" at 4.
        SetResultText(result.GetArray()->Slot(kelto::MacroArray::Key{index++}), name);
    }
}

void CDocumentUtilityObject::GetStyleNameList(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    if (ArgumentText(args, 0) != kSaveStyleList) return;
    result.MakeArray();
    int32_t index = 0;
    for (const SaveStyleRow& row : kSaveStyles) {
        SetResultText(result.GetArray()->Slot(kelto::MacroArray::Key{index++}), row.displayName);
    }
}

void CDocumentUtilityObject::LookUpNameConvert(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // Argument 2 names the list and argument 0 the display name: "RTF" gives "RTFV1.0". An unknown
    // list or name gives "".
    const SaveStyleRow* row = ArgumentText(args, 2) == kSaveStyleList ? FindSaveStyle(ArgumentText(args, 0), false) : nullptr;
    SetResultText(result, row ? row->typeName : u"");
}

void CDocumentUtilityObject::GetDefaultSuffix(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // Searches by type name, so it takes what LookUpNameConvert returns: "RTFV1.0" gives "rtf",
    // while "RTF" finds no row and leaves the result untouched.
    const SaveStyleRow* row = ArgumentText(args, 2) == kSaveStyleList ? FindSaveStyle(ArgumentText(args, 0), true) : nullptr;
    if (!row) return;
    result.MakeArray();
    SetResultText(result.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(u"RECOMMENDSUFFIX")}), row->suffix);
}

void CDocumentUtilityObject::LookUpCodeNameByName(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::u16string name = ArgumentText(args, 0);
    for (const std::u16string_view known : kLoadCodeSets) {
        // The match is exact: "UTF-8" comes back as given, "utf-8" gives "".
        if (known == name) {
            SetResultText(result, known);
            return;
        }
    }
    SetResultText(result, u"");
}

void SplitPathParts(const std::u16string& path, kelto::CMacroValue& result) {
    const bool hasDrive = path.size() >= 2 && path[1] == u':' &&
                          ((path[0] >= u'A' && path[0] <= u'Z') || (path[0] >= u'a' && path[0] <= u'z'));
    const size_t driveEnd = hasDrive ? 2 : 0;
    const size_t separator = path.find_last_of(u"/\\");
    // For "C:\docs\a.txt" the last separator is at 7, so the file starts at 8 and the parts are
    // "C:", "\docs\" and "a.txt". "C:a.txt" has no separator, so the file starts at 2 and
    // DIRECTORY is empty. Joined in order, the three parts give the path back.
    const size_t fileStart = separator == std::u16string::npos || separator < driveEnd ? driveEnd : separator + 1;
    result.Clear();
    result.MakeArray();
    kelto::MacroArray& parts = *result.GetArray();
    SetResultText(parts.Slot(kelto::MacroArray::Key{std::u16string(u"DRIVE")}), path.substr(0, driveEnd));
    SetResultText(parts.Slot(kelto::MacroArray::Key{std::u16string(u"DIRECTORY")}),
                  path.substr(driveEnd, fileStart - driveEnd));
    SetResultText(parts.Slot(kelto::MacroArray::Key{std::u16string(u"FILE")}), path.substr(fileStart));
}

void CDocumentUtilityObject::SplitPath(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    SplitPathParts(ArgumentText(args, 0), result);
}

// Accepts the call and does nothing; the result is left untouched.
void CDocumentUtilityObject::RecentFile(kelto::CMacroArgs&, kelto::CMacroValue&) {}

void CDocumentUtilityObject::GetDialupConnectList(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.Clear(); }

void CDocumentUtilityObject::GetPathArray(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::u16string path = ArgumentText(args, 0);
    result.MakeArray();
    kelto::MacroArray& parts = *result.GetArray();
    int32_t index = 0;
    size_t start = 0;
    while (start < path.size()) {
        const size_t separator = path.find_first_of(u"/\\", start);
        // The separator stays with the part before it, so end is always past start and the loop
        // moves on. "/usr/lib" gives "/", "usr/" and "lib".
        const size_t end = separator == std::u16string::npos ? path.size() : separator + 1;
        // Keys start at 1 here, unlike the name lists above; an empty path gives an empty array.
        SetResultText(parts.Slot(kelto::MacroArray::Key{++index}), path.substr(start, end - start));
        start = end;
    }
}

void CDocumentUtilityObject::DriveType(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    constexpr int32_t kRemovable = 1;
    constexpr int32_t kFixed = 3;
    const std::u16string path = ArgumentText(args, 0);
    // A path without a colon in second place, or one whose letter gives a negative index, is
    // judged by its mount folder below.
    const int32_t drive = path.size() >= 2 && path[1] == u':' ? plat::win::DriveIndexOf(path[0]) : -1;
    if (drive >= 0) {
        result.SetLong(plat::win::GetDriveKind(drive));
        return;
    }
    // The closing slash is part of the prefix: "/media/usb" gives 1, but "/media" alone gives 3.
    const bool removable = path.starts_with(u"/media/") || path.starts_with(u"/run/media/");
    result.SetLong(removable ? kRemovable : kFixed);
}

void CDocumentUtilityObject::CheckExistSeparator(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // Only slashes and backslashes count, so "C:" alone gives 0.
    result.SetBool(ArgumentText(args, 0).find_first_of(u"/\\") != std::u16string::npos ? -1 : 0);
}

}  // namespace khost
