// The edit-text members of the host's dialog controls: single characters underlined, text
// inserted at the caret, the caret and the text read and set, and the focus.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/objects/dialog_control_object.h"
#include "host/objects/host_value.h"

namespace khost {
namespace {

// The one attribute handled here: for any other number GetCharAttribute answers 0 and SetUnderLine
// changes nothing.
constexpr int32_t kUnderlineAttribute = 0;

// The character index of argument `at` when the attribute is the underline and the index lies
// within the text; -1 otherwise.
int64_t UnderlineIndex(const kelto::CMacroArgs& args, size_t textSize) {
    if (kelto::Dereferenced(*args.GetItem(0)).ToLong() != kUnderlineAttribute) return -1;
    const int64_t index = kelto::Dereferenced(*args.GetItem(1)).ToLong();
    // In a five-character text, index 4 is accepted and 5 gives -1, since no character stands
    // there.
    return index >= 0 && static_cast<size_t>(index) < textSize ? index : -1;
}

// The caret offset a caller gives, kept within the text.
int32_t CaretWithin(int64_t offset, size_t textSize) {
    // The text size itself is allowed because the caret may stand after the last character: in
    // five characters, 9 becomes 5 and -3 becomes 0.
    return static_cast<int32_t>(std::clamp<int64_t>(offset, 0, static_cast<int64_t>(textSize)));
}

// Writes through the reference into the caller's variable, clearing its old value first. A null
// slot is skipped.
void PassBackLong(kelto::CMacroArgs& args, uint32_t index, int32_t value) {
    kelto::CMacroValue* slot = args.GetItemAt(index);
    if (slot == nullptr) return;
    kelto::CMacroValue& target = kelto::Dereferenced(*slot);
    target.Clear();
    target.SetLong(value);
}

}  // namespace

void CDialogControlObject::GetCharAttribute(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // underlined_ holds one flag per character of text_. Matching the lengths first makes any
    // index that UnderlineIndex accepts valid for the flags too; added flags start off.
    underlined_.resize(text_.size(), false);
    const int64_t index = UnderlineIndex(args, text_.size());
    result.SetLong(index >= 0 && underlined_[static_cast<size_t>(index)] ? -1 : 0);
}

void CDialogControlObject::SetUnderLine(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    underlined_.resize(text_.size(), false);
    const int64_t index = UnderlineIndex(args, text_.size());
    if (index >= 0) underlined_[static_cast<size_t>(index)] = kelto::Dereferenced(*args.GetItem(2)).ToBool();
}

void CDialogControlObject::GetCaretCharIndex(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // The stored caret may lie past the text, so the answer is clamped here without changing
    // selStart_.
    result.SetLong(std::clamp<int32_t>(selStart_, 0, static_cast<int32_t>(text_.size())));
}

void CDialogControlObject::InsertString(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // The flags must match the old text before the insertion, or the position used below could lie
    // past their end.
    underlined_.resize(text_.size(), false);
    const std::u16string inserted = ArgumentText(args, 0);
    const size_t at = static_cast<size_t>(std::clamp<int32_t>(selStart_, 0, static_cast<int32_t>(text_.size())));
    text_.insert(at, inserted);
    // Opens the same gap in the flags, so underlines after the caret move with their characters.
    // Inserting "xy" at 2 in "abcd" gives "abxycd", two clear flags at 2 and 3, and the caret at
    // 4.
    underlined_.insert(underlined_.begin() + static_cast<std::ptrdiff_t>(at), inserted.size(), false);
    selStart_ = static_cast<int32_t>(at + inserted.size());
}

void CDialogControlObject::GetCaretPosition(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // The first output is a constant 0; the caret offset goes in the second.
    PassBackLong(args, 0, 0);
    PassBackLong(args, 1, CaretWithin(selStart_, text_.size()));
}

void CDialogControlObject::SetCaretPosition(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // Only the second argument is read, matching where GetCaretPosition puts the offset. Setting
    // the caret also drops the selection.
    selStart_ = CaretWithin(kelto::Dereferenced(*args.GetItem(1)).ToLong(), text_.size());
    selLength_ = 0;
}

void CDialogControlObject::GetUnicodeText(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetResultText(result, text_);
}

void CDialogControlObject::SetUnicodeText(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    text_ = ArgumentText(args, 0);
    // New text starts with no underlines, even where it repeats the old. The caret stays where it
    // was if it fits: 8 becomes 3 in a three-character text.
    underlined_.assign(text_.size(), false);
    selStart_ = CaretWithin(selStart_, text_.size());
}

// Focus is only counted; GetFocusCount reports the number of calls.
void CDialogControlObject::SetFocus(kelto::CMacroArgs&, kelto::CMacroValue&) { ++focuses_; }

void CDialogControlObject::GetFocusCount(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(focuses_); }

}  // namespace khost
