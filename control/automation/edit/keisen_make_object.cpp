// IKeisenMake's binding and properties over the make operation of the caret's ruled-line cursor.

#include "control/automation/edit/keisen_make_object.h"

#include <iterator>
#include <new>

#include "control/automation/edit/keisen_corners_object.h"
#include "control/automation/edit/keisen_cursor.h"
#include "control/automation/edit/keisen_operation_engine.h"
#include "control/automation/edit/keisen_partitions_object.h"
#include "control/automation/edit/mode_object.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_mouse.h"
#include "control/editing/edit_public.h"
#include "control/tablerows/keisen_make_operation.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;
using keisen_operation_kind::kBox;
using keisen_operation_kind::kBrace;
using keisen_operation_kind::kChange;
using keisen_operation_kind::kFreeLine;
using keisen_operation_kind::kTrace;
using keisen_operation_state::kIdle;
using keisen_operation_state::kStartSet;

namespace {

// The exec modes of the automation scale and the current modes they stand for.
constexpr int32_t kCurrentModes[] = {CKeisenMakeOperation::kModeDraw, CKeisenMakeOperation::kModeErase,
                                     CKeisenMakeOperation::kModeReplace, CKeisenMakeOperation::kModePickedLooks};
// An exec mode of the automation scale from 3 on works on a picked object.
constexpr int32_t kFirstPickedExecMode = 3;

// Reads the value being put as a long. The put handlers convert through this or PutBool, so range
// checks and narrowing are left to each handler.
int32_t PutLong(const CMacroArgs& args) { return args.GetPutValue()->ToLong(); }
// Any true value becomes exactly 1, so the operation's integer switches hold 0 or 1 when they are
// put through this object.
int32_t PutBool(const CMacroArgs& args) { return args.GetPutValue()->ToBool() ? 1 : 0; }

}  // namespace

// Both collections receive a reference to this object, so they are made in the body, once the
// members are initialised. Each may fail on its own, and code that uses one tests it for null. The
// operation is kept as a plain pointer without ownership, which is why Operation() checks it again
// on every use.
CKeisenMake::CKeisenMake(CEditPublic& root, CKeisenMakeOperation& operation)
    : root_(root), rootReference_(root.GetDispatch()), operation_(&operation) {
    // A collection that cannot be made stays null: its property then answers empty.
    partitions_ = new (std::nothrow) CKeisenPartitions(*this);
    corners_ = new (std::nothrow) CKeisenCorners(*this);
}

// The host may still hold a collection it got through Partitions or Corners, so the release here
// need not destroy it. Detach therefore comes first: the collection was made with a reference to
// this object, which is about to go.
CKeisenMake::~CKeisenMake() {
    if (partitions_ != nullptr) {
        partitions_->Detach();
        partitions_->ExternalRelease();
    }
    if (corners_ != nullptr) {
        corners_->Detach();
        corners_->ExternalRelease();
    }
}

// Three tests run on each call: the control is live, the root still names this object as its make
// object, and the document's engine still carries the bound operation. The stored pointer is only
// compared here, not dereferenced, so a stale one yields null. A caller should ask again after a
// step that may end the gesture or change the cursor, rather than keep the result.
CKeisenMakeOperation* CKeisenMake::Operation() const {
    auto& self = const_cast<CKeisenMake&>(*this);
    if (!root_.IsControlLive() || root_.GetKeisenMakeObject() != &self.DispatchPart()) return nullptr;
    const CKeisenOperationEngine* engine = DocumentKeisenEngine(root_);
    return engine != nullptr && engine->GetMakeOperation() == operation_ ? operation_ : nullptr;
}

// The cursor is looked up anew on each call and is tied to Operation(): once the binding is gone
// the answer is null, even if the caret has another ruled-line cursor by then.
CKeisenCursor* CKeisenMake::Cursor() const {
    return Operation() != nullptr ? CurrentModeObject<CKeisenCursor>(root_) : nullptr;
}

void CKeisenMake::RefreshCursor() const {
    if (CKeisenCursor* cursor = Cursor()) static_cast<void>(cursor->Refresh());
}

// Divide settings call this after a put. With no start set, or with the end already set, the new
// value is stored and the display is left as it is.
void CKeisenMake::RefreshInStateTwo() const {
    const CKeisenMakeOperation* operation = Operation();
    if (operation != nullptr && operation->GetState() == kStartSet) RefreshCursor();
}

