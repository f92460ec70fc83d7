#pragma once
// The bases of the field handlers. A handler is built on the caller's stack for one operation
// on the in-text objects of one kind, attached to the text it works on (a paragraph cursor of
// the editing engine) and destroyed before the call returns; all state lives in the text.
//
// This header is the handlers' root and is shared with the lower layers (the page-number
// field that the style sheet uses needs no cursor). The operations that read and change the
// text through the paragraph cursor are built one layer above the editing engine, in
// control/fieldhandlers (vlk_field_handlers), which every caller of them links.

#include <cstdint>
#include <functional>

namespace vlk {

class CEditPublic;
class CParaCursor;
class CTextPos;
class CVireonControl;

// The width setting of a variable space, an evenly spaced run or a typed field as a rectangle
// unit keeps it: the field's width word counts tenths of the character pitch, or with bit 0x10
// of its attribute value absolute layout units; the width not in use is -1.
struct CRectWidths {
    int32_t pitch = -1;     // tenths of the character pitch; -1 when the width is absolute
    int32_t absolute = -1;  // layout units; -1 when the width is in tenths of the pitch
};

class CFieldHandler {
public:
    // Frees a cursor that the handler made; set by whoever made it.
    using CursorDeleter = void (*)(CParaCursor*);

    // Unattached, with neither an edit object nor a cursor (handlers built on a control set
    // their context themselves).
    CFieldHandler() = default;
    // On a control, for handlers that need no cursor.
    explicit CFieldHandler(CVireonControl* context) : context_(context) {}
    // On the edit root object; BeginAtCaret or AttachAt must follow.
    explicit CFieldHandler(CEditPublic* edit);
    // On a borrowed cursor over the edit root object: attached to its current text.
    CFieldHandler(CEditPublic* edit, CParaCursor& cursor);
    virtual ~CFieldHandler() {
        if (ownsCursor_ && cursor_ != nullptr) deleter_(cursor_);
    }
    CFieldHandler(const CFieldHandler&) = delete;
    CFieldHandler& operator=(const CFieldHandler&) = delete;

    CVireonControl* GetContext() const { return context_; }
    CEditPublic* GetEdit() const { return edit_; }
    CParaCursor* GetCursor() const { return cursor_; }
    bool OwnsCursor() const { return ownsCursor_; }

    // ---- Operations every handler kind may give its own form of ----
    // Turns the objects of the handler's target into plain text; 1 when anything changed.
    virtual int32_t CancelToText() { return 0; }
    // The width word of the object at a position (tenths of a pitch); -1 when there is none.
    virtual int32_t GetWidthAt(const CTextPos& /*position*/) { return -1; }
    // Whether the handler's object may be made at its target: 0, else the refusal code.
    virtual int32_t Check() { return 0; }
    // Whether the object a reference handler points at may be referred to: 0, else the code.
    virtual int32_t CheckTarget() { return 0; }

    // ---- Operations through the paragraph cursor (control/fieldhandlers) ----
    // The caret's position handed to AttachAt.
    [[nodiscard]] int32_t BeginAtCaret();
    // A new owned cursor made current at the position's text and line: 1, or 0 when memory ran
    // out or the text cannot be had (the handler then stays unattached).
    [[nodiscard]] int32_t AttachAt(const CTextPos& position);
    // The position's text and line made current on the cursor; 0 when that fails.
    [[nodiscard]] int32_t SeekTo(const CTextPos& position);
    // SeekTo, attaching at the position first when the handler has no cursor yet.
    [[nodiscard]] int32_t Reach(const CTextPos& position);
    // -1, 0 or 1 by text, then character index.
    static int32_t ComparePositions(const CTextPos& a, const CTextPos& b);
    // Removes the field of a kind that holds the position (the innermost one, or the one that
    // starts there); its result text stays. 1 when one went.
    [[nodiscard]] int32_t DeleteAt(uint16_t kind, const CTextPos& position);
    // Removes every field of a kind in the units [start, end) of the cursor's current text,
    // keeping their result texts; the end shrinks by what went. 1 when anything went.
    [[nodiscard]] int32_t CancelKindInSpan(uint16_t kind, int32_t start, int32_t end);
    // The range form: CancelKindInSpan over [start, end) of the start's text (attached there),
    // from the field of the kind whose text holds start when there is one; a span of one
    // position cancels that field alone. 1 when anything went.
    [[nodiscard]] int32_t CancelKindFrom(uint16_t kind, const CTextPos& start, int32_t end);
    // Goes from the reference object at the position (the field starting there, else the
    // innermost one whose result holds it, else the one whose code ends there) to its target:
    // from a footnote's mark (kind 14) to the start of its note's own text in the footnote
    // text, from the note (kind 15) to the mark; a footnote without a link entry goes to the
    // body text. From a numbering (kind 10) to the start of the reference that points at it,
    // from a numbering reference (kind 11) to the numbering, each in the text its link names;
    // from a page reference (kind 13) to its mark (kind 12) in the body. The jump is recorded
    // for the host's macro recorder. 1 when the caret went there; 0 for every other kind and
    // when the target cannot be reached (the caret stays in its text; a footnote text that
    // cannot be shown beeps).
    [[nodiscard]] int32_t Jump(const CTextPos& position);
    // The offset of the position from the start of the result text of the innermost field that
    // holds it; 0 outside every field.
    int32_t OffsetInResult(const CTextPos& position);
    // The position is the first unit / the end of the result text of the innermost field
    // that holds it.
    bool IsAtResultStart(const CTextPos& position);
    bool IsAtResultEnd(const CTextPos& position);
    // The last line (item) of the block that holds the position in its paragraph (display
    // line): the item that holds the end of the text of the ruled-table cell there, else the
    // paragraph's last item; -1 when the paragraph is not laid out.
    int32_t LastLineOfBlock(const CTextPos& position);
    // Moves the position onto the line (item) before it: the previous item, or the last own item
    // of the paragraph before, and further back over items continued from the one before them
    // (but for one that starts with a field whose result is empty); the position's item, element
    // and character index then name that item's end. The new character index; -1 when there is
    // no item before.
    int32_t StepBackLine(CTextPos& position);
    // May a new field item go at the position: 0, else the refusal code (table in
    // field_insert_rules.h).
    [[nodiscard]] int32_t CheckInsertAt(const CTextPos& position);
    // CheckInsertAt, and every field that holds the position must take a field of the kind.
    [[nodiscard]] int32_t CheckInsertWithin(const CTextPos& position, uint16_t kind);
    // The kind-class rules: may a field of kind `container` hold one of kind `contained`; may a
    // new field of kind `inner` lie inside one of kind `outer`. 0, else the refusal code.
    static int32_t MayContain(uint16_t container, uint16_t contained);
    static int32_t MayBeEnclosed(uint16_t inner, uint16_t outer);
    // The refusal for a frame anchor inside a range, by the frame's kind.
    static int32_t FrameAnchorCode(int32_t frameKind);
    // Flags of CheckRangeNesting.
    static constexpr uint32_t kSkipEnclosureTest = 1u << 0;
    static constexpr uint32_t kSkipContainmentTest = 1u << 1;
    // May a new field of the kind be made over the units [start, end) of the start's text: no
    // field may hold one end and not the other (a range from a field's start into its result
    // lies inside that field), the fields around it must let the kind lie inside them and it
    // may hold only fields the kind may contain (frame anchors are refused by their frame's
    // kind even without the containment test). 0, else the refusal code.
    [[nodiscard]] int32_t CheckRangeNesting(uint16_t kind, const CTextPos& start, int32_t end, uint32_t flags);

