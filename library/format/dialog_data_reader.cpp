/*
 * Reads elements of a dialog's nested keyed data by key path and gives access to the elements of a
 * result array. Long, Number, Text and Flag all go through Read and convert the value it copies
 * out, while the Out forms return result elements for the caller to fill. The reader holds
 * references to both values, so the dialog and the result must outlive it.
 */
#include "library/format/dialog_data_reader.h"

#include <vector>

#include "common/runtime/macro_error.h"
#include "library/frame/macro_text_value.h"

namespace klib {

using kelto::CMacroValue;

DialogDataReader::DialogDataReader(const CMacroValue& dialog, CMacroValue& result)
    : dialog_(kelto::Dereferenced(dialog)), result_(result) {
    // Checked before the result is cleared, so a dialog that is no array leaves the result
    // untouched.
    if (dialog_.GetType() != kelto::macro_type::kArray || !dialog_.GetArray()) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
    }
    result_.Clear();
    result_.MakeArray();
}

void DialogDataReader::Read(std::initializer_list<DialogKey> keys, CMacroValue& out) const {
    // One index per key, outermost group first, as in the path Flag builds from a group's name and
    // "Flag".
    std::vector<CMacroValue> indices(keys.size());
    size_t k = 0;
    for (const DialogKey& key : keys) {
        if (const auto* number = std::get_if<int32_t>(&key)) {
            indices[k++].SetLong(*number);
        } else {
            SetTextValue(indices[k++], std::get<std::u16string>(key));
        }
    }
    // Read into a local first, so a missing element raises its error before `out` is cleared.
    CMacroValue read;
    dialog_.GetArray()->Read(indices, &read);
    out.Clear();
    out.Copy(kelto::Dereferenced(read));
}

int32_t DialogDataReader::Long(std::initializer_list<DialogKey> keys) const {
    CMacroValue value;
    Read(keys, value);
    return value.ToLong();
}

double DialogDataReader::Number(std::initializer_list<DialogKey> keys) const {
    CMacroValue value;
    Read(keys, value);
    return value.ToDouble();
}

std::u16string DialogDataReader::Text(std::initializer_list<DialogKey> keys) const {
    CMacroValue value;
    Read(keys, value);
    return TextOf(value);
}

bool DialogDataReader::Flag(const char16_t* group) const {
    CMacroValue value;
    Read({DialogName(group), DialogName(u"Flag")}, value);
    return value.ToBool();
}

CMacroValue& DialogDataReader::Out(const DialogKey& key) { return result_.GetArray()->Slot(key); }

CMacroValue& DialogDataReader::Out(const char16_t* group, const char16_t* key) {
    CMacroValue& inner = Out(DialogName(group));
    // A group that is already an array is kept, so several keys can be written into it one after
    // another; anything else there is replaced by an array.
    if (inner.GetType() != kelto::macro_type::kArray || !inner.GetArray()) inner.MakeArray();
    return inner.GetArray()->Slot(DialogName(key));
}

}  // namespace klib
