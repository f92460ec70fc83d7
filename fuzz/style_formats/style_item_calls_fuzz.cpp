// Untrusted calls of a style format object's setters: SetStyleItem with its 51 arguments given
// in any position and of any type (numbers, texts, arrays), SetIndent and the named-member
// array of Unit, on a style of the document and one of a style file. Whatever is given, a
// setter either stores a record whose tab count holds at most 32 positions or refuses and
// keeps the record it had, and every attribute reads afterwards.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/runtime/macro_array.h"
#include "control/automation/formats/style_format.h"
#include "control/automation/formats/style_formats.h"
#include "control/document/document_model.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/text_layout_style.h"
#include "fuzz/support/call_arguments.h"
#include "fuzz/support/decoded_call.h"
#include "fuzz/support/edit_engine.h"

namespace {

using namespace vlk;
using fuzz_support::Check;
using fuzz_support::Reader;

constexpr uint32_t kStyleItemArgs = 51;
constexpr int32_t kMostCalls = 16;
constexpr const char16_t* kUnitNames[] = {u"CharSize", u"CharSpace", u"BaseShift", u"Indent",
                                          u"LineSpacing", u"ParaSpace", u"Tab", u"Other"};

CStyleFormat* MakeStyle(CStyleFormats& formats, const char16_t* name, int32_t type) {
    CTextLayoutStyle record{};
    ResetTextLayoutStyle(record);
    record.Kind = static_cast<uint8_t>(type);
    uint16_t id = 0;
    CLayoutStyleSheet* sheet = formats.Sheet();
    if (sheet == nullptr || sheet->AddTextStyle(record, name, &id, CLayoutStyleSheet::kAnyStyleId) != 0) return nullptr;
    StyleFormatEntry entry;
    return formats.FindEntry(id, entry) ? formats.FindOrCreateItem(entry) : nullptr;
}

// Runs the call; false when the runtime raised an error for its arguments.
bool Invoke(CStyleFormat& style, int32_t dispid, uint32_t flags, kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    return fuzz_support::InvokeCall(style.DispatchPart(), dispid, flags, args, result);
}

void CallOnce(CStyleFormat& style, Reader& in) {
    const CTextLayoutStyle before = style.Record();
    kelto::CMacroValue result;
    bool setter = true;
    switch (in.Byte() % 3) {
        case 0: {
            kelto::CMacroArgs args(kStyleItemArgs);
            for (uint8_t given = in.Byte() % 12; given > 0; --given) {
                // An argument given twice takes the later value.
                kelto::CMacroValue& slot = *args.GetItemAt(in.Byte() % kStyleItemArgs);
                slot.Clear();
                fuzz_support::ReadArgument(in, slot);
            }
            if (!Invoke(style, 62, kelto::invoke_flag::kMethod, args, result)) return;
            break;
        }
        case 1: {
            kelto::CMacroArgs args(5);
            for (uint32_t i = 0; i < 5; ++i) fuzz_support::ReadArgument(in, *args.GetItemAt(i));
            if (!Invoke(style, 66, kelto::invoke_flag::kMethod, args, result)) return;
            break;
        }
        default: {
            kelto::CMacroArgs args(1);
            kelto::CMacroValue& units = *args.GetItemAt(0);
            units.MakeArray();
            for (uint8_t given = in.Byte() % 8; given > 0; --given) {
                kelto::CMacroValue& slot = units.GetArray()->Slot(std::u16string(kUnitNames[in.Byte() % 8]));
                slot.Clear();
                fuzz_support::ReadArgument(in, slot);
            }
            if (!Invoke(style, 64, kelto::invoke_flag::kPropertyPut, args, result)) return;
            setter = false;
            break;
        }
    }
    const CTextLayoutStyle& after = style.Record();
    Check(after.TabCount <= 32 || after.TabCount == 0xFF);
    if (setter && result.ToLong() != 0) Check(EqualTextLayoutStyleFields(before, after));
}

void ReadAll(CStyleFormat& style) {
    for (int32_t dispid = 3; dispid <= 67; ++dispid) {
        if (dispid == 62 || dispid == 63 || dispid == 66) continue;
        kelto::CMacroArgs none(0);
        kelto::CMacroValue value;
        Check(Invoke(style, dispid, kelto::invoke_flag::kPropertyGet, none, value));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz_support::EditEngine engine(u"段落の書式");
    CLayoutStyleSheet& sheet = *GetDocumentModel(engine.Control())->GetStyleSheet();
    Reader in(data, size);
    for (const int32_t kind : {CStyleFormats::kDocumentKind, CStyleFormats::kStyleFileKind}) {
        auto* formats = new CStyleFormats(engine.Control(), kind, nullptr);
        const plat::ComPtr<kelto::CDispatchPart> formatsRef = kelto::AdoptDispatch(formats);
        CStyleFormat* style = MakeStyle(*formats, u"試験", 1 + (in.Byte() & 1));
        Check(style != nullptr);
        const plat::ComPtr<kelto::CDispatchPart> held = style->GetDispatch();
        for (int32_t call = 0; call < kMostCalls && !in.Empty(); ++call) CallOnce(*style, in);
        ReadAll(*style);
        formats->ReleaseItems();
    }
    sheet.ClearTextStyles();
    return 0;
}
