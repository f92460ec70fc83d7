#include "common/runtime/macro_array.h"

#include "common/macro_string.h"
#include "common/runtime/macro_error.h"
#include "common/runtime/value_kinds.h"

namespace kelto {

std::unique_ptr<MacroArray> MacroArray::Clone() const {
    auto copy = std::make_unique<MacroArray>();
    copy->CopyFrom(*this);
    return copy;
}

void MacroArray::CopyFrom(const MacroArray& source) {
    if (&source == this) return;
    std::map<Key, std::unique_ptr<CMacroValue>> elements;
    for (const auto& [key, element] : source.elements_) {
        auto copy = std::make_unique<CMacroValue>();
        runtime::CopyOwned(*copy, *element);
        elements.emplace(key, std::move(copy));
    }
    elements_.swap(elements);
}

CMacroValue* MacroArray::Find(const Key& key) {
    auto it = elements_.find(key);
    return it == elements_.end() ? nullptr : it->second.get();
}

const CMacroValue* MacroArray::Find(const Key& key) const {
    auto it = elements_.find(key);
    return it == elements_.end() ? nullptr : it->second.get();
}

CMacroValue& MacroArray::Slot(const Key& key) {
    std::unique_ptr<CMacroValue>& element = elements_[key];
    if (!element) element = std::make_unique<CMacroValue>();
    return *element;
}

MacroArray::Key MacroArray::KeyOf(const CMacroValue& index) {
    if (index.GetType() == macro_type::kString) return std::u16string(index.GetStringBuffer()->View());
    return index.ToLong();
}

void MacroArray::Store(std::span<const CMacroValue> indices, const CMacroValue& value) {
    if (indices.empty()) RaiseMacroError(MacroErrorCode::kMissingElement);
    MacroArray* level = this;
    for (size_t i = 0; i + 1 < indices.size(); ++i) {
        CMacroValue& inner = level->Slot(KeyOf(indices[i]));
        if (inner.GetType() == macro_type::kEmpty) {
            inner.Clear();
            inner.MakeArray();
        } else if (inner.GetType() != macro_type::kArray) {
            RaiseMacroError(MacroErrorCode::kTypeMismatch);
        }
        level = inner.GetArray();
    }
    // Copy first: the value may be an element of this very array.
    CMacroValue copy;
    runtime::CopyOwned(copy, value);
    CMacroValue& element = level->Slot(KeyOf(indices.back()));
    element.Clear();
    runtime::MoveValue(element, copy);
}

void MacroArray::Read(std::span<const CMacroValue> indices, CMacroValue* out) const {
    if (indices.empty()) RaiseMacroError(MacroErrorCode::kMissingElement);
    const MacroArray* level = this;
    const CMacroValue* element = nullptr;
    for (size_t i = 0; i < indices.size(); ++i) {
        if (i > 0) {
            if (element->GetType() != macro_type::kArray) RaiseMacroError(MacroErrorCode::kMissingElement);
            level = element->GetArray();
        }
        element = level->Find(KeyOf(indices[i]));
        if (!element) RaiseMacroError(MacroErrorCode::kMissingElement);
    }
    CMacroValue copy;
    copy.Copy(*element);
    out->Clear();
    runtime::MoveValue(*out, copy);
}

}  // namespace kelto
