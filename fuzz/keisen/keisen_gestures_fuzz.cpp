// Ruled-line gestures chosen by the input, run as a host runs them: through IEdit's make and
// modify objects by name and through the ruled-line cursor's keys, on an engine whose text holds
// a small regular form of three rows and four columns between lines of text, put back as it was
// (text, ruled-line objects, empty undo journal, function mode 1) before every input. The input is
// a run of steps of three bytes: the step (modulo kSteps) and two parameter bytes a and b.
//   0 the caret to line a % 10, item b % 24, halves from the bits of a / 16
//   1 a make object of kind 1 + a % 5 (1 box, 2 trace, 3 braces, 4 free lines, 5 change), exec
//     mode 1 + b % 4
//   2 a modify object: lines or columns (a % 2), exec mode 1 + b % 2, column operation and
//     option from b / 2
//   3-5 SetStartPosition, SetEndPosition, Draw (or Modify) of the object the caret holds
//   6 DeleteDiagramOnEdge a % 5
//   7 Repeat
//   8 one of the make object's other steps (a % 8): a partition added or toggled, the brace's free
//     tip, a corner switched, the start or end taken back, the last corner taken back, a divide base
//   9 an attribute of the make object (a % 8) put to b % 6
//   10 DrawRegularForm: form a % 4, 1 + b % 4 rows, 1 + b / 4 % 4 columns
//   11 the ruled-line cursor's track key a % 4 (Enter and its Shift, Ctrl and Alt variants)
//   12 the object deleted (back to function mode 1)
//   13 one undo
// Refusals are answers, not faults. Nothing may crash, hang or leak; the control stays in
// function mode 1 or 2 and every ruled-line object stays readable with its ends in the text.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "common/runtime/macro_error.h"
#include "control/automation/edit/edit_controller.h"
#include "control/automation/edit/keisen_cursor.h"
#include "control/automation/edit/mode_object.h"
#include "control/core/shell/headless_undo_site.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/keisen/keisen_manager.h"
#include "control/keisen/keisen_object.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_store.h"
#include "control/window/tiles/control_panes.h"
#include "fuzz/support/call_arguments.h"
#include "fuzz/support/edit_engine.h"
#include "fuzz/support/fixed_document_environment.h"
#include "platform/base/exceptions.h"

namespace {

using namespace vlk;
using fuzz_support::Check;
using fuzz_support::Reader;
using Part = plat::ComPtr<kelto::CDispatchPart>;

constexpr size_t kMaxSteps = 40;
constexpr uint8_t kSteps = 14;
constexpr char16_t kText[] = u"表の前の行\n\n\u3042\u3044\u3046\u3048\u304A\u304B\u304D\u304F\nabcdefghij\n後ろの行";
constexpr int32_t kFormLine = 1;
constexpr uint32_t kTrackKeys[] = {32811, 32912, 32913, 32914};

constexpr uint32_t kMethod = kelto::invoke_flag::kMethod;
constexpr uint32_t kGet = kelto::invoke_flag::kPropertyGet;
constexpr uint32_t kPut = kelto::invoke_flag::kPropertyPut;

// What a member answered: its number, or its object.
struct Answer {
    int32_t number = 0;
    Part object;
};

// A member called by name with long arguments; a refusal (an automation error or the illegal
// call) answers nothing.
Answer Call(kelto::CDispatchPart& part, const char16_t* name, uint32_t flags, std::initializer_list<int32_t> arguments = {}) {
    kelto::CMacroArgs args(static_cast<uint16_t>(arguments.size()));
    uint32_t i = 0;
    for (const int32_t value : arguments) args.GetItemAt(i++)->SetLong(value);
    kelto::CMacroValue result;
    try {
        part.InvokeByDispid(part.GetDispidOfName(name), name, flags, args, result);
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();
        return {};
    } catch (const plat::COleException&) {
        return {};
    }
    Answer answer;
    if (result.GetType() == kelto::macro_type::kObject) {
        answer.object = Part(static_cast<kelto::CDispatchPart*>(result.GetObject()));
    } else if (result.GetType() != kelto::macro_type::kEmpty) {
        answer.number = result.ToLong();
    }
    return answer;
}

class GestureEngine {
public:
    GestureEngine() {
        fuzz_support::UseFixedDocumentEnvironment();
        Check(CreateEngine(control_, site_) == 1);
        CDocumentModel* model = GetDocumentModel(control_);
        Check(model != nullptr && model->GetKeisenManager() != nullptr);
        objects_ = model->GetKeisenManager();
        body_ = model->FindTextStore(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0});
        const std::u16string text(kText);
        Check(body_ != nullptr && body_->InsertChars(0, static_cast<int32_t>(text.size()), text.data()) > 0);
        layout_ = GetLayoutManager(control_);
        Check(layout_ != nullptr && layout_->ResetLayout(0) == 1 && layout_->LayoutAll() == 1);
        root_ = GetEditRoot(control_);
        Check(root_ != nullptr && InstallEditController(*root_) && EnsureControlPanes(control_) != nullptr);
        // The small table the gestures work on.
        Check(root_->GetCaret().MoveTo(0, kFormLine, 0, 0, 0, 1) == 1);
        Part make = Call(Edit(), u"CreateKeisenMake", kMethod, {1}).object;
        Check(static_cast<bool>(make));
        Check(Call(*make, u"DrawRegularForm", kMethod, {1, 3, 4, 0}).number != 0);
        static_cast<void>(Call(*make, u"Delete", kMethod));
        const int32_t count = body_->GetCount();
        table_.units.resize(static_cast<size_t>(count));
        table_.records.resize(static_cast<size_t>(count));
        Check(body_->GetChars(0, count, table_.units.data()) == count);
        Check(body_->GetCharAttrs(0, count, table_.records.data()) == count);
    }
    ~GestureEngine() {
        make_ = nullptr;
        modify_ = nullptr;
        control_.DestroyEngine();
    }
    GestureEngine(const GestureEngine&) = delete;
    GestureEngine& operator=(const GestureEngine&) = delete;