// Acts on the operation's present kind only, so it has to run before the kind is changed. A box is
// emptied through its collection, a trace directly in the operation; the other kinds have nothing
// to drop here. A second call in a row is harmless, as FinishGesture may follow an earlier drop.
void CKeisenMake::DropFigurePoints() const {
    CKeisenMakeOperation* operation = Operation();
    if (operation == nullptr) return;
    if (operation->GetOperation() == kBox && partitions_ != nullptr) static_cast<void>(partitions_->DeleteAll());
    if (operation->GetOperation() == kTrace && operation->GetCornerCount() > 0) operation->ClearCorners();
}

// The points go first, even when the state is already idle, since the idle test below returns
// early. The operation is fetched again after the drop instead of being carried over it.
void CKeisenMake::FinishGesture() const {
    DropFigurePoints();
    CKeisenMakeOperation* operation = Operation();
    if (operation == nullptr || operation->GetState() == kIdle) return;
    // The reset comes before the cursor is told, so that the cursor follows the state after the
    // gesture and not the one before it.
    operation->ResetAfterDraw();
    if (CKeisenCursor* cursor = Cursor()) cursor->FollowGestureStepBack();
}

// The result of Finish is saved before the cursor follows, and it is returned even when there is
// no cursor to tell.
int32_t CKeisenMake::CancelStep(bool all) const {
    CKeisenMakeOperation* operation = Operation();
    if (operation == nullptr) return 0;
    const int32_t result = operation->Finish(all);
    if (CKeisenCursor* cursor = Cursor()) cursor->FollowGestureStepBack();
    return result;
}

// The table position plus one is the exec mode: kModeReplace stands at index 2 and gives 3. A
// current mode outside the table gives 0, which PutExecModeProp then treats as lying on the
// drawing side.
int32_t CKeisenMake::ExecModeOf(int32_t currentMode) {
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kCurrentModes)); ++i) {
        if (kCurrentModes[i] == currentMode) return i + 1;
    }
    return 0;
}

// The result takes its own reference because the local pointer drops its one on return. Without an
// application object the result is left untouched.
void CKeisenMake::GetApplicationProp(CMacroArgs&, CMacroValue& result) {
    const plat::ComPtr<kelto::CDispatchPart> application = CVireonControl::GetApplicationObject();
    if (application) result.SetObject(application.Get(), kelto::macro_ref::kAddRef);
}

void CKeisenMake::GetParentProp(CMacroArgs&, CMacroValue& result) {
    result.SetObject(rootReference_.Get(), kelto::macro_ref::kAddRef);
}

// Operation() is dereferenced without a test here and in the other property handlers. That relies
// on IsControlLive having been true when the call was let in; a handler called directly must check
// first.
void CKeisenMake::GetOperationProp(CMacroArgs&, CMacroValue& result) {
    const int32_t kind = Operation()->GetOperation();
    result.SetLong(kind >= kBox && kind <= kChange ? kind : 0);
}

void CKeisenMake::PutOperationProp(CMacroArgs& args, CMacroValue&) {
    CKeisenMakeOperation& operation = *Operation();
    const int32_t kind = PutLong(args);
    const int32_t old = operation.GetOperation();
    // A kind without a make drawer or figure is not taken.
    if (kind == old || kind < kBox || kind > kChange) return;
    // The old kind must still be set at this point. In a change from box to trace, a drop after
    // SetOperation would look at the trace's corners and leave the box's partitions behind.
    DropFigurePoints();
    operation.LeaveKind(old);
    operation.SetOperation(kind);
    // The caret's cursor follows the kind: its kind, its mark and the caret's settings.
    if (CKeisenCursor* cursor = Cursor()) static_cast<void>(cursor->UpdateAfterChange());
}

void CKeisenMake::GetExecModeProp(CMacroArgs&, CMacroValue& result) {
    result.SetLong(ExecModeOf(Operation()->GetCurrentMode()));
}

