// The ruled-line cursor's engine over the document's operation objects and ruled-line services.

#include "control/automation/edit/keisen_operation_engine.h"

#include <new>

#include "control/automation/edit/keisen_cursor.h"
#include "control/automation/edit/mode_object.h"
#include "control/core/shell/document_model_interface.h"
#include "control/core/shell/vireon_control.h"
#include "control/keisen/keisen_search.h"
#include "control/tablerows/keisen_make_operation.h"
#include "control/tablerows/keisen_modify_operation.h"
#include "control/tablerows/keisen_operator.h"
#include "control/tablerows/keisen_text_pos.h"
#include "control/textstore/text_document.h"

namespace vlk {

namespace {

// Carries the ruled-line cursor's gestures to one of two operation objects, a make or a modify
// operation, chosen at creation and kept for the engine's life. Start, track and end calls feed
// positions to that operation, whose state then decides what may follow. Once a gesture is
// complete, the document calls hand it to a service object made for that one call and released
// after it. Errors travel two ways: the operation keeps its own last error, while a document call
// reports the service's error through its out parameter.
constexpr int32_t kNoService = keisen_error::kServiceUnavailable;

// A service object of the document (area object type 4 or 5); null when it cannot be made.
template <typename Service>
Service* MakeService(CVireonControl& control, int32_t type) {
    IDocumentModel* model = control.GetDocumentModel();
    ITextDocument* document = model != nullptr ? model->GetTextDocument() : nullptr;
    void* object = nullptr;
    // A missing model, a missing document, a refused creation and an empty object all end in the
    // same null. On success the caller owns the object and must release it.
    if (document == nullptr || document->CreateAreaObject(type, object, nullptr) == 0 || object == nullptr) return nullptr;
    // The untyped pointer is first read as the CAreaObject it was handed out as and only then
    // narrowed, so that any base-class offset is applied. Nothing checks the narrowing at run
    // time: type and Service must belong together.
    return static_cast<Service*>(static_cast<CAreaObject*>(object));
}

// Runs one call on a fresh service object and releases it: the call's result, with the
// service's last error on failure (kNoService when the service cannot be made).
template <typename Service, typename Call>
int32_t RunOnService(CVireonControl& control, int32_t type, int32_t& error, Call&& call) {
    Service* service = MakeService<Service>(control, type);
    if (service == nullptr) {
        error = kNoService;
        return 0;
    }
    const int32_t done = call(*service);
    // The error is read before the release, since the service may not outlive it. A nonzero result
    // sets the error to 0, so an old service error cannot show up beside a success.
    error = done != 0 ? 0 : service->GetLastError();
    service->Release();
    return done;
}

}  // namespace

CKeisenOperationEngine* DocumentKeisenEngine(CEditPublic& root) {
    const CKeisenCursor* cursor = CurrentModeObject<CKeisenCursor>(root);
    // The cast gives null when the cursor runs another kind of engine, so callers need only one
    // null test for both cases.
    return cursor != nullptr ? dynamic_cast<CKeisenOperationEngine*>(cursor->GetEngine()) : nullptr;
}

std::unique_ptr<CKeisenEngine> MakeDocumentKeisenEngine(CVireonControl& control, int32_t cursorKind) {
    return CKeisenOperationEngine::Create(control, cursorKind);
}

std::unique_ptr<CKeisenOperationEngine> CKeisenOperationEngine::Create(CVireonControl& control, int32_t cursorKind) {
    const int32_t kind = EngineKindOfCursorKind(cursorKind);
    if (kind == 0) return nullptr;
    // The constructor is private, which rules out std::make_unique here.
    std::unique_ptr<CKeisenOperationEngine> engine(new CKeisenOperationEngine(control));
    // Kinds up to kChange draw and the higher ones modify: kinds 6 and 7 take the second branch.
    // Each branch ties the operation to the control before setting its kind.
    if (kind <= keisen_operation_kind::kChange) {
        engine->make_ = std::make_unique<CKeisenMakeOperation>();
        engine->make_->Init(control);
        engine->make_->SetOperation(kind);
    } else {
        engine->modify_ = std::make_unique<CKeisenModifyOperation>();
        engine->modify_->InitModify(control);
        engine->modify_->SetOperation(kind);
    }
    return engine;
}

CKeisenOperationEngine::CKeisenOperationEngine(CVireonControl& control) : control_(control) {}

// Defined here, where both operation types are complete; the header only declares them, and the
// unique_ptr members need the full types to delete them.
CKeisenOperationEngine::~CKeisenOperationEngine() = default;

// Relies on Create having set one of the two pointers. Members that work alike for both kinds go
// through this base reference; the others branch on make_ or modify_.
CKeisenOperation& CKeisenOperationEngine::Operation() const {
    if (make_ != nullptr) return *make_;
    return *modify_;
}

int32_t CKeisenOperationEngine::Kind() const { return Operation().GetOperation(); }
int32_t CKeisenOperationEngine::State() const { return Operation().GetState(); }

int32_t CKeisenOperationEngine::BeginStep(const CTextPos& position, bool shift, bool control, bool middle,
                                          int32_t button) {
    // The modifier keys become the numbers 0 or 1 in the order shift, control, middle, so that
    // mouse gestures and automation calls share SetStart.
    return SetStart(position, shift ? 1 : 0, control ? 1 : 0, middle ? 1 : 0, button);
}

int32_t CKeisenOperationEngine::TrackStep(const CTextPos& position, int32_t buttonOrLastResult) {
    if (modify_ != nullptr) return modify_->Track(position);
    int32_t traced = 0;
    // The traced value is not passed on; the cursor learns only whether the make operation took
    // the move.
    return make_->MoveCurrent(position, buttonOrLastResult != 0, traced) ? 1 : 0;
}

int32_t CKeisenOperationEngine::EndStep(const CTextPos& position, bool shift, bool control, bool middle,
                                        int32_t button) {
    return SetEnd(position, shift ? 1 : 0, control ? 1 : 0, middle ? 1 : 0, button);
}

int32_t CKeisenOperationEngine::CommitPoint(const CTextPos& position, int32_t value) {
    // Single points exist only for make operations; a modify operation answers 0, as it does in
    // RepeatTest.
    return make_ != nullptr ? make_->AddPoint(position, value) : 0;
}

bool CKeisenOperationEngine::AllowsCommit() const {
    return make_ != nullptr && make_->GetState() == keisen_operation_state::kStartSet;
}

int32_t CKeisenOperationEngine::RepeatTest(const CTextPos& position) {
    return make_ != nullptr ? make_->PlaceRepeatAt(position) : 0;
}

bool CKeisenOperationEngine::CanFinish() const { return State() == keisen_operation_state::kStartSet; }

int32_t CKeisenOperationEngine::SetStart(const CTextPos& position, int32_t a, int32_t b, int32_t c, int32_t d) {
    if (modify_ != nullptr) return modify_->SetStart(position, a, b, c, d);
    int32_t traced = 0;
    return make_->StartStep(position, a, b, c, d, traced);
}

int32_t CKeisenOperationEngine::SetEnd(const CTextPos& position, int32_t a, int32_t b, int32_t c, int32_t d) {
    // The fourth value is dropped for a modify operation, while a make operation sees only whether
    // it is nonzero: button 2 arrives as true.
    if (modify_ != nullptr) return modify_->SetEnd(position, a, b, c);
    return make_->EndStep(position, a, b, c, d != 0);
}

bool CKeisenOperationEngine::IsDone() const { return State() == keisen_operation_state::kEndSet; }

void CKeisenOperationEngine::Reset() {
    if (modify_ != nullptr) {
        modify_->Cancel();
    } else {
        // A make operation has its own reset for the time after a draw, whereas a modify operation
        // is cancelled outright. StepBack and FinishOperation take another path for make
        // operations, through Finish.
        make_->ResetAfterDraw();
    }
}

int32_t CKeisenOperationEngine::ErrorCode() const { return Operation().GetLastError(); }
void CKeisenOperationEngine::SetErrorCode(int32_t code) { Operation().SetError(code); }
uint32_t CKeisenOperationEngine::MapError(int32_t code) const { return CKeisenOperation::ErrorToLastError(code); }

int32_t CKeisenOperationEngine::SetLinePosition(bool second) {
    const int32_t side = second ? 1 : 0;
    return modify_ != nullptr ? modify_->SetLineSide(side) : make_->SetLineSide(side);
}

int32_t CKeisenOperationEngine::SetColumnPosition(bool second) {
    const int32_t side = second ? 1 : 0;
    return modify_ != nullptr ? modify_->SetColumnSide(side) : make_->SetColumnSide(side);
}

int32_t CKeisenOperationEngine::LineUnit() const { return Operation().GetLineUnit(); }
int32_t CKeisenOperationEngine::ColumnUnit() const { return Operation().GetColumnUnit(); }
int32_t CKeisenOperationEngine::LineFlag() const { return Operation().GetLineSide(); }
int32_t CKeisenOperationEngine::ColumnFlag() const { return Operation().GetColumnSide(); }
// The three transient flags are told apart by index alone: 0 for the line edge, 1 for the line, 2
// for the item. The numbers must match those the operation uses.
bool CKeisenOperationEngine::StopAtLineEdge() const { return Operation().GetTransientFlag(0) != 0; }
bool CKeisenOperationEngine::KeepLine() const { return Operation().GetTransientFlag(1) != 0; }
bool CKeisenOperationEngine::KeepItem() const { return Operation().GetTransientFlag(2) != 0; }

KeisenBounds CKeisenOperationEngine::Bounds() const {
    KeisenBounds bounds;
    Operation().GetRowRange(bounds.FirstLine, bounds.LastLine);
    Operation().GetColumnRange(bounds.FirstHalf, bounds.LastHalf);
    bounds.Half = Operation().GetColumnSide();
    return bounds;
}

bool CKeisenOperationEngine::Points(std::vector<CTextPos>& out) const {
    int32_t kind = 0;
    // A modify operation gives its execution points and a make operation its display points. The
    // kind that comes with them is not used, and a successful call with an empty list still counts
    // as having no points.
    const int32_t got = modify_ != nullptr ? modify_->GetExecutionPoints(kind, out) : make_->GetDisplayPoints(kind, out);
    return got != 0 && !out.empty();
}

bool CKeisenOperationEngine::Position(CTextPos& out) const {
    // The position is handed out in every state, idle included, so true says nothing about a
    // gesture being in progress.
    out = Operation().GetCurrentPosition();
    return true;
}

KeisenMacroWords CKeisenOperationEngine::MacroWords() const {
    KeisenMacroWords words;
    // The word is 1 with the repeat flag and 2 without it, never 0. The test and option words are
    // filled in for a modify operation only; otherwise they keep the defaults of KeisenMacroWords.
    words.RepeatWord = Operation().GetRepeatFlag() != 0 ? 1 : 2;
    if (modify_ != nullptr) {
        words.Test = modify_->GetColumnOperation() != 0;
        words.Option = modify_->HasExecOption();
    }
    return words;
}

int32_t CKeisenOperationEngine::OperationWord() const { return Kind(); }

int32_t CKeisenOperationEngine::ApplyToDocument(int32_t& error) {
    return RunOnService<CKeisenOperator>(control_, area_object_type::kKeisenOperator, error,
                                         [this](CKeisenOperator& service) {
                                             // The operation is passed by its concrete type, not
                                             // through Operation(). Capturing this is sound
                                             // because the service call runs before RunOnService
                                             // returns.
                                             return make_ != nullptr ? service.RunDrawer(*make_)
                                                                     : service.RunDrawer(*modify_);
                                         });
}

int32_t CKeisenOperationEngine::DrawToDocument(int32_t& error) {
    KeisenObjectGesture gesture;
    if (make_ != nullptr) {
        gesture = make_->GetObjectGesture();
    } else {
        gesture.Kind = Kind();  // a modify kind: nothing to do on the objects
    }
    // The gesture is captured by reference, which works because the call finishes while this local
    // still exists.
    return RunOnService<CKeisenSearch>(control_, area_object_type::kKeisenSearch, error,
                                       [&gesture](CKeisenSearch& service) { return service.RunMakeOperation(gesture); });
}

int32_t CKeisenOperationEngine::RepeatInDocument(int32_t& error) {
    // The repeat places the figure again (RepeatTest); drawing it is the draw that follows.
    error = 0;
    return 1;
}

int32_t CKeisenOperationEngine::DeleteDiagramOnEdge(const CTextPos& position, int32_t edge, int32_t& error) {
    const KeisenTextPos at = ToKeisenTextPos(position);
    return RunOnService<CKeisenSearch>(control_, area_object_type::kKeisenSearch, error,
                                       [&at, edge](CKeisenSearch& service) { return service.DeleteAtPosition(at, edge); });
}

int32_t CKeisenOperationEngine::DrawRegularForm(int32_t formId, int32_t lineCount, int32_t columnCount, uint32_t color,
                                                const CTextPos& position) {
    // Calls the service directly because this method has no error parameter: a service that cannot
    // be made and a form that is not drawn both give 0.
    auto* service = MakeService<CKeisenOperator>(control_, area_object_type::kKeisenOperator);
    if (service == nullptr) return 0;
    const int32_t drawn = service->DrawRegularForm(formId, lineCount, columnCount, color, position);
    service->Release();
    return drawn;
}

int32_t CKeisenOperationEngine::StepBack(bool all) {
    // Nothing to undo when idle, and the 0 tells the caller so.
    if (State() == keisen_operation_state::kIdle) return 0;
    if (make_ != nullptr) return make_->Finish(all) != 0 ? 1 : 0;
    // A modify gesture has no partial step back: it is dropped whole, whatever all says. Only a
    // make operation can tell the two cases apart.
    modify_->Cancel();
    return 1;
}

// Ends the whole gesture, not just its last step. When idle this does nothing, so it may be called
// more than once.
void CKeisenOperationEngine::FinishOperation() { static_cast<void>(StepBack(true)); }

}  // namespace vlk