    // Back to the table as it was drawn, in function mode 1, without objects, ranges or undo.
    void Restore() {
        Leave();
        for (int32_t n = objects_->GetObjectCount(); n > 0; --n) Check(objects_->RemoveObject(n - 1) == 1);
        root_->GetCaret().DropCurrentRange();
        root_->GetRanges().ReleaseAll();
        const int32_t length = body_->GetCount() - 1;  // the end unit stays
        if (length > 0) Check(body_->DeleteChars(0, length) == length);
        const auto count = static_cast<int32_t>(table_.units.size()) - 1;
        Check(body_->InsertCharsWithAttrs(0, count, table_.units.data(), table_.records.data()) == count);
        Check(layout_->ResetLayout(0) == 1 && layout_->LayoutAll() == 1);
        Check(root_->ResetEditing() == 1);
        if (CUndoJournal* journal = control_.GetUndoJournal()) journal->Clear();
    }

    void Run(uint8_t step, uint8_t a, uint8_t b) {
        switch (step) {
            case 0: static_cast<void>(root_->GetCaret().MoveTo(b % 24, a % 10, (a >> 4) & 1, (a >> 5) & 1, 0, 1)); break;
            case 1: StartMake(1 + a % 5, 1 + b % 4); break;
            case 2: StartModify(1 + a % 2, 1 + b % 2, (b >> 1) % 4, (b >> 3) % 3); break;
            case 3: OnCurrent(u"SetStartPosition"); break;
            case 4: OnCurrent(u"SetEndPosition"); break;
            case 5:
                if (make_) static_cast<void>(Call(*make_, u"Draw", kMethod));
                if (modify_) static_cast<void>(Call(*modify_, u"Modify", kMethod));
                break;
            case 6:
                if (make_) static_cast<void>(Call(*make_, u"DeleteDiagramOnEdge", kMethod, {a % 5}));
                break;
            case 7: OnCurrent(u"Repeat"); break;
            case 8: MakeStep(a % 8); break;
            case 9: PutAttribute(a % 8, b % 6); break;
            case 10: DrawForm(a % 4, 1 + b % 4, 1 + (b >> 2) % 4); break;
            case 11:
                if (auto* cursor = CurrentModeObject<CKeisenCursor>(*root_)) {
                    static_cast<void>(cursor->RunCommand(kTrackKeys[a % 4]));
                }
                break;
            case 12: Leave(); break;
            default:
                if (CUndoJournal* journal = control_.GetUndoJournal()) static_cast<void>(journal->Undo());
                break;
        }
        // An object whose mode went (a key step leaves the mode) answers nothing more.
        if (control_.GetFunctionMode() != 2) {
            make_ = nullptr;
            modify_ = nullptr;
        }
    }

