// The figure editor's handlers of the drawing control's events and the guidance they fire (see
// figure_editor.h). Event arguments are untrusted: a missing or mistyped argument reads as 0,
// counts are held to the figures the event really names.

#include <algorithm>
#include <new>

#include "control/core/shell/control_events.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/undo_journal_codes.h"
#include "control/core/shell/vireon_control.h"
#include "control/frameobjects/drawing_ctrl_holder.h"
#include "control/frameobjects/figure_editor.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/figure_manager.h"
#include "control/layout/pages/layout_keys.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_object.h"
#include "platform/win/input_state.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

// Event positions in the member-id map.
enum Event : int32_t {
    // Each value is an index into kNames of ReadEventInterface and so into dispidMap_. Positions
    // 5, 6, 7 and 15 are left out and end in the default branch of RunHandler.
    kAfterDelete = 0, kBeforeDelete = 1, kAfterModify = 2, kBeforeModify = 3, kInsert = 4,
    kRightButtonDown = 8, kLeftButtonUp = 9, kMouseMove = 10, kAfterDuplicate = 11, kBeforeDuplicate = 12,
    kAfterMove = 13, kBeforeMove = 14, kPaste = 16, kAfterGroup = 17, kBeforeGroup = 18, kAfterUngroup = 19,
    kBeforeUngroup = 20, kBeginUngroup = 21, kEndUngroup = 22, kSelect = 23, kAfterChangeIndex = 24,
    kBeforeChangeIndex = 25, kAfterChange = 26, kBeforeChange = 27, kPreSelect = 28, kRequestDrop = 29,
    kSnapPoint = 30, kDragStatus = 31, kError = 32, kPastePoint = 33, kMiddleButtonUp = 34, kMiddleButtonDown = 35,
};

constexpr uint32_t kMouseMoveMessage = 0x200;
constexpr uint32_t kLeftButtonUpMessage = 0x202;
constexpr uint32_t kRightButtonDownMessage = 0x204;
constexpr uint32_t kMiddleButtonDownMessage = 0x207;
constexpr uint32_t kMiddleButtonUpMessage = 0x208;
constexpr int32_t kFigureSelectMode = 11;
constexpr int32_t kPartsEditMode = 10;
constexpr int16_t kIndexStepForward = 1;
constexpr int16_t kIndexToFront = 3;
constexpr int16_t kIndexStepBack = 11;
constexpr int16_t kIndexToBack = 13;
constexpr uint32_t kCommandMessage = 0x111;
constexpr uintptr_t kPartsDoneCommand = 0x807C;
constexpr int32_t kDragHold = 6;
constexpr int32_t kInquireButtons = 100;
constexpr uint32_t kDrawingBlockedMessage = 0x01011965;
constexpr uint32_t kDrawingFullMessage = 0x01011967;

// Returned by reference for an argument that is not there, so it has to outlive every call. Its
// references are null, which is why writers test them first.
const plat::Variant kNone{};

// Argument i counted from the end (0: the last one).
const plat::Variant& FromEnd(std::span<const plat::Variant> arguments, size_t i) {
    // Events pass their arguments last first, so the index from the end is the index into the
    // span.
    return i < arguments.size() ? arguments[i] : kNone;
}
// Argument i counted from the start.
const plat::Variant& FromStart(std::span<const plat::Variant> arguments, size_t i) {
    // With three arguments, i = 0 reads arguments[2], the first one the event declares.
    return i < arguments.size() ? arguments[arguments.size() - 1 - i] : kNone;
}
int32_t Number(const plat::Variant& value) { return plat::NumberOf(value); }
// Keeps the low 16 bits as a signed number: 65535 reads as -1.
int16_t Short(const plat::Variant& value) { return static_cast<int16_t>(Number(value)); }
double Real(const plat::Variant& value) { return value.vt == plat::VT_R8 ? value.realValue : Number(value); }
intptr_t PointParam(int32_t x, int32_t y) {
    // The y goes into the high word and the x into the low one. The casts to 16 bits keep the sign
    // of a negative x out of the y: x = -1 and y = 2 give 0x0002FFFF.
    return static_cast<intptr_t>((static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) | static_cast<uint16_t>(x));
}
// A figure number run: `count` numbers from `first`; none for a count below 1 or one that runs
// past the page's numbers.
std::vector<int32_t> Run(int32_t first, int32_t count) {
    std::vector<int32_t> numbers;
    // Callers subtract 1 from the control's number, so a start of 0 arrives here as -1 and gives
    // an empty run. Run(4, 3) gives 4, 5 and 6.
    if (first < 0 || count < 1 || count > 32767) return numbers;
    for (int32_t i = 0; i < count; ++i) numbers.push_back(first + i);
    return numbers;
}
// The rectangle of four doubles (hundredths), each truncated toward zero.
CALayoutRect RectOf(std::span<const plat::Variant> arguments) {
    // The rectangle is the event's first four arguments, in the order of CALayoutRect's members:
    // 12.5 becomes 1250. A missing one becomes 0.
    const auto unit = [&](size_t i) { return plat::DoubleToInt32(Real(FromStart(arguments, i)) * 100); };
    return CALayoutRect{unit(0), unit(1), unit(2), unit(3)};
}

