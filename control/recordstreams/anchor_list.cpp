/*
 * Keeps a growing list of three-number entries and answers reads by index, with fixed defaults for
 * an index outside the list.
 */
#include "control/recordstreams/anchor_list.h"

#include <new>

#include "platform/base/exceptions.h"

namespace vlk {

void CAnchorList::AddAnchor(int32_t first, int32_t second, int32_t third) {
    try {
        entries_.push_back(Entry{first, second, third});
    } catch (const std::bad_alloc&) {
        throw plat::CArchiveException(plat::CArchiveException::genericException);
    }
}

// The sign is tested before the cast, which would turn a negative index into a huge one. The
// pointer holds only until the list changes.
const CAnchorList::Entry* CAnchorList::At(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < entries_.size() ? &entries_[index] : nullptr;
}

int32_t CAnchorList::FirstAt(int32_t index) const { return At(index) != nullptr ? At(index)->first : -1; }
int32_t CAnchorList::SecondAt(int32_t index) const { return At(index) != nullptr ? At(index)->second : 0; }
int32_t CAnchorList::ThirdAt(int32_t index) const { return At(index) != nullptr ? At(index)->third : 0; }

}  // namespace vlk