    void CheckState() {
        const int32_t mode = control_.GetFunctionMode();
        Check(mode == 1 || mode == 2);
        const int32_t end = body_->GetCount();
        for (int32_t i = 0; i < objects_->GetObjectCount(); ++i) {
            CKeisenObject object;
            Check(objects_->GetObject(i, object) == 1);
            Check(object.GetStartPos() >= 0 && object.GetStartPos() <= end);
            Check(object.GetEndPos() >= 0 && object.GetEndPos() <= end);
        }
    }

private:
    kelto::CDispatchPart& Edit() { return root_->DispatchPart(); }

    void StartMake(int32_t kind, int32_t execMode) {
        if (modify_) Leave();
        make_ = Call(Edit(), u"CreateKeisenMake", kMethod, {kind}).object;
        if (!make_) return;
        static_cast<void>(Call(*make_, u"Operation", kPut, {kind}));
        static_cast<void>(Call(*make_, u"ExecMode", kPut, {execMode}));
    }
    void StartModify(int32_t operation, int32_t execMode, int32_t columnOperation, int32_t option) {
        if (make_) Leave();
        modify_ = Call(Edit(), u"CreateKeisenModify", kMethod, {operation, execMode}).object;
        if (!modify_) return;
        static_cast<void>(Call(*modify_, u"ColumnOperation", kPut, {columnOperation}));
        static_cast<void>(Call(*modify_, u"ExecOption", kPut, {option}));
    }
    void OnCurrent(const char16_t* name) {
        if (make_) static_cast<void>(Call(*make_, name, kMethod));
        if (modify_) static_cast<void>(Call(*modify_, name, kMethod));
    }
    void MakeStep(int32_t which) {
        if (!make_) return;
        switch (which) {
            case 0:
            case 1:
                if (Part partitions = Call(*make_, u"Partitions", kGet).object) {
                    static_cast<void>(Call(*partitions, which == 0 ? u"Add" : u"AddToggle", kMethod));
                }
                break;
            case 2: static_cast<void>(Call(*make_, u"SetFreeBraceOfParen", kMethod)); break;
            case 3: static_cast<void>(Call(*make_, u"SwitchKeisenCorner", kMethod)); break;
            case 4: static_cast<void>(Call(*make_, u"ResetStartPosition", kMethod)); break;
            case 5: static_cast<void>(Call(*make_, u"ResetEndPosition", kMethod)); break;
            case 6:
                if (Part corners = Call(*make_, u"Corners", kGet).object) {
                    static_cast<void>(Call(*corners, u"DeleteLast", kMethod));
                }
                break;
            default: static_cast<void>(Call(*make_, u"SetColumnDivideBase", kMethod)); break;
        }
    }
    void PutAttribute(int32_t which, int32_t value) {
        static constexpr const char16_t* kNames[] = {u"LineStyle", u"lineColor", u"BraceType",  u"StartArrow",
                                                     u"EndArrow",  u"RoundCorner", u"LineDivideType", u"ColumnDivideEqually"};
        if (make_) static_cast<void>(Call(*make_, kNames[which], kPut, {value}));
    }
    void DrawForm(int32_t form, int32_t rows, int32_t columns) {
        if (!make_) StartMake(1, 1);
        if (make_) static_cast<void>(Call(*make_, u"DrawRegularForm", kMethod, {form, rows, columns, 0}));
    }
    void Leave() {
        if (make_) static_cast<void>(Call(*make_, u"Delete", kMethod));
        if (modify_) static_cast<void>(Call(*modify_, u"Delete", kMethod));
        make_ = nullptr;
        modify_ = nullptr;
        if (control_.GetFunctionMode() != 1) static_cast<void>(control_.SetFunctionMode(1));
    }

    CVireonControl control_;
    HeadlessUndoSite site_{control_};
    CALayoutManager* layout_ = nullptr;
    CEditPublic* root_ = nullptr;
    CTextStore* body_ = nullptr;
    struct {
        std::u16string units;
        std::vector<CTextAttrRecord> records;
    } table_;
    CKeisenManager* objects_ = nullptr;
    Part make_;
    Part modify_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static GestureEngine engine;
    engine.Restore();
    Reader in(data, size);
    for (size_t step = 0; step < kMaxSteps && !in.Empty(); ++step) {
        const uint8_t kind = in.Byte() % kSteps;
        const uint8_t a = in.Byte();
        const uint8_t b = in.Byte();
        engine.Run(kind, a, b);
        engine.CheckState();
    }
    return 0;
}
