// The current character's Field read by name with the caret on page 500 of the generated sample
// text: argument 1 with a date field at the caret (the answer a new field object each time),
// 0 on plain text there (no field: the answer empty). The figure is microseconds a read.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/editing/page_500_caret.h"
#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/automation/document/current_character.h"
#include "control/editing/edit_caret.h"
#include "control/editing/text_pos.h"
#include "control/fieldhandlers/clock_field_handler.h"
#include "control/fieldhandlers/value_field_data.h"
#include "control/textstore/text_store.h"

namespace {

void BM_CurrentCharacterFieldOnPage500(benchmark::State& state) {
    vlk::CEditPublic* root = bench_support::CaretOnPage500(state);
    if (root == nullptr) return;
    const bool withField = state.range(0) != 0;
    if (withField) {
        // Four plain characters from the caret on become the field, in the first run only: the
        // shared document keeps it for the later ones.
        static int32_t fieldAt = -1;
        if (fieldAt < 0) {
            vlk::CTextStore* body = &bench_support::SampleDocument::Generated()->Body();
            const auto plain = [body](int32_t from) {
                for (int32_t k = 0; k < 4; ++k) {
                    const char16_t unit = body->GetChar(from + k);
                    if (unit < 0x20 || (unit >= 0xD800 && unit < 0xE000)) return false;
                }
                return true;
            };
            int32_t at = root->GetCaret().GetCharIndex();
            while (at < body->GetCount() - 4 && !plain(at)) ++at;
            vlk::CTextPos start;
            start.CharIndex = at;
            vlk::CDateFieldSettings date;
            date.InputWay = vlk::kInputWayStored;
            vlk::CDateFieldHandler handler(*root, start, nullptr);
            if (handler.SetOverSpan(date, at + 4) == 0) {
                state.SkipWithError(
                    ("no date field could be made at the caret: " + std::to_string(handler.GetRefusal())).c_str());
                return;
            }
            fieldAt = at;
        }
        if (root->GetCaret().MoveToCharIndexQuiet(fieldAt) == 0) {
            state.SkipWithError("the caret could not go to the date field");
            return;
        }
    }
    auto* character = new vlk::CCurrentCharacter(root->GetControl());
    const plat::ComPtr<kelto::CDispatchPart> held = kelto::AdoptDispatch(character);
    kelto::CDispatchPart& part = character->DispatchPart();
    const int32_t dispid = part.GetDispidOfName(u"Field");
    for (auto _ : state) {
        kelto::CMacroArgs args(0);
        kelto::CMacroValue result;
        part.InvokeByDispid(dispid, u"Field", 2, args, result);
        if (kelto::IsObjectValue(result, 2) != withField) {
            state.SkipWithError("the field object did not answer as the caret's text says");
            return;
        }
        result.Clear();
    }
    state.SetLabel(withField ? "date field at the caret" : "plain text at the caret");
}
BENCHMARK(BM_CurrentCharacterFieldOnPage500)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