// The 16-bit "Count" of an object of the event; false when it has none.
bool ReadCount(const plat::Variant& value, int32_t& count) {
    void* found = nullptr;
    if (!value.object || value.object->QueryInterface(plat::IID_IDispatch, &found) != plat::S_OK) return false;
    // QueryInterface hands over a counted reference; Attach takes it without adding another, so it
    // is released on every return below.
    const auto object = plat::ComPtr<plat::IDispatch>::Attach(static_cast<plat::IDispatch*>(found));
    int32_t id = 0;
    if (!CDrawingCtrlHolder::GetDispId(*object, u"Count", id)) return false;
    plat::Variant answer;
    if (plat::Failed(object->Invoke(id, 0x800, plat::DISPATCH_PROPERTYGET, {}, &answer))) return false;
    // The cut to 16 bits can give a negative count. ReadIndexes raises it to 0 and OnSelect takes
    // it as no selection.
    count = static_cast<int16_t>(answer.intValue);
    return true;
}

// The zero-based figure numbers of a figures object; false when it tells no count or no
// "Indexes".
bool ReadIndexes(const plat::Variant& value, std::vector<int32_t>& out) {
    int32_t count = 0;
    if (!ReadCount(value, count)) return false;
    void* found = nullptr;
    if (value.object->QueryInterface(plat::IID_IDispatch, &found) != plat::S_OK) return false;
    const auto object = plat::ComPtr<plat::IDispatch>::Attach(static_cast<plat::IDispatch*>(found));
    int32_t id = 0;
    if (!CDrawingCtrlHolder::GetDispId(*object, u"Indexes", id)) return false;
    plat::Variant answer;
    if (plat::Failed(object->Invoke(id, 0x800, plat::DISPATCH_PROPERTYGET, {}, &answer))) return false;
    // The smaller of the told count and the elements really there: a count of 5 with 3 elements
    // takes 3, a count of -1 takes none.
    const size_t taken = std::min(static_cast<size_t>(std::max(count, 0)), answer.elements.size());
    // The list is touched only after every query succeeded, so a false return leaves the caller's
    // list as it was.
    out.clear();
    // The control numbers figures from 1, the editor from 0.
    for (size_t i = 0; i < taken; ++i) out.push_back(static_cast<int16_t>(answer.elements[i]) - 1);
    return true;
}

// OnBefore takes a plain function pointer, which a member function of the controller does not fit,
// hence this wrapper and the next.
int CheckOnEditorPage(CFrameController& controller, std::span<const int32_t> numbers) {
    return controller.CheckFiguresOnEditorPage(numbers);
}
int CheckOnOnePage(CFrameController& controller, std::span<const int32_t> numbers) {
    return controller.CheckFiguresOnOnePage(numbers);
}
// The figure manager's update flag for the length of one "after" handler: the figures already
// stand where the control put them while the frame controller follows them.
class CEditorUpdate {
public:
    // Scopes of this class must not nest: the destructor clears the flag instead of restoring its
    // earlier value, so an inner scope would end the outer one's update. Without a figure manager
    // nothing is set.
    explicit CEditorUpdate(CFigureManager* figures) : figures_(figures) {
        if (figures_ != nullptr) figures_->SetEditorUpdate(true);
    }
    // Also runs when the handler throws, so the flag is down again before DispatchEvent catches
    // the exception.
    ~CEditorUpdate() {
        if (figures_ != nullptr) figures_->SetEditorUpdate(false);
    }
    CEditorUpdate(const CEditorUpdate&) = delete;
    CEditorUpdate& operator=(const CEditorUpdate&) = delete;

private:
    CFigureManager* figures_;
};

// The events after which RunHandler drops the kept drop hit. InsertFigure and EndUngroup are not
// among them, so the hit outlives those two.
bool IsAfterEvent(int32_t position) {
    return position == kAfterDelete || position == kAfterModify || position == kAfterDuplicate || position == kAfterMove ||
           position == kPaste || position == kAfterGroup || position == kAfterUngroup || position == kAfterChangeIndex ||
           position == kAfterChange;
}

}  // namespace

void CFigureWaitGuidance::FireWaitGuidance(bool busy) { control_.FireWaitGuidance(busy ? 1 : 0); }

void CFigureWaitGuidance::End(int32_t a, int32_t) {
    // State 3 with a = 0 fires guidance 2 and operation value 20; with a = 1 the value is 0. In
    // states 10 and 11 the pair is 8 and 28, whatever a is.
    const bool select = state_ == 10 || state_ == 11;
    control_.FireGuidance(state_ >= 1 && state_ <= 7 ? 2 : select ? 8 : 0);
    control_.FireEventValues(event_id::kOperationGuidance, {select ? 28 : a == 1 ? 0 : 20});
}

void CFigureWaitGuidance::ShowStep(int32_t step, int32_t b) {
    // A state outside 1 to 7, 10 and 11 fires guidance 0, and FireOperationMessage then adds
    // nothing.
    int32_t guidance = 0;
    if (state_ >= 1 && state_ <= 7) {
        guidance = 3;
    } else if (state_ == 10) {
        // In state 10 step 1 is told apart from the others, here and in the operation message,
        // where it gives 28.
        guidance = step == 1 ? 3 : 9;
    } else if (state_ == 11) {
        guidance = 9;
    }
    control_.FireGuidance(guidance);
    FireOperationMessage(step, b);
}

void CFigureWaitGuidance::FireOperationMessage(int32_t step, int32_t b) {
    int32_t message = -1;
    switch (state_) {
        case 1: message = 21; break;
        case 2: message = 23; break;
        // State 3 is the one that looks at the circle shape: shapes 2 and 3 share message 22 with
        // state 4.
        case 3: message = b == 2 || b == 3 ? 22 : 21; break;
        case 4: message = 22; break;
        case 5: message = 30; break;
        case 6:
        case 7: message = 29; break;
        // Only state 10 depends on the step. Steps 3 and 5 fall through to message 0, which is
        // still fired.
        case 10: message = step == 0 ? 24 : step == 1 ? 28 : step == 2 ? 25 : step == 4 ? 27 : 0; break;
        case 11: message = 26; break;
        // Returns before the event is fired, so the host gets no operation message for an unlisted
        // state.
        default: return;
    }
    control_.FireEventValues(event_id::kOperationGuidance, {message});
}

