/*
 * Keeps elements and key text in pools and orders them through entries that only point there, so
 * reordering never moves an element. Lookups and insertions reduce a key to a KeyView and go
 * through Locate or SlotOf, which use the sorted vector until MoveOrderToTree has built the tree
 * and the tree from then on. Store and Read walk nested arrays one index at a time on top of
 * these. Copying builds a separate array and swaps it in.
 */
#include "common/runtime/macro_array.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "common/macro_string.h"
#include "common/runtime/macro_error.h"
#include "common/runtime/value_kinds.h"

namespace kelto {

// The view borrows the key's units, so the key must outlive it. An empty string still has a
// non-null data pointer, which keeps it a string key rather than the integer 0.
MacroArray::KeyView MacroArray::KeyView::Of(const Key& key) {
    if (const int32_t* number = std::get_if<int32_t>(&key)) return {nullptr, 0, *number};
    const std::u16string& text = std::get<std::u16string>(key);
    if (text.size() >= kMaxMacroBufferUnits) RaiseMacroError(MacroErrorCode::kOutOfMemory);
    return {text.data(), static_cast<uint32_t>(text.size()), 0};
}

int MacroArray::KeyView::Compare(const KeyView& a, const KeyView& b) {
    if (!a.text || !b.text) {
        if (a.text || b.text) return a.text ? 1 : -1;  // integers before strings
        return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
    }
    // Strings order by code unit, so "10" comes before "9", while the integer 9 comes before 10.
    return std::u16string_view(a.text, a.length).compare(std::u16string_view(b.text, b.length));
}

std::unique_ptr<MacroArray> MacroArray::Clone() const {
    auto copy = std::make_unique<MacroArray>();
    copy->CopyFrom(*this);
    return copy;
}

void MacroArray::CopyFrom(const MacroArray& source) {
    if (&source == this) return;
    // A first pass adds up the key lengths so that one Reserve covers all the elements and key
    // text added below.
    size_t keyUnits = 0;
    source.VisitInOrder([&](const KeyView& key, const CMacroValue&) { keyUnits += key.length; });
    // Built apart from this array, so an error while an element is copied leaves the old contents
    // untouched. After the swap the old elements go with this local, and references to them end
    // there.
    MacroArray copy;
    copy.Reserve(source.Count(), keyUnits);
    // The source's order is the copy's: every element is appended.
    source.VisitInOrder([&](const KeyView& key, const CMacroValue& element) {
        CMacroValue& added = *copy.values_.Add(1);
        // Key units are copied even where the source refers to lasting text, so the copy does not
        // depend on that.
        copy.sorted_.push_back({copy.KeptKey(key, true), &added});
        runtime::CopyOwned(added, element);
    });
    Swap(copy);
}

void MacroArray::Reserve(uint32_t elements, size_t keyUnits) {
    values_.Reserve(elements);
    keyText_.Reserve(keyUnits);
    // A vector's reserve takes a total, hence the current size is added, while the pools take the
    // number of further objects.
    if (!tree_) sorted_.reserve(sorted_.size() + elements);
}

CMacroValue* MacroArray::Find(const Key& key) {
    return const_cast<CMacroValue*>(std::as_const(*this).Find(key));
}

const CMacroValue* MacroArray::Find(const Key& key) const { return Locate(KeyView::Of(key)); }

CMacroValue& MacroArray::Slot(const Key& key) { return SlotOf(KeyView::Of(key), true); }

CMacroValue& MacroArray::SlotOfLastingKey(std::u16string_view key) {
    if (key.size() >= kMaxMacroBufferUnits) RaiseMacroError(MacroErrorCode::kOutOfMemory);
    // An empty view may have a null data pointer, which would make the key read as the integer 0;
    // the literal keeps it a string.
    return SlotOf(KeyView{key.data() ? key.data() : u"", static_cast<uint32_t>(key.size()), 0}, false);
}

namespace {

// The first entry whose key is not before `key`.
template <class Entries, class View>
auto LowerBound(Entries& entries, const View& key) {
    return std::lower_bound(entries.begin(), entries.end(), key,
                            [](const auto& entry, const View& k) { return View::Compare(entry.key, k) < 0; });
}

}  // namespace

// Finds the element or adds an empty one. Key text and element are both in their pools before the
// order refers to them, so an entry never points at something that was not allocated.
CMacroValue& MacroArray::SlotOf(const KeyView& view, bool copyKey) {
    if (tree_) {
        auto place = tree_->lower_bound(view);
        if (place != tree_->end() && KeyView::Compare(place->first, view) == 0) return *place->second;
        const KeyView kept = KeptKey(view, copyKey);
        CMacroValue& added = *values_.Add(1);
        tree_->emplace_hint(place, kept, &added);
        return added;
    }
    auto place = sorted_.end();
    // A key after the last one skips the search and is appended. With keys 1, 2, 5, a new 3 is not
    // after 5, so the search finds 5 and 3 goes in before it.
    if (!sorted_.empty() && KeyView::Compare(view, sorted_.back().key) <= 0) {
        place = LowerBound(sorted_, view);
        // The place is never the end here, because the last key is not before the one sought.
        if (KeyView::Compare(place->key, view) == 0) return *place->value;
        // Only a new key that is out of order gets this far; finding an old key or appending a
        // higher one leaves a large array in its vector. The repeated call takes the tree branch,
        // so it recurses once.
        if (sorted_.size() >= kSortedInsertLimit) {
            MoveOrderToTree();
            return SlotOf(view, copyKey);
        }
    }
    const KeyView kept = KeptKey(view, copyKey);
    CMacroValue& added = *values_.Add(1);
    sorted_.insert(place, Entry{kept, &added});
    return added;
}

const CMacroValue* MacroArray::Locate(const KeyView& key) const {
    if (tree_) {
        auto found = tree_->find(key);
        return found == tree_->end() ? nullptr : found->second;
    }
    auto found = LowerBound(sorted_, key);
    return found != sorted_.end() && KeyView::Compare(found->key, key) == 0 ? found->value : nullptr;
}

// Integers and lasting text are kept as they are. An empty string gets static text because the
// pool hands out runs of at least one unit and a null pointer would mean an integer.
MacroArray::KeyView MacroArray::KeptKey(const KeyView& key, bool copyKey) {
    static constexpr char16_t kEmptyText[] = u"";
    if (!key.text || !copyKey) return key;
    if (key.length == 0) return {kEmptyText, 0, 0};
    char16_t* text = keyText_.Add(key.length);
    std::copy_n(key.text, key.length, text);
    return {text, key.length, 0};
}

void MacroArray::MoveOrderToTree() {
    auto tree = std::make_unique<std::map<KeyView, CMacroValue*, KeyOrder>>();
    // The vector is sorted, so every entry goes in at the tree's end.
    for (const Entry& entry : sorted_) tree->emplace_hint(tree->end(), entry.key, entry.value);
    // The tree is complete before it takes over, so a failed allocation leaves the vector in use.
    // Swapping with a temporary then releases the vector's memory, which clear() would keep.
    tree_ = std::move(tree);
    std::vector<Entry>().swap(sorted_);
}

void MacroArray::Swap(MacroArray& other) noexcept {
    values_.Swap(other.values_);
    keyText_.Swap(other.keyText_);
    sorted_.swap(other.sorted_);
    tree_.swap(other.tree_);
}

// The string "3" and the number 3 give different keys and so address different elements.
MacroArray::Key MacroArray::KeyOf(const CMacroValue& index) {
    if (index.GetType() == macro_type::kString) return std::u16string(index.GetStringBuffer()->View());
    return index.ToLong();
}

// Storing at (1, "a") in an empty array creates element 1, turns it into an array and puts the
// value at "a" inside it.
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
            // Every index after the first needs the element found before it to be an array; the
            // first is looked up in this array itself.
            if (element->GetType() != macro_type::kArray) RaiseMacroError(MacroErrorCode::kMissingElement);
            level = element->GetArray();
        }
        element = level->Find(KeyOf(indices[i]));
        if (!element) RaiseMacroError(MacroErrorCode::kMissingElement);
    }
    // Copied before `out` is released, since `out` may be the element itself or hold the array it
    // lies in.
    CMacroValue copy;
    copy.Copy(*element);
    out->Clear();
    runtime::MoveValue(*out, copy);
}

// The integer 3 and the string "3" give the same text, so the result does not tell the two kinds
// of key apart.
std::u16string KeyText(const MacroArray::Key& key) {
    if (const auto* text = std::get_if<std::u16string>(&key)) return *text;
    const std::string digits = std::to_string(std::get<int32_t>(key));
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace kelto
