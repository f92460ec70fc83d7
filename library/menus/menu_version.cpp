/*
 * Judges whether an opened project is a menu definition file of a usable version, and brings an
 * older one up to date when allowed. The checks run in order: identity, major version, minor
 * version, then revision, and the first failure decides the answer. The mode only chooses which of
 * two code sets reports a failure, apart from a failed update, which has a single code.
 */
#include "library/menus/menu_version.h"

#include <algorithm>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "common/runtime/macro_error.h"
#include "common/runtime/value_convert.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_array_access.h"
#include "library/frame/macro_text_value.h"
#include "library/menus/menu_file_update.h"
#include "library/startup/system_project.h"
#include "platform/util/word_packing.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// Gives -1 for a property that cannot be read, so the version checks see a number either way.
int32_t LongProperty(kelto::CDispatchPart& project, const char16_t* name) {
    CMacroValue value;
    return GetPropertyByName(project, name, value) ? kelto::runtime::ConvertToLong(value) : -1;
}

bool IsMenuFile(kelto::CDispatchPart& project, const CMacroValue& caption) {
    CMacroValue name;
    // The type is tested before the text is taken, so a value that is not a string is refused and
    // not converted.
    if (!GetPropertyByName(project, u"Name", name) || name.GetType() != kelto::macro_type::kString ||
        TextOf(name) != u"MENU") {
        return false;
    }
    CMacroValue creator;
    if (!GetArrayItem(caption, creator, CMacroArgSpec().SetWide(u"CRT")) ||
        creator.GetType() != kelto::macro_type::kString) {
        return false;
    }
    const std::u16string text = TextOf(creator);
    return text == u"Kelto" || text == u"VL Kelto";
}

}  // namespace

int32_t CheckMenuFileVersion(CMacroValue& projectValue, int32_t mode, bool allowUpdate) {
    namespace mfc = menu_file_code;
    const auto opened = ObjectOf(projectValue);
    if (!opened) return mode == 0 ? mfc::kNotMenuFile : mfc::kNotMenuFileSwitch;
    kelto::CDispatchPart& project = *opened;
    CMacroValue caption;
    if (!GetPropertyByName(project, u"Caption", caption) || !IsMenuFile(project, caption)) {
        return mode == 0 ? mfc::kNotMenuFile : mfc::kNotMenuFileSwitch;
    }
    const int32_t wrongVersion = mode == 0 ? mfc::kWrongVersion : mfc::kWrongVersionSwitch;
    const int32_t major = LongProperty(project, u"MajorVersion");
    const int32_t minor = LongProperty(project, u"MinorVersion");
    const int32_t revision = LongProperty(project, u"Revision");
    if (major != plat::HighHalf(kCurrentDefinitionVersion)) return wrongVersion;
    // Without allowUpdate an older minor version is no failure; it goes straight on to the
    // revision check.
    if (minor < plat::LowHalf(kCurrentDefinitionVersion) && allowUpdate) {
        CMacroValue reference;
        ReadMember(*RequireSystemProject(), u"Caption", reference);
        // An unreadable minor version arrives as -1 and is packed as 0, which keeps the sign bits
        // out of the joined number.
        const uint32_t oldVersion = plat::JoinHalves(std::max(minor, 0), plat::HighHalf(kCurrentDefinitionVersion));
        if (UpdateDefinitionFile(projectValue, definition_file_type::kMenu, reference, caption,
                                 kCurrentDefinitionVersion, oldVersion) < 0) {
            return mfc::kUpdateFailed;
        }
    }
    // Taken from projectValue again, since the update was handed that value.
    const auto file = ObjectOf(projectValue);
    // The revision was read before any update, so the file is judged by the one it was opened
    // with. An unreadable revision, -1, ends in the default case.
    switch (revision) {
        case 1:
            // Revision 1 gets a CACHE entry of 0 in its caption array, which is then written back
            // to the project. The result of that write is dropped, so a refused write still
            // returns 0.
            PutArrayItem(caption, CMacroArgSpec().SetLong(0), CMacroArgSpec().SetWide(u"CACHE"));
            static_cast<void>(PutPropertyByName(*file, u"Caption", CMacroArgSpec().SetArray(caption.GetArray())));
            return 0;
        case 2:
            return 0;
        default:
            return wrongVersion;
    }
}

}  // namespace klib
