/*
 * Writes keyed values into the attribute block at one fixed paragraph start. Both setters go
 * through EnsureBlock, so a block comes into being only with the first write, while GetValue reads
 * an attached block and makes none. The lengths the block reports for its creation and its changes
 * are summed in added_, and a refused write raises CArchiveException.
 */
#include "control/recordstreams/paragraph_block_editor.h"

#include "platform/base/exceptions.h"

namespace vlk {

CParagraphBlockEditor::CParagraphBlockEditor(CTextStore* store, int32_t position)
    : store_(store), block_(store), position_(position) {
    // A block already at the paragraph start is edited; without one the first key makes it.
    if (store_ != nullptr) static_cast<void>(block_.Attach(position_));
}

void CParagraphBlockEditor::EnsureBlock() {
    if (block_.IsAttached() && block_.Position() == position_) return;
    if (store_ == nullptr) throw plat::CArchiveException();
    // Attach is tried before Create, so a block already there is reused and only a new one's
    // length counts in added_.
    if (block_.Attach(position_) != 0) return;
    int32_t length = 0;
    if (block_.Create(position_, length) == 0) throw plat::CArchiveException();
    added_ += length;
}

int32_t CParagraphBlockEditor::GetValue(uint16_t key, std::span<char16_t> out) {
    if (!block_.IsAttached() || out.empty()) return 0;
    int32_t count = 0;
    if (block_.GetValue(key, out.data(), static_cast<int32_t>(out.size()), count) == 0) return 0;
    return count;
}

void CParagraphBlockEditor::SetValue(uint16_t key, std::span<const char16_t> values) {
    EnsureBlock();
    int32_t delta = 0;
    if (block_.SetValue(key, static_cast<int32_t>(values.size()), values.data(), delta) == 0) {
        throw plat::CArchiveException();
    }
    added_ += delta;
}

void CParagraphBlockEditor::SetValueWithAttrs(uint16_t key, std::span<const char16_t> values,
                                              std::span<const CTextAttrRecord> records) {
    EnsureBlock();
    int32_t delta = 0;
    // The block takes a single count for both arrays, so their sizes must agree before the call.
    if (records.size() != values.size() ||
        block_.SetValueWithAttrs(key, static_cast<int32_t>(values.size()), values.data(), records.data(), delta) == 0) {
        throw plat::CArchiveException();
    }
    added_ += delta;
}

}  // namespace vlk
