#include "library/menus/menu_version.h"

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "common/runtime/macro_error.h"
#include "common/runtime/value_convert.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_array_access.h"
#include "library/frame/macro_text_value.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

int32_t LongProperty(kelto::CDispatchPart& project, const char16_t* name) {
    CMacroValue value;
    return GetPropertyByName(project, name, value) ? kelto::runtime::ConvertToLong(value) : -1;
}

bool IsMenuFile(kelto::CDispatchPart& project, const CMacroValue& caption) {
    CMacroValue name;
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

int32_t CheckMenuFileVersion(kelto::CDispatchPart& project, int32_t mode, bool allowUpdate) {
    namespace mfc = menu_file_code;
    CMacroValue caption;
    if (!GetPropertyByName(project, u"Caption", caption) || !IsMenuFile(project, caption)) {
        return mode == 0 ? mfc::kNotMenuFile : mfc::kNotMenuFileSwitch;
    }
    const int32_t wrongVersion = mode == 0 ? mfc::kWrongVersion : mfc::kWrongVersionSwitch;
    const int32_t major = LongProperty(project, u"MajorVersion");
    const int32_t minor = LongProperty(project, u"MinorVersion");
    const int32_t revision = LongProperty(project, u"Revision");
    if (major != static_cast<int32_t>(kCurrentDefinitionVersion >> 16)) return wrongVersion;
    if (minor < static_cast<int32_t>(kCurrentDefinitionVersion & 0xFFFF) && allowUpdate) {
        // Bringing an 8.0 or 8.1 file up to 8.2 (adding the reference menubars, applying the
        // merge table's records) is not built yet.
        kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
    }
    switch (revision) {
        case 1:
            PutArrayItem(caption, CMacroArgSpec().SetLong(0), CMacroArgSpec().SetWide(u"CACHE"));
            static_cast<void>(PutPropertyByName(project, u"Caption", CMacroArgSpec().SetArray(caption.GetArray())));
            return 0;
        case 2:
            return 0;
        default:
            return wrongVersion;
    }
}

}  // namespace klib
