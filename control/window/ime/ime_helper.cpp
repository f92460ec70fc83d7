/*
 * Keeps a separate input context on the control's window and turns the composition messages
 * arriving there into document text. A start message creates a display on the active tile's sheet;
 * a composition message first inserts confirmed text and then shows what is still unconfirmed; the
 * end message removes the display. Inserting text can destroy the sheet the display draws on, so
 * the sheet's window handle is stored beside the display and tested before use. Saved states form
 * a stack, which lets the input method be switched off and later brought back with its modes.
 */
#include "control/window/ime/ime_helper.h"

#include <algorithm>

#include "control/core/shell/control_document_site.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/input_style.h"
#include "control/styles/font_entry.h"
#include "control/styles/font_table.h"
#include "control/view/panes/view_settings.h"
#include "control/window/ime/composition_display.h"
#include "control/window/ime/ime_window_context.h"
#include "control/window/ime/sheet_caret.h"
#include "control/window/sheets/delay_object.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/tiles/active_tile_info.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/tile_child.h"
#include "platform/ime/ime_messages.h"
#include "platform/win/input_state.h"
#include "platform/win/system_settings.h"
#include "platform/win/windows.h"

namespace vlk {

namespace ime = plat::ime;
namespace gfx = plat::gfx;
using ime::ModeKind;

namespace {

constexpr uint32_t kAttachFlags = 0x700;
constexpr int32_t kNotifyComposition = 1319;
constexpr int32_t kPrintScreenType = 2;
constexpr int32_t kDraftScreenType = 0;
// Any of these flags means that the unconfirmed text, its attributes or its cursor changed. One
// message can carry them together with GCS_RESULTSTR, and OnComposition treats that case
// specially.
constexpr uint32_t kCompositionChange = ime::GCS_COMPSTR | ime::GCS_COMPATTR | ime::GCS_CURSORPOS;
constexpr uint16_t kTargetAttribute = 1;
constexpr int32_t kDelayCaretRequest = 4;
// The band the tile records as the caret point of the composition.
constexpr int32_t kScrollBox = 352;
constexpr int32_t kNoScrollMode = 3;
constexpr uint32_t kCandidateAtPoint = 0x80;
// Key flags of the mouse messages.
constexpr uint32_t kKeyLeftButton = 0x0001;
constexpr uint32_t kKeyRightButton = 0x0002;
constexpr uint32_t kKeyShift = 0x0004;
constexpr uint32_t kKeyControl = 0x0008;
// Cursor size when the system gives none.
constexpr int32_t kCursorSize = 32;

// In tenths of a degree, as in LOGFONT: 2700 is 270 degrees, a line running downward.
constexpr int32_t kVerticalEscapement = 2700;

}  // namespace

CImeHelper::CImeHelper(CVireonControl* control) : control_(control) {}

// Drops the display and the keeper registration only. The input context is given back by
// RestorePreviousContext, which needs the window and so has to run while that still exists.
CImeHelper::~CImeHelper() {
    composition_.reset();
    if (control_ != nullptr) control_->SetImeStateKeeper(nullptr);
}

uint32_t CImeHelper::Window() const { return control_ != nullptr ? control_->GetWindow() : 0; }

CTileChild* CImeHelper::ActiveTile() const {
    CActiveTileInfo* info = GetActiveTileInfo(control_);
    return info != nullptr ? info->GetActiveTile() : nullptr;
}

// ---- life and state ----

void CImeHelper::Attach() {
    const uint32_t window = Window();
    if (window == 0) return;
    ownContext_ = ime::IvCreateContext();
    if (ownContext_ == 0) return;
    // The context returned here is what RestorePreviousContext later puts back on the window.
    previousContext_ = ime::IvAssociateContext(window, ownContext_);
    CImeWindowContext context(window);
    // Reading the context back shows whether the association took. If it did not, opening and
    // attaching are skipped, but the helper still registers as state keeper and keeps its context.
    if (context.Get() == ownContext_) {
        (void)ime::IvOpen(context.Get());
        (void)ime::IvAttachWindow(context.Get(), window, 0, kAttachFlags);
    }
    control_->SetImeStateKeeper(this);
}

void CImeHelper::RestorePreviousContext() {
    composition_.reset();
    if (control_ != nullptr) control_->SetImeStateKeeper(nullptr);
    const uint32_t window = Window();
    // ownContext_ is zeroed at the end, so a second call stops here and cannot destroy the context
    // twice.
    if (window == 0 || ownContext_ == 0) return;
    CImeWindowContext context(window);
    // The handle is copied because it decides, after the own context is destroyed, whether the
    // window gets its previous context back. The holder itself is released first, so that it does
    // not hold a context being destroyed.
    const ime::Context held = context.Get();
    context.Release();
    // The own context is ours to destroy even while the input method is off (the window then
    // holds none), so that it does not outlive the control; a context someone else associated
    // stays on the window.
    (void)ime::IvDetachWindow(ownContext_, window, 0);
    ime::IvDestroyContext(ownContext_);
    if (held == ownContext_ || held == 0) (void)ime::IvAssociateContext(window, previousContext_);
    ownContext_ = 0;
    savedStates_.clear();  // they name the context just destroyed
}

// Focus in a child window counts as the control's focus, since the sheets have windows of their
// own.
bool CImeHelper::HasFocus() const {
    const uint32_t window = Window();
    const uint32_t focus = plat::win::GetFocus();
    return window != 0 && focus != 0 && (focus == window || plat::win::IsChild(window, focus));
}

bool CImeHelper::SaveImeState() {
    CImeWindowContext context(Window());
    if (context.Get() == 0) {
        // The record is marked invalid (valid = 0) but still names the own context. When it is
        // popped, RestoreState takes the context off the window again, which reproduces the off
        // state found here.
        savedStates_.push_back({ownContext_, 0, 0, -1, -1, -1, -1});
        return true;
    }
    if (context.Get() != ownContext_) return false;
    SavedState state{context.Get(), 1, ime::IvIsOpen(context.Get()), -1, -1, -1, -1};
    state.kanjiMode = ime::IvGetMode(context.Get(), ModeKind::kKanji);
    state.wordMode = ime::IvGetMode(context.Get(), ModeKind::kWord);
    state.dicMode = ime::IvGetMode(context.Get(), ModeKind::kDictionary);
    // A mode of -1 means it could not be read. Nothing is pushed then, so a caller must not match
    // this failed save with a restore, which would pop an older record.
    if (state.kanjiMode == -1 || state.wordMode == -1 || state.dicMode == -1) return false;
    savedStates_.push_back(state);
    return true;
}

bool CImeHelper::RestoreState() {
    const uint32_t window = Window();
    if (savedStates_.empty()) {
        CImeWindowContext context(window);
        // With nothing saved, function mode 1 still gets the own context back on the window,
        // although the method reports false.
        if (control_ != nullptr && control_->GetFunctionMode() == 1 && context.Get() != ownContext_) {
            (void)ime::IvAssociateContext(window, ownContext_);
        }
        return false;
    }
    const SavedState state = savedStates_.back();
    // The record is removed before it is applied, so a setting that fails below cannot be retried
    // with another call.
    savedStates_.pop_back();
    ownContext_ = state.context;
    if (state.valid == 0) {
        if (state.context != 0) (void)ime::IvAssociateContext(window, 0);
        return true;
    }
    // If the window holds no context, the input method was switched off since the save, and the
    // own one is associated first. The second holder then reads what the window really has.
    CImeWindowContext first(window);
    if (first.Get() == 0) {
        first.Release();
        (void)ime::IvAssociateContext(window, ownContext_);
    }
    CImeWindowContext context(window);
    // Another context on the window is left alone. The record is used up all the same, and the
    // call counts as a success.
    if (context.Get() != ownContext_) return true;
    int32_t last = state.open != 0 ? ime::IvOpen(context.Get()) : ime::IvClose(context.Get());
    const struct {
        ModeKind kind;
        int32_t value;
    } steps[] = {{ModeKind::kKanji, state.kanjiMode}, {ModeKind::kWord, state.wordMode}, {ModeKind::kDictionary, state.dicMode}};
    // The first negative result ends the loop, so the modes after it keep their present values.
    // Negative saved values are skipped.
    for (const auto& step : steps) {
        if (step.value >= 0) last = ime::IvSetMode(context.Get(), step.kind, step.value);
        if (last < 0) return false;
    }
    return true;
}

int32_t CImeHelper::SetImeInputState(int32_t kind) {
    const uint32_t window = Window();
    if (kind == kImeOff) {
        CImeWindowContext context(window);
        // Switching off works only from the on state: a window without a context, or with a
        // foreign one, gives 0.
        if (context.Get() == 0 || context.Get() != ownContext_) return 0;
        (void)ime::IvAssociateContext(window, 0);
        return 1;
    }
    if (kind < 2 || kind > 12) return 0;
    {
        // If the input method was off, the own context goes back on the window before any mode is
        // set. The block ends this holder so that the next one reads the new association.
        CImeWindowContext first(window);
        if (first.Get() == 0) {
            first.Release();
            (void)ime::IvAssociateContext(window, ownContext_);
        }
    }
    CImeWindowContext context(window);
    if (context.Get() == 0 || context.Get() != ownContext_ || ime::IvOpen(context.Get()) == -1) return 0;
    (void)ime::IvSetMode(context.Get(), ModeKind::kWord, 0);
    (void)ime::IvSetMode(context.Get(), ModeKind::kDictionary, 0);
    int32_t last = 0;
    // Word and dictionary modes were just set to 0, so a kind replaces an earlier choice among
    // those two; the kanji mode keeps its value for kinds 7 to 12. Kind 4 sets kanji mode 3 and
    // kind 9 sets word mode 3.
    if (kind <= 6) {
        last = ime::IvSetMode(context.Get(), ModeKind::kKanji, kind - 1);
    } else if (kind <= 11) {
        last = ime::IvSetMode(context.Get(), ModeKind::kWord, kind - 6);
    } else {
        last = ime::IvSetMode(context.Get(), ModeKind::kDictionary, 1);
    }
    return last >= 0 ? 1 : 0;
}

// ---- composition messages ----

bool CImeHelper::OnCompositionMessage(const plat::win::Message& message) {
    switch (message.message) {
        case ime::WM_IME_STARTCOMPOSITION: OnStartComposition(); return true;
        case ime::WM_IME_COMPOSITION: OnComposition(static_cast<uint32_t>(message.lParam)); return true;
        case ime::WM_IME_ENDCOMPOSITION: OnEndComposition(); return true;
        default: return false;
    }
}

void CImeHelper::OnStartComposition() {
    if (control_ == nullptr) return;
    CImeWindowContext context(Window());
    CPaneManager* manager = GetPaneManager(control_);
    const CViewSettings* defaults = manager != nullptr ? manager->GetDefaultViewSettings() : nullptr;
    // On the print screen type nothing is composed: the input method is closed before frames are
    // suspended, time is paused or a display is made.
    if (defaults != nullptr && defaults->GetScreenType() == kPrintScreenType) {
        (void)ime::IvClose(context.Get());
        return;
    }
    (void)ime::IvOpen(context.Get());
    // Objects active in place give way to the composition until it ends.
    if (CFrameUIHelper* frames = control_->GetFrameUIHelper()) frames->Suspend();
    // The frames are already suspended at this point. OnEndComposition resumes them before its own
    // test for blocked input, so the pair holds even while input is blocked.
    if (control_->IsInputBlocked()) return;
    EndOrphanedComposition();
    // One pause for one composition: a second start before the end does not pause again.
    if (!timePaused_ && control_->GetDocumentSite() != nullptr) {
        control_->GetDocumentSite()->PausePassedTime();
        timePaused_ = true;
    }
    // A display that is still alive stays as it is, and its font and position are not set up a
    // second time.
    if (composition_ != nullptr) return;
    SetCompositionFont(context.Get());
    (void)ime::IvNotify(context.Get(), kNotifyComposition, 0);
    if (CTileChild* tile = ActiveTile()) {
        CTileSheet* sheet = tile->GetActiveSheet();
        CADelayObject* delay = sheet != nullptr ? sheet->GetDelayObject() : nullptr;
        // While the delay timer runs, a caret update may still be waiting in the queue. The caret
        // is refreshed now because the display created below starts from it. The first waiting
        // caret request is enough, hence the break.
        if (delay != nullptr && delay->IsTimerRunning()) {
            std::vector<DelayRequest>& requests = delay->Requests();
            for (size_t i = 0; i < requests.size(); ++i) {
                if (requests[i].type != kDelayCaretRequest) continue;
                delay->SetCurrentIndex(static_cast<int32_t>(i));
                if (CEditPublic* root = GetEditRoot(*control_)) (void)root->GetCaret().RefreshCaret();
                break;
            }
        }
    }
    (void)CreateComposition();
}

void CImeHelper::NormalizeRecord(ime::CompositionRecord& record) {
    // The cut comes first because the attribute count and both clamps use the resulting length. A
    // composition of 5 characters with 3 attributes gets two zeros added, a cursor of 9 becomes 5
    // and a negative one becomes 0.
    if (record.composition.size() > static_cast<size_t>(CAWmesegBase::kMaxChars)) {
        record.composition.resize(CAWmesegBase::kMaxChars);
    }
    record.attrs.resize(record.composition.size(), 0);
    const auto length = static_cast<int32_t>(record.composition.size());
    record.cursor = std::clamp(record.cursor, 0, length);
    record.changeStart = std::clamp(record.changeStart, 0, length);
}

void CImeHelper::OnComposition(uint32_t flags) {
    if (control_ == nullptr || control_->IsInputBlocked()) return;
    ime::CompositionRecord record;
    {
        // The holder lives only while the record is read. The text is in the local record by then,
        // so ending an orphaned composition below does not lose a result that came with this
        // message.
        CImeWindowContext context(Window());
        if (!ime::IvGetComposition(context.Get(), flags, record)) return;
    }
    NormalizeRecord(record);
    EndOrphanedComposition();
    // The album request needs the host's album event, which this control does not fire.
    if (record.code == ime::CompositionRecord::kAlbumRequest) return;
    const bool changed = (flags & kCompositionChange) != 0;
    const bool result = (flags & ime::GCS_RESULTSTR) != 0 && !record.result.empty();
    CTileSheet* deferredSheet = nullptr;
    // The handle is kept beside the pointer because the insertion may delete the sheet. Afterwards
    // only the handle can be tested, and the pointer is used only if that test succeeds.
    plat::win::WindowHandle deferredWindow = 0;
    // A message with both a result and new unconfirmed text would change the sheet twice. Its
    // updates are held back until both steps are done.
    if (changed && result && composition_ != nullptr && composition_->GetSheet() != nullptr) {
        composition_->SetDeferDraw(true);
        deferredSheet = composition_->GetSheet();
        deferredWindow = deferredSheet->GetHandle();
        (void)deferredSheet->BeginDeferredUpdate();
    }
    // The result goes in first, since the remaining composition has to start at the caret behind
    // it.
    if (result) InsertResult(record);
    if (changed && composition_ != nullptr) {
        // InsertResult may have put a new display in place of the old one, and the new one has not
        // been told to defer.
        if (deferredSheet != nullptr) composition_->SetDeferDraw(true);
        ShowComposition(record);
    }
    if (deferredSheet != nullptr) {
        if (composition_ != nullptr) composition_->SetDeferDraw(false);
        // The insertion may have rebuilt the panes: a sheet whose window went is not touched.
        if (plat::win::IsWindow(deferredWindow)) (void)deferredSheet->EndDeferredUpdate();
    }
}

void CImeHelper::InsertResult(const ime::CompositionRecord& record) {
    const bool changed = (record.flags & kCompositionChange) != 0;
    if (composition_ != nullptr) {
        composition_->Clear(false);
        // While this flag is set, FinishComposition refuses to act. Edit code that tries to finish
        // the composition during the insertion therefore cannot delete the display in use here.
        composition_->SetInsertingResult(true);
    }
    if (CEditPublic* root = GetEditRoot(*control_)) {
        if (record.readingFlag != 0) {
            (void)root->InsertImeResultWithReading(record.result, record.reading);
        } else {
            (void)root->InsertImeResult(record.result.data(), static_cast<int32_t>(record.result.size()), 0);
        }
    }
    // The insertion may have rebuilt the panes: the composition goes on in a new display.
    if (ForgetOrphanedDisplay()) {
        if (changed) (void)CreateComposition();
        return;
    }
    // Null here means there was no display to begin with or the insertion removed it. The text is
    // in the document either way.
    if (composition_ == nullptr) return;
    composition_->SetInsertingResult(false);
    // Without new unconfirmed text the cleared display is kept, and the end message removes it.
    if (!changed) return;
    // The next composition starts at the caret the result left.
    CEditPublic* root = GetEditRoot(*control_);
    const int32_t vertical = root != nullptr && root->GetCaret().IsVerticalWriting() ? 1 : 0;
    // A display is reused only if its writing direction matches that of the caret. The insertion
    // can leave the caret in text of the other direction, and then a new display is needed.
    if ((vertical != 0) == (composition_->IsVertical() != 0)) {
        composition_->SetClip();
        composition_->SetOrigin();
    } else {
        DestroyComposition();
        (void)CreateComposition();
    }
}

void CImeHelper::ShowComposition(const ime::CompositionRecord& record) {
    CTileSheet* sheet = composition_->GetSheet();
    CTileChild* tile = ActiveTile();
    CActiveTileInfo* info = GetActiveTileInfo(control_);
    // The tests come before the caret is hidden, so an early return cannot leave a Hide without
    // its Show. The caller has already checked that composition_ is not null.
    if (sheet == nullptr || tile == nullptr || info == nullptr) return;
    info->GetCaret().Hide();
    const auto target = std::find(record.attrs.begin(), record.attrs.end(), kTargetAttribute);
    // The first character with the target attribute starts the target clause: attributes 0, 0, 1,
    // 1 give index 2. Without a target the index is 0.
    const int32_t targetIndex = target == record.attrs.end() ? 0 : static_cast<int32_t>(target - record.attrs.begin());
    (void)composition_->Update(nullptr, record.composition, record.attrs, {}, record.changeStart, record.cursor,
                               targetIndex, true);
    if (composition_->GetDeferDraw()) {
        gfx::Rect device;
        if (sheet->LogicalToDeviceRect(composition_->GetBounds(), device) != 0) {
            // The rectangle grows by one pixel on each side, so 10, 20, 50, 40 becomes 9, 19, 51,
            // 41. This covers edges lost in rounding from logical to device units.
            device = {device.left - 1, device.top - 1, device.right + 1, device.bottom + 1};
            (void)plat::win::InvalidateRect(sheet->GetHandle(), &device);
            (void)plat::win::UpdateWindow(sheet->GetHandle());
        }
    }
    ScrollCompositionIntoView(*sheet);
    info->GetCaret().Show();
    UpdateCandidateWindow();
}

void CImeHelper::OnEndComposition() {
    if (control_ == nullptr) return;
    if (CFrameUIHelper* frames = control_->GetFrameUIHelper()) frames->Resume();
    if (control_->IsInputBlocked()) return;
    DestroyComposition();
    // The flag shows whether this helper paused the time. An end message whose start never got
    // that far resumes nothing.
    if (timePaused_) {
        if (control_->GetDocumentSite() != nullptr) control_->GetDocumentSite()->ResumePassedTime();
        timePaused_ = false;
    }
}

bool CImeHelper::FinishComposition() {
    // The second test protects the display while InsertResult is working with it.
    if (composition_ == nullptr || composition_->IsInsertingResult()) return false;
    // The display goes before the input method is told to finish. If completing sends a result
    // message, OnComposition can insert the text with no display left to clear.
    DestroyComposition();
    CImeWindowContext context(Window());
    (void)ime::IvCloseComposition(context.Get());
    (void)ime::IvCompleteComposition(context.Get());
    return true;
}

void CImeHelper::DestroyComposition() {
    if (composition_ == nullptr) return;
    // Clear draws on the sheet, so it runs only while the sheet's window exists. An orphaned
    // display is deleted by the test itself, and the reset below then has nothing left to do.
    if (!ForgetOrphanedDisplay()) composition_->Clear(true);
    composition_.reset();
    compositionSheet_ = 0;
    if (control_ == nullptr) return;
    if (CEditPublic* root = GetEditRoot(*control_)) (void)root->GetCaret().RefreshCaret();
}

bool CImeHelper::CreateComposition() {
    if (composition_ != nullptr) return false;
    CTileChild* tile = ActiveTile();
    CTileSheet* sheet = tile != nullptr ? tile->GetActiveSheet() : nullptr;
    if (sheet == nullptr) return false;
    const CViewSettings* settings = GetTileViewSettings(tile);
    // A tile without view settings counts as not being a draft, so it gets the image display.
    const bool draft = settings != nullptr && settings->GetScreenType() == kDraftScreenType;
    std::unique_ptr<CAWmesegBase> display;
    if (factory_) {
        display = factory_(control_, sheet, draft);
    } else if (draft) {
        display = std::make_unique<CADraftWmeseg>(control_, sheet);
    } else {
        display = std::make_unique<CAImageWmeseg>(control_, sheet);
    }
    if (display == nullptr) return false;
    CImeWindowContext context(Window());
    // The display is started before it is stored, so composition_ stays null during Start. The
    // sheet's handle is stored together with it, because ShowsCompositionOn and
    // ForgetOrphanedDisplay rely on the pair.
    display->Start(context.Get());
    composition_ = std::move(display);
    compositionSheet_ = sheet->GetHandle();
    return true;
}

void CImeHelper::SetCompositionFont(ime::Context context) {
    {
        CImeWindowContext own(Window());
        if (own.Get() == 0 || own.Get() != ownContext_) return;
    }
    ime::CompositionFont font;
    // The font now in use is the template for both records. Only the face, character set and
    // escapement are replaced, so its other fields carry over.
    if (!ime::IvGetCompositionFont(context, font)) return;
    CEditPublic* root = GetEditRoot(*control_);
    CDocumentModel* model = GetDocumentModel(*control_);
    const CFontTable* table = model != nullptr ? model->GetFontTable() : nullptr;
    const bool vertical = root != nullptr && root->GetCaret().IsVerticalWriting();
    // A record in the face of a document font, prefixed for vertical writing.
    auto recordOf = [&](int16_t fontId) {
        const CFontEntry* entry = table != nullptr && fontId >= 0 ? table->GetEntry(fontId) : nullptr;
        ime::CompositionFont record = font;
        if (entry != nullptr) {
            std::u16string_view name = entry->Key.View();
            // Keeps the part of the key before the first comma: "Face,1" gives "Face". Without a
            // comma, find returns npos and the whole key is used.
            name = name.substr(0, name.find(u','));
            // A leading @ selects the variant of a Windows font with glyphs turned for vertical
            // writing. The name is cut to the maximum length only after the prefix is added.
            record.faceName = (vertical ? u"@" : u"") + std::u16string(name);
            record.faceName.resize(std::min(record.faceName.size(), ime::CompositionFont::kFaceNameMax));
            record.charSet = entry->Description.charSet;
        } else if (vertical && (record.faceName.empty() || record.faceName[0] != u'@')) {
            record.faceName = u"@" + record.faceName;
            record.faceName.resize(std::min(record.faceName.size(), ime::CompositionFont::kFaceNameMax));
        }
        record.escapement = vertical ? kVerticalEscapement : 0;
        return record;
    };
    // The input style's Japanese and roman fonts, the text's at the caret where it holds none.
    const CInputStyle* style = root != nullptr ? root->GetCaret().GetInputStyleSource() : nullptr;
    // An id of -1 makes recordOf skip the font table and fall back to the input method's current
    // face.
    const int16_t japanese = style != nullptr ? style->CompositionFont(CInputStyle::kJapaneseSlot) : int16_t{-1};
    const int16_t roman = style != nullptr ? style->CompositionFont(CInputStyle::kRomanSlot) : int16_t{-1};
    (void)ime::IvSetCompositionFont(context, recordOf(japanese), recordOf(roman));
}

void CImeHelper::UpdateCandidateWindow() {
    const uint32_t window = Window();
    CImeWindowContext context(window);
    if (context.Get() == 0 || context.Get() != ownContext_ || composition_ == nullptr) return;
    const gfx::Point point = composition_->GetTargetScreenPoint();
    const gfx::Rect line = composition_->GetTargetLineScreenRect();
    // The display gives screen positions, while the input method is handed client ones. If a
    // conversion fails, the screen value is used unchanged.
    const gfx::Point clientPoint = plat::win::ScreenToClient(window, point).value_or(point);
    const gfx::Point topLeft = plat::win::ScreenToClient(window, {line.left, line.top}).value_or(gfx::Point{line.left, line.top});
    const gfx::Point bottomRight =
        plat::win::ScreenToClient(window, {line.right, line.bottom}).value_or(gfx::Point{line.right, line.bottom});
    (void)ime::IvSetCompositionWindow(
        context.Get(), {0, kCandidateAtPoint, clientPoint, {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}});
}

void CImeHelper::ScrollCompositionIntoView(CTileSheet& sheet) {
    CActiveTileInfo* info = GetActiveTileInfo(control_);
    if (info == nullptr || composition_ == nullptr) return;
    gfx::Point point;
    sheet.SheetToPaperPoint(nullptr, composition_->GetCursorPoint(), point);
    const int32_t mode = info->GetScrollMode();
    // The call below is wanted for the point it records, not for moving the view. The tile's own
    // scroll mode is put back right after, or later scrolling would stay off.
    info->SetScrollMode(kNoScrollMode);
    (void)info->ScrollRectIntoView(point.x, point.y, kScrollBox, kScrollBox, nullptr);
    info->SetScrollMode(mode);
}

bool CImeHelper::ShowsCompositionOn(const CTileSheet* sheet) const {
    // A new sheet may sit where a deleted one was: its window tells them apart.
    return composition_ != nullptr && sheet != nullptr && composition_->GetSheet() == sheet &&
           sheet->GetHandle() == compositionSheet_;
}

bool CImeHelper::HasComposition() { return GetComposition() != nullptr; }

CAWmesegBase* CImeHelper::GetComposition() {
    (void)ForgetOrphanedDisplay();
    return composition_.get();
}

bool CImeHelper::ForgetOrphanedDisplay() {
    // False covers two cases, no display at all and a display whose sheet is alive, so callers
    // that go on to use composition_ must still test it for null.
    if (composition_ == nullptr || plat::win::IsWindow(compositionSheet_)) return false;
    composition_.reset();
    compositionSheet_ = 0;
    return true;
}

void CImeHelper::EndOrphanedComposition() {
    // Past this point a display was dropped while the input method still had its composition open.
    // Closing and completing it brings the two sides back in step.
    if (!ForgetOrphanedDisplay()) return;
    {
        CImeWindowContext context(Window());
        (void)ime::IvCloseComposition(context.Get());
        (void)ime::IvCompleteComposition(context.Get());
    }
    if (CEditPublic* root = GetEditRoot(*control_)) (void)root->GetCaret().RefreshCaret();
}

void CImeHelper::RedrawComposition(const DeviceContext& dc) {
    if (ForgetOrphanedDisplay() || composition_ == nullptr) return;
    composition_->Repaint(dc, composition_->GetBounds());
    // The sheet may have been painted after a scroll or a change of size, so the candidate list is
    // placed again from the display's present position.
    UpdateCandidateWindow();
}

// ---- mouse ----

bool CImeHelper::MouseEvent(CTileSheet& sheet, gfx::Point point, uint32_t keys, int32_t code) {
    if (!ShowsCompositionOn(&sheet)) return false;
    const int32_t cursorWidth = plat::win::GetSystemMetrics(plat::win::SM_CXCURSOR);
    const int32_t cursorHeight = plat::win::GetSystemMetrics(plat::win::SM_CYCURSOR);
    // A system metric of 0 or less is replaced by 32, so the hit test does not get an empty cursor
    // size.
    const gfx::Size cursor{cursorWidth > 0 ? cursorWidth : kCursorSize, cursorHeight > 0 ? cursorHeight : kCursorSize};
    gfx::Point logical;
    gfx::Size logicalCursor;
    // The display's hit test works in logical units, so both the point and the cursor size are
    // converted. A failed conversion counts as not consumed.
    if (sheet.DeviceToLogicalPoint(point, logical) == 0 || sheet.DeviceToLogicalSize(cursor, logicalCursor) == 0) {
        return false;
    }
    int32_t position = 0;
    bool firstHalf = false;
    if (!composition_->HitTest(logical, position, firstHalf, logicalCursor)) return false;
    // The key flags are added to the event code: a left press is 1, with Ctrl 0x201 and with Ctrl
    // and Shift 0x301.
    if ((keys & kKeyControl) != 0) code += kMouseControl;
    if ((keys & kKeyShift) != 0) code += kMouseShift;
    CImeWindowContext context(Window());
    // The last argument tells which half of the character was hit, 0 for the first and 1 for the
    // second. The library's 0 means it took the event.
    return ime::IvMouseEvent(context.Get(), code, position, firstHalf ? 0 : 1) == 0;
}

bool CImeHelper::OnLButtonDown(CTileSheet& sheet, gfx::Point point, uint32_t keys) {
    // A press outside the composition, or on another sheet, is not consumed. It ends the
    // composition and still returns false, so that the sheet handles the click itself.
    if (MouseEvent(sheet, point, keys, kMouseLeftDown)) return true;
    (void)FinishComposition();
    return false;
}

bool CImeHelper::OnLButtonUp(CTileSheet& sheet, gfx::Point point, uint32_t keys) {
    return MouseEvent(sheet, point, keys, kMouseLeftUp);
}

bool CImeHelper::OnLButtonDblClk(CTileSheet& sheet, gfx::Point point, uint32_t keys) {
    return MouseEvent(sheet, point, keys, kMouseLeftDblClk);
}

bool CImeHelper::OnRButtonUp(CTileSheet& sheet, gfx::Point point, uint32_t keys) {
    return MouseEvent(sheet, point, keys, kMouseRightUp);
}

bool CImeHelper::OnRButtonDblClk(CTileSheet& sheet, gfx::Point point, uint32_t keys) {
    return MouseEvent(sheet, point, keys, kMouseRightDblClk);
}

bool CImeHelper::ImeRightButton(CTileSheet& sheet, gfx::Point point, uint32_t keys) {
    return MouseEvent(sheet, point, keys, kMouseRightDown);
}

bool CImeHelper::PassMouseMoveToIme(CTileSheet& sheet, gfx::Point point, uint32_t keys) {
    // The right button is tested first, so a move with both held (keys 3) sends 0x14. A move
    // without buttons is still offered, with code 0.
    const int32_t code = (keys & kKeyRightButton) != 0 ? kMouseRightMove : (keys & kKeyLeftButton) != 0 ? kMouseLeftMove : 0;
    return MouseEvent(sheet, point, keys, code);
}

bool CImeHelper::OnSheetMouseMessage(CTileSheet& sheet, uint32_t message, uintptr_t keys, intptr_t point) {
    namespace win = plat::win;
    using Handler = bool (CImeHelper::*)(CTileSheet&, gfx::Point, uint32_t);
    // The handlers share one signature, so the switch only picks one and the point is unpacked in
    // a single place at the end.
    Handler handler = nullptr;
    switch (message) {
        case win::WM_LBUTTONDOWN: handler = &CImeHelper::OnLButtonDown; break;
        case win::WM_LBUTTONUP:
        case win::WM_MOUSEMOVE:
            // A drag the sheet holds finishes the composition and stays the sheet's.
            if (win::GetCapture() == sheet.GetHandle()) {
                (void)FinishComposition();
                return false;
            }
            handler = message == win::WM_MOUSEMOVE ? &CImeHelper::PassMouseMoveToIme : &CImeHelper::OnLButtonUp;
            break;
        case win::WM_LBUTTONDBLCLK: handler = &CImeHelper::OnLButtonDblClk; break;
        case win::WM_RBUTTONDOWN: handler = &CImeHelper::ImeRightButton; break;
        case win::WM_RBUTTONUP: handler = &CImeHelper::OnRButtonUp; break;
        case win::WM_RBUTTONDBLCLK: handler = &CImeHelper::OnRButtonDblClk; break;
        default: return false;
    }
    return (this->*handler)(sheet, win::UnpackPointParam(point), static_cast<uint32_t>(keys));
}

}  // namespace vlk
