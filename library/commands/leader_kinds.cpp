/*
 * Translates between two numberings of leader lines by shifting whole ranges, with a fixed
 * fallback for numbers outside them.
 */
#include "library/commands/leader_kinds.h"

namespace klib {

int32_t ConvertLeaderKind(int32_t kind) {
    // Kind 2 gives 100 and kind 4 gives 102; kind 1 falls through to 0.
    if (kind >= 2 && kind <= 4) return kind + 98;
    if (kind >= 5 && kind <= 19) return kind - 4;
    return kind == 20 ? 200 : 0;
}

int32_t ConvertLeaderLineType(int32_t lineType) {
    // Type 1 gives 5, and type 0 takes the fallback 1.
    if (lineType >= 1 && lineType <= 99) return lineType + 4;
    if (lineType >= 100 && lineType <= 199) return lineType - 98;
    return lineType == 200 ? 20 : 1;
}

void ConvertLeaderKindProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetLong(ConvertLeaderKind(kelto::Dereferenced(*args.GetItem(0)).ToLong()));
}

void ConvertLeaderLineTypeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetLong(ConvertLeaderLineType(kelto::Dereferenced(*args.GetItem(0)).ToLong()));
}

}  // namespace klib
