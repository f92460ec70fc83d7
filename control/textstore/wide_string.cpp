/*
 * Manages the heap block behind a string, or the shared empty array when it owns none. Capacity
 * changes go through Reallocate; the callers then copy their units, set the length and write the
 * closing 0. The shared array counts as capacity 0, so storing even one unit first obtains a
 * block. Append grows to the exact size needed, and CharAccumulator spares reallocations by
 * appending in blocks.
 */
#include "control/textstore/wide_string.h"

#include <algorithm>
#include <new>
#include <string>

#include "platform/base/exceptions.h"
#include "platform/util/utf16_string.h"

namespace vlk {

namespace {

// The shared empty text; never written (every write path checks for it).
char16_t g_sharedEmptyText[1] = {0};

int32_t TerminatedLength(const char16_t* units) {
    return units == nullptr ? 0
                            : static_cast<int32_t>(plat::Utf16Length(units, static_cast<size_t>(CWString::kMaxCapacity)));
}

}  // namespace

char16_t* CWString::SharedEmpty() {
    return g_sharedEmptyText;
}

CWString::CWString(CWString&& other) noexcept
    : text_(other.text_), length_(other.length_), capacity_(other.capacity_) {
    other.text_ = SharedEmpty();
    other.length_ = 0;
    other.capacity_ = 0;
}

CWString& CWString::operator=(CWString&& other) noexcept {
    // Free would drop the very text being moved if both were the same string. After Free, the
    // swaps leave the other string empty.
    if (this != &other) {
        Free();
        std::swap(text_, other.text_);
        std::swap(length_, other.length_);
        std::swap(capacity_, other.capacity_);
    }
    return *this;
}

void CWString::Free() {
    if (!IsShared()) delete[] text_;
    text_ = SharedEmpty();
    length_ = 0;
    capacity_ = 0;
}

void CWString::Reallocate(int32_t n, bool force, int32_t keep) {
    if (n == capacity_) return;
    if (n <= 0) {
        Free();
        return;
    }
    if (n > kMaxCapacity) throw plat::CMemoryException();
    keep = std::min({keep, length_, n});
    // A smaller size keeps the block unless it is under half: from capacity 10, n = 5 only cuts
    // the length and the capacity stays 10, while n = 4 takes a new block.
    if (force || n > capacity_ || n < capacity_ / 2) {
        auto* block = new (std::nothrow) char16_t[static_cast<size_t>(n) + 1];
        // Nothing has been changed yet, so a failed allocation leaves the string as it was.
        if (block == nullptr) throw plat::CMemoryException();
        std::copy_n(text_, keep, block);
        if (!IsShared()) delete[] text_;
        text_ = block;
        capacity_ = n;
    }
    length_ = keep;
    text_[length_] = 0;
}

void CWString::SetCapacity(int32_t n, bool force) {
    Reallocate(n, force, 0);
}

void CWString::Resize(int32_t n, bool force) {
    Reallocate(n, force, length_);
}

void CWString::Assign(const char16_t* units, int32_t n) {
    if (units == nullptr || n <= 0) {
        SetLengthKeep(0);
        return;
    }
    if (units >= text_ && units <= text_ + capacity_) {
        // Assigning a part of this string to itself.
        const std::u16string copy(units, static_cast<size_t>(n));
        Assign(copy.data(), n);
        return;
    }
    SetCapacity(n);
    std::copy_n(units, n, text_);
    length_ = n;
    text_[length_] = 0;
}

void CWString::Assign(const char16_t* terminated) {
    Assign(terminated, TerminatedLength(terminated));
}

void CWString::Assign(const CWString& other) {
    if (&other != this) Assign(other.text_, other.length_);
}

void CWString::Append(const char16_t* units, int32_t n) {
    if (units == nullptr || n < 1) return;
    // Resize may delete the block that units points into. The copy lies outside it, so the second
    // call goes straight on.
    if (units >= text_ && units <= text_ + capacity_) {
        const std::u16string copy(units, static_cast<size_t>(n));
        Append(copy.data(), n);
        return;
    }
    // Taken in 64 bits, as the sum of two 32-bit lengths can overflow.
    const int64_t total = static_cast<int64_t>(length_) + n;
    if (total > kMaxCapacity) throw plat::CMemoryException();
    if (total > capacity_) Resize(static_cast<int32_t>(total));
    std::copy_n(units, n, text_ + length_);
    length_ = static_cast<int32_t>(total);
    text_[length_] = 0;
}

void CWString::Append(const char16_t* terminated) {
    Append(terminated, TerminatedLength(terminated));
}

void CWString::AssignPair(const char16_t* a, int32_t na, const char16_t* b, int32_t nb) {
    // Built apart because a or b may point into this string, which also stays unchanged if an
    // allocation fails.
    CWString joined;
    joined.Assign(a, na);
    joined.Append(b, nb);
    *this = std::move(joined);
}

void CWString::AssignChar(char16_t c) {
    Assign(&c, c == 0 ? 0 : 1);
}

CWString CWString::Concat(const CWString& a, const CWString& b) {
    CWString joined;
    joined.AssignPair(a.text_, a.length_, b.text_, b.length_);
    return joined;
}

CWString CWString::Concat(const CWString& a, const char16_t* terminated) {
    CWString joined;
    joined.AssignPair(a.text_, a.length_, terminated, TerminatedLength(terminated));
    return joined;
}

char16_t* CWString::GetBuffer(int32_t n) {
    if (n > capacity_) Resize(n);
    return text_;
}

void CWString::SetLengthKeep(int32_t n) {
    n = std::max(n, 0);
    try {
        Resize(n);
    } catch (const plat::CMemoryException&) {
        // Shrinking can fail for want of a new block: at capacity 100 and n = 10 the old block
        // still serves. A failed growth is raised.
        if (capacity_ < n) throw;
    }
    if (IsShared()) return;
    length_ = n;
    text_[length_] = 0;
}

void CWString::ReleaseBuffer(int32_t n) {
    if (IsShared()) return;
    if (n < 0) n = static_cast<int32_t>(plat::Utf16Length(text_, static_cast<size_t>(capacity_)));
    length_ = std::min(n, capacity_);
    text_[length_] = 0;
}

void CharAccumulator::Attach(CWString& target) {
    // Pending units belong to the old target, so they go there before the new one is emptied.
    Flush();
    target_ = &target;
    target_->Free();
}

void CharAccumulator::Flush() {
    // Without a target, pending units are dropped.
    if (target_ != nullptr && pending_ > 0) target_->Append(buffer_, pending_);
    pending_ = 0;
}

}  // namespace vlk