    // ---- Width settings of variable spaces, evenly spaced runs and typed fields ----
    // Whether a field kind carries a width setting of a handler.
    using KindTest = bool (*)(uint16_t kind);
    // Bit 0x10 of the attribute value: the width word is in absolute layout units, not in tenths
    // of the pitch at the object.
    static constexpr uint32_t kAbsoluteWidthBit = 0x10;
    static constexpr int32_t kMaxWidthWord = 0xFFFF;
    // The field of a kind the test takes that the position stands for (the one found as the
    // caret's field is found, else the innermost such field whose text holds the position): its
    // width word in widths.pitch, or in widths.absolute when bit 0x10 of its attribute value is
    // set; the other -1. The field's start, or -1 with both widths -1 when there is none.
    [[nodiscard]] int32_t ReadWidthSetting(const CTextPos& position, KindTest ofKind, CRectWidths& widths);
    // Writes a width setting into that field: a pitch width that is not -1 clears bit 0x10, else
    // the absolute width sets it; the paragraph is laid out again and redrawn from there, and the
    // caret, switched to the position's text, goes behind the field. 1; 0 with nothing changed
    // when there is no such field, the width is negative or above maxWord, or the caret cannot go
    // to the position's text.
    [[nodiscard]] int32_t WriteWidthSetting(const CTextPos& position, KindTest ofKind, const CRectWidths& widths,
                                            int32_t maxWord);

protected:
    // Takes a cursor the handler made and frees with deleter.
    void AdoptCursor(CParaCursor* cursor, CursorDeleter deleter);
    // Reach and Check before an insert: true when it may go on; a refusal's code is left in
    // `refusal` (0 otherwise).
    [[nodiscard]] bool ReachAndCheck(const CTextPos& position, int32_t& refusal);
    // One new field in at the position as typed text goes in: the cursor is sought there and
    // `insert` puts the field in (the units that went in, 0 or less when it failed); then the
    // lines redraw and a caret at or behind the place moves on behind the field. 1 when it went
    // in, else 0.
    [[nodiscard]] int32_t InsertAsTyped(const CTextPos& position, const std::function<int32_t(CParaCursor&)>& insert);

private:
    // The refusal for the frame anchor starting at start in the cursor's current text.
    int32_t FrameAnchorCodeAt(int32_t start);

    CVireonControl* context_ = nullptr;
    CEditPublic* edit_ = nullptr;
    CParaCursor* cursor_ = nullptr;
    CursorDeleter deleter_ = nullptr;
    bool ownsCursor_ = false;
};

// The base of the handlers of the fields that show a computed value as their result text in a
// box of a set width (kinds 49 to 54): the kind it makes and its working state.
class CTextFieldHandler : public CFieldHandler {
public:
    static constexpr uint16_t kFirstTypedKind = 49;
    static constexpr uint16_t kLastTypedKind = 54;
    static bool IsTypedKind(uint16_t kind) { return kind >= kFirstTypedKind && kind <= kLastTypedKind; }

    CTextFieldHandler(CVireonControl* context, uint16_t kind) : CFieldHandler(context), kind_(kind) {}
    CTextFieldHandler(CEditPublic* edit, uint16_t kind) : CFieldHandler(edit), kind_(kind) {}
    CTextFieldHandler(CEditPublic* edit, CParaCursor& cursor, uint16_t kind) : CFieldHandler(edit, cursor), kind_(kind) {}

    uint16_t GetKind() const { return kind_; }

protected:
    uint16_t kind_;
    // The position the handler works at when it has one; borrowed for the handler's lifetime.
    // Without one it works at the caret.
    const CTextPos* position_ = nullptr;
};

}  // namespace vlk
