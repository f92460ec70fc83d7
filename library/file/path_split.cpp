/*
 * Hands a path to the runtime's SplitPath procedure and joins the named items of the array it
 * answers into a folder and a file name.
 */
#include "library/file/path_split.h"

#include "common/runtime/macro_array.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"

namespace klib {

FolderAndFile SplitFolderAndFile(std::u16string_view path) {
    kelto::CMacroValue pathValue;
    SetTextValue(pathValue, path);
    kelto::CMacroValue parts;
    CallProcedure(u"SplitPath", &parts, kelto::CMacroArgSpec().SetValueRef(&pathValue));
    const kelto::CMacroValue& split = kelto::Dereferenced(parts);
    // An answer that is no array, or one without the item, gives an empty text instead of an
    // error.
    const auto part = [&](const char16_t* name) {
        if (split.GetType() != kelto::macro_type::kArray || !split.GetArray()) return std::u16string();
        const kelto::CMacroValue* item = split.GetArray()->Find(kelto::MacroArray::Key{std::u16string(name)});
        return item ? TextOf(*item) : std::u16string();
    };
    return {part(u"DRIVE") + part(u"DIRECTORY"), part(u"FILE")};
}

}  // namespace klib
