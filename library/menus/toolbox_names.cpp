/*
 * Checks proposed toolbar names and takes entries out of the shared toolbox table. Each job has a
 * plain C++ function and a thin macro procedure that converts the argument for it. The table is an
 * array keyed from 1, and the removal keeps its numbering closed.
 */
#include "library/menus/toolbox_names.h"

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "common/runtime/value_convert.h"
#include "library/frame/macro_text_value.h"
#include "library/menus/toolbox_state.h"

namespace klib {
namespace {

constexpr std::u16string_view kRefusedMarks = u"\\/:.!";
constexpr char16_t kFirstHalfWidthKana = 0xFF66;
constexpr char16_t kLastHalfWidthKana = 0xFF9F;

bool IsRefused(char16_t c) {
    return kRefusedMarks.find(c) != std::u16string_view::npos || (c >= kFirstHalfWidthKana && c <= kLastHalfWidthKana);
}

}  // namespace

bool HasRefusedNameCharacter(std::u16string_view name) {
    if (name.empty()) return true;
    for (const char16_t c : name) {
        if (IsRefused(c)) return true;
    }
    return false;
}

void RemoveToolboxTableEntry(int32_t index) {
    kelto::CMacroValue& table = TheToolboxState().table;
    if (table.GetType() != kelto::macro_type::kArray) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    const kelto::MacroArray& old = *table.GetArray();
    const int32_t count = static_cast<int32_t>(old.Count());
    if (index < 1 || index > count) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    kelto::MacroArray shorter;
    // With four entries and index 2, new keys 1, 2 and 3 take old keys 1, 3 and 4. A key with no
    // entry is passed over and stays absent under its new number.
    for (int32_t k = 1; k < count; ++k) {
        const kelto::CMacroValue* moved = old.Find(kelto::MacroArray::Key{k < index ? k : k + 1});
        if (moved) shorter.Slot(kelto::MacroArray::Key{k}).Copy(*moved);
    }
    // Replaces the contents last, since "old" refers to this same array and must stay whole while
    // it is read.
    table.GetArray()->CopyFrom(shorter);
}

void TbxGetExistKana(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetBool(HasRefusedNameCharacter(TextOf(kelto::Dereferenced(*args.GetItem(0)))) ? -1 : 0);
}

void TbxTableRemove(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    RemoveToolboxTableEntry(kelto::runtime::ConvertToLong(kelto::Dereferenced(*args.GetItem(0))));
}

}  // namespace klib
