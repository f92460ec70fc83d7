/*
 * Holds UTF-16 text in counted buffers whose count includes the closing NUL, so "abc" has length 3
 * and count 4. Changes of text mostly build a new buffer and hand it to Replace, which swaps it in
 * and frees the old one if it was owned; an append writes in place when the holder owns a buffer
 * with enough room. Searches, slices and comparisons leave the holder as it is. The byte holder
 * follows the same owned or shared rule, but lets go of its old data before it takes the new.
 */
#include "common/macro_string.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "common/runtime/macro_error.h"
#include "platform/text/char_map.h"

namespace kelto {
namespace {

// Null counts as length 0, which lets AssignWide, AppendSz, FindString and Compare take a null
// text as an empty one.
uint32_t WideLength(const char16_t* text) { return text ? static_cast<uint32_t>(std::char_traits<char16_t>::length(text)) : 0; }

}  // namespace

// Copies by count, so NULs inside the text survive, unlike a copy through NewBufferFromWide, which
// stops at the first one.
MacroBuffer* DuplicateBuffer(const MacroBuffer* buffer) { return NewBufferCopy(buffer->Chars(), buffer->count); }

MacroBuffer* NewBufferFromWide(const char16_t* text) {
    return runtime::NewBuffer({text, WideLength(text)});
}

// The count must include the NUL, as none is added here: "abc" needs 4.
MacroBuffer* NewBufferCopy(const char16_t* units, uint32_t count) {
    MacroBuffer* buffer = runtime::AllocBuffer(count);
    std::copy_n(units, count, buffer->Chars());
    return buffer;
}

// The member initializers have already set the shared empty buffer, so Replace finds nothing to
// free. A borrowed buffer stays borrowed, and the copy depends on its lifetime just as the source
// does.
CMacroString::CMacroString(const CMacroString& other) {
    if (other.IsOwner()) Replace(DuplicateBuffer(other.buffer_), MacroStringMode::kOwned);
    else Replace(other.buffer_, MacroStringMode::kShared);
}

// Mode and buffer have to move together: if the source kept the owned mode or the buffer, its
// destructor could free what now belongs to this holder.
CMacroString::CMacroString(CMacroString&& other) noexcept
    : mode_(std::exchange(other.mode_, MacroStringMode::kShared)), buffer_(std::exchange(other.buffer_, SharedEmptyBuffer())) {}

CMacroString& CMacroString::operator=(CMacroString&& other) noexcept {
    // Without this test a self-move would free the text before taking it.
    if (&other != this) {
        Free();
        mode_ = std::exchange(other.mode_, MacroStringMode::kShared);
        buffer_ = std::exchange(other.buffer_, SharedEmptyBuffer());
    }
    return *this;
}

CMacroString CMacroString::ConstructFromWide(const char16_t* text) {
    CMacroString holder;
    holder.AssignWide(text);
    return holder;
}

CMacroString CMacroString::ConstructFromBuffer(const MacroBuffer* buffer) {
    CMacroString holder;
    holder.AssignBuffer(buffer);
    return holder;
}

CMacroString CMacroString::ConstructRepeated(char16_t unit, uint32_t count) {
    CMacroString holder;
    holder.AssignRepeated(unit, count);
    return holder;
}

// Every change of buffer goes through here: the new buffer is in place before the old one is
// freed, so the new text may be built from the old.
void CMacroString::Replace(MacroBuffer* buffer, MacroStringMode mode) {
    MacroBuffer* old = std::exchange(buffer_, buffer);
    const MacroStringMode oldMode = std::exchange(mode_, mode);
    // When the buffer already held is passed in again, only the mode changes; the comparison keeps
    // it from being freed while still in use.
    if (oldMode == MacroStringMode::kOwned && old != buffer) runtime::FreeBuffer(old);
}

void CMacroString::Free() { Replace(SharedEmptyBuffer(), MacroStringMode::kShared); }

CMacroString& CMacroString::AssignWide(const char16_t* text) {
    if (WideLength(text) == 0) Free();
    else Replace(NewBufferFromWide(text), MacroStringMode::kOwned);
    return *this;
}

CMacroString& CMacroString::AssignCopy(const CMacroString& other) {
    if (&other == this) return *this;
    if (other.IsOwner()) Replace(DuplicateBuffer(other.buffer_), MacroStringMode::kOwned);
    else Replace(other.buffer_, MacroStringMode::kShared);
    return *this;
}

CMacroString& CMacroString::AssignChar(char16_t unit) {
    // One unit for the character and one for the NUL.
    MacroBuffer* buffer = runtime::AllocBuffer(2);
    buffer->Chars()[0] = unit;
    buffer->Chars()[1] = 0;
    Replace(buffer, MacroStringMode::kOwned);
    return *this;
}

CMacroString& CMacroString::AssignBuffer(const MacroBuffer* buffer) {
    // A count of 1 is a lone NUL, so there is no text to duplicate.
    if (!buffer || buffer->count <= 1) Free();
    else Replace(DuplicateBuffer(buffer), MacroStringMode::kOwned);
    return *this;
}

CMacroString& CMacroString::AssignRepeated(char16_t unit, uint32_t count) {
    // Checked first so that count + 1 cannot wrap to 0 and ask for a buffer too small for the
    // fill.
    if (count >= kMaxMacroBufferUnits) RaiseMacroError(MacroErrorCode::kOutOfMemory);
    MacroBuffer* buffer = runtime::AllocBuffer(count + 1);
    std::fill_n(buffer->Chars(), count, unit);
    buffer->Chars()[count] = 0;
    Replace(buffer, MacroStringMode::kOwned);
    return *this;
}

// The old text is gone on return, and the caller must write every unit, the closing NUL included.
MacroBuffer* CMacroString::AllocBuffer(uint32_t units) {
    Replace(runtime::AllocBuffer(units), MacroStringMode::kOwned);
    return buffer_;
}

// With kOwned the holder takes over the duty to free the buffer, so the caller must not free it. A
// null buffer empties the holder whatever the mode.
void CMacroString::Attach(MacroBuffer* buffer, MacroStringMode mode) {
    if (!buffer) Free();
    else Replace(buffer, mode);
}

CMacroString& CMacroString::AppendSz(const char16_t* text) {
    return AppendChars(text, WideLength(text));
}

CMacroString& CMacroString::AppendChars(const char16_t* text, uint32_t count) {
    const uint32_t length = GetLength();
    // Written as a subtraction because length + count could wrap. Past this line, length + count +
    // 1 is at most kMaxMacroBufferUnits.
    if (count >= kMaxMacroBufferUnits - length) RaiseMacroError(MacroErrorCode::kOutOfMemory);
    const uint32_t needed = length + count + 1;
    // A shared buffer is never written in place, even with room to spare, since others may be
    // reading it.
    if (IsOwner() && runtime::BufferCapacity(buffer_) >= needed) {
        // The appended units may lie in this buffer, before the part being written.
        if (count > 0) std::memmove(buffer_->Chars() + length, text, count * sizeof(char16_t));
    } else {
        // An owner doubles, so a run of small appends does not copy the text each time: length 100
        // plus 5 units needs 106 and gets 200. A holder that was sharing gets just what it needs.
        const uint32_t capacity = IsOwner() ? std::max(needed, std::min(length * 2, kMaxMacroBufferUnits)) : needed;
        MacroBuffer* grown = runtime::AllocBuffer(capacity);
        std::copy_n(buffer_->Chars(), length, grown->Chars());
        // The text may point into the old buffer, which stays alive until Replace below.
        std::copy_n(text, count, grown->Chars() + length);
        Replace(grown, MacroStringMode::kOwned);
    }
    buffer_->Chars()[length + count] = 0;
    // Sets the count to the text's real size; a buffer that has just grown may have more units
    // than the text uses.
    buffer_->count = needed;
    return *this;
}

// Appending a holder to itself works, as pointer and length are read before anything changes: "ab"
// becomes "abab".
CMacroString& CMacroString::AppendString(const CMacroString& other) {
    return AppendChars(other.GetChars(), other.GetLength());
}

CMacroString& CMacroString::AppendChar(char16_t unit) { return AppendChars(&unit, 1); }

bool CMacroString::SetLength(uint32_t length) {
    // The NUL needs a unit too, so a capacity of 10 allows lengths up to 9. When the length is
    // raised, the units gained are whatever the buffer held.
    if (!IsOwner() || length >= runtime::BufferCapacity(buffer_)) return false;
    buffer_->Chars()[length] = 0;
    buffer_->count = length + 1;
    return true;
}

char16_t CMacroString::GetAt(uint32_t index) const { return index < GetLength() ? buffer_->Chars()[index] : 0; }

int32_t CMacroString::FindChar(char16_t unit, uint32_t start) const {
    const std::u16string_view text = View();
    if (start >= text.size()) return -1;
    const size_t found = text.find(unit, start);
    return found == std::u16string_view::npos ? -1 : static_cast<int32_t>(found);
}

int32_t CMacroString::FindString(const char16_t* text, uint32_t start) const {
    const std::u16string_view haystack = View();
    // Unlike FindChar, a start equal to the length is let through, so an empty text is found
    // there: in "abc" from 3 the answer is 3.
    if (start > haystack.size()) return -1;
    const size_t found = haystack.find(std::u16string_view(text, WideLength(text)), start);
    return found == std::u16string_view::npos ? -1 : static_cast<int32_t>(found);
}

CMacroString CMacroString::Left(uint32_t count) const { return Mid(0, count); }

CMacroString CMacroString::Right(uint32_t count) const {
    const uint32_t length = GetLength();
    // Clamped before the subtraction, which would otherwise wrap: for "abcde", Right(2) is Mid(3,
    // 2) or "de", and Right(9) is the whole text.
    count = std::min(count, length);
    return Mid(length - count, count);
}

CMacroString CMacroString::Mid(uint32_t start, uint32_t count) const {
    const uint32_t length = GetLength();
    // The start is clamped first so that length - start cannot wrap. For "abcde", Mid(3, 9) gives
    // "de"; Mid(8, 2) becomes start 5, count 0, and the slice owns a buffer with only a NUL.
    start = std::min(start, length);
    count = std::min(count, length - start);
    CMacroString slice;
    MacroBuffer* buffer = slice.AllocBuffer(count + 1);
    std::copy_n(GetChars() + start, count, buffer->Chars());
    buffer->Chars()[count] = 0;
    return slice;
}

int32_t CMacroString::Compare(const char16_t* text, uint32_t flags) const {
    const std::u16string_view other(text, WideLength(text));
    // The exact comparison goes by code unit value; with flags, both sides are mapped the same way
    // before they are compared.
    if (flags == 0) return View().compare(other);
    return plat::MapChars(View(), flags).compare(plat::MapChars(other, flags));
}

void CMacroString::MapInPlace(uint32_t flags) {
    // The mapped text is built apart from the holder's buffer, so a borrowed buffer is not
    // altered.
    const std::u16string mapped = plat::MapChars(View(), flags);
    Replace(runtime::NewBuffer(mapped), MacroStringMode::kOwned);
}

bool IsWideEqualToString(const char16_t* text, const CMacroString& holder) {
    return CMacroString::ConstructFromWide(text).IsEqual(holder);
}

int32_t CompareStringBuffer(const MacroBuffer* buffer, const char16_t* text) {
    // The NUL takes part, so the other string is compared with its NUL too; null is "".
    const std::u16string_view first(buffer->Chars(), buffer->count);
    // The extra unit takes in the NUL, so "ab" against "abc" is settled by NUL against "c" and
    // comes out negative. The one-unit view for null equals a buffer holding just a NUL.
    const std::u16string_view second = text ? std::u16string_view(text, WideLength(text) + 1)
                                            : std::u16string_view(u"", 1);
    return first.compare(second);
}

// Both lengths come from the counts, so units after an embedded NUL are compared too.
int32_t CompareStringBuffers(const MacroBuffer* first, const MacroBuffer* second) {
    return std::u16string_view(first->Chars(), first->count).compare(std::u16string_view(second->Chars(), second->count));
}

void CMacroBytes::Release() {
    // FreeBytes is given the word along with the data, so this must run before both are reset.
    if (mode_ == MacroStringMode::kOwned) runtime::FreeBytes(data_, word_);
    mode_ = MacroStringMode::kShared;
    data_ = nullptr;
    word_ = 0;
}

void CMacroBytes::Attach(runtime::MacroByteBuffer* bytes, uint32_t word, MacroStringMode mode) {
    // The old data goes first, so the bytes passed in must not be the ones this holder already
    // owns.
    Release();
    mode_ = mode;
    data_ = bytes;
    word_ = word;
}

}  // namespace kelto