void CFigureEditor::DispatchEvent(int32_t controlId, int32_t dispid, std::span<const plat::Variant> arguments) {
    // 0 marks the map entries the control has no member for, so an id of 0 would match each of
    // those and run handlers of events that never came.
    if (controlId != 1 || dispid == 0) return;
    for (int32_t position = 0; position < kEventCount && static_cast<size_t>(position) < dispidMap_.size(); ++position) {
        if (dispidMap_[static_cast<size_t>(position)] != dispid) continue;
        // No exception gets back into the control that raised the event. The recorded figures are
        // dropped in both branches, so a later "after" event cannot act on a half-handled list.
        try {
            RunHandler(position, arguments);
        } catch (const std::bad_alloc&) {
            FreeIndexes();
            Report(kNoMemoryMessage);
        } catch (...) {
            FreeIndexes();
            Report(kFailedMessage);
        }
    }
}

void CFigureEditor::RunHandler(int32_t position, std::span<const plat::Variant> arguments) {
    // The busy guidance spans two events for a group (before to after) and for an ungroup (begin
    // to end). AfterChangeFigureIndex is in both lists, so there it spans the one handler.
    const bool busyFirst = position == kBeforeGroup || position == kBeginUngroup || position == kAfterChangeIndex;
    const bool readyAfter = position == kAfterGroup || position == kEndUngroup || position == kAfterChangeIndex;
    if (busyFirst && guidance_ != nullptr) guidance_->FireWaitGuidance(true);
    switch (position) {
        case kBeforeDelete:
        case kBeforeModify:
            OnBefore(arguments, CheckOnEditorPage);
            break;
        case kBeforeMove:
            OnBefore(arguments, CheckOnOnePage);
            break;
        case kBeforeGroup:
            groupBase_ = 0;
            if (OnBefore(arguments, CheckOnEditorPage)) {
                // After a refusal the busy guidance is ended here instead of waiting for
                // AfterGroupFigure.
                if (guidance_ != nullptr) guidance_->FireWaitGuidance(false);
            } else {
                // Read now, while indexes_ holds the figures and they still have entries of their
                // own; the "after" event uses the value when the group is made.
                groupBase_ = GroupValueOfFirst();
            }
            break;
        case kBeforeDuplicate:
            // No check is passed, so a duplicate is never refused; the figures are only recorded.
            OnBefore(arguments, nullptr);
            break;
        case kBeforeChange:
            OnBefore(arguments, CheckOnEditorPage);
            break;
        case kBeforeUngroup: {
            // One figure, numbered from 1; the count stays as it was.
            const int32_t number = Short(FromStart(arguments, 0)) - 1;
            // Recorded before the check because Refuse clears the list again. If the ungroup goes
            // ahead, AfterUngroupFigure takes its figure from here.
            indexes_.assign(1, number);
            // A number of 0 from the control is -1 here and is refused without asking the
            // controller.
            if (number < 0 || controller_.CheckFigurePlaced(number) == 0) Refuse(&FromEnd(arguments, 0));
            break;
        }
        case kBeforeChangeIndex:
            // Moves to the front or the back and steps either way are followed; any other kind
            // would leave the entries behind the control's memory and is refused.
            indexKind_ = Short(FromEnd(arguments, 1));
            // The kind is kept in indexKind_ because OnAfterChangeIndex reads only runs from its
            // own arguments and picks its branch by this value.
            if (indexKind_ == kIndexToFront || indexKind_ == kIndexToBack || indexKind_ == kIndexStepForward ||
                indexKind_ == kIndexStepBack) {
                if (!OnBefore(arguments, CheckOnEditorPage)) groupBase_ = GroupValueOfFirst();
            } else {
                Refuse(&FromEnd(arguments, 0));
            }
            break;
        case kAfterDelete:
            // A lambda without captures converts to the function pointer OnAfter takes. The same
            // form serves the modify and change events.
            OnAfter(arguments, [](CFrameController& c, std::span<const int32_t> n) { return c.DeleteFigures(n); });
            break;
        case kAfterModify: {
            // The flag stays up to the end of the block, so it also covers the repaint that
            // OnAfter does.
            const CEditorUpdate update(controller_.GetFrameTable().GetFigureManager());
            OnAfter(arguments, [](CFrameController& c, std::span<const int32_t> n) { return c.MoveFiguresQuietly(n); });
            break;
        }
        case kAfterMove:
            // One of the two counts is enough. The counts only decide whether to act; the move
            // itself takes all the recorded figures.
            if (Short(FromEnd(arguments, 2)) > 0 || Short(FromEnd(arguments, 0)) > 0) {
                const CEditorUpdate update(controller_.GetFrameTable().GetFigureManager());
                static_cast<void>(controller_.MoveFigures(indexes_));
                UpdateActiveSheet();
            }
            // Cleared even when nothing moved, so the next "after" event starts without figures of
            // this one.
            FreeIndexes();
            break;
        case kAfterGroup: {
            // The group takes the plane of its first figure: the group base.
            const int32_t group = Short(FromEnd(arguments, 0));
            // The group's number counts from 1, so 0 or less means no group was made. The
            // controller gets it from 0: 4 becomes 3.
            if (group > 0 && !indexes_.empty()) {
                static_cast<void>(controller_.GroupFigures(indexes_, group - 1, groupBase_ != 0));
                UpdateActiveSheet();
            }
            groupBase_ = 0;
            FreeIndexes();
            break;
        }
        case kAfterDuplicate:
        case kPaste: {
            // Two runs as start and count, the starts from 1. The values 5, 2, 0, 0 give the
            // figures 4 and 5 and an empty second run.
            const int32_t s1 = Short(FromEnd(arguments, 3)), s2 = Short(FromEnd(arguments, 2));
            const int32_t s3 = Short(FromEnd(arguments, 1)), s4 = Short(FromEnd(arguments, 0));
            if (s2 > 0 || s4 > 0) {
                const CEditorUpdate update(controller_.GetFrameTable().GetFigureManager());
                const std::vector<int32_t> first = Run(s1 - 1, s2), second = Run(s3 - 1, s4);
                static_cast<void>(controller_.InsertFigures(first, second, RectOf(arguments)));
                if (position == kPaste) {
                    // A paste sets the selection state here itself, with the status flag that goes
                    // with it; a duplicate leaves both alone.
                    figuresSelected_ = true;
                    controller_.GetControl().ClearStatusFlag(kNoFigureSelectedFlag);
                }
                UpdateActiveSheet();
            }
            FreeIndexes();
            break;
        }
        case kAfterUngroup: {
            const int32_t count = Short(FromEnd(arguments, 0));
            // A count of 1 or less is no split, so neither the entries nor the counter change.
            if (count > 1 && !indexes_.empty()) {
                // OnEndUngroup reads this counter to learn whether any figure was split between
                // the begin and end events.
                ++ungroupCounter_;
                static_cast<void>(controller_.UngroupFigure(indexes_.front(), Short(FromStart(arguments, 0)) - 1, count));
            }
            FreeIndexes();
            break;
        }
        case kAfterChange:
            OnAfter(arguments, [](CFrameController& c, std::span<const int32_t> n) { return c.MoveFiguresQuietly(n); });
            break;
        case kAfterChangeIndex:
            OnAfterChangeIndex(arguments);
            break;
        case kInsert:
            // Set around the call so that code reached from it can ask IsBusy.
            busy_ = true;
            static_cast<void>(controller_.InsertNewFigure());
            busy_ = false;
            break;
        case kSelect:
            OnSelect(arguments);
            break;
        case kBeginUngroup:
            OnBeginUngroup();
            break;
        case kEndUngroup:
            OnEndUngroup();
            break;
        case kRightButtonDown:
            OnRightButton(arguments);
            break;
        case kLeftButtonUp:
            OnLeftButtonUp(arguments);
            break;
        case kPreSelect:
            OnPreSelect(arguments);
            break;
        case kSnapPoint:
            OnSnapPoint(arguments);
            break;
        case kPastePoint:
            OnPastePoint(arguments);
            break;
        case kMouseMove:
            OnMouseMove(arguments);
            break;
        case kRequestDrop:
            OnRequestDrop(arguments);
            break;
        case kDragStatus:
            OnDragStatus(arguments);
            break;
        case kError:
            OnError(arguments);
            break;
        case kMiddleButtonUp:
        case kMiddleButtonDown:
            // Unlike the right button, the middle button passes its key state on, as the wParam.
            // The point is the fourth and third argument from the end.
            SendToSheet(position == kMiddleButtonUp ? kMiddleButtonUpMessage : kMiddleButtonDownMessage,
                        static_cast<uint32_t>(Number(FromEnd(arguments, 4))),
                        PointParam(Number(FromEnd(arguments, 3)), Number(FromEnd(arguments, 2))));
            break;
        default:
            // The button clicks and CopyFigure need nothing.
            break;
    }
    if (readyAfter && guidance_ != nullptr) guidance_->FireWaitGuidance(false);
    // A completed change used the drop's hit.
    if (IsAfterEvent(position)) ClearDropHit();
}

