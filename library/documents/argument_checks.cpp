/*
 * Checks macro arguments by raising runtime errors rather than returning a status; CloseSaveOption
 * and CheckArgumentCount hold the rules, and the macro procedures and SaveOptionArgument only
 * unpack arguments for them.
 */
#include "library/documents/argument_checks.h"

#include "common/runtime/macro_error.h"

namespace klib {
namespace {

constexpr int32_t kFirstSaveOption = 1;
constexpr int32_t kLastSaveOption = 3;

int32_t LongArgument(kelto::CMacroArgs& args, uint32_t index) {
    return kelto::Dereferenced(*args.GetItem(index)).ToLong();
}

}  // namespace

int32_t CloseSaveOption(int32_t argumentCount, int32_t option) {
    // The count goes first, so a call wrong in both reports the count: (2, 9) raises
    // wrong-argument-count, (1, 9) invalid-call.
    CheckArgumentCount(argumentCount, 1);
    if (option < kFirstSaveOption || option > kLastSaveOption) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    return option;
}

const kelto::CMacroValue* GivenArgument(kelto::CMacroArgs& args, uint32_t index) {
    if (index >= args.GetCount()) return nullptr;
    // The result points at the dereferenced value itself, not a copy, so it must not outlive that
    // value.
    const kelto::CMacroValue& value = kelto::Dereferenced(*args.GetItem(index));
    return kelto::IsEmptyValue(value) ? nullptr : &value;
}

const int32_t* SaveOptionArgument(kelto::CMacroArgs& args, int32_t& storage) {
    // Returns before the count check and leaves storage untouched.
    if (!GivenArgument(args, 0)) return nullptr;
    storage = CloseSaveOption(static_cast<int32_t>(args.GetCount()), LongArgument(args, 0));
    return &storage;
}

void CheckArgumentCount(int32_t argumentCount, int32_t maximum) {
    if (argumentCount > maximum) kelto::RaiseMacroError(kelto::MacroErrorCode::kWrongArgumentCount);
}

void GetKeltoCloseParamProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // The macro passes its own count as data: (1, 3) yields 3.
    result.SetLong(CloseSaveOption(LongArgument(args, 0), LongArgument(args, 1)));
}

void CheckMaxArgNumProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    CheckArgumentCount(LongArgument(args, 0), LongArgument(args, 1));
}

}  // namespace klib
