/*
 * Sets the page-setup font size in the school editions and shows what the host made of it, in one
 * pass that leaves early for other editions.
 */
#include "library/format/input_style_size.h"

#include <cmath>
#include <string>

#include "library/file/macro_value_reading.h"
#include "library/frame/global_object_access.h"
#include "library/frame/host_edition.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"

namespace klib {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

void InputStyleSetCharSize(double size) {
    const int32_t edition = StoredHostEdition();
    if (edition == host_edition::kHome) return;
    const plat::ComPtr<kelto::CDispatchPart> document = RequireGlobal(u"Document");
    // Fetched before the school editions are singled out, so outside the home edition a failure to
    // get these objects reaches the caller even where no size would be set.
    const plat::ComPtr<kelto::CDispatchPart> font =
        RequireObjectProperty(*RequireObjectProperty(*document, u"PAGESETUP"), u"__FONT");
    if (edition != host_edition::kSchoolLower && edition != host_edition::kSchoolUpper) return;
    RequireMember(PutPropertyByName(*font, u"__SIZE", CMacroArgSpec().SetDouble(size * 10)));
    CMacroValue readBack;
    RequireMember(GetPropertyByName(*font, u"__SIZE", readBack));
    // The value read back is already in tenths and is multiplied again: a size of 10.5 is put as
    // 105 and, if it reads back unchanged, is shown as 1050.
    const double shown = std::trunc(kelto::Dereferenced(readBack).ToDouble() * 10);
    const std::string number = std::to_string(static_cast<long long>(shown));
    const std::u16string message = u"__Size = " + std::u16string(number.begin(), number.end());
    CallProcedure(u"MsgBox", nullptr, CMacroArgSpec().SetWide(message.c_str()));
}

void InputStyleSetCharSizeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    InputStyleSetCharSize(args.GetItem(0)->ToDouble());
}

}  // namespace klib