// The figures are the event's first argument and the cancel flag its last. False means only that
// the edit was not refused; it is also the answer when the figures could not be read, and then
// indexes_ is unchanged.
bool CFigureEditor::OnBefore(std::span<const plat::Variant> arguments,
                             int (*check)(CFrameController&, std::span<const int32_t>)) {
    const plat::Variant& cancel = FromEnd(arguments, 0);
    std::vector<int32_t> numbers;
    if (!ReadIndexes(FromStart(arguments, 0), numbers)) return false;
    // Recorded before the check, which works on this list. When the edit is allowed the list stays
    // for the matching "after" event; when not, Refuse empties it.
    indexes_ = std::move(numbers);
    if (check == nullptr || check(controller_, indexes_) != 0) return false;
    Refuse(&cancel);
    return true;
}

void CFigureEditor::Refuse(const plat::Variant* cancel) {
    // The flag is passed by reference: writing 1 into the control's own variable is what cancels
    // the edit. An event without the argument has a null reference here.
    if (cancel != nullptr && cancel->shortRef != nullptr) *cancel->shortRef = 1;
    // With the list empty, an "after" event that still came would find no figures to act on.
    FreeIndexes();
    controller_.GetControl().Beep();
    NotifyActiveItem();
}

void CFigureEditor::OnAfter(std::span<const plat::Variant> arguments,
                            int (*command)(CFrameController&, std::span<const int32_t>)) {
    // Held to the figures recorded: a count of 5 with 3 recorded acts on 3. Zero or a negative
    // count does nothing but clear the list.
    const int32_t count = std::min<int32_t>(Short(FromEnd(arguments, 0)), static_cast<int32_t>(indexes_.size()));
    if (count > 0) {
        static_cast<void>(command(controller_, std::span<const int32_t>(indexes_).first(static_cast<size_t>(count))));
        UpdateActiveSheet();
    }
    FreeIndexes();
}

