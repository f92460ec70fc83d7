/*
 * Answers two kinds of question about a path: what type of drive it lies on, and whether it goes
 * deeper than a given limit. The drive tests share one call to the document utility's `DriveType`
 * and differ only in how they report its number. The limit test is pure text arithmetic and
 * touches no disk.
 */
#include "library/file/drive_path_tests.h"

#include <string>

#include "library/file/document_management.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"

namespace klib {
namespace {

constexpr int32_t kRemovableDriveType = 1;
constexpr int32_t kCdDriveType = 5;

// Changes only A to Z and keeps the length, so a position found in the lowered copy fits the
// original sizes.
std::u16string LowerCase(std::u16string_view text) {
    std::u16string lower(text);
    for (char16_t& c : lower) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    }
    return lower;
}

int32_t DriveTypeOfArgument(kelto::CMacroArgs& args) {
    const std::u16string path = TextOf(Dereferenced(*args.GetItem(0)));
    const plat::ComPtr<kelto::CDispatchPart> utility = GetDocumentUtility();
    kelto::CMacroValue type;
    RequireMember(CallMethodByName(*utility, u"DriveType", &type, kelto::CMacroArgSpec().SetWide(path.c_str())));
    return Dereferenced(type).ToLong();
}

}  // namespace

bool PathWithinLimit(std::u16string_view path, std::u16string_view limit) {
    const std::u16string lowerPath = LowerCase(path);
    const size_t found = lowerPath.find(LowerCase(limit));
    const int64_t at = found == std::u16string::npos ? -1 : static_cast<int64_t>(found);
    // Counts the characters after the limit, in signed numbers because the result can be negative.
    // Path "C:\Data\" with limit "c:\data" gives 8 - 7 - 0 = 1, true; "C:\Data\x" gives 2, false.
    const int64_t rest = static_cast<int64_t>(path.size()) - static_cast<int64_t>(limit.size()) - at;
    return rest <= 1;
}

void FilerIsRemovableDisk2Procedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetLong(DriveTypeOfArgument(args));
}

void FilerIsRemovableDisk3Procedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int32_t type = DriveTypeOfArgument(args);
    result.SetBool(type == kRemovableDriveType || type == kCdDriveType ? 1 : 0);
}

void FilerGetPathLimitterProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetBool(PathWithinLimit(TextOf(Dereferenced(*args.GetItem(0))), TextOf(Dereferenced(*args.GetItem(1)))) ? 1 : 0);
}

}  // namespace klib
