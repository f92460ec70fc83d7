/*
 * Sorts a merge-data file by the class record that an IMergeFileClasses answers for it.
 * DetectSourceKind and GetItemListKind both test for the document class first, then for address
 * book and text, and ask the calculation-table list last, but they map the findings to separate
 * code sets and pass different query flags. No state is kept between calls. The file handle stays
 * the caller's, except in DetectSourceKindOfPath, which opens and closes its own.
 */
#include "control/mergedata/merge_data_kind.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/convlib/conversion_library.h"

namespace vlk {
namespace {

constexpr std::u16string_view kDocumentClass = u"VL Kelto";
constexpr std::u16string_view kAddressBookPrefix = u"VL Address";
constexpr std::u16string_view kTextClass = u"Text";
constexpr std::u16string_view kUnicodeTextClass = u"Unicode Text";
constexpr std::u16string_view kRtfClass = u"RTF";
constexpr uint16_t kAddressBookVersion = 1;

bool IsAddressBookClass(const plat::ClassInformation& info) {
    // The name needs only to begin with the prefix, but the version must be exactly 1; an address
    // book of version 2 falls through to the later tests.
    return info.className.starts_with(kAddressBookPrefix) && info.version == kAddressBookVersion;
}

bool IsTextClass(const plat::ClassInformation& info) {
    return info.className == kTextClass || info.className == kUnicodeTextClass;
}

// Whether the class's text is among the classes of the calculation-table converter; false also
// when the text or the list cannot be had.
bool IsCalcTableClass(const plat::ClassInformation& info, IMergeFileClasses& classes) {
    std::u16string text;
    std::vector<std::u16string> listed;
    if (!classes.ClassText(info, text) || !classes.CalcTableClassTexts(listed)) return false;
    return std::find(listed.begin(), listed.end(), text) != listed.end();
}

// The source kind of a class other than a document's.
uint16_t SourceKindOfOtherClass(int32_t file, const plat::ClassInformation& info, IMergeFileClasses& classes) {
    if (IsAddressBookClass(info)) return merge_source_kind::kAddressBook;
    if (IsTextClass(info)) return merge_source_kind::kText;
    // Asked after the address book and text tests, so those files keep their kinds whatever the
    // load converter answers, and before the table test, so a refused file is 48 even when its
    // class is listed.
    if (classes.LoadConverterRefuses(file)) return merge_source_kind::kNotLoadable;
    return IsCalcTableClass(info, classes) ? merge_source_kind::kCalcTable : merge_source_kind::kOtherClass;
}

}  // namespace

int32_t DetectSourceKind(int32_t file, MergeSourceKindRecord& kind, IMergeFileClasses& classes) {
    plat::ClassInformation info;
    if (!classes.ReadFileClass(file, kSourceKindClassQuery, info)) return 0;
    if (info.className == kDocumentClass) {
        if (info.version >= merge_source_kind::kFirstVersion && info.version <= merge_source_kind::kLastVersion) {
            kind.code = info.version;
        }
        return 1;
    }
    kind.code = SourceKindOfOtherClass(file, info, classes);
    return 1;
}

int32_t DetectSourceKindOfPath(std::u16string_view path, MergeSourceKindRecord& kind, IMergeFileClasses& classes) {
    const int32_t file = classes.OpenFile(path);
    if (file == plat::kNoHandle) return 0;
    // The result is held so that the file is closed on success and failure alike.
    const int32_t result = DetectSourceKind(file, kind, classes);
    classes.CloseFile(file);
    return result;
}

uint16_t GetSourceKind(int32_t file, IMergeFileClasses& classes) {
    // A fresh record starts at kNone, so a document of version 9, which writes no code, also gives
    // kNone here.
    MergeSourceKindRecord kind;
    (void)DetectSourceKind(file, kind, classes);  // a failed detection leaves kNone
    return kind.code;
}

bool IsAddressBookSource(int32_t file, IMergeFileClasses& classes) {
    return GetSourceKind(file, classes) == merge_source_kind::kAddressBook;
}

bool IsCalcTableSource(int32_t file, IMergeFileClasses& classes) {
    return GetSourceKind(file, classes) == merge_source_kind::kCalcTable;
}

int32_t GetItemListKind(int32_t file, IMergeFileClasses& classes) {
    using namespace merge_item_list_kind;
    plat::ClassInformation info;
    if (!classes.ReadFileClass(file, kItemListKindClassQuery, info)) return kUnusable;
    if (info.className == kDocumentClass) {
        // Each case returns, so a document class never reaches the tests below; version 2 or 9 is
        // kUnusable at once.
        switch (info.version) {
            case 3: return kVersion3;
            case 4: return kVersion4;
            case 5: return kVersion5;
            case 6: return kVersion6;
            case 7:
            case 8: return kReadable;
            default: return kUnusable;
        }
    }
    if (IsAddressBookClass(info)) return kReadable;
    if (IsTextClass(info)) return kText;
    if (info.className == kRtfClass) return kRtf;
    // "HTML" and "Unknown CDF" are unusable by name; any other class is usable when the
    // calculation-table converter reads it.
    if (info.className == u"HTML" || info.className == u"Unknown CDF") return kUnusable;
    // LoadConverterRefuses is not asked on this path, so a file that is 48 as a source kind can
    // still be kReadable here.
    return IsCalcTableClass(info, classes) ? kReadable : kUnusable;
}

}  // namespace vlk
