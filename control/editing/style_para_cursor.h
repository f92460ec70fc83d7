#pragma once
// The line cursors of the attribute commands: CStyleParaCursor carries the set and cancel flag
// words of the character-attribute commands, CStyleParaCursorEx the field-given flags, the
// pending message code and the ruled-line work object of the paragraph-attribute commands, and
// reads a paragraph attribute at the first line of the current paragraph.

#include <cstdint>

#include "control/editing/para_cursor.h"

namespace vlk {

class CStyleParaCursor : public CParaCursor {
public:
    explicit CStyleParaCursor(CEditLayoutState& state) : CParaCursor(state) {}

    // The set and cancel flag words; every character-attribute command clears them first.
    uint32_t SetFlags = 0;
    uint32_t CancelFlags = 0;
};

// The ruled-line work object the paragraph-attribute readers make; told to finish and deleted
// with the cursor.
class IKeisenParaWork {
public:
    virtual ~IKeisenParaWork() = default;
    virtual void Finish() = 0;
};

class CStyleParaCursorEx : public CParaCursor {
public:
    static constexpr int32_t kFieldGivenWords = 4;

    explicit CStyleParaCursorEx(CEditLayoutState& state) : CParaCursor(state) {}
    ~CStyleParaCursorEx() override;

    // Reads attribute key `attribute` at the start of the current paragraph's first line into
    // out (at most capacity units; count the units read); the cursor stays on its line. The
    // reader's result, 0 when nothing was read; error 4 when the first line has no start.
    int32_t GetParaAttr(uint16_t attribute, char16_t* out, int32_t capacity, int32_t& count);

    // Owns the work object from now on.
    void SetKeisenWork(IKeisenParaWork* work);
    IKeisenParaWork* GetKeisenWork() const { return keisenWork_; }

    uint32_t FieldGiven[kFieldGivenWords] = {};
    int32_t PendingMessage = 0;  // 0 none

private:
    IKeisenParaWork* keisenWork_ = nullptr;
};

}  // namespace vlk
