#pragma once
// The edit root object: one per control, made by the engine build after the document model.
// It owns the caret, the mouse-button state and the engine's layout state (the layout anchor,
// the layout key cache, the line-query state and the view flags that every engine part reads),
// keeps the caret-visibility table, the engine's clipboard format numbers and the pending-redraw list,
// and opens the caret-work bracket around every caret placement, move and range command. It
// also inserts transferred data at the caret.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/member_table.h"
#include "control/core/shell/edit_root_link.h"
#include "control/core/shell/live_control.h"
#include "control/editing/edit_controller_site.h"
#include "control/editing/edit_document_site.h"
#include "control/editing/edit_layout_state.h"
#include "control/editing/drag_data_site.h"
#include "control/editing/edit_view_site.h"
#include "control/editing/range_command_site.h"
#include "control/editing/text_paste_site.h"
#include "control/editing/type_ahead_buffer.h"
#include "control/frames/client_document.h"
#include "control/layout/pages/layout_keys.h"
#include "platform/com/ole_interfaces.h"
#include "platform/storage/storage.h"

namespace vlk {

class CALayoutManager;
class CAAreaLayout;
class CCaretRecordOwner;
class CDocTextStores;
class CEditCaret;
class CEditMouse;
class CEditParaCursor;
class CEditRange;
struct CEditReferPoint;
class CEditSetup;
class CRangeUnit;
class CTextPos;
class CTextStore;
class CVireonControl;
class IParaInsertBracket;

// The edit root object's hold on its caret: letting go tears the caret down and drops the
// reference, so that a client still holding the caret keeps a shell that answers nothing.
struct CEditCaretRelease {
    void operator()(CEditCaret* caret) const;
};

// A rectangle of a page to repaint.
struct CPendingRedraw {
    int32_t page = 0;
    CALayoutRect rect;
};

class CEditPublic final : public kelto::CAutomationObject<CEditPublic, CLiveControlDispatchPart<CEditPublic>>,
                          public IEditRootLink,
                          public IFrameItemSource {
public:
    // The kinds of data that InsertTransferData takes.
    static constexpr int32_t kTransferText = 3;
    static constexpr int32_t kTransferLinkText1 = 4;
    static constexpr int32_t kTransferLinkText2 = 5;
    // The clipboard formats the engine registers, in this order; the first is the native
    // document format.
    static constexpr size_t kClipboardFormatCount = 8;

    // The data of an insertion and the reader's internal result (1 success, else an engine code).
    struct TransferRecord {
        plat::IStream* data = nullptr;
        int32_t result = 0;
    };

    // Makes the edit root object of a control over its layout manager and text stores:
    // constructs it (status flag 7 set, 15 cleared), binds the layout anchor to line 0 of the
    // body text, makes the caret, the mouse state and the edit setup, registers the clipboard
    // formats and syncs the view state. Null when the body text has no laid-out line 0 or memory runs out.
    [[nodiscard]] static std::unique_ptr<CEditPublic> Create(CVireonControl& control, CALayoutManager& layout,
                                                             CDocTextStores& textStores);
    // An object without a control that only inserts transferred data at a caret offset of the
    // body text (a document whose control has no edit root object).
    explicit CEditPublic(CDocTextStores* textStores);
    ~CEditPublic() override;
    CEditPublic(const CEditPublic&) = delete;
    CEditPublic& operator=(const CEditPublic&) = delete;

    // ---- Edit root object ----
    // Whether the object was made for a control (Create); the control, layout and caret
    // accessors below need one.
    bool HasControl() const { return state_ != nullptr; }
    CVireonControl& GetControl() const { return state_->GetControl(); }
    CALayoutManager& GetLayoutManager() const { return state_->GetLayoutManager(); }
    CDocTextStores* GetTextStores() const { return textStores_; }
    CEditLayoutState& GetLayoutState() const { return *state_; }
    // The caret, placed first where its placement was deferred.
    CEditCaret& GetCaret() const;
    // The caret with a deferred placement left pending: for notes that only mark it and for
    // reading its text and character index, which a deferred placement keeps.
    CEditCaret& GetCaretAsPlaced() const { return *caret_; }
    // The mouse, with the caret it works on placed first where its placement was deferred.
    CEditMouse& GetMouse() const;
    CEditSetup& GetEditSetup() const { return *setup_; }

    // The sites above the engine (not owned); null puts back the site that has nothing there.
    // A view installed anew gets the caret's position slots at the next placement.
    void SetViewSite(IEditViewSite* site);
    void SetDocumentSite(IEditDocumentSite* site) { documentSite_ = site; }
    void SetControllerSite(IEditControllerSite* site) { controllerSite_ = site; }
    void SetParaInsertBracket(IParaInsertBracket* bracket) { paraInsertBracket_ = bracket; }
    IParaInsertBracket* GetParaInsertBracket() const { return paraInsertBracket_; }
    // The range-command dispatcher (not owned); null puts back the site where nothing runs.
    void SetRangeCommandSite(IRangeCommandSite* site) { rangeCommandSite_ = site; }
    IRangeCommandSite& RangeCommands() const {
        static CNoRangeCommandSite none;
        return rangeCommandSite_ != nullptr ? *rangeCommandSite_ : none;
    }
    // The maker of a dragged selection's data (not owned); null when none is installed.
    void SetDragDataSite(IDragDataSite* site) { dragDataSite_ = site; }
    IDragDataSite* DragData() const { return dragDataSite_; }
    // The paste of plain text at the caret (not owned); null when none is installed.
    void SetTextPasteSite(ITextPasteSite* site) { textPasteSite_ = site; }
    IEditViewSite& ViewSite() const;
    // The installed document site, else the control's document object when it implements
    // IEditDocumentSite, else the site that has nothing there.
    IEditDocumentSite& DocumentSite() const;
    IEditControllerSite& ControllerSite() const;

    // Deletes any anchor and makes a new one on the key and page of line 0 of the body text;
    // false when the body text has no laid-out line 0.
    [[nodiscard]] bool BindAnchorToBody();
    // After a load, undo, page setup or view change: caches reset, the anchor rebound to the body
    // text, the caret position marked stale and its area changed, the page-end flag computed,
    // the draft-view and print-view flags read from the view, the document's summary refreshed.
    void SyncViewState();
    // The caret position marked stale; the draft-view and print-view flags read from the view.
    void RefreshViewFlags();
    // Stores a changed draft-view flag and clears the caret's free-position bit.
    void SetDraftView(bool draft);
    bool IsDraftView() const { return state_->IsDraftView(); }
    bool IsPrintView() const { return state_->IsPrintView(); }
    void SetPrintView(bool print) { state_->SetPrintView(print); }
    void SetPageEndFlag(bool pageEnd) { state_->SetPageEndFlag(pageEnd); }
    // Not the draft view and the page-end flag set.
    bool HasPageEnd() const { return state_->HasPageEnd(); }

    // The caret-work bracket: the key cache opened and the span cache enabled and empty, the
    // document's passed-time clock paused; closed on every way out by EndCaretWork.
    void BeginCaretWork();
    void EndCaretWork();
    // Key cache cleared; span cache enabled and empty.
    void ResetCaches() { state_->ResetCaches(); }

    // Loads the key table of a caret mode through the control: 1 for modes without a table or
    // when the load succeeds, else 0.
    [[nodiscard]] int32_t SelectKeyTable(int32_t mode);
    // The caret is shown in the current caret mode in the box class of the key (no key: class 0),
    // or the override word is set.
    bool IsCaretShown(const CALayoutKey* key) const;
    // The box class of a layout key's kind: 2 (and no key) → 0, 3 and 17 → 1, 9 → 2, 4 → 3, 5 and
    // 10 → 4, 12 → 5, any other → 6.
    static int32_t BoxClassOf(const CALayoutKey* key);
    void SetCaretShownOverride(uint16_t value) { caretShownOverride_ = value; }

    // The clipboard format numbers registered at Initialize.
    const std::array<uint16_t, kClipboardFormatCount>& GetClipboardFormats() const { return clipboardFormats_; }

    // IEditRootLink: the control's function-mode switch.
    [[nodiscard]] bool SwitchCaretMode(int32_t caretMode) override;
    void HoldCaretHidden(bool hidden) override;
    // IEditRootLink: the caret's box, key and page point, and the mouse release of the frame
    // controller (edit_public_frame_link.cpp).
    [[nodiscard]] bool GetCaretBox(CaretBox& out) const override;
    void ReleaseMouse() override;
    [[nodiscard]] bool EnterFrameText(int32_t frame) override;
    // The caret's mode object's frame operation (IEditModeObject::IsOperationActive and
    // ToggleOperation).
    bool IsFrameOpActive() const override;
    void ToggleFrameOp(int32_t flags) override;

    // ---- The frame item being created ----
    // The frame code hands over the item of the frame it is creating; the control's container
    // document takes it (TakeItemBeingCreated) in place of a new item when the embedded object
    // asks for one. An item held before is destroyed.
    void HoldItemBeingCreated(std::unique_ptr<CVireClientItem> item) { itemBeingCreated_ = std::move(item); }
    bool HoldsItemBeingCreated() const { return itemBeingCreated_ != nullptr; }
    // IFrameItemSource: the held item, which the edit root then no longer holds; null when none.
    std::unique_ptr<CVireClientItem> TakeItemBeingCreated() override { return std::move(itemBeingCreated_); }

    // ---- Caret memory, reset and redraw ----
    // When the document was replaced: the secondary redraw list dropped, the anchor made again
    // on line 0 of the body (0 when that fails), the caret and the mouse state reset, the range
    // list emptied but for its pending ranges, the pending-redraw list emptied and the caches
    // reset; 1.
    [[nodiscard]] int32_t ResetEditing();
    // Outside the draft view, adds the rectangle of a page to the pending-redraw list, or to the
    // secondary list while the secondary redraw is on.
    void AddPendingRedraw(int32_t page, const CALayoutRect& rect);
    void SetSecondaryRedraw(bool on) { secondaryRedraw_ = on; }
    const std::vector<CPendingRedraw>& GetPendingRedraws() const { return pendingRedraws_; }
    const std::vector<CPendingRedraw>& GetSecondaryRedraws() const { return secondaryRedraws_; }
    // Hides the caret, asks the view to redraw (kind 1 → view mode 2, 2 → 3, else 0), empties the
    // pending-redraw list, appends the full-redraw undo record (code 100) and shows the caret.
    void RedrawView(int32_t kind) override;
    // The layout was reset: the span cache emptied, the caret position marked stale.
    void OnLayoutReset();

    // ---- The summary's view and caret (edit_public_summary.cpp) ----
    int32_t GetCaretBodyPosition() const override;
    void PutCaretAtBodyPosition(int32_t position) override;
    bool IsAbstractViewShown() const override;
    // The panes' flag, then every line laid out again, the caret placed again and the view
    // redrawn.
    void ShowAbstractView(bool on) override;
    void SelectBodySpans(std::span<const BodySpan> spans) override;
    // The summary block (summary_block.h); without a control the insertion fails.
    SummaryBlockResult InsertSummaryBlock(std::u16string_view title) override;
    SummaryBlockResult DeleteSummaryBlock(int32_t type) override;
    bool IsLayoutReset() const { return layoutReset_; }

    // ---- Caret placement and surroundings ----
    // ---- end of caret placement and surroundings ----

    // ---- Hit-testing and geometry ----
    // ---- end of hit-testing and geometry ----

    // ---- Caret movement ----
    // ---- end of caret movement ----

    // ---- Typing at the caret ----
    // The edit cursor on which the edit operations run, made on first use.
    CEditParaCursor& GetEditCursor();
    // Typed units from the keys or the input method. A lone unit typed while a character key
    // waits for the typing window is held back (at most 8 are); otherwise the held units and
    // these go in (InsertTypedRun). 1 when the units went in or wait; 0 when an insertion failed
    // or there is no caret.
    [[nodiscard]] int32_t TypeText(std::span<const char16_t> units, bool immediate);
    // Inserts a run at the caret through the edit cursor; on success the run is reported to the
    // macro recording as function 1207 with one string argument. Exceptions give 0.
    [[nodiscard]] int32_t InsertTypedRun(std::span<const char16_t> units);
    // Confirmed input-method text: the held-back units first, then `length` units of `text` at
    // the caret (InsertTypedRun); a lone space (U+0020, U+3000) or `flag` 1 goes in as a unit
    // typed alone. Non-zero on success; 0 for a negative length or a failed insertion.
    [[nodiscard]] int32_t InsertImeResult(const char16_t* text, int32_t length, int32_t flag);
    // Confirmed text with its reading: inserted at the caret and reported to the macro
    // recording as function 1212 with the text. Non-zero on success.
    [[nodiscard]] int32_t InsertImeResultWithReading(std::u16string_view text, std::u16string_view reading);
    // Inserts the held-back units now. Every other edit, caret move, mode change, focus loss and
    // the teardown calls it first, so that typed text never goes in out of order or gets lost.
    // 1 when none waited or they went in.
    int32_t FlushTypeAhead();
    // FlushTypeAhead, then the lines that fast typing left without their full relayout are laid
    // out: what a caret move, a mode change, a focus loss and the teardown do first.
    void FinishTyping();
    // Set while TypeText inserts a unit typed alone (immediate, or a lone space): the insertion
    // may then defer its relayout.
    bool IsSingleKeyTyping() const { return singleKeyTyping_; }
    // What the Enter key meets at the caret: 2 the caret's item ends with an input field, else 3
    // in field mode, else 4 in a ruled-line line, else 1.
    int32_t GetCaretContext();
    // The control window whose queue the type-ahead looks into; 0, none: nothing is held back.
    void SetTypingWindow(plat::win::WindowHandle window) { typingWindow_ = window; }

private:
    std::unique_ptr<CEditParaCursor> editCursor_;
    // Inserts a run at the caret and reports it to the macro recording as `macroFunction`.
    [[nodiscard]] int32_t InsertReportedRun(std::span<const char16_t> units, int32_t macroFunction);
    CTypeAheadBuffer typeAhead_;
    plat::win::WindowHandle typingWindow_ = 0;
    bool singleKeyTyping_ = false;

public:
    // ---- end of typing at the caret ----

    // ---- Relayout and redraw after edits ----
    // Queues the repaint of lines first..last (last -1: to the end of the text) of the cursor's
    // text: outside the draft view their rectangles, one per shown page, go onto the
    // pending-redraw list; in the draft view the draft sheet redraws them.
    void AddPendingParaRedraw(class CParaCursor& cursor, int32_t first, int32_t last);
    // Hands every pending rectangle to the view (IEditViewSite::InvalidatePageRect) and empties
    // the list.
    void FlushPendingRedraws();
    // After a relayout: the layout key cache and the span cache emptied, the anchor dropped (made
    // again when next asked), the caret's position marked for recomputation.
    void AfterRelayout(CParaCursor& cursor);
    // delta units were inserted (negative: removed) at pos in line of the cursor's text: a caret
    // in that text with a known position is marked for recomputation.
    void NoteTextChangedAt(CParaCursor& cursor, int32_t pos, int32_t line, int32_t delta);
    // The rectangle list of the redraw tracker of the edit in progress (null: none): what other
    // parts add with AddTrackerRedraw during the edit is repainted when the tracker finishes.
    void SetTrackerRedraws(std::vector<CPendingRedraw>* list) { trackerRedraws_ = list; }
    void AddTrackerRedraw(int32_t page, const CALayoutRect& rect);

private:
    std::vector<CPendingRedraw>* trackerRedraws_ = nullptr;

public:
    // ---- end of relayout and redraw after edits ----

    // ---- Transferred data ----
    // The caret's character index in the body text.
    int32_t GetCaretPosition() const;
    // Places the caret's character index; a position past the body's text is placed at its end.
    void SetCaretPosition(int32_t position);
    // The ranges a save of the selection writes: the caret's range is ended onto the range list
    // first (CEditCaret::EndRange), then the list's ranges in list order; none when the list
    // holds none, or without a caret.
    std::vector<const CRangeUnit*> EndSelectionForSave();
    // Inserts the data at the caret as text (kind 3, UTF-16 by its byte-order mark, else code
    // page 932) or as link text (kinds 4 and 5). The data is read whole first; with a control it
    // goes in through the text paste site (into the text that holds the caret, one undo step,
    // laid out, the caret after it), without one into the body at the caret offset. Data without
    // text inserts nothing and succeeds. Nonzero on success; else 0, nothing changed, with the
    // reader's result in the record: -2 bad data, -7 no memory, -32 another kind, no body text or
    // no paste site, or the paste's refusal.
    [[nodiscard]] int32_t InsertTransferData(int32_t kind, TransferRecord& record);

private:
    CEditPublic(CVireonControl& control, CALayoutManager& layout, CDocTextStores& textStores);
    [[nodiscard]] bool Initialize();
    void InitCaretShownTable();
    void RegisterClipboardFormats();
    // The loose caret's insertion of read units into the body: an engine result.
    [[nodiscard]] int32_t InsertIntoBody(CTextStore& body, std::u16string_view units);

    CDocTextStores* textStores_;
    // Null for an object without a control.
    std::unique_ptr<CEditLayoutState> state_;
    std::unique_ptr<CEditCaret, CEditCaretRelease> caret_;
    std::unique_ptr<CEditMouse> mouse_;
    std::unique_ptr<CEditSetup> setup_;
    IEditViewSite* viewSite_ = nullptr;
    IEditDocumentSite* documentSite_ = nullptr;
    IEditControllerSite* controllerSite_ = nullptr;
    IParaInsertBracket* paraInsertBracket_ = nullptr;
    IRangeCommandSite* rangeCommandSite_ = nullptr;
    IDragDataSite* dragDataSite_ = nullptr;
    ITextPasteSite* textPasteSite_ = nullptr;
    std::array<uint16_t, kClipboardFormatCount> clipboardFormats_{};
    // Caret-visibility words: caret mode (0-15) by box class (0-6).
    std::array<std::array<uint32_t, 7>, 16> caretShown_{};
    uint16_t caretShownOverride_ = 0;
    bool layoutReset_ = false;
    bool secondaryRedraw_ = false;
    std::vector<CPendingRedraw> pendingRedraws_;
    std::vector<CPendingRedraw> secondaryRedraws_;
    // The caret offset of an object without a control.
    int32_t looseCaret_ = 0;
    std::unique_ptr<CVireClientItem> itemBeingCreated_;

    // ---- Edit root and caret modes, continued ----
public:
    // The range list (the IRanges collection), made with the caret.
    CEditRange& GetRanges() const { return *ranges_; }

private:
    std::unique_ptr<CEditRange> ranges_;
    // The caret's record of the edit style stream, registered with the control while the caret
    // lives.
    std::unique_ptr<CCaretRecordOwner> caretRecord_;
    // ---- end of edit root and caret modes, continued ----

    // ---- IEdit ----
public:
    // The automation result of the text members: 0 when the edit succeeded, else the edit
    // cursor's result for its stored code (CEditParaCursor::GetEditResult).
    // Types a string at the caret: runs go in through the edit cursor (inserted or overwritten
    // by the edit setup, a selection to replace removed first); a tab unit is the tab key by the
    // caret's place (InsertTabKey); line feed a paragraph break, form feed a page break, carriage
    // return and line feed one paragraph break, a lone carriage return nothing. Any other unit
    // below 32 but 11 and 16, U+FFFF and an embedded NUL end the walk with a failure; units
    // already in stay. In function mode 14 the control goes back to function mode 1 afterwards
    // (the field edit finishes), whatever the walk gave. An empty string gives 0.
    [[nodiscard]] int32_t InsertString(std::u16string_view text);
    // The place of the caret for the tab keys: in function modes 4, 5 and 13, 4 in a ruled-line
    // line, else 0 (refused); otherwise 3 in field mode (document state bit 0), 2 when the
    // caret's line ends with an input field, 1 outside a ruled-line line, else 4.
    int32_t ClassifyTabContext();
    // The tab key: place 1 inserts a tab element (insert mode) or moves to the next tab stop
    // (move code 8, overwrite mode); place 4 moves with code 8; places 2 and 3 jump to the next
    // input field; place 0 refuses. On success the step goes to the macro recording (the tab's
    // break step, 1386 (1) for the move, 1399 (1) for the jump). 1 on success, else 0.
    [[nodiscard]] int32_t InsertTabKey();
    // Shift+Tab: places 2 and 3 jump to the previous input field (1399 (2)); place 4 moves with
    // code 7 (1385 (1)); place 1 does nothing and succeeds; place 0 refuses.
    [[nodiscard]] int32_t ShiftTabKey();
    // Selects the whole text of the caret: the range dropped, a new range of kind 6 (from the
    // caret to the text's end, SelectType 2) or 7 (the whole text) set up with the caret at the
    // text's end, xvlRangeStatusChanged (1, 1) when it is open. Always 1.
    int32_t SelectWholeText(int32_t selectType);
    // The body text's line (1-based) of the relativeLine-th line of page `page` (both 1-based);
    // 0 when the page has no lines.
    int32_t RelativeLineToAbsoluteLine(int32_t relativeLine, int32_t page);

    // Handlers of the IEdit members (edit_public.members).
    void Insert(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void InsertTab(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void InsertReturn(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void InsertReturnPlain(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void InsertPageBreak(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void ReleasePageBreak(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void BackSpace(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Delete(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The correction mark at the caret (the one it stands before, else the one it stands right
    // after) is resolved: AcceptCorrection keeps an insertion's text and drops a deletion's,
    // CancelCorrection the reverse. 1 when a mark was resolved, else 0.
    void AcceptCorrection(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CancelCorrection(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // CorrectionInsert(text) inserts the text at the caret as a correction insertion, in
    // correction mode or not: 0, 0x01011B89 for more than 255 units, 0x0101019E where no
    // correction can stand (another text than the body, a ruled-line row), 0x01010001 when the
    // insertion failed, 0x0101000A for a class-library exception.
    void CorrectionInsert(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // InsertComment(text, annotator) anchors a new note at the caret (edit_comments.cpp): 0, the
    // place's refusal (0x01010FFC-0x01011003) or 0x01010001. DeleteComment removes the note at
    // the caret: 1, else 0.
    void InsertComment(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void DeleteComment(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Whether a comment may stand at the caret: 0, else InsertComment's refusal.
    int32_t CheckCommentPlace();
    // InsertHyperlink(Caption, Address, SubAddress) puts a hyperlink at the caret (an empty
    // caption runs nothing); CancelHyperlink turns the one at the caret into its caption
    // (edit_hyperlinks.cpp). Booleans: false when refused.
    void InsertHyperlink(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CancelHyperlink(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void DeleteLeft(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void DeleteRight(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void DeleteLine(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void InsertLine(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Undelete(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void InsertSymbol(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void InsertSymbolByName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void ClearField(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SelectAll(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Hilight(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void RelativeLineToAbsoluteLine(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The ruled-line automation objects (edit_keisen_objects.cpp): at most one IKeisenMake or
    // IKeisenModify object at a time, kept while the caret's ruled-line cursor carries its
    // operation. KeisenMake and KeisenModify hand the object out (empty when there is none),
    // KeisenMakeExist and KeisenModifyExist tell whether there is one. CreateKeisenMake (the
    // cursor kind, optional) hands out the make object, made when there is none: the control
    // enters function mode 2 with a make operation of the kind (a refused mode raises the
    // illegal call 0x01010001, a cursor that carries no make operation 0x0101000A); empty while
    // a modify object exists. CreateKeisenModify (Operation 2 columns, else lines; ExecMode 2,
    // else 1) does the same for a modify object (empty while a make object exists).
    void GetKeisenMake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetKeisenModify(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetKeisenMakeExist(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetKeisenModifyExist(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CreateKeisenMake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CreateKeisenModify(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The make and the modify object (their dispatch parts); null when there is none.
    kelto::CDispatchPart* GetKeisenMakeObject() const { return keisenMake_.Get(); }
    kelto::CDispatchPart* GetKeisenModifyObject() const { return keisenModify_.Get(); }
    // Lets go of the make and the modify object: the object's Delete, or the ruled-line cursor
    // that carried their operation went. A client's reference keeps an object alive, answering
    // nothing.
    void ForgetKeisenObjects();

private:
    // Enters function mode 2 with the cursor kind (the caret's own when none is given) and makes
    // the make object, or with a modify exec mode the modify object, on the cursor's operation;
    // raises the illegal call when the mode is refused or the object cannot be made (the mode
    // is then left again).
    plat::ComPtr<kelto::CDispatchPart> StartKeisenObject(std::optional<int32_t> cursorKind,
                                                         std::optional<int32_t> modifyExecMode);

public:
    // The rectangle-unit managers (edit_rect_managers.cpp): each enters function mode 13 and
    // hands out the caret's rectangle unit set up over the item the caret stands for (an evenly
    // spaced run, a variable space, a typed field) with that item's width setting; empty, back
    // in function mode 1, when the caret stands for no such item.
    void CreateFieldManager(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CreateVariableSpaceManager(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CreateEvenlySpacingManager(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    void RenewIndexTable(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The index table and entries (edit_public_index_table.cpp), each change one undo step:
    // InsertIndexTable writes the table of the document's own entries (an argument other than
    // nothing is an entry list the control does not make: False) before the caret's paragraph,
    // DeleteIndexTable takes it out, HasIndexTable tells whether the body text holds one,
    // SaveIndexEntry(FileName, Mode) writes the entries as index text, CancelIndexEntry removes
    // the entries the caret stands in (their words stay).
    void InsertIndexTable(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void DeleteIndexTable(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void HasIndexTable(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SaveIndexEntry(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CancelIndexEntry(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The table of contents (edit_public_contents_table.cpp): InsertTableOfContents
    // (ContentEntries) writes the table of the entries object given (none: the document's own,
    // between the table's markers) before the caret's paragraph group as one undo step and
    // answers the command's code (0 written); DeleteTableOfContents takes the document's table
    // out; HasContents tells whether the body text holds one.
    void InsertTableOfContents(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void DeleteTableOfContents(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void HasContents(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The paragraph steps (para_steps_edit_members.cpp): one undo step, then line spacing up
    // or down, the indents one pitch in or out, or an indent jump to the next or previous tab
    // stop, over every selected range when the caret has an open range or the range list holds
    // one, else on the caret's paragraph.
    void LineSpacingPlus(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void LineSpacingMinus(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void IndentPlus(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void IndentMinus(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void IndentJumpRight(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void IndentJumpLeft(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Fold and unfold the outline at the caret's heading: refused with a beep outside the draft
    // view (rank_edit_members.cpp).
    void RankCollapse(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void RankExpand(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The field commands at the caret (edit_public_field_commands.cpp): false when the control
    // is in a function mode other than 0 and 1 or the command refuses (its code then the last
    // error); the not-implemented error without the field handlers.
    void CancelField(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void InsertMemoField(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // A document button at the end of the caret's line (edit_public_field_commands.cpp).
    void InsertDocumentButton(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // InsertVariableSpace(kind, lineColor, Position, Width, Unit): a gap of the width at the
    // caret: Width × 10 tenths of the pitch for Unit 1, else Width × 100 layout units.
    void InsertVariableSpace(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // InsertLeader(kind, lineColor, Position): a leader at the caret; kind 200 repeats the
    // character behind it.
    void InsertLeader(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // IsExecutable(Command): 0 when the command may run at the caret, else its refusal code;
    // Command is a number or an array whose first element is the number. The column cursor
    // tests columns and column breaks (100-102), the field commands the leader and variable
    // spaces, the clipboard commands the pastes (501, 503-505).
    // Numbers that no test answers give 0; the tests not built yet raise the not-implemented
    // error.
    void IsExecutable(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // xvlClearRubyFlag: the rubies of the first line from the caret's on that holds any are
    // marked as passed by the search.
    void ClearRubyFlag(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // GetColumns (edit_columns.cpp): the columns of the section holding the caret's paragraph
    // of the body text (1 outside every section); 0 where none can be read.
    void GetColumns(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // InsertColumns (Type: 2-9 start a section of that many columns at the caret's line, 1
    // ends the section there) and InsertColumnBreak (edit_column_commands.cpp): 0, or the
    // refusal code of the column cursor (column_cursor.h).
    void InsertColumns(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void InsertColumnBreak(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The table calculation members (edit_calculation_commands.cpp) on the process-wide
    // calculation over the caret's text: SetCalculate computes at once; CalculateMode answers
    // the prompts of the cells to point at, CalculatePointing takes the caret's cell (0 or a
    // refusal code), CalculatePointingBack takes the last back, Calculate computes; ReCalculate,
    // ReCalculateNumber and DeleteReCalculate run, count or remove the kept calculations over
    // the caret's cell; the format-file members read and write the registered expressions.
    void SetCalculate(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CalculateMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CalculatePointing(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CalculatePointingBack(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Calculate(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void ReCalculate(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void ReCalculateNumber(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void DeleteReCalculate(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetCalculateFileName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void ReadCalculateExpression(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void WriteCalculateExpression(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // InsertFootnote (formatNumber, initValue, two style names; edit_footnote_commands.cpp): a
    // footnote at the caret, numbered automatically or, for initValue 1-999, with that number;
    // false with the refusal as the last error when it cannot go there.
    void InsertFootnote(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void InsertDateField(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void InsertTimeField(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void InsertDocumentInfoField(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void ChangeDateField(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void ChangeCharacterField(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void ChangeNumeralField(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // InsertPageNumberField and ChangePageNumberField (KeyWord, Assignment, Position, Format; the
    // Format is taken and not read): a page-number field at the caret showing its page's number,
    // or the typed field there made one.
    void InsertPageNumberField(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void ChangePageNumberField(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The ruby, or the evenly spaced run, the caret stands in gives way to its text.
    void CancelRuby(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CancelEvenlySpacing(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void ChangeTimeField(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void ChangeDocumentInfoField(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The clipboard commands (edit_public_clipboard.cpp); the not-implemented error without the
    // transfer layer.
    void ClipDataCheck(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Paste(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PasteText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PasteSpecial(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PasteFrame(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PasteObject(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // InsertAlbumLeaf(Content): the document object that Content's data-object interface offers
    // or, without one, its frame object (a leaf of frames), at the caret.
    void InsertAlbumLeaf(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // xvlCopySummarizeContents(Result): the sentences the summary selected as a storage object,
    // the result code into Result (by reference); no storage unless it is 0.
    void CopySummaryContents(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // xvlInsertSummarizeContents(Content): the transfer document that Content's storage holds, at
    // the caret.
    void InsertSummaryContents(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // InsertFile: a file's content at the caret, through the document site.
    void InsertFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // xvlReplacePaste: the clipboard's best format pasted over the first selection.
    void ReplacePaste(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // NextTabStopDistance (edit_tab_stop_distance.cpp): the distance from a text caret to the
    // next tab stop of its paragraph in layout units × 0.01; Empty where there is none to give.
    void GetNextTabStopDistance(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void OverlayChange(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // ---- end of IEdit ----

    // ---- Controller: modes, selection operations and clicks ----
public:
    // Makes the controller the object's controller site and owns it, so that it lives exactly
    // as long as the caret and mode objects that call it; null puts back the site that has
    // nothing there.
    void AdoptController(std::unique_ptr<IEditControllerSite> controller) {
        controllerSite_ = controller.get();
        ownedController_ = std::move(controller);
    }

private:
    std::unique_ptr<IEditControllerSite> ownedController_;
    plat::ComPtr<kelto::CDispatchPart> keisenMake_;
    plat::ComPtr<kelto::CDispatchPart> keisenModify_;

public:
    // ---- end of controller: modes, selection operations and clicks ----

    // ---- Automation object lifetime ----
public:
    // The object is the IEdit automation object (edit_public.members). The control holds one
    // reference, automation clients may hold more through the dispatch part. When the control
    // lets it go, TearDown runs at once and the control's reference is dropped; the last
    // reference frees what is left.
    static const kelto::MemberTableDesc kMembers;
    // Calls through the dispatch part reach the handlers only while the object is bound to its
    // control and a document, and not torn down; otherwise they answer nothing.
    bool IsControlLive() const { return state_ != nullptr && !documentReleased_; }
    // IEditRootLink: TearDown, then the control's reference is dropped.
    void ReleaseFromControl() override;
    // Lets every engine part go (held typing put in first, then the edit cursor, the mouse
    // state, the caret (torn down; a client may still hold it), the edit setup, the range list,
    // the held frame item and the layout state): nothing is left that reaches the control, its
    // layout or its panes. Engine parts added to this object are let go here as well. Runs once;
    // the destructor runs it when the control never did.
    void TearDown();
    // ---- end of automation object lifetime ----

    // ---- The document replaced (edit_public_rebind.cpp) ----
public:
    // IEditRootLink: held typing put in, then the edit cursor, the mouse's drag tracker, the
    // caret's line cursor and mode objects, every range list, the held frame item, the layout
    // anchor and the caches let go, while the old document's tables are still there.
    void ReleaseDocument() override;
    // The layout state, the text stores and the caret's line cursor bound to a new document's
    // tables. false (the object stays released) when memory runs out.
    [[nodiscard]] bool RebindDocument(CALayoutManager& layout, CDocTextStores& textStores);
    // IEditRootLink: ResetEditing and SyncViewState over the bound document; false when its body
    // has no laid-out line 0 or the object was never bound again.
    [[nodiscard]] bool ResetForNewDocument() override;
    // After a load filled the bound document: the line cursors, made over the empty texts, are
    // made again over the loaded ones, and SyncViewState. false (the cursors are then unusable and
    // the control must drop the object) when memory runs out.
    [[nodiscard]] bool TakeLoadedDocument();

private:
    bool documentReleased_ = false;

public:
    // ---- end of the document replaced ----

    // ---- Key filter's questions ----
public:
    // IEditRootLink: the ruled-line table state is the controller's key-table override (the
    // ruled-line cursor's alternative-keys state, tables 283 and 284).
    bool IsRuledTableKeyState() const override;
    // IEditRootLink: the range marking state; the commands that begin and end a range marking
    // set it (1 running, 0 none).
    int32_t GetRangeMarkingState() const override { return rangeMarkingState_; }
    void SetRangeMarkingState(int32_t state) { rangeMarkingState_ = state; }

private:
    int32_t rangeMarkingState_ = 0;

public:
    // ---- end of key filter's questions ----

    // ---- Numberings and references (edit_numbering_commands.cpp) ----
public:
    // InsertNumbering (formatNumber: the level 1-14, initValue: a fixed number 0-999, else
    // counted): a numbering at the caret; 0, 0x01011B5A when it went in under its text's own
    // format, else the refusal code (numbering_insertion.h).
    void InsertNumbering(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // PointReferNumbering, PointReferPage and PointForVariableSpace: the caret's place becomes
    // the reference point that the next InsertReferNumbering, InsertReferPage or
    // InsertVariableSpace reaches; 0, else the refusal code (the point as it was), 0x0101000A
    // when the caret has no place.
    void PointReferNumbering(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PointReferPage(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PointForVariableSpace(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // InsertReferNumbering (StyleSheetName, not read) and InsertReferPage (Format and
    // StyleSheetName, not read: the document's page-reference settings decide): a reference at
    // the caret to the reference point of its kind; false with the refusal as the last error.
    void InsertReferNumbering(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void InsertReferPage(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // The document's reference point (edit_refer_point.h); null when none is marked. Kept until
    // ForgetReferPoint or until the document is replaced.
    const std::shared_ptr<CEditReferPoint>& GetReferPoint() const { return referPoint_; }
    // The document lets its reference point go (a holder of the shared point keeps it); true when
    // it had one.
    bool ForgetReferPoint();

private:
    // The reference point after a check that answered 0 at the caret's place: the document's,
    // made when it has none; null when memory runs out.
    CEditReferPoint* MarkReferPoint(int32_t type, const CTextPos& position);

    std::shared_ptr<CEditReferPoint> referPoint_;

public:
    // ---- end of numberings and references ----

    // ---- The copy this object put on the clipboard (edit_public_clipboard.cpp) ----
public:
    // The data object of this object's last copy to the clipboard; kept until xvlClearClipBoard.
    void SetOwnClipboardData(plat::ComPtr<plat::IDataObject> data) { ownClipboardData_ = std::move(data); }
    // xvlClearClipBoard: empties the clipboard while it still holds this object's last copy;
    // forgets the copy in every case.
    void ClearClipboard(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    plat::ComPtr<plat::IDataObject> ownClipboardData_;

public:
    // ---- end of the copy put on the clipboard ----
};

}  // namespace vlk
