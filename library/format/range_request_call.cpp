/*
 * Builds the argument list of a range query, calls the query by name and turns its answer into a
 * long. The start unit and the allowed units take the first two places, and the later arguments
 * follow in the order given.
 */
#include "library/format/range_request_call.h"

#include <array>
#include <cstddef>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "library/format/attribute_command_frame.h"
#include "library/frame/procedure_call.h"

namespace klib {

namespace {
// The query takes thirteen arguments; a command gives at most these.
constexpr std::size_t kMostQueryArguments = 13;
}  // namespace

int32_t RequestRanges(int32_t unit, std::initializer_list<int32_t> allowed,
                      std::initializer_list<RangeQueryArgument> later) {
    kelto::CMacroValue units;
    SetLongArray(units, allowed);
    std::array<kelto::CMacroArgSpec, kMostQueryArguments> specs{};
    std::array<const kelto::CMacroArgSpec*, kMostQueryArguments> list{};
    std::size_t count = 0;
    specs[count++].SetLong(unit);
    specs[count++].SetArray(units.GetArray());
    for (const RangeQueryArgument& argument : later) {
        // Two places are taken already, so at most eleven later arguments fit.
        if (count == kMostQueryArguments) break;
        kelto::CMacroArgSpec& spec = specs[count++];
        // An argument of kind kEmpty matches neither test: its spec stays as constructed but still
        // takes a place, which keeps those after it in position.
        if (argument.kind == RangeQueryArgument::Kind::kLong) spec.SetLong(argument.value);
        if (argument.kind == RangeQueryArgument::Kind::kBool) spec.SetBool(argument.value);
    }
    for (std::size_t k = 0; k < count; ++k) list[k] = &specs[k];
    kelto::CMacroValue result;
    const kelto::CMacroString name = kelto::CMacroString::ConstructFromWide(u"PluralRangeQ");
    CallProcedureV(name, &result, ArgSpecList(list.data(), count));
    return kelto::Dereferenced(result).ToLong();
}

}  // namespace klib
