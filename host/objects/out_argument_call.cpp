/*
 * Calls a procedure named by a script with copies of the script's arguments plus one trailing
 * reference, and returns what the procedure left there. For example, procedure P with 1 and 2 is
 * called with 1, 2 and the reference.
 */
#include "host/objects/out_argument_call.h"

#include <vector>

#include "common/macro_string.h"
#include "host/objects/host_value.h"
#include "library/frame/procedure_call.h"

namespace khost {

void OutArgument(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::u16string name = ArgumentText(args, 0);
    const uint32_t given = args.GetCount();
    // Sized once and never grown, because list keeps pointers into specs, and the specs refer to
    // values.
    std::vector<kelto::CMacroValue> values(given);
    std::vector<kelto::CMacroArgSpec> specs(given);
    kelto::CMacroValue out;
    std::vector<const kelto::CMacroArgSpec*> list;
    for (uint32_t k = 1; k < given; ++k) {
        values[k].Copy(kelto::Dereferenced(*args.GetItem(k)));
        if (kelto::IsEmptyValue(values[k])) continue;  // the optional arguments left out
        list.push_back(&specs[k].SetValueRef(&values[k]));
    }
    list.push_back(&specs[0].SetValueRef(&out));
    kelto::CMacroString procedure;
    procedure.AppendChars(name.data(), static_cast<uint32_t>(name.size()));
    klib::CallProcedureV(procedure, nullptr, klib::ArgSpecList(list.data(), list.size()));
    result.Copy(out);
}

}  // namespace khost