void CFigureEditor::OnSelect(std::span<const plat::Variant> arguments) {
    int32_t count = 0;
    // When no count can be read, the selection state and the status flag both stay as they were.
    if (!ReadCount(FromStart(arguments, 0), count)) return;
    // The status flag is the reverse of figuresSelected_. Both change together here, and code that
    // sets one has to keep the other in step.
    figuresSelected_ = count >= 1;
    if (figuresSelected_) {
        controller_.GetControl().ClearStatusFlag(kNoFigureSelectedFlag);
    } else {
        controller_.GetControl().SetStatusFlag(kNoFigureSelectedFlag);
    }
}

void CFigureEditor::OnBeginUngroup() {
    if (CUndoJournal* journal = controller_.GetControl().GetUndoJournal()) {
        // A new undo step is stored only at depth 0; inside a group already open the ungroup joins
        // that group's step. The depth is raised in either case, and OnEndUngroup lowers it.
        if (journal->GetGroupDepth() == 0) journal->StoreUndoStep();
        journal->SetGroupDepth(journal->GetGroupDepth() + 1);
    }
    // Starts at 0 for each ungroup; every AfterUngroupFigure that splits a figure adds 1.
    ungroupCounter_ = 0;
}

void CFigureEditor::OnEndUngroup() {
    UpdateActiveSheet();
    if (CUndoJournal* journal = controller_.GetControl().GetUndoJournal()) {
        // Held at 0, so an end event without its begin cannot make the depth negative.
        journal->SetGroupDepth(std::max(journal->GetGroupDepth() - 1, 0));
        // No figure was split, so the journal discards its last record instead of keeping a step
        // that undoes nothing.
        if (ungroupCounter_ == 0) journal->DiscardLastRecord();
    }
}

void CFigureEditor::OnRightButton(std::span<const plat::Variant> arguments) {
    // In this edit mode the click is reported to the host as an edit mode event and does not reach
    // the sheet.
    if (current_ != nullptr && current_->GetEditMode() == kFigureSelectMode) {
        controller_.GetControl().FireEventValues(event_id::kDrawEditModeChanged, {kFigureSelectMode});
        return;
    }
    SendToSheet(kRightButtonDownMessage, 0, PointParam(Number(FromEnd(arguments, 3)), Number(FromEnd(arguments, 2))));
}

void CFigureEditor::OnMouseMove(std::span<const plat::Variant> arguments) {
    const int32_t kind = Short(FromEnd(arguments, 0));
    const intptr_t point = PointParam(Number(FromEnd(arguments, 2)), Number(FromEnd(arguments, 1)));
    const auto keys = static_cast<uint16_t>(Number(FromEnd(arguments, 3)));
    // The full 32-bit coordinates for the layer search; the packed point above holds only 16 bits
    // of each for the window message.
    const plat::gfx::Point at{Number(FromEnd(arguments, 2)), Number(FromEnd(arguments, 1))};
    if (figuresSelected_) {
        // With figures selected, only kind 2 lets the layer follow the pointer, and
        // IsChangeablePage is not asked.
        if (kind == 2) SwitchToPageAt(at);
        if (kind == 1 || kind == 4) {
            SendToSheet(kMouseMoveMessage, keys, point);
        } else if ((kind >= 2 && kind <= 8 && kind != 3 && kind != 4) || (kind == 3 && dragStatus_ != kDragHold)) {
            // This branch takes kinds 2 and 5 to 8, and kind 3 unless the drag status is 6. They
            // send 1 as the wParam in place of the real keys.
            SendToSheet(kMouseMoveMessage, 1, point);
        }
        return;
    }
    // The layer is switched before the message goes out, so the sheet handles the move with the
    // new layer already shown.
    if ((kind == 1 || kind == 2) && current_ != nullptr && current_->IsChangeablePage()) SwitchToPageAt(at);
    if (kind == 1) {
        SendToSheet(kMouseMoveMessage, keys, point);
    } else if (kind == 2 || (kind == 3 && dragStatus_ != kDragHold)) {
        SendToSheet(kMouseMoveMessage, 1, point);
    }
}

void CFigureEditor::OnRequestDrop(std::span<const plat::Variant> arguments) {
    const plat::Variant& flag = FromEnd(arguments, 0);
    LayerHit hit;
    const CALayoutObject* target = nullptr;
    // When the page may not change or the point lies on no page, the target stays null and the
    // drop is refused below.
    if (current_ != nullptr && current_->IsChangeablePage() &&
        FindLayerAt({Number(FromEnd(arguments, 2)), Number(FromEnd(arguments, 1))}, hit)) {
        const CALayoutManager& layout = controller_.GetLayoutManager();
        if (hit.kind == layout_kind::kBody) {
            // The body column under the point takes figures within its inner rectangle.
            target = layout.HitTestPage(hit.page, hit.at.X, hit.at.Y);
            // A point in the column but outside its inner rectangle counts as no target.
            if (target != nullptr && !target->GetInnerRect().Holds(hit.at.X, hit.at.Y)) target = nullptr;
        } else if (hit.kind == layout_kind::kLayoutBoxFrame) {
            target = layout.FindObjectOnPageByKindAndNumber(hit.page, hit.kind, hit.index);
        }
    }
    // The dropped figures stay in the control's page of its memory, so their entries follow them
    // only onto the layer the control shows; a drop onto another page, layer or the footnote area
    // is refused.
    const CFigureManager* figures = controller_.GetFrameTable().GetFigureManager();
    const bool box = hit.kind == layout_kind::kLayoutBoxFrame;
    // The page, the kind and the id must all match what the control shows. The id is the box's
    // number for a layout box and the page for the body, the same ids SwitchLayer sets.
    const bool shown = figures != nullptr && hit.page == page_ &&
                       figures->GetCurrentKind() == (box ? CFigureManager::kLayoutBox : CFigureManager::kBody) &&
                       figures->GetCurrentId() == (box ? hit.index : hit.page);
    if (target == nullptr || !shown) {
        // An earlier drop's hit and the controller's pending key go as well, so no later move can
        // land in the old box. Refuse is not used here: it would also drop the recorded figures
        // and the selection.
        ClearDropHit();
        controller_.GetControl().Beep();
        if (flag.shortRef != nullptr) *flag.shortRef = 1;
        return;
    }
    dropHit_ = DropHit{hit, target->GetKey()};
    // The figures' move that follows takes this box as its target.
    controller_.SetPendingDropKey(target->GetKey());
}

