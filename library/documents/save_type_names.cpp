/*
 * Maps save types between names, codes and file extensions through two constant tables searched
 * from the top. PrepareSaveName builds on these lookups to complete a file name for saving, and
 * may change the save type to suit the extension the user gave.
 */
#include "library/documents/save_type_names.h"

#include <array>

#include "platform/convlib/conversion_library.h"
#include "platform/util/ascii_case.h"

namespace klib {
namespace {

struct SaveTypeEntry {
    std::u16string_view name;
    int32_t code;
};

// Names and codes each occur once, so the lookup works both ways: "HTML" gives 17 and 17 gives
// "HTML".
constexpr std::array<SaveTypeEntry, 18> kSaveTypes{{
    {u"KeltoV8.0", 0},        {u"KeltoV8.0Template", 1}, {u"Text", 10},
    {u"KeltoLink1", 11},      {u"KeltoLink2", 12},       {u"KeltoFootnote", 13},
    {u"RTFV1.0", 15},         {u"HTML", 17},             {u"UnicodeText", 16},
    {u"MSWordV6.0", 20},      {u"KeltoV7.0", 70},        {u"KeltoV7.0Template", 71},
    {u"KeltoV6.0", 60},       {u"KeltoV6.0Template", 61}, {u"KeltoV5.0", 50},
    {u"KeltoV5.0Template", 51}, {u"KeltoV4.0", 40},      {u"KeltoV3.0", 30},
}};

constexpr int32_t kWordSaveType = 20;

struct ExtensionEntry {
    std::u16string_view extension;
    int32_t code;
};

// The extension each code is saved with; a code may share its extension with others.
constexpr std::array<ExtensionEntry, 17> kSaveExtensions{{
    {u"qkd", 0},  {u"qkt", 1},  {u"txt", 10}, {u"txt", 11}, {u"txt", 12}, {u"txt", 13},
    {u"txt", 16}, {u"rtf", 15}, {u"htm", 17}, {u"qsw", 40}, {u"qaw", 50}, {u"qkw", 51},
    {u"qbw", 60}, {u"quw", 61}, {u"qfw", 70}, {u"qvw", 71}, {u"doc", 20},
}};

}  // namespace

int32_t SaveTypeFromName(std::u16string_view name) {
    for (const SaveTypeEntry& entry : kSaveTypes) {
        if (plat::EqualsNoCaseAscii(entry.name, name)) return entry.code;
    }
    return kUnknownSaveType;
}

std::u16string_view SaveTypeName(int32_t code) {
    for (const SaveTypeEntry& entry : kSaveTypes) {
        if (entry.code == code) return entry.name;
    }
    return {};
}

std::u16string_view SaveTypeExtension(int32_t code) {
    // "doc" tells the type of a file read, but a save as that type keeps the name given.
    if (code == kWordSaveType) return {};
    for (const ExtensionEntry& entry : kSaveExtensions) {
        if (entry.code == code) return entry.extension;
    }
    return {};
}

// The first match wins, so the order of the table matters: "txt" belongs to 10, 11, 12, 13 and 16
// and gives 10. An empty extension has a result of its own, apart from an unknown one.
int32_t SaveTypeFromExtension(std::u16string_view extension) {
    if (extension.empty()) return kNoExtensionSaveType;
    for (const ExtensionEntry& entry : kSaveExtensions) {
        if (plat::EqualsNoCaseAscii(entry.extension, extension)) return entry.code;
    }
    return kUnknownSaveType;
}

// `saveType` is read and may be changed, so the caller must use its value after the call. An empty
// result means that the path names no file.
std::u16string PrepareSaveName(std::u16string_view name, std::u16string_view currentFolder, int32_t& saveType) {
    plat::PathParts parts = plat::ConversionLibrary::SplitPath(name);
    if (parts.name.empty() && parts.extension.empty()) return {};
    if (parts.folder.empty() && !currentFolder.empty()) {
        parts.folder.assign(currentFolder);
        // Either kind of slash counts as an ending, so "docs" becomes "docs/" while a folder that
        // already ends in one is left alone.
        if (parts.folder.back() != u'/' && parts.folder.back() != u'\\') parts.folder.push_back(u'/');
    }
    const bool textName = SaveTypeFromExtension(parts.extension) == kTextSaveType;
    // Takes in the codes from 10 to 40 in the table; 0, 1 and those from 50 up have their
    // extension put in place of "txt".
    const bool textLike = saveType >= 2 && saveType <= 40;
    if (textName && textLike) {
        // The four types named here are saved as "txt" themselves and stay. Others give way to the
        // extension: "a.txt" with type 17 is saved as text, not HTML.
        if (saveType != 11 && saveType != 12 && saveType != 13 && saveType != 16) saveType = kTextSaveType;
        return plat::ConversionLibrary::JoinPath(parts, parts.extension);
    }
    const std::u16string_view extension = SaveTypeExtension(saveType);
    // Types without an extension to offer, such as 20 and 30, keep the one given; type 70 turns
    // "a.txt" into "a.qfw".
    return plat::ConversionLibrary::JoinPath(parts, extension.empty() ? std::u16string_view(parts.extension) : extension);
}

}  // namespace klib
