#pragma once
// The line cursors of the attribute commands: CStyleParaCursor carries the set and cancel flag
// words of the character-attribute commands, CStyleParaCursorEx the field-given flags, the
// pending message code and the ruled-line work object of the paragraph-attribute commands, and
// reads a paragraph attribute at the first line of the current paragraph.

#include <cstdint>
#include <optional>

#include "control/editing/char_attr_commands.h"
#include "control/editing/para_cursor.h"

namespace vlk {

class CEditCaret;
class CRangeUnit;

class CStyleParaCursor : public CParaCursor {
public:
    explicit CStyleParaCursor(CEditLayoutState& state) : CParaCursor(state) {}

    // The set and cancel flag words; every character-attribute command clears them first.
    uint32_t SetFlags = 0;
    uint32_t CancelFlags = 0;

    // ---- the character attribute commands (char_attr_commands.cpp) ----
    // The caret's text is the caret's open range when it has one, else the character at the
    // caret: an ordinary character or a tab where it stands, past a field that starts there the
    // character after it; nothing at any other item or control code. A range is its characters
    // between its ends, in-text items and control codes stepped over.
    // Set: the attribute of the code on every character of the text, laid out again. 1, or 0
    // (nothing changed) for an unknown code, a value the record cannot hold or no character.
    [[nodiscard]] int SetCharAttrAtCaret(const CEditCaret& caret, int32_t code, const CCharAttrValue& value);
    [[nodiscard]] int SetCharAttrInRange(const CRangeUnit& range, int32_t code, const CCharAttrValue& value);
    // Cancel: the directly set attribute goes from every character. 1, or 0 as above.
    [[nodiscard]] int CancelCharAttrAtCaret(const CEditCaret& caret, int32_t code);
    [[nodiscard]] int CancelCharAttrInRange(const CRangeUnit& range, int32_t code);
    // Read: the setting state (char_attr_state) with the value the character shows, of the
    // character at the caret, or of a range's last character (its first when the range is
    // longer than kMostComparedUnits, which reads as mixed). kMixed without a value for an
    // unknown code or no character.
    int32_t GetCharAttrAtCaret(const CEditCaret& caret, int32_t code, std::optional<CCharAttrValue>& value);
    int32_t GetCharAttrInRange(const CRangeUnit& range, int32_t code, std::optional<CCharAttrValue>& value);
    // The attribute as set directly on the range's last character (over kMostComparedUnits
    // units only the last 1,024 are searched); none when it is not set there or the code is
    // not among the local codes.
    std::optional<CCharAttrValue> GetLocalCharAttrInRange(const CRangeUnit& range, int32_t code);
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