void CFigureEditor::ClearDropHit() {
    // The pending key is taken back only when a hit is kept. The destructor relies on this and
    // resets the hit first.
    if (dropHit_) controller_.ClearPendingDropKey();
    dropHit_.reset();
}

int32_t CFigureEditor::GroupValueOfFirst() const {
    const CFigureManager* figures = controller_.GetFrameTable().GetFigureManager();
    if (figures == nullptr || indexes_.empty()) return 0;
    // The first recorded figure speaks for all of them. A figure without an entry counts as 0,
    // like an unmarked one.
    const int32_t entry = figures->FindFigureByNumber(indexes_.front());
    return entry >= 0 && figures->IsFigureMarked(entry) ? 1 : 0;
}

bool CFigureEditor::MoveFigureRun(std::span<const int32_t> numbers, int32_t target, bool up, int32_t flag) {
    CFigureManager* figures = controller_.GetFrameTable().GetFigureManager();
    const auto count = static_cast<int32_t>(numbers.size());
    // The whole run has to fit: with 10 figures on the page and 3 to move, the target can be at
    // most 7, for the places 7 to 9. Subtracting the count also avoids an overflow of target +
    // count.
    if (figures == nullptr || count < 1 || target < 0 || target > figures->GetFiguresOnPage() - count) return false;
    std::vector<int32_t> entries;
    std::vector<int32_t> frames;
    // All entries and frames are looked up before anything changes. That keeps a false return free
    // of half-done moves, and the loop below can no longer look figures up by their old numbers,
    // since it renumbers them.
    for (const int32_t number : numbers) {
        const int32_t entry = figures->FindFigureByNumber(number);
        const int32_t frame = entry >= 0 ? controller_.GetFrameTable().FindFigureFrame(entry) : -1;
        if (frame < 0) return false;
        entries.push_back(entry);
        frames.push_back(frame);
    }
    // Each figure in turn takes its new number, the entries between shifting over.
    for (int32_t i = 0; i < count; ++i) {
        const int32_t entry = entries[static_cast<size_t>(i)];
        if (flag >= 0) figures->SetFigureMarked(entry, flag != 0);
        // Read anew on each turn, because the shifts of earlier turns may have moved this figure.
        const int32_t now = figures->GetFigureEntry(entry)->number;
        // Up, with figures A to E at 0 to 4, moving B and C to target 3: B goes to 4 and C, D, E
        // drop to 1, 2, 3; then C goes to 4 and D, E, B drop to 1, 2, 3. The result A D E B C
        // keeps B before C.
        const int32_t next = up ? target + count - 1 : target + i;
        if (up) {
            figures->ShiftCurrentNumbersRange(now + 1, next, -1);
        } else {
            // Down, moving D and E to target 1: D goes to 1 and B, C rise to 2, 3; then E goes to
            // 2 and B, C rise to 3, 4. The order is again A D E B C.
            figures->ShiftCurrentNumbersRange(next, now - 1, 1);
        }
        // The shift has just freed this number, so no two entries share one afterwards.
        figures->SetFigureNumber(entry, next);
    }
    // A cleared flag brings the frames to the front and a set one sends them to the back. With -1
    // the layer is kept and the frames are only stacked in the figures' new order.
    if (flag == 0) {
        controller_.BringFiguresToFront(frames);
    } else if (flag == 1) {
        controller_.SendFiguresToBack(frames);
    } else {
        controller_.FollowFigureOrder();
    }
    return true;
}

