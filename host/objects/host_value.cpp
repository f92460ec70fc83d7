/*
 * Converts between macro values and the plain C++ types that member handlers work with. Arguments
 * are looked at through Dereferenced or a resolving read where their type matters, so a variable
 * passed by reference counts as the value it holds. Bad object arguments end in a raised macro
 * error, while a collection lookup that finds nothing answers null and leaves the reaction to its
 * caller.
 */
#include "host/objects/host_value.h"

#include "common/macro_string.h"
#include "common/runtime/macro_error.h"

namespace khost {

std::u16string ArgumentText(const kelto::CMacroArgs& args, uint32_t index) {
    kelto::CMacroString text;
    args.GetItem(index)->ToString(text);
    return std::u16string(text.View());
}

std::u16string ArgumentLines(const kelto::CMacroArgs& args, uint32_t first) {
    std::u16string lines;
    for (uint32_t i = first; i < args.GetCount(); ++i) {
        // For the arguments "a", omitted, "b" the result is "a\nb\n": a skipped argument leaves no
        // blank line.
        if (kelto::IsEmptyValue(kelto::Dereferenced(*args.GetItem(i)))) continue;
        lines += ArgumentText(args, i) + u"\n";
    }
    return lines;
}

plat::ComPtr<kelto::CDispatchPart> ObjectArgument(const kelto::CMacroArgs& args, uint32_t index) {
    const kelto::CMacroValue& value = kelto::Dereferenced(*args.GetItem(index));
    // A value of object type can still hold a null pointer, so both are tested. The code after the
    // raise relies on it not returning.
    if (value.GetType() != kelto::macro_type::kObject || !value.GetObject()) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
    }
    return kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(value.GetObject()));
}

void SetResultText(kelto::CMacroValue& result, std::u16string_view text) {
    kelto::CMacroString holder;
    holder.AppendChars(text.data(), static_cast<uint32_t>(text.size()));
    result.SetString(holder);
}

kelto::CDispatchPart* NamedOrNumberedItem(kelto::CMacroArgs& args,
                                          const std::vector<plat::ComPtr<kelto::CDispatchPart>>& items,
                                          const std::function<kelto::CDispatchPart*(std::u16string_view)>& findByName) {
    kelto::CMacroValue key;
    args.GetItemResolved(&key, 0, kelto::macro_tag::kResolveAll);
    // Text is looked up as a name even when it looks like a number: "2" goes to findByName, not to
    // position 2.
    if (key.GetType() == kelto::macro_type::kString) return findByName(ArgumentText(args, 0));
    const int32_t position = key.ToLong();
    // With three items, 3 answers items[2], while 0, 4 and negative numbers answer null.
    return position >= 1 && position <= static_cast<int32_t>(items.size()) ? items[position - 1].Get() : nullptr;
}

}  // namespace khost