// Puts 1 to 4 are mapped back through the table, so the range test also guards the index: 3 reads
// entry 2. Going from 1 to 2 or from 3 to 4 keeps the gesture, while going from 2 to 3 ends it
// before the new mode is set.
void CKeisenMake::PutExecModeProp(CMacroArgs& args, CMacroValue&) {
    CKeisenMakeOperation& operation = *Operation();
    const int32_t mode = PutLong(args);
    const int32_t current = ExecModeOf(operation.GetCurrentMode());
    if (mode == current || mode < 1 || mode > static_cast<int32_t>(std::size(kCurrentModes))) return;
    // Between drawing and working on a picked object the gesture cannot go on.
    if ((mode >= kFirstPickedExecMode) != (current >= kFirstPickedExecMode)) FinishGesture();
    operation.SetExecMode(kCurrentModes[mode - 1]);
    RefreshInStateTwo();
}

void CKeisenMake::GetStateProp(CMacroArgs&, CMacroValue& result) { result.SetLong(Operation()->GetState()); }

// The put and the get choose their source by the same change mode test, so a value put is read
// back from the same place as long as the mode stays.
void CKeisenMake::GetLineStyleProp(CMacroArgs&, CMacroValue& result) {
    const CKeisenMakeOperation& operation = *Operation();
    result.SetLong(operation.IsChangeMode() ? operation.GetPickedAttributes().LineStyle : operation.GetLineStyle());
}

// The style is narrowed to 16 bits before it is stored, with no range check here.
void CKeisenMake::PutLineStyleProp(CMacroArgs& args, CMacroValue&) {
    CKeisenMakeOperation& operation = *Operation();
    const auto style = static_cast<int16_t>(PutLong(args));
    if (operation.IsChangeMode()) {
        // The attributes are copied, changed in one field and written back whole, so the picked
        // colour and back colour survive a style put.
        KeisenLineAttributes picked = operation.GetPickedAttributes();
        picked.LineStyle = style;
        operation.SetPickedAttributes(picked);
    } else {
        operation.SetLineStyle(style);
    }
}

// The colour travels as a signed long with the same bits, so a value with its top bit set reads as
// negative; the put casts it back.
void CKeisenMake::GetLineColorProp(CMacroArgs&, CMacroValue& result) {
    const CKeisenMakeOperation& operation = *Operation();
    const uint32_t color = operation.IsChangeMode() ? operation.GetPickedAttributes().LineColor : operation.GetLineColor();
    result.SetLong(static_cast<int32_t>(color));
}

// Both branches clear the back colour along with the new line colour. A host that wants both must
// put the line colour first and LineBackColor after it.
void CKeisenMake::PutLineColorProp(CMacroArgs& args, CMacroValue&) {
    CKeisenMakeOperation& operation = *Operation();
    const auto color = static_cast<uint32_t>(PutLong(args));
    if (operation.IsChangeMode()) {
        KeisenLineAttributes picked = operation.GetPickedAttributes();
        picked.BackColor = 0;
        picked.LineColor = color;
        operation.SetPickedAttributes(picked);
    } else {
        operation.SetBackColor(0);
        operation.SetLineColor(color);
    }
}

void CKeisenMake::GetLineBackColorProp(CMacroArgs&, CMacroValue& result) {
    const CKeisenMakeOperation& operation = *Operation();
    result.SetBool((operation.IsChangeMode() ? operation.GetPickedAttributes().BackColor : operation.GetBackColor()) != 0);
}

// The value stored is a flag of 0 or 1, not a colour. In change mode it goes to the picked
// attributes whatever the kind; the kind is looked at only for the drawing attributes, and only at
// the moment of the put.
void CKeisenMake::PutLineBackColorProp(CMacroArgs& args, CMacroValue&) {
    CKeisenMakeOperation& operation = *Operation();
    const auto back = static_cast<uint32_t>(PutBool(args));
    if (operation.IsChangeMode()) {
        KeisenLineAttributes picked = operation.GetPickedAttributes();
        picked.BackColor = back;
        operation.SetPickedAttributes(picked);
        return;
    }
    // Braces and free lines are drawn without a back colour.
    const int32_t kind = operation.GetOperation();
    operation.SetBackColor(kind == kBrace || kind == kFreeLine ? 0 : back);
}

void CKeisenMake::GetPartitionsProp(CMacroArgs&, CMacroValue& result) {
    if (partitions_ != nullptr) result.SetObject(&partitions_->DispatchPart(), kelto::macro_ref::kAddRef);
}

void CKeisenMake::GetCornersProp(CMacroArgs&, CMacroValue& result) {
    if (corners_ != nullptr) result.SetObject(&corners_->DispatchPart(), kelto::macro_ref::kAddRef);
}