void CFigureEditor::OnAfterChangeIndex(std::span<const plat::Variant> arguments) {
    // Two runs as start and count; the starts count from 1, so 1 is taken off each below. Which
    // run is used depends on the kind of change.
    const int32_t s1 = Short(FromEnd(arguments, 3)), s2 = Short(FromEnd(arguments, 2));
    const int32_t s3 = Short(FromEnd(arguments, 1)), s4 = Short(FromEnd(arguments, 0));
    CFigureManager* figures = controller_.GetFrameTable().GetFigureManager();
    if (figures == nullptr || (s2 == 0 && s4 == 0)) {
        FreeIndexes();
        return;
    }
    CFigureUndo& undo = figures->GetUndo();
    // Opened before the first snapshot. From here on the method has to reach the Commit or Abort
    // at its end.
    undo.BeginStep();
    undo.ClearSnapshots();
    // The figures in page order; the second part starts at the first whose flag is clear (at
    // the start when none is).
    std::vector<int32_t> numbers(indexes_);
    // Sorting puts equal numbers side by side for the erase below. A figure named twice would
    // otherwise be counted and moved twice.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    size_t split = 0;
    // With the flags set, set, clear for the numbers 2, 5, 7 the split is 2, and the second part
    // is 7 alone.
    for (size_t i = 0; i < numbers.size(); ++i) {
        const int32_t entry = figures->FindFigureByNumber(numbers[i]);
        if (entry >= 0 && !figures->IsFigureMarked(entry)) {
            split = i;
            break;
        }
    }
    const std::span<const int32_t> all(numbers);
    // A run of `count` figures from the part, marked for the undo record with the code; a part
    // shorter than the run the control reported takes the run from the start instead.
    const auto run = [&](std::span<const int32_t> part, int32_t count, int32_t code, int32_t target, bool up,
                         int32_t flag) {
        if (count < 1 || static_cast<size_t>(count) > all.size()) return false;
        const std::span<const int32_t> chosen = (static_cast<size_t>(count) <= part.size() ? part : all).first(static_cast<size_t>(count));
        // The snapshot goes first because it finds the figures by the numbers the move is about to
        // change. If it fails, nothing is moved.
        return undo.SnapshotByNumbers(chosen, code) != 0 && MoveFigureRun(chosen, target, up, flag);
    };
    const std::span<const int32_t> second = all.subspan(split);
    switch (indexKind_) {
        case kIndexStepForward: {
            // A step keeps the flags (-1) and can have two runs. The first starts the snapshots
            // anew; the second adds to them, or starts anew itself when the first did not take
            // place.
            const bool first = s4 >= 1 && run(all, s4, CFigureUndo::kStartAnew | CFigureUndo::kLowerByOrder, s3 - 1, true, -1);
            if (s2 > 0) {
                static_cast<void>(run(second, s2, first ? CFigureUndo::kLowerByOrder : CFigureUndo::kStartAnew | CFigureUndo::kLowerByOrder,
                                      s1 - 1, true, -1));
            }
            break;
        }
        case kIndexToFront:
            // Only the first run counts here, taken from all the figures, and the flag of each is
            // cleared.
            static_cast<void>(run(all, s2, CFigureUndo::kStartAnew | CFigureUndo::kLowerByOrder, s1 - 1, true, 0));
            break;
        case kIndexStepBack: {
            // The mirror of the step forward: the same two runs, but placed downwards from their
            // targets and without kLowerByOrder.
            const bool first = s4 >= 1 && run(all, s4, CFigureUndo::kStartAnew, s3 - 1, false, -1);
            if (s2 > 0) static_cast<void>(run(second, s2, first ? 0 : CFigureUndo::kStartAnew, s1 - 1, false, -1));
            break;
        }
        case kIndexToBack:
            // Only figures from the first clear flag on are taken, with the second run's start and
            // count, and each gets its flag set.
            static_cast<void>(run(second, s4, CFigureUndo::kStartAnew, s3 - 1, false, 1));
            break;
        default:
            break;
    }
    FreeIndexes();
    UpdateActiveSheet();
    // The marks become the order's undo records; without them earlier steps cannot be undone
    // over the new order.
    if (undo.GetSnapshots().empty() || undo.Commit(undo_code::kFigureReordered) == 0) undo.Abort();
}

void CFigureEditor::OnPreSelect(std::span<const plat::Variant> arguments) {
    if (current_ == nullptr || !current_->IsChangeablePage()) return;
    LayerHit hit;
    if (!FindLayerAt({Number(FromEnd(arguments, 1)), Number(FromEnd(arguments, 0))}, hit)) return;
    if (hit.kind != layout_kind::kLayoutBoxFrame && hit.kind != layout_kind::kFootnote) {
        // A point on the body or on nothing keeps the current layer while the page is the same. On
        // another page it leads to that page's body.
        if (hit.page == page_) return;
        hit.kind = layout_kind::kBody;
        hit.index = hit.page;
    }
    // Saved before the switch, while the destination being left is still the current one.
    if (CFigureManager* figures = controller_.GetFrameTable().GetFigureManager()) figures->SaveCurrentDestination();
    // Forced, so a layout box that is already current is set and shown again too.
    static_cast<void>(SwitchLayer(hit.page, hit.kind, hit.index, true));
}

void CFigureEditor::OnSnapPoint(std::span<const plat::Variant> arguments) {
    const plat::Variant& yRef = FromEnd(arguments, 0);
    const plat::Variant& xRef = FromEnd(arguments, 1);
    // Alt reverses the grid's snapping.
    const bool alt = (plat::win::GetKeyState(plat::win::VK_MENU) & 0x8000) != 0;
    const bool snapOn = controller_.View().IsGridSnapOn();
    // Snapping is on with the grid and no Alt, or off but with Alt held. In the other two cases
    // the control's point stays as it is.
    if (snapOn == alt) return;
    const auto read = [](const plat::Variant& ref) {
        // The coordinates are read through the references the control passed: the double if there
        // is one, else the short, else 0.
        return ref.realRef != nullptr ? plat::DoubleToInt32(*ref.realRef) : ref.shortRef != nullptr ? *ref.shortRef : 0;
    };
    int32_t page = -1;
    CALayoutPoint at;
    CALayoutPoint snapped;
    plat::gfx::Point back;
    // The point goes from the client to the page, to the grid and back to the client. If any step
    // fails, nothing is written and the control keeps its own point.
    if (!PanePointToDocument({read(xRef), read(yRef)}, page, at) || !controller_.View().SnapToGrid(page, at, snapped) ||
        !controller_.View().PageToClient(page, snapped, back)) {
        return;
    }
    const auto write = [](const plat::Variant& ref, int32_t value) {
        if (ref.realRef != nullptr) *ref.realRef = value;
        // Held to the range of a short, so a far point ends at the limit instead of wrapping round
        // to the other side.
        if (ref.shortRef != nullptr) *ref.shortRef = static_cast<int16_t>(std::clamp(value, -32768, 32767));
    };
    write(xRef, back.x);
    write(yRef, back.y);
}

