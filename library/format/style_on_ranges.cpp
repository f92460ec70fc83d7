/*
 * Puts a named or standard style on ranges. ExecuteSetCharParaStyle looks up the style's type
 * once, then uses it as the kind for every range, which works because kinds 1 and 2 equal the
 * format types. ApplyStyleToRange can also be called by itself with the standard kinds 3 and 4,
 * which StyleFormatType never returns.
 */
#include "library/format/style_on_ranges.h"

#include <string>

#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/format/range_items.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"
#include "library/startup/service_objects.h"

namespace klib {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

int32_t StyleFormatType(std::u16string_view name) {
    const auto styles = RequireObjectProperty(*RequireGlobal(u"Document"), u"StyleFormats");
    // A string_view need not end in a null character, so a copy supplies the c_str.
    const std::u16string held(name);
    CMacroValue style;
    RequireMember(CallMethodByName(*styles, u"Item", &style, CMacroArgSpec().SetWide(held.c_str())));
    const auto format = ObjectOf(style);
    const int32_t type = format ? ReadLongMember(*format, u"Type") : 0;
    return type == style_kind::kCharacter || type == style_kind::kParagraph ? type : 0;
}

void ApplyStyleToRange(kelto::CDispatchPart& range, std::u16string_view name, int32_t kind) {
    const bool character = kind == style_kind::kCharacter || kind == style_kind::kStandardCharacter;
    const bool standard = kind == style_kind::kStandardCharacter || kind == style_kind::kStandardParagraph;
    // Unknown kinds leave before any property of the range is fetched.
    if (!character && !standard && kind != style_kind::kParagraph) return;
    const auto target = RequireObjectProperty(range, character ? u"CharStyle" : u"Paragraph");
    // The name is not used for kinds 3 and 4.
    if (standard) {
        RequireMember(PutPropertyByName(*target, u"StyleFormatName", CMacroArgSpec().SetLong(2), CMacroArgSpec().SetBool(1)));
        return;
    }
    const std::u16string held(name);
    RequireMember(PutPropertyByName(*target, u"StyleFormatName", CMacroArgSpec().SetWide(held.c_str())));
}

void ExecuteSetCharParaStyle(std::u16string_view name) {
    CallProcedure(u"DisplayWaitGuidance", nullptr, CMacroArgSpec().SetLong(1));
    try {
        // Lives until the try block ends, so on success and on failure alike it is released before
        // the wait message is hidden.
        const auto cursor = CreateWaitCursor();
        // Looked up inside the try so that a failure here also takes the wait message down.
        const int32_t type = StyleFormatType(name);
        if (type != 0) {
            ForEachRangeItem(*RequireGlobal(u"Ranges"),
                             [&](kelto::CDispatchPart& range) { ApplyStyleToRange(range, name, type); });
        }
    } catch (...) {
        // The ranges changed so far keep the style; the window's last error is shown.
        CallProcedure(u"HideWaitGuidance", nullptr);
        CallProcedure(u"ErrorMsgBoxException", nullptr);
        throw;
    }
    CallProcedure(u"HideWaitGuidance", nullptr);
}

void ExecuteSetCharParaStyleProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    ExecuteSetCharParaStyle(TextOf(kelto::Dereferenced(*args.GetItem(0))));
}

}  // namespace klib
