// The page setup object's record image from outside: the input, cut or padded with zeros to the
// 5280 bytes of a document page layout, is given as InternalStyleData (stored and applied, the
// document laid out again), then every getter of the object reads the stored layout. Whatever
// the bytes, the stored forbidden-character lists end inside their fields, the getters answer
// and the document's original layout goes back in afterwards.
#include <algorithm>
#include <cstdint>
#include <memory>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "control/automation/document/page_setup_object.h"
#include "control/document/document_model.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "fuzz/support/edit_engine.h"

namespace {

using namespace vlk;
using fuzz_support::Check;

constexpr char16_t kText[] = u"用紙と余白の設定。\n二行目";
constexpr uint32_t kGet = 2;
constexpr uint32_t kPut = 4;
// The getters of IPageSetup that answer from the layout (DISPIDs 9 to 67 but the paper name's put).
constexpr int32_t kFirstGetter = 9;
constexpr int32_t kLastGetter = 67;

CLayoutStyleSheet& Styles(fuzz_support::EditEngine& engine) {
    CDocumentModel* model = GetDocumentModel(engine.Control());
    Check(model != nullptr && model->GetStyleSheet() != nullptr);
    return *model->GetStyleSheet();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz_support::EditEngine engine(kText);
    static const std::unique_ptr<CDocPageLayout> original = [] {
        auto layout = std::make_unique<CDocPageLayout>();
        Check(Styles(engine).GetDocPageLayout(*layout) != 0);
        return layout;
    }();
    static const plat::ComPtr<kelto::CDispatchPart> setup =
        kelto::AdoptDispatch(new CPageSetupObject(engine.Control()));

    kelto::MacroArray image;
    for (uint32_t i = 0; i < CDocPageLayout::kSize; ++i) image.Slot(static_cast<int32_t>(i)).SetByte(i < size ? data[i] : 0);
    const kelto::CMacroArgSpec bytes = kelto::CMacroArgSpec().SetArray(&image);
    kelto::CMacroArgs put(1);
    const kelto::CMacroArgSpec* const specs[] = {&bytes};
    put.SetFromSpecs(specs);
    kelto::CMacroValue result;
    setup->InvokeByDispid(setup->GetDispidOfName(u"InternalStyleData"), u"InternalStyleData", kPut, put, result);

    auto stored = std::make_unique<CDocPageLayout>();
    Check(Styles(engine).GetDocPageLayout(*stored) != 0);
    const auto ends = [](const char16_t* chars) {
        return std::find(chars, chars + CDocPageLayout::kForbiddenCharsCapacity, u'\0') !=
               chars + CDocPageLayout::kForbiddenCharsCapacity;
    };
    Check(ends(stored->HeadForbiddenChars) && ends(stored->TailForbiddenChars));
    for (int32_t dispid = kFirstGetter; dispid <= kLastGetter; ++dispid) {
        kelto::CMacroArgs none(0);
        kelto::CMacroValue value;
        try {
            setup->InvokeByDispid(dispid, u"", kGet, none, value);
        } catch (const kelto::CMacroException&) {
            // A member of no getter, or one not built, answers with its error.
        }
    }
    Check(Styles(engine).SetDocPageLayout(*original, 1) != 0);
    return 0;
}
