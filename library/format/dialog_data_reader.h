#pragma once
// Reading a format dialog's data (a keyed array, groups within groups) into the keyed result
// array that a format command takes: elements read by their key path, references resolved, and
// the result's elements written by key. A missing dialog element raises the runtime's
// missing-element error; the elements written before it stay in the result.

#include <cstdint>
#include <initializer_list>
#include <string>

#include "common/macro_value.h"
#include "common/runtime/macro_array.h"

namespace klib {

using DialogKey = kelto::MacroArray::Key;

// A name key of the dialog's data or of the result.
inline DialogKey DialogName(const char16_t* text) { return DialogKey{std::u16string(text)}; }

class DialogDataReader {
public:
    // A dialog value that is no array raises the type-mismatch error; the result starts empty.
    DialogDataReader(const kelto::CMacroValue& dialog, kelto::CMacroValue& result);

    // dialog(keys...) into `out`, a reference resolved.
    void Read(std::initializer_list<DialogKey> keys, kelto::CMacroValue& out) const;
    int32_t Long(std::initializer_list<DialogKey> keys) const;
    double Number(std::initializer_list<DialogKey> keys) const;
    std::u16string Text(std::initializer_list<DialogKey> keys) const;
    // The "Flag" of a group: whether the dialog changes it.
    bool Flag(const char16_t* group) const;

    // The result's element of that key, and the element of a group of the result (the group
    // made an array first).
    kelto::CMacroValue& Out(const DialogKey& key);
    kelto::CMacroValue& Out(const char16_t* name) { return Out(DialogName(name)); }
    kelto::CMacroValue& Out(const char16_t* group, const char16_t* key);

private:
    const kelto::CMacroValue& dialog_;
    kelto::CMacroValue& result_;
};

}  // namespace klib