// Shared by the line and column puts. Putting the type already set does nothing at all, neither
// refresh nor macro record. Type 0 refreshes the display; another type does not refresh here, and
// may record the caret's place instead.
void CKeisenMake::PutDivideType(bool lines, int32_t type) {
    CKeisenMakeOperation& operation = *Operation();
    const int32_t current = lines ? operation.GetLineDivide().Type : operation.GetColumnDivide().Type;
    if (type == current) return;
    if (lines) {
        operation.SetLineDivideType(type);
    } else {
        operation.SetColumnDivideType(type);
    }
    if (type == 0) {
        RefreshInStateTwo();
        return;
    }
    // An extra trace click is pending: the caret's place goes into the macro, where it set the base.
    if (root_.GetControl().IsMacroRecording() && operation.GetStartArgument() != 0) root_.GetMouse().RecordCaretJump();
}

void CKeisenMake::GetLineDivideTypeProp(CMacroArgs&, CMacroValue& result) {
    result.SetLong(Operation()->GetLineDivide().Type);
}

void CKeisenMake::PutLineDivideTypeProp(CMacroArgs& args, CMacroValue&) { PutDivideType(true, PutLong(args)); }

// The operation counts dividing lines and the host counts parts, hence the one added: 3 stored
// lines read as 4 parts.
void CKeisenMake::GetLineDivideEquallyProp(CMacroArgs&, CMacroValue& result) {
    result.SetLong(int32_t{Operation()->GetLineDivide().Equally} + 1);
}

// The reverse of the getter: 4 parts are stored as 3 dividing lines, and 1 part as none. Both must
// keep the same offset or a value read and put back would drift.
void CKeisenMake::PutLineDivideEquallyProp(CMacroArgs& args, CMacroValue&) {
    Operation()->SetLineDivideEqually(static_cast<uint16_t>(PutLong(args) - 1));
    RefreshInStateTwo();
}

void CKeisenMake::GetLineDivideIntervalProp(CMacroArgs&, CMacroValue& result) {
    result.SetLong(Operation()->GetLineDivide().Interval);
}

void CKeisenMake::PutLineDivideIntervalProp(CMacroArgs& args, CMacroValue&) {
    Operation()->SetLineDivideInterval(static_cast<uint16_t>(PutLong(args)));
    RefreshInStateTwo();
}

void CKeisenMake::GetColumnDivideTypeProp(CMacroArgs&, CMacroValue& result) {
    result.SetLong(Operation()->GetColumnDivide().Type);
}

void CKeisenMake::PutColumnDivideTypeProp(CMacroArgs& args, CMacroValue&) { PutDivideType(false, PutLong(args)); }

void CKeisenMake::GetColumnDivideEquallyProp(CMacroArgs&, CMacroValue& result) {
    result.SetLong(int32_t{Operation()->GetColumnDivide().Equally} + 1);
}

// The same offset as for lines: 5 columns are stored as 4 dividing lines.
void CKeisenMake::PutColumnDivideEquallyProp(CMacroArgs& args, CMacroValue&) {
    Operation()->SetColumnDivideEqually(static_cast<uint16_t>(PutLong(args) - 1));
    RefreshInStateTwo();
}

void CKeisenMake::GetColumnDivideIntervalProp(CMacroArgs&, CMacroValue& result) {
    result.SetLong(Operation()->GetColumnDivide().Interval);
}

void CKeisenMake::PutColumnDivideIntervalProp(CMacroArgs& args, CMacroValue&) {
    Operation()->SetColumnDivideInterval(static_cast<uint16_t>(PutLong(args)));
    RefreshInStateTwo();
}

// The flag counts only while a gesture runs and is joined with the switch by or. So during a
// gesture the answer can be true although the switch is 0, and with the flag clear the switch
// alone decides.
void CKeisenMake::GetRoundCornerProp(CMacroArgs&, CMacroValue& result) {
    const CKeisenMakeOperation& operation = *Operation();
    const bool gesture = operation.GetState() != kIdle && operation.GetEndFlags().B != 0;
    result.SetBool(gesture || operation.GetRoundCorner() != 0 ? 1 : 0);
}

// Sets the switch only. The flags of a running gesture are not touched, so a put of false can
// still read back as true until the gesture ends.
void CKeisenMake::PutRoundCornerProp(CMacroArgs& args, CMacroValue&) { Operation()->SetRoundCorner(PutBool(args)); }

