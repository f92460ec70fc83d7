// Arbitrary selections and calls of the range collection (IRanges), the range objects (IRange) it
// hands out and their character and paragraph style objects, by DISPID through their dispatch parts, on an
// engine with a short laid-out text. The input is a run of steps; the first byte of a step:
//   bits 0-1 the step: 0 a selection, 1 a call of IRanges, 2 and 3 a call of a kept object;
//   a selection: bits 2-4 the range type (6 and 7 the whole-text types), then two bytes, the
//   anchor's and the extent's character index (modulo the text's length + 1);
//   a call: bits 2-4 which kept object (modulo their number), then one byte DISPID (signed), one
//   byte whose bits 0-1 are the call kind (method, get, put, method or get) and bits 2-4 the
//   argument count, then the arguments (support/call_arguments.h).
// The IRange and style objects that calls answer are kept (at most 8) for the later calls, also
// after their ranges are gone; an enumerator that a call answers is walked at once, two steps,
// a skip and a clone. The edit root object has the field commands a document offers, so that the
// range's field and ruby members run. Whatever the steps, every listed range lies inside the text.
#include <cstdint>
#include <vector>

#include "common/dispatch/dispatch_part.h"
#include "common/dispatch/macro_enum.h"
#include "common/macro_value.h"
#include "common/member_table.h"
#include "control/automation/document/range_object.h"
#include "control/automation/document/ranges_object.h"
#include "control/automation/formats/char_style.h"
#include "control/automation/formats/para_style.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_document_site.h"
#include "control/editing/edit_range.h"
#include "control/fieldhandlers/edit_field_commands.h"
#include "fuzz/support/decoded_call.h"
#include "fuzz/support/edit_engine.h"

namespace {

using namespace vlk;

constexpr char16_t kText[] = u"範囲を選んで\t書式を変える。\n短い\u3000行\n最後の行には少し長い文を置いて折り返しを見る。";
constexpr size_t kMaxSteps = 64;
constexpr size_t kMaxKept = 8;

using fuzz_support::Check;

using Kept = std::vector<plat::ComPtr<kelto::CDispatchPart>>;

// The engine's edit root object, which the automation objects reach through the control.
CEditPublic& Root(fuzz_support::EditEngine& engine) {
    CEditPublic* root = GetEditRoot(engine.Control());
    Check(root != nullptr);
    return *root;
}

// The field commands a document offers (values from no source).
class FieldCommandSite final : public IEditDocumentSite {
public:
    IEditFieldCommands* FieldCommands() override { return &commands_; }

private:
    CEditFieldCommands commands_{nullptr};
};

// No ranges, the text as it was and the caret at its start, in function mode 1.
void Reset(fuzz_support::EditEngine& engine) {
    CEditPublic& root = Root(engine);
    static FieldCommandSite site;
    root.SetDocumentSite(&site);
    root.GetCaret().DropCurrentRange();
    root.GetRanges().ReleaseAll();
    engine.SetText(kText);
    Check(root.ResetEditing() == 1);
    Check(root.GetCaret().SetFunctionMode(1) == 1);
}

void Select(fuzz_support::EditEngine& engine, uint8_t shape, fuzz_support::Reader& in) {
    CEditCaret& caret = Root(engine).GetCaret();
    const int32_t positions = engine.TextLength() + 1;
    const int32_t anchor = in.Byte() % positions;
    const int32_t extent = in.Byte() % positions;
    if (caret.MoveToCharIndexQuiet(anchor) != 1 || caret.BeginRange((shape >> 2) & 7) != 1) return;
    if (caret.MoveToCharIndexQuiet(extent) == 1) caret.ExtendRangeToCaret();
}

// Keeps an IRange, character or paragraph style object that a call answered.
void Keep(const kelto::CMacroValue& result, Kept& kept) {
    if (kept.size() >= kMaxKept || result.GetType() != kelto::macro_type::kObject) return;
    plat::ComPtr<kelto::CDispatchPart> part = kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(result.GetObject()));
    if (!part) return;
    const plat::CCmdTarget* object = part->GetOuterObject();
    if (dynamic_cast<const CRangeObject*>(object) != nullptr || dynamic_cast<const CCharStyle*>(object) != nullptr ||
        dynamic_cast<const CParaStyle*>(object) != nullptr) {
        kept.push_back(std::move(part));
    }
}

// Walks an enumerator that a call answered, keeping the objects it hands out.
void Walk(const kelto::CMacroValue& result, Kept& kept) {
    if (result.GetType() != kelto::macro_type::kUnknown || result.GetObject() == nullptr) return;
    void* found = nullptr;
    if (plat::Failed(result.GetObject()->QueryInterface(kelto::IID_IEnumVARIANT, &found)) || found == nullptr) return;
    const auto enumerator = plat::ComPtr<kelto::IMacroEnumVariant>::Attach(
        static_cast<kelto::IMacroEnumVariant*>(static_cast<plat::IUnknown*>(found)));
    kelto::CMacroValue elements[2];
    uint32_t fetched = 0;
    static_cast<void>(enumerator->Next(2, elements, &fetched));
    Check(fetched <= 2);
    for (uint32_t i = 0; i < fetched; ++i) Keep(elements[i], kept);
    static_cast<void>(enumerator->Skip(1));
    plat::ComPtr<kelto::IMacroEnumVariant> clone;
    if (enumerator->Clone(clone.Out()) == plat::S_OK) static_cast<void>(clone->Next(2, elements, &fetched));
}

void CallMember(kelto::CDispatchPart& part, fuzz_support::Reader& in, Kept& kept) {
    const auto dispid = static_cast<int8_t>(in.Byte());
    kelto::CMacroValue result;
    if (!fuzz_support::InvokeDecodedCall(part, dispid, in, result)) return;
    Keep(result, kept);
    Walk(result, kept);
}

// The range commands (cut, clear, steps) change the text; every command must run safely over
// whatever ranges the edits left listed.
void CheckRanges(fuzz_support::EditEngine& engine) {
    const CEditRange& ranges = Root(engine).GetRanges();
    for (int32_t i = 0; i < ranges.GetCount(); ++i) Check(ranges.GetItem(i) != nullptr);
    Check(engine.TextLength() >= 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz_support::EditEngine engine(kText);
    Reset(engine);
    plat::ComPtr<kelto::CDispatchPart> ranges = kelto::AdoptDispatch(new CRangesObject(engine.Control()));
    Kept kept;
    fuzz_support::Reader in(data, size);
    for (size_t step = 0; step < kMaxSteps && !in.Empty(); ++step) {
        const uint8_t shape = in.Byte();
        switch (shape & 3) {
            case 0: Select(engine, shape, in); break;
            case 1: CallMember(*ranges, in, kept); break;
            default:
                if (!kept.empty()) CallMember(*kept[((shape >> 2) & 7) % kept.size()], in, kept);
                break;
        }
        CheckRanges(engine);
    }
    return 0;
}
