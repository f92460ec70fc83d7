#pragma once
// The control's link to its edit root object, which lies above the control (the editing engine
// implements it). The control owns the object: the engine build makes it after the document
// model and DestroyEngine lets it go first.

#include <cstdint>
#include <span>
#include <string_view>

namespace vlk {

class IEditRootLink {
public:
    virtual ~IEditRootLink() = default;
    // Switches the caret to a caret mode; false when the caret refuses (its error code, 103 or
    // 104, says why).
    [[nodiscard]] virtual bool SwitchCaretMode(int32_t caretMode) = 0;
    // Holds the caret hidden (the Visible-off bit set, the pane caret hidden) or lets it show
    // again.
    virtual void HoldCaretHidden(bool hidden) = 0;
    // Redraws the view (kind 1 → view mode 2, 2 → 3, else 0); nothing without a view.
    virtual void RedrawView(int32_t /*kind*/) {}

    // ---- Key filter's questions ----
public:
    // True while the caret is in the ruled-line table state (the ruled-line cursor's
    // alternative-keys state, in which the key tables 283 and 284 apply): the filter reports
    // its own lists then.
    virtual bool IsRuledTableKeyState() const { return false; }
    // The range marking state (1 while a range marking runs, 0 none).
    virtual int32_t GetRangeMarkingState() const { return 0; }
    // ---- end of key filter's questions ----

    // ---- The caret's box and the mouse, for the frame controller ----
public:
    // Where the caret's line stands: the kind and number of the layout key of the box that holds
    // it, its page and its point on the page.
    struct CaretBox {
        int32_t boxKind = 0;
        int32_t boxNumber = 0;
        int32_t page = -1;
        int32_t x = 0;
        int32_t y = 0;
    };
    // The caret's box; false in the draft view or while the caret has no placed line.
    [[nodiscard]] virtual bool GetCaretBox(CaretBox& /*out*/) const { return false; }
    // Releases the mouse capture of button 1 and records a cancel of its drag (the frame
    // controller does so after it reported an error).
    virtual void ReleaseMouse() {}
    // Moves the caret to the first line of the text of a layout box laid out on the pages:
    // true, or false when the caret cannot go there.
    [[nodiscard]] virtual bool EnterFrameText(int32_t /*frame*/) { return false; }
    // The caret's frame operation (a frame being made): whether it runs; the switch begins it
    // at the caret's point or ends it with the flags (8: the end flag of a script's Mode).
    // Without a caret it never runs.
    virtual bool IsFrameOpActive() const { return false; }
    virtual void ToggleFrameOp(int32_t /*flags*/) {}
    // ---- end of the caret's box and the mouse ----

    // ---- The summary's view and caret ----
public:
    // The caret's position in the body text; -1 while it stands in another text or there is no
    // caret.
    virtual int32_t GetCaretBodyPosition() const { return -1; }
    // Places the caret at a position of the body text again (where the layout lets it stand).
    virtual void PutCaretAtBodyPosition(int32_t /*position*/) {}
    // Whether the panes show the abstract view (the body's picked-out ranges only).
    virtual bool IsAbstractViewShown() const { return false; }
    // Every pane shows or leaves the abstract view, and every line of the document is laid out
    // again; showing it first resets the active pane's view options that an outline display does
    // without. Without panes nothing happens.
    virtual void ShowAbstractView(bool /*on*/) {}
    // Body spans [first, end) become the selection, in order (the one before is dropped);
    // xvlRangeStatusChanged (1, 2) tells the host. Spans the caret cannot take are passed over.
    struct BodySpan {
        int32_t first = 0;
        int32_t end = 0;
    };
    virtual void SelectBodySpans(std::span<const BodySpan> /*spans*/) {}
    // The summary block of the body text: a start-marker paragraph (range item 96), the title's
    // paragraph and an end-marker paragraph (range item 97), before the paragraph group that
    // holds the start of the selection (else the caret). The document state bit
    // kSummaryBlockStateBit tells that one was inserted and not deleted.
    enum class SummaryBlockResult : int32_t {
        kDone,
        kExists,     // a block was inserted and not deleted
        kNotInBody,  // the place is outside the body text
        kNoBlock,    // no start marker
        kNoEnd,      // a start marker without an end marker after it
        kFailed,     // the text refused the edit (it is as it was)
    };
    static constexpr uint32_t kSummaryBlockStateBit = 0x800;
    // Inserts the block as one undo step and puts the caret on the title's line; the selection
    // is dropped.
    virtual SummaryBlockResult InsertSummaryBlock(std::u16string_view /*title*/) { return SummaryBlockResult::kFailed; }
    // Type 2 removes the paragraphs between the two marker paragraphs and keeps the block; any
    // other type removes the whole block and clears the state bit. One undo step.
    virtual SummaryBlockResult DeleteSummaryBlock(int32_t /*type*/) { return SummaryBlockResult::kFailed; }
    // ---- end of the summary's view and caret ----

    // ---- The document replaced ----
public:
    // Before the document's tables close: lets go of everything that reaches into them (the
    // cursors, the mode objects, the ranges, the layout anchor). Until the document model binds
    // the object again (IDocumentModel::RebindEditRoot) its automation calls answer nothing.
    virtual void ReleaseDocument() {}
    // After the model was bound again: the editing state reset over the new document. false
    // when that fails; the control then drops the object.
    [[nodiscard]] virtual bool ResetForNewDocument() { return false; }
    // ---- end of the document replaced ----

    // ---- Automation object lifetime ----
public:
    // The control lets the object go (a new edit root object, or the engine torn down). An
    // object that automation clients may still hold tears its engine parts down at once and
    // drops the control's reference; by default the object is deleted.
    virtual void ReleaseFromControl() { delete this; }
    // The deleter of the control's hold on its edit root object.
    struct ControlRelease {
        void operator()(IEditRootLink* root) const { root->ReleaseFromControl(); }
    };
    // ---- end of automation object lifetime ----
};

}  // namespace vlk
