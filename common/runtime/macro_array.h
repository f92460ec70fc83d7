#pragma once
// Arrays of the automation runtime (the payload of code-19 values): elements addressed by an
// integer index or by a string key, each a CMacroValue that the array owns. A multi-index access
// array(i1, ..., in) walks nested arrays, one index per level. What is stored is an owned copy
// (runtime::CopyOwned): an element never borrows from a value that may go before the array.
//
// An element never moves: a reference from Slot or Find stays good while more elements are
// added, until the array is replaced (CopyFrom) or goes. Elements and the units of their string
// keys sit in chunked pools; the key order is a sorted vector of (key, element) entries, to which
// keys in ascending order are appended, and which becomes a tree once a large array gets a key
// out of order, so that every access stays logarithmic.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/macro_value.h"
#include "common/runtime/stable_pool.h"

namespace kelto {

class MacroArray {
public:
    using Key = std::variant<int32_t, std::u16string>;

    MacroArray() = default;
    MacroArray(const MacroArray&) = delete;
    MacroArray& operator=(const MacroArray&) = delete;

    uint32_t Count() const { return static_cast<uint32_t>(tree_ ? tree_->size() : sorted_.size()); }
    // Room for `elements` more elements whose string keys have `keyUnits` units in all, so that
    // adding them allocates nothing more for the array.
    void Reserve(uint32_t elements, size_t keyUnits);
    // A deep copy: every element an owned copy.
    std::unique_ptr<MacroArray> Clone() const;
    // Replaces the contents by a deep copy of `source`.
    void CopyFrom(const MacroArray& source);

    // The element, or null.
    CMacroValue* Find(const Key& key);
    const CMacroValue* Find(const Key& key) const;
    // The element, created empty when absent.
    CMacroValue& Slot(const Key& key);
    // The same for a string key whose units outlive the array (a string literal): the element
    // refers to them instead of keeping a copy.
    CMacroValue& SlotOfLastingKey(std::u16string_view key);

    // Calls visit(key, element) for every element, in key order (integers before strings).
    template <class Visit>
    void ForEach(Visit visit) const {
        VisitInOrder([&](const KeyView& key, const CMacroValue& element) { visit(key.ToKey(), element); });
    }

    // The key an index value stands for: a string gives a string key, anything else its
    // conversion to a 32-bit integer (raising the runtime's conversion errors).
    static Key KeyOf(const CMacroValue& index);

    // array(indices) = value: absent or empty inner levels become arrays (any other inner value
    // raises the type-mismatch error); the element receives an owned copy of `value` (of what it
    // refers to, for a reference), its old payload released.
    void Store(std::span<const CMacroValue> indices, const CMacroValue& value);
    // `out` (released first) receives a copy of array(indices); raises the missing-element error
    // when an element or an inner array is absent.
    void Read(std::span<const CMacroValue> indices, CMacroValue* out) const;

private:
    // A key without ownership: a string key's units, or an integer when `text` is null.
    struct KeyView {
        const char16_t* text = nullptr;
        uint32_t length = 0;
        int32_t number = 0;

        static KeyView Of(const Key& key);
        Key ToKey() const { return text ? Key{std::u16string(text, length)} : Key{number}; }
        // Negative, zero or positive as a orders before, with or after b.
        static int Compare(const KeyView& a, const KeyView& b);
    };
    struct KeyOrder {
        using is_transparent = void;
        bool operator()(const KeyView& a, const KeyView& b) const { return KeyView::Compare(a, b) < 0; }
    };
    // One element in the key order; a string key's units are in keyText_ or lasting.
    struct Entry {
        KeyView key;
        CMacroValue* value;
    };
    // Out-of-order keys are inserted into the sorted vector up to this count; past it the order
    // moves to a tree.
    static constexpr size_t kSortedInsertLimit = 256;

    const CMacroValue* Locate(const KeyView& key) const;
    CMacroValue& SlotOf(const KeyView& key, bool copyKey);
    // The key as an entry keeps it: its units copied into keyText_, or not.
    KeyView KeptKey(const KeyView& key, bool copyKey);
    void MoveOrderToTree();
    void Swap(MacroArray& other) noexcept;

    // Calls visit(key, element) in key order; an element added meanwhile ends or reorders the
    // walk but leaves nothing dangling.
    template <class Visit>
    void VisitInOrder(Visit visit) const {
        if (tree_) {
            for (const auto& [key, value] : *tree_) visit(key, *value);
        } else {
            for (size_t i = 0; i < sorted_.size(); ++i) visit(sorted_[i].key, *sorted_[i].value);
        }
    }

    StablePool<CMacroValue> values_;
    StablePool<char16_t> keyText_;
    // The key order: the sorted vector, or (after MoveOrderToTree) the tree.
    std::vector<Entry> sorted_;
    std::unique_ptr<std::map<KeyView, CMacroValue*, KeyOrder>> tree_;
};

// A key as text: a text key itself, a number key its decimal form.
std::u16string KeyText(const MacroArray::Key& key);

}  // namespace kelto
