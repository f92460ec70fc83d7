#pragma once
// The control's input-method helper: the connection between the control and the input method.
// It keeps the control's own input context, turns the input method off and on as the control
// changes function mode (saving and restoring its modes), receives the composition messages,
// shows the unconfirmed text through a composition display inside the active sheet, hands the
// confirmed text to the edit root object and passes mouse clicks on the composition to the
// input method. Every library call runs on the control's window, and most act only while the
// window's context is the control's own.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "control/core/shell/ime_state_keeper.h"
#include "platform/gfx/geometry.h"
#include "platform/ime/ime_library.h"
#include "platform/win/messages.h"

namespace vlk {

class CAWmesegBase;
class CTileChild;
class CTileSheet;
class CVireonControl;
struct DeviceContext;

class CImeHelper final : public IImeStateKeeper {
public:
    // One saved input-method state.
    struct SavedState {
        plat::ime::Context context = 0;
        int32_t valid = 0;  // 1: read from the control's own context
        int32_t open = 0;
        int32_t reserved = -1;
        int32_t kanjiMode = -1;
        int32_t wordMode = -1;
        int32_t dicMode = -1;
    };
    // Makes the composition display for a sheet; `draft` for the draft sheets.
    using DisplayFactory = std::function<std::unique_ptr<CAWmesegBase>(CVireonControl*, CTileSheet*, bool draft)>;

    // Mouse event codes handed to the input method.
    static constexpr int32_t kMouseLeftDown = 1;
    static constexpr int32_t kMouseLeftDblClk = 2;
    static constexpr int32_t kMouseLeftUp = 3;
    static constexpr int32_t kMouseRightDown = 17;
    static constexpr int32_t kMouseRightUp = 18;
    static constexpr int32_t kMouseRightDblClk = 19;
    static constexpr int32_t kMouseLeftMove = 4;
    static constexpr int32_t kMouseRightMove = 0x14;
    static constexpr int32_t kMouseShift = 0x100;
    static constexpr int32_t kMouseControl = 0x200;

    explicit CImeHelper(CVireonControl* control);
    ~CImeHelper();
    CImeHelper(const CImeHelper&) = delete;
    CImeHelper& operator=(const CImeHelper&) = delete;

    CVireonControl* GetControl() const { return control_; }
    plat::ime::Context GetOwnContext() const { return ownContext_; }
    plat::ime::Context GetPreviousContext() const { return previousContext_; }
    const std::vector<SavedState>& GetSavedStates() const { return savedStates_; }
    // The composition display; null while no composition is shown (or its sheet went).
    CAWmesegBase* GetComposition();
    // Tests and the round of the real displays replace how displays are made.
    void SetDisplayFactory(DisplayFactory factory) { factory_ = std::move(factory); }

    // ---- life and state of the connection ----
    // When the control's window is made: creates the own context, associates it with the
    // window (keeping the previous one) and, when it took, opens it and attaches the window.
    void Attach();
    // When the control's window goes: detaches and destroys the own context and gives the
    // window its previous context back (unless another context was associated meanwhile).
    void RestorePreviousContext();
    // IImeStateKeeper: whether the control's window (or a window inside it) has the focus.
    bool HasFocus() const override;
    // Pushes the state of the window's context: false (nothing pushed) with another context or
    // when a mode cannot be read; without a context an invalid record is pushed.
    bool SaveImeState() override;
    // Kind 1 turns the input method off (1 when it was on); kinds 2-6 kanji modes 1-5, 7-11 word
    // modes 1-5, 12 dictionary mode 1 (1 when the last setting took); others 0.
    int32_t SetImeInputState(int32_t kind) override;
    // Pops the latest saved state and gives it back; false when a setting failed or the stack
    // was empty.
    bool RestoreState() override;

    // ---- composition messages ----
    // WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION and WM_IME_ENDCOMPOSITION of the control's
    // window go to the three handlers below: true; any other message is left alone: false.
    bool OnCompositionMessage(const plat::win::Message& message);
    void OnStartComposition();
    void OnComposition(uint32_t flags);
    void OnEndComposition();
    // Destroys the composition display and closes and completes the composition when one
    // exists and no result is being inserted; true when it did.
    bool FinishComposition();
    // Erases, deletes and forgets the display and refreshes the edit caret.
    void DestroyComposition();
    // Makes the display for the active tile's active sheet when none exists; true when made.
    bool CreateComposition();
    // Hands the input method the document's Japanese and Roman fonts of the input style.
    void SetCompositionFont(plat::ime::Context context);
    // Places the candidate list at the target clause and off its line.
    void UpdateCandidateWindow();
    // Records the composition's cursor as the active tile's caret point without scrolling.
    void ScrollCompositionIntoView(CTileSheet& sheet);