void CFigureEditor::OnPastePoint(std::span<const plat::Variant> arguments) {
    if (current_ == nullptr) return;
    // Comes first because ComputePastePoint measures against the current layer; this makes it the
    // body of the page at the sheet's corner.
    ShowPage();
    int32_t x = 0;
    int32_t y = 0;
    // On failure the references are not written and the control pastes at the point it had.
    if (!ComputePastePoint(x, y)) return;
    const plat::Variant& yRef = FromEnd(arguments, 0);
    const plat::Variant& xRef = FromEnd(arguments, 1);
    if (xRef.realRef != nullptr) *xRef.realRef = x;
    if (yRef.realRef != nullptr) *yRef.realRef = y;
}

void CFigureEditor::OnLeftButtonUp(std::span<const plat::Variant> arguments) {
    // The click counts only while a parts call waits, nothing is selected and the control is in
    // the parts edit mode.
    if (!partsCallPending_ || figuresSelected_ || current_ == nullptr || current_->GetEditMode() != kPartsEditMode) return;
    int32_t page = -1;
    CALayoutPoint at;
    if (!PanePointToDocument({Number(FromEnd(arguments, 3)), Number(FromEnd(arguments, 2))}, page, at)) return;
    // Cleared before the insertion, so one click on a page uses up the call, whether or not the
    // parts fit. A click off the pages returned above and leaves it waiting.
    partsCallPending_ = false;
    // Parts that cannot be put there are refused with a beep.
    if (controller_.InsertPartsAt(page, at) == 0) {
        controller_.GetControl().Beep();
    } else {
        UpdateActiveSheet();
    }
    const plat::win::WindowHandle window = controller_.GetControl().GetWindow();
    // Posted rather than sent, so the window handles it after this event has returned. It goes out
    // after a refusal as well.
    if (window != 0) static_cast<void>(plat::win::PostMessage(window, kCommandMessage, kPartsDoneCommand, 0));
}

void CFigureEditor::OnDragStatus(std::span<const plat::Variant> arguments) {
    // Stored before the phase is checked, so TestDragStatus and OnMouseMove see the new status
    // even when the phase lies outside 1 to 9.
    dragStatus_ = Number(FromEnd(arguments, 0));
    const int32_t phase = Short(FromEnd(arguments, 1));
    if (phase < 1 || phase > 9 || guidance_ == nullptr) return;
    const int32_t circle = current_ != nullptr ? current_->GetCircleShape() : 1;
    // Phases 1 and 4 end the drag. The sheet is sent a left button up at 0, 0 so that it ends its
    // side too.
    if (phase == 1 || phase == 4) {
        guidance_->End(0, circle);
        SendToSheet(kLeftButtonUpMessage, 0, 0);
        // Has to come before the status is reset below, since it tests the status that came with
        // this event.
        if (phase == 4 && dragStatus_ == 11) {
            controller_.GetControl().FireEventValues(event_id::kDrawEditModeChanged, {11});
        }
        dragStatus_ = 0;
        return;
    }
    if (phase == 2 || phase == 3) {
        if (CFigureManager* figures = controller_.GetFrameTable().GetFigureManager()) figures->SaveCurrentDestination();
    }
    // Indexed by the phase: 2 gives step 0, 3 gives 1, 5 gives 2, 6 and 7 give 3, 8 gives 4 and 9
    // gives 5. The entries for 0, 1 and 4 only fill the gaps, as those phases never get here.
    static constexpr int32_t kSteps[10] = {0, 0, 0, 1, 0, 2, 3, 3, 4, 5};
    // ShowStep chooses both of its events by the state, so the state is set first.
    guidance_->SetState(dragStatus_);
    guidance_->ShowStep(kSteps[phase], circle);
}

void CFigureEditor::OnError(std::span<const plat::Variant> arguments) {
    // The number sits in bits 6 to 15 of the value: 0x2C0 gives 11. The shift is done unsigned so
    // that a negative value brings no sign bits in. Numbers not tested below are ignored.
    const int32_t number = (static_cast<uint32_t>(Number(FromEnd(arguments, 0))) >> 6) & 0x3FF;
    if (number == 1) {
        controller_.GetControl().Beep();
    } else if (number == 11 || number == 13) {
        Report(kDrawingBlockedMessage);
    } else if (number == 12) {
        Report(kDrawingFullMessage);
    }
}

void CFigureEditor::SendToSheet(uint32_t message, uintptr_t wParam, intptr_t lParam) const {
    const plat::win::WindowHandle sheet = controller_.GetControl().GetActiveSheet();
    // SendMessage returns only when the sheet has handled the message, so handlers can count on
    // its effect afterwards. Without an active sheet nothing is sent.
    if (sheet != 0) static_cast<void>(plat::win::SendMessage(sheet, message, wParam, lParam));
}

void CFigureEditor::UpdateActiveSheet() const {
    const plat::win::WindowHandle sheet = controller_.GetControl().GetActiveSheet();
    // Paints what is already marked invalid at once, instead of waiting for the next paint
    // message.
    if (sheet != 0) static_cast<void>(plat::win::UpdateWindow(sheet));
}

void CFigureEditor::Report(uint32_t message) const {
    // The host's answer is not used: the message only informs.
    static_cast<void>(controller_.GetControl().FireInquireInstruction(message, kInquireButtons));
}

}  // namespace vlk
