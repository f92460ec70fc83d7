/*
 * Stores, reads and tests elements of runtime arrays held in macro values. The spec-based calls
 * convert their index specs into scratch values that live for the one call and look the element up
 * with them, while the single-element setters go straight to a slot. Reading turns the runtime's
 * missing-element error into a false answer; the existence test instead walks level by level with
 * Find, which gives null for an absent element.
 */
#include "library/frame/macro_array_access.h"

#include <span>
#include <string>

#include "common/runtime/value_kinds.h"

namespace klib {
namespace {

// The type alone is not enough: the array pointer is tested too, because callers dereference it
// right after a true answer.
bool HoldsArray(const kelto::CMacroValue& value) {
    const uint32_t type = value.GetType();
    return (type == kelto::macro_type::kArray || type == kelto::macro_type::kFixedArray) && value.GetArray();
}

// Index values converted from their specs, held for one call and cleared afterwards.
class IndexValues {
public:
    explicit IndexValues(ArgSpecList specs) : scratch_(static_cast<uint32_t>(specs.size())), count_(specs.size()) {
        kelto::SetValuesFromSpecs(scratch_.Values(), specs);
    }
    // The span points into the scratch storage, so it is good only while this object lives.
    std::span<const kelto::CMacroValue> Get() const { return {scratch_.Values(), count_}; }

private:
    kelto::CMacroScratchScope scratch_;
    size_t count_;
};

// The copy is taken before the slot is released, since the value may be that very element.
void StoreCopy(kelto::CMacroValue& slot, kelto::CMacroValue& value) {
    // Acts on the caller's value itself, which is why the parameter is not const.
    value.TakeOwnership();
    kelto::CMacroValue copy;
    kelto::runtime::CopyOwned(copy, value);
    slot.Clear();
    kelto::runtime::MoveValue(slot, copy);
}

}  // namespace

void PutArrayItemV(kelto::CMacroValue& array, const kelto::CMacroArgSpec& value, ArgSpecList indexes) {
    if (!HoldsArray(array)) kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
    kelto::CMacroValue local;
    kelto::SetFromSpec(&local, value);
    const IndexValues indexValues(indexes);
    array.GetArray()->Store(indexValues.Get(), local);
}

bool GetArrayItemV(const kelto::CMacroValue& array, kelto::CMacroValue& result, ArgSpecList indexes) {
    if (!HoldsArray(array)) return false;
    const IndexValues indexValues(indexes);
    result.Clear();
    try {
        array.GetArray()->Read(indexValues.Get(), &result);
    } catch (const kelto::CMacroException& error) {
        // Only a missing element becomes a false answer; any other error passes on. The runtime's
        // error state is reset because this error ends here.
        if (error.GetError().code != kelto::MacroErrorCode::kMissingElement) throw;
        kelto::ResetMacroError();
        return false;
    }
    return true;
}

bool HasArrayElementAtV(const kelto::CMacroValue& array, ArgSpecList indexes) {
    const IndexValues indexValues(indexes);
    const kelto::CMacroValue* current = &array;
    bool first = true;
    // For array(2)(5) the first pass finds element 2, and the second requires that element to be
    // an array and finds 5 in it. The last element found may be of any kind.
    for (const kelto::CMacroValue& index : indexValues.Get()) {
        // The walk starts on an array value; every element it passes through is an array.
        const bool isArray = first ? HoldsArray(*current)
                                   : current->GetType() == kelto::macro_type::kArray && current->GetArray();
        if (!isArray) return false;
        current = current->GetArray()->Find(kelto::MacroArray::KeyOf(index));
        if (!current) return false;
        first = false;
    }
    return true;
}

void SetArrayItemByIndex(kelto::MacroArray& array, int32_t index, kelto::CMacroValue& value) {
    StoreCopy(array.Slot(index), value);
}

void SetArrayItemByKey(kelto::MacroArray& array, const kelto::MacroBuffer* key, kelto::CMacroValue& value) {
    // A null key addresses the element whose key is the empty string.
    const std::u16string text = key ? std::u16string(key->View()) : std::u16string();
    StoreCopy(array.Slot(text), value);
}

kelto::CMacroValue* GetArrayItemByKey(kelto::MacroArray& array, const kelto::CMacroString& key) {
    return array.Find(std::u16string(key.View()));
}

}  // namespace klib
