// Arbitrary calls of the document's format and setup objects (numbering formats and a level
// item, footnote and page-reference formats, default indent and tab stops, correction setup) by
// DISPID, on an engine with a short laid-out text. The input is a run of calls:
//   byte 0: the object (modulo 7; for the level item, byte 1 is the level from 1);
//   byte 1 (or 2): the DISPID, modulo the object's members, from 1;
//   then the call's shape and arguments (support/decoded_call.h), except that an argument whose
//   type byte is 6 is a Value array of up to four arrays of up to four arguments each, and 7 an
//   array of up to 48 doubles (position lists).
// Whatever the calls, the numbering keeps 1 to 14 levels, the stop lists hold at most 32
// positions, the corrector at most 64 units, and the caret stays within the body text.
#include <cstdint>
#include <memory>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_value.h"
#include "common/runtime/macro_error.h"
#include "control/automation/document/vireon_document.h"
#include "control/automation/formats/correction_setup.h"
#include "control/core/shell/undo_journal.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/links/footnote_manager.h"
#include "control/links/numbering_settings.h"
#include "control/links/page_ref_manager.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "fuzz/support/call_arguments.h"
#include "fuzz/support/edit_engine.h"
#include "platform/base/exceptions.h"

namespace {

using namespace vlk;
using fuzz_support::Check;

constexpr char16_t kText[] = u"第一の段落\n二つ目の段落には少し長い文を置く。\n最後";
constexpr size_t kMaxCalls = 48;
constexpr int32_t kObjectCount = 7;
constexpr int32_t kLevelObject = 1;
// The members of each object, DISPIDs from 1.
constexpr int32_t kMemberCounts[kObjectCount] = {12, 5, 7, 6, 6, 6, 6};
constexpr const char16_t* kDocumentMembers[kObjectCount] = {u"NumberingFormats", nullptr,         u"FootnoteFormat",
                                                            u"PageReferFormat",  u"IndentSetup",  u"TabSetup",
                                                            u"CorrectionSetup"};
constexpr uint32_t kMaxStops = 32;

kelto::CDispatchPart* ObjectOf(kelto::CDispatchPart& part, const char16_t* name, kelto::CMacroValue& holder,
                               uint32_t flags, kelto::CMacroArgs& args) {
    holder.Clear();
    part.InvokeByDispid(part.GetDispidOfName(name), name, flags, args, holder);
    return holder.GetType() == kelto::macro_type::kObject ? dynamic_cast<kelto::CDispatchPart*>(holder.GetObject())
                                                          : nullptr;
}

void ReadValueArgument(fuzz_support::Reader& in, kelto::CMacroValue& slot) {
    const uint8_t type = in.Byte();
    if (type % 8 == 6) {
        slot.MakeArray();
        const uint8_t levels = in.Byte() % 5;
        for (int32_t i = 0; i < levels; ++i) {
            kelto::CMacroValue& level = slot.GetArray()->Slot(i);
            level.MakeArray();
            const uint8_t values = in.Byte() % 5;
            for (int32_t j = 0; j < values; ++j) fuzz_support::ReadArgument(in, level.GetArray()->Slot(j));
        }
    } else if (type % 8 == 7) {
        slot.MakeArray();
        const uint8_t count = in.Byte() % 49;
        for (int32_t i = 0; i < count; ++i) slot.GetArray()->Slot(i).SetDouble(static_cast<int8_t>(in.Byte()) * 2.5);
    } else {
        fuzz_support::ReadArgument(in, slot);
    }
}

void CheckState(fuzz_support::EditEngine& engine, const CVireonDocument& document) {
    CDocumentModel* model = GetDocumentModel(engine.Control());
    Check(model != nullptr);
    CNumberingSettings* numbering = model->GetNumberingSettings(1);
    Check(numbering == nullptr || (numbering->GetLevelCount() >= 1 && numbering->GetLevelCount() <= kNumberingLevels));
    auto layout = std::make_unique<CDocPageLayout>();
    Check(model->GetStyleSheet()->GetDocPageLayout(*layout) == 1);
    Check(layout->Stop2Count <= kMaxStops && layout->Body.TabCount <= kMaxStops);
    CCorrectionSetup setup;
    Check(!document.GetCorrectionSetup(setup) || setup.corrector.size() <= CCorrectionSetup::kMaxCorrector);
    const CTextPos& pos = engine.Caret().GetPosition();
    Check(pos.TextId != CTextPos::kBodyText || (pos.CharIndex >= -1 && pos.CharIndex <= engine.TextLength()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz_support::EditEngine engine(kText);
    static CVireonDocument* const made = new CVireonDocument(engine.Control());
    static const plat::ComPtr<kelto::CDispatchPart> document = kelto::AdoptDispatch(made);
    static const auto defaultLayout = [] {
        auto layout = std::make_unique<CDocPageLayout>();
        Check(GetDocumentModel(engine.Control())->GetStyleSheet()->GetDocPageLayout(*layout) == 1);
        return layout;
    }();
    // Each input starts from the text, the settings and the stops as they first were.
    CDocumentModel* model = GetDocumentModel(engine.Control());
    if (CUndoJournal* journal = engine.Control().GetUndoJournal()) journal->Clear();
    engine.SetText(kText);
    Check(engine.Edit().ResetEditing() == 1);
    Check(model->GetStyleSheet()->SetDocPageLayout(*defaultLayout, 1) == 1);
    Check(model->GetNumberingSettings(0)->LoadDefaults() == 1);
    Check(model->GetFootnoteSettings(0)->LoadDefaults(0) == 1);
    Check(model->GetPageReferSettings(0)->LoadDefaults());

    fuzz_support::Reader in(data, size);
    for (size_t call = 0; call < kMaxCalls && !in.Empty(); ++call) {
        const int32_t object = in.Byte() % kObjectCount;
        kelto::CMacroValue holder;
        kelto::CMacroArgs none(0);
        kelto::CDispatchPart* part = nullptr;
        if (object == kLevelObject) {
            kelto::CMacroValue formats;
            kelto::CDispatchPart* collection =
                ObjectOf(*document, u"NumberingFormats", formats, kelto::invoke_flag::kPropertyGet, none);
            kelto::CMacroArgs index(1);
            index.GetItemAt(0)->SetShort(1 + in.Byte() % kNumberingLevels);
            part = collection != nullptr ? ObjectOf(*collection, u"Item", holder, kelto::invoke_flag::kMethod, index) : nullptr;
        } else {
            part = ObjectOf(*document, kDocumentMembers[object], holder, kelto::invoke_flag::kPropertyGet, none);
        }
        Check(part != nullptr);
        const int32_t dispid = 1 + in.Byte() % kMemberCounts[object];
        constexpr uint32_t kCallKinds[] = {kelto::invoke_flag::kMethod, kelto::invoke_flag::kPropertyGet,
                                           kelto::invoke_flag::kPropertyPut, kelto::invoke_flag::kMethodOrGet};
        const uint8_t shape = in.Byte();
        const auto count = static_cast<uint16_t>((shape >> 2) & 3);
        kelto::CMacroArgs args(count);
        for (uint32_t i = 0; i < count; ++i) ReadValueArgument(in, *args.GetItemAt(i));
        kelto::CMacroValue result;
        try {
            part->InvokeByDispid(dispid, u"", kCallKinds[shape & 3], args, result);
        } catch (const kelto::CMacroException&) {
            kelto::ResetMacroError();
        } catch (const plat::COleException&) {
        }
        CheckState(engine, *made);
    }
    return 0;
}
