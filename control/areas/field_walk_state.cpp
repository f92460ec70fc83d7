#include "control/areas/field_walk_state.h"

#include <new>

namespace vlk {

namespace {

// Whether the stack is at the depth that a push or a pop expects.
bool StackMatchesDepth(int32_t depth, size_t entries) {
    return static_cast<int64_t>(depth) == static_cast<int64_t>(entries) + 1;
}

// Appends value when the stack matches the depth; a memory shortage drops the copy.
template <typename T>
void PushAtDepth(std::vector<T>& stack, int32_t depth, const T& value) {
    if (!StackMatchesDepth(depth, stack.size())) return;
    try {
        stack.push_back(value);
    } catch (const std::bad_alloc&) {
    }
}

template <typename T>
bool PopAtDepth(std::vector<T>& stack, int32_t depth, T& out) {
    if (stack.empty() || !StackMatchesDepth(depth, stack.size())) return false;
    out = stack.back();
    stack.pop_back();
    return true;
}

}  // namespace

void CFieldWalkState::PushFieldState(const FieldWalkPosition& fieldPosition, int16_t fieldKind, uint32_t fieldValue) {
    PushAtDepth(savedFields_, depth, SavedFieldState{fieldPosition, fieldKind, fieldValue, start});
}

void CFieldWalkState::PushAttrRecord(const CTextAttrRecord& record) { PushAtDepth(savedRecords_, depth, record); }

bool CFieldWalkState::PopFieldState(FieldWalkPosition& fieldPosition, int16_t& fieldKind, uint32_t& fieldValue) {
    SavedFieldState saved;
    if (!PopAtDepth(savedFields_, depth, saved)) return false;
    fieldPosition = saved.position;
    fieldKind = saved.kind;
    fieldValue = saved.value;
    start = saved.start;
    return true;
}

bool CFieldWalkState::PopAttrRecord(CTextAttrRecord& record) { return PopAtDepth(savedRecords_, depth, record); }

}  // namespace vlk