// Works like RoundCorner but looks at the start flags, whereas RoundCorner and EndArrow both look
// at the end flags.
void CKeisenMake::GetStartArrowProp(CMacroArgs&, CMacroValue& result) {
    const CKeisenMakeOperation& operation = *Operation();
    const bool gesture = operation.GetState() != kIdle && operation.GetStartFlags().B != 0;
    result.SetBool(gesture || operation.GetStartArrow() != 0 ? 1 : 0);
}

void CKeisenMake::PutStartArrowProp(CMacroArgs& args, CMacroValue&) { Operation()->SetStartArrow(PutBool(args)); }

void CKeisenMake::GetEndArrowProp(CMacroArgs&, CMacroValue& result) {
    const CKeisenMakeOperation& operation = *Operation();
    const bool gesture = operation.GetState() != kIdle && operation.GetEndFlags().B != 0;
    result.SetBool(gesture || operation.GetEndArrow() != 0 ? 1 : 0);
}

void CKeisenMake::PutEndArrowProp(CMacroArgs& args, CMacroValue&) { Operation()->SetEndArrow(PutBool(args)); }

void CKeisenMake::GetBraceTypeProp(CMacroArgs&, CMacroValue& result) {
    result.SetLong(Operation()->EffectiveBraceType());
}

// A put of 2 while the brace already has its free tip changes nothing, so writing back a value
// just read keeps the tip. From 0 or 1, a put of 2 falls back to 0 with the flags cleared. Other
// values store nothing, but the cursor is refreshed in every case.
void CKeisenMake::PutBraceTypeProp(CMacroArgs& args, CMacroValue&) {
    CKeisenMakeOperation& operation = *Operation();
    const int32_t type = PutLong(args);
    if (type == 0 || type == 1) {
        operation.SetBraceType(type);
        operation.ClearBraceFlags();
    } else if (type == 2 && operation.EffectiveBraceType() != 2) {
        // A free tip is only ever placed by SetFreeBraceOfParen.
        operation.SetBraceType(0);
        // The flags are cleared together with the switch because the type read back is the
        // effective one, not the bare switch.
        operation.ClearBraceFlags();
    }
    RefreshCursor();
}

void CKeisenMake::GetChangeRangeProp(CMacroArgs&, CMacroValue& result) { result.SetLong(Operation()->GetChangeRange()); }

void CKeisenMake::PutChangeRangeProp(CMacroArgs& args, CMacroValue&) { Operation()->SetChangeRange(PutLong(args)); }

void CKeisenMake::GetChangeLineStyleProp(CMacroArgs&, CMacroValue& result) {
    result.SetBool(Operation()->GetChangeLineStyleSwitch() != 0 ? 1 : 0);
}

void CKeisenMake::PutChangeLineStyleProp(CMacroArgs& args, CMacroValue&) {
    Operation()->SetChangeLineStyleSwitch(PutBool(args));
}

void CKeisenMake::GetChangeLineColorProp(CMacroArgs&, CMacroValue& result) {
    result.SetBool(Operation()->GetChangeLineColorSwitch() != 0 ? 1 : 0);
}

void CKeisenMake::PutChangeLineColorProp(CMacroArgs& args, CMacroValue&) {
    Operation()->SetChangeLineColorSwitch(PutBool(args));
}

void CKeisenMake::GetChangeRoundCornerProp(CMacroArgs&, CMacroValue& result) {
    result.SetBool(Operation()->GetChangeRoundCornerSwitch() != 0 ? 1 : 0);
}

void CKeisenMake::PutChangeRoundCornerProp(CMacroArgs& args, CMacroValue&) {
    Operation()->SetChangeRoundCornerSwitch(PutBool(args));
}

// A missing engine and an engine without a make operation both give null. The new object's first
// reference passes to the returned pointer. Operation() stays null until the edit root reports
// this object as its make object, so the caller has to register it there before the handlers can
// work.
plat::ComPtr<kelto::CDispatchPart> MakeKeisenMakeDispatch(CEditPublic& root) {
    const CKeisenOperationEngine* engine = DocumentKeisenEngine(root);
    CKeisenMakeOperation* operation = engine != nullptr ? engine->GetMakeOperation() : nullptr;
    if (operation == nullptr) return {};
    return kelto::AdoptDispatch(new CKeisenMake(root, *operation));
}

}  // namespace vlk
