/*
 * Answers three macro procedures by passing the path to helpers of the host instead of parsing it
 * here. The two name procedures share SplitParts, which gets the utility object from a named
 * procedure, calls SplitPath on it and joins the parts asked for. The existence test goes to
 * another named procedure and needs no utility object.
 */
#include "library/startup/path_name_parts.h"

#include <initializer_list>
#include <string>

#include "common/runtime/macro_array.h"
#include "common/runtime/value_convert.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

std::u16string PathArgument(kelto::CMacroArgs& args) {
    return kelto::runtime::ConvertToText(kelto::Dereferenced(*args.GetItem(0)));
}

// The named parts of SplitPath's answer joined in order; empty when the answer is no array.
std::u16string SplitParts(const std::u16string& path, std::initializer_list<const char16_t*> names) {
    CMacroValue utility;
    CallProcedure(u"GETVLDOCUTILITY", &utility);
    CMacroValue answer;
    RequireMemberFound(CallMethodByName(*RequireObject(utility), u"SplitPath", &answer,
                                        CMacroArgSpec().SetWide(path.c_str())));
    const CMacroValue& parts = kelto::Dereferenced(answer);
    if (parts.GetType() != kelto::macro_type::kArray || !parts.GetArray()) return {};
    std::u16string joined;
    for (const char16_t* name : names) {
        const CMacroValue* part = parts.GetArray()->Find(kelto::MacroArray::Key{std::u16string(name)});
        // A part that is not in the answer is skipped, so without a "DRIVE" entry the path name is
        // the "DIRECTORY" text alone.
        if (part) joined += TextOf(*part);
    }
    return joined;
}

}  // namespace

void FilGetFileNameProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    SetTextValue(result, SplitParts(PathArgument(args), {u"FILE"}));
}

void FilGetPathNameProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    SetTextValue(result, SplitParts(PathArgument(args), {u"DRIVE", u"DIRECTORY"}));
}

void FilExistFileProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const std::u16string path = PathArgument(args);
    CMacroValue exists;
    CallProcedure(u"FILEREXISTASFILE", &exists, CMacroArgSpec().SetWide(path.c_str()));
    // The answer is reduced to 0 or 1, so a true given as -1 becomes 1.
    result.SetBool(kelto::Dereferenced(exists).ToLong() != 0 ? 1 : 0);
}

}  // namespace klib