    // True when the display exists and draws on this sheet.
    bool ShowsCompositionOn(const CTileSheet* sheet) const;
    bool HasComposition();
    // Draws the composition again on a sheet's drawing DC after the sheet painted over it.
    void RedrawComposition(const DeviceContext& dc);

    // ---- mouse on the composition (sheet client coordinates; key flags of the message) ----
    // True when the event was consumed. A left press that is not consumed finishes the
    // composition.
    bool OnLButtonDown(CTileSheet& sheet, plat::gfx::Point point, uint32_t keys);
    bool OnLButtonUp(CTileSheet& sheet, plat::gfx::Point point, uint32_t keys);
    bool OnLButtonDblClk(CTileSheet& sheet, plat::gfx::Point point, uint32_t keys);
    bool OnRButtonUp(CTileSheet& sheet, plat::gfx::Point point, uint32_t keys);
    bool OnRButtonDblClk(CTileSheet& sheet, plat::gfx::Point point, uint32_t keys);
    // The right press, sent the same way.
    bool ImeRightButton(CTileSheet& sheet, plat::gfx::Point point, uint32_t keys);
    // A move over the composition, sent the same way: code 4 with the left button held, 0x14
    // with the right one (which wins), else 0.
    bool PassMouseMoveToIme(CTileSheet& sheet, plat::gfx::Point point, uint32_t keys);
    // A button message or a move of a sheet (the six WM_[LR]BUTTON* ones and WM_MOUSEMOVE;
    // lParam the point, wParam the key flags), offered to the handlers above before the sheet
    // acts on it: true when consumed; false for any other message. A left release or a move
    // while the sheet holds the capture finishes the composition instead and is left to the
    // sheet.
    bool OnSheetMouseMessage(CTileSheet& sheet, uint32_t message, uintptr_t keys, intptr_t point);

    // ---- the control's input-method automation methods ----
    void XvlRomanKanjiOn() { SetKanjiInputBoth(0); }
    void XvlKanaKanjiOn() { SetKanjiInputBoth(1); }
    void XvlEigoSujiOn() { SetKanjiInputBoth(2); }
    void XvlClickPallete() { OwnCommand(182); }
    void XvlAIUEO() { OwnInputCommand(1); }
    void XvlKigou() { OwnInputCommand(4); }
    void XvlIMEMenu();
    void XvlIMEFunctionKey();
    int32_t XvlIMEGetPrty(int32_t mode);
    int32_t XvlGetIMEKanjiMode();
    int32_t XvlGetIMEWordMode();
    int32_t XvlGetIMEDicMode();
    // The dictionary number of a name: 0, 7, 8 for the three known ones, 9 for any other.
    static int32_t SchoolDictionaryNumber(const std::u16string& name);
    // Selects the named school dictionary; the selection's result, or the number.
    int32_t XvlSetSclDicname(const std::u16string& name);
    bool XvlIsSclDicname();
    void XvlSetIME(int32_t mode);

    // On both the own and the top-level context: selects a school dictionary when the library
    // has it and it is usable; the own context's selection result, else the number.
    int32_t SetSchoolDictionary(int32_t number, const std::u16string& name);

private:
    // The control's window; 0 without one.
    uint32_t Window() const;
    void SetKanjiInputBoth(int32_t kind);
    void SetKanjiInput(plat::ime::Context context, int32_t kind, bool own);
    void OwnCommand(int32_t code);
    void OwnInputCommand(int32_t kind);
    bool MouseEvent(CTileSheet& sheet, plat::gfx::Point point, uint32_t keys, int32_t code);
    // The composition record as the library gave it, made safe: the composition cut at the
    // display's capacity, its attributes matched to it, cursor and change start within it.
    static void NormalizeRecord(plat::ime::CompositionRecord& record);
    void InsertResult(const plat::ime::CompositionRecord& record);
    // A display whose sheet window went (panes rebuilt under it) is deleted without touching
    // the sheet: true when that happened.
    bool ForgetOrphanedDisplay();
    // The same, and the input method's composition is then ended as a finish would.
    void EndOrphanedComposition();
    void ShowComposition(const plat::ime::CompositionRecord& record);
    CTileChild* ActiveTile() const;

    CVireonControl* control_;
    plat::ime::Context ownContext_ = 0;
    plat::ime::Context previousContext_ = 0;
    std::unique_ptr<CAWmesegBase> composition_;
    plat::win::WindowHandle compositionSheet_ = 0;  // the window of the display's sheet
    std::vector<SavedState> savedStates_;
    DisplayFactory factory_;
    bool timePaused_ = false;
};

}  // namespace vlk
