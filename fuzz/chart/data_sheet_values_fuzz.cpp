// Arbitrary values, types and marks in the data sheet's cells carried into a chart: the sheet
// check, the transfer of each layout kind and the source-name display neither crash nor leave
// the chart or the sheet past their bounds. Errors the members raise are the expected refusals.
#include <cstdint>

#include "chartserver/chart_server.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "fuzz/chart/chart_item_stand_in.h"
#include "fuzz/common/fuzz_check.h"
#include "fuzz/support/byte_input.h"
#include "library/chart/chart_module_state.h"
#include "library/chart/data_sheet_cells.h"
#include "library/chart/data_sheet_display.h"
#include "library/chart/data_sheet_layout.h"
#include "library/chart/data_sheet_state.h"
#include "library/chart/data_sheet_to_chart.h"
#include "library/commands/host_calls.h"
#include "library/file/macro_value_reading.h"
#include "platform/chart/chart_model.h"

namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using Object = plat::ComPtr<kelto::CDispatchPart>;

// The list skips 12 and 14, so those two types are not tried. The entry point takes a byte modulo
// the 17 entries: byte 10 gives type 11, byte 11 gives 13, and byte 17 wraps round to 1.
constexpr int32_t kTypes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 16, 17, 18, 19};

// One value of a fuzz-chosen kind into `target`.
void FuzzValue(fuzz_support::ByteInput& in, const Object& control, CMacroValue& target, int depth) {
    // Clearing first is what makes the default case below yield an empty value, also when the
    // array slot passed in was already filled by an earlier pass.
    target.Clear();
    switch (in.Byte() % 7) {
        // Dividing by 8 gives negative numbers and exact fractions as well as whole ones: 12
        // becomes 1.5 and -1 becomes -0.125.
        case 0: target.SetDouble(static_cast<double>(static_cast<int32_t>(in.Long())) / 8); break;
        case 1: {
            // These characters let a text read as a number ("1e-3"), nearly read as one ("-.e") or
            // hold a character outside ASCII.
            const std::u16string text = in.TextOver(u"0123456789.-ea甲", 12);
            kelto::CMacroString holder;
            holder.AppendChars(text.data(), static_cast<uint32_t>(text.size()));
            target.SetString(holder);
            // The holder is destroyed at the end of this block while the target lives on, so the
            // value takes ownership before then.
            target.TakeOwnership();
            break;
        }
        case 2: target.SetBool(in.Byte() & 1); break;
        case 3: target.SetLong(static_cast<int32_t>(in.Long())); break;
        case 4: target.SetObject(control.Get(), kelto::macro_ref::kAddRef); break;
        case 5:
            target.MakeArray();
            // The depth test ends the recursion: an array made at depth 2 stays empty, so one call
            // builds at most 1 + 4 + 16 = 21 values. Slots 0 to 7 are drawn at random, which
            // leaves gaps and may overwrite an earlier element.
            for (int n = in.Byte() % 5; n > 0 && depth < 2; --n) {
                FuzzValue(in, control, target.GetArray()->Slot(static_cast<int32_t>(in.Byte() % 8)), depth + 1);
            }
            break;
        default: break;  // empty
    }
}

template <typename Work>
void Refusable(Work&& work) {
    try {
        work();
    } catch (const kelto::CMacroException&) {
        // The raised error is cleared so that a refusal in one step does not carry over into the
        // next. Exceptions of other types pass through and count as failures.
        kelto::ResetMacroError();
    }
}

// The list points into the caller's initializer list, which lives until the call returns, so the
// specs must be used within it. The result is dropped; the caller judges the effect on the chart
// and the sheet instead.
void RunProcedure(void (*procedure)(kelto::CMacroArgs&, kelto::CMacroValue&), std::initializer_list<CMacroArgSpec> specs) {
    kelto::CMacroArgs args(static_cast<uint16_t>(specs.size()));
    std::vector<const CMacroArgSpec*> list;
    for (const CMacroArgSpec& spec : specs) list.push_back(&spec);
    args.SetFromSpecs(list);
    CMacroValue result;
    Refusable([&] { procedure(args, result); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::ByteInput in{data, size};
    const Object chart = kchart::CreateChartServerObject(u"VL.Chart.1");
    const Object control = kchart::CreateChartServerObject(u"VL.DataSheet.1");
    const int32_t type = kTypes[in.Byte() % std::size(kTypes)];
    const int32_t count = in.Byte() % 64;
    const uint8_t flags = in.Byte();
    const Object item = kelto::AdoptDispatch(new kelto::fuzz::CChartItemStandIn(chart, (flags & 4) ? 5 : 1));
    kelto::RegisterProcedureLibrary(item);
    klib::SetActiveChart(*item);
    const Object group = klib::ObjectMemberOf(*chart, u"MainGroup");
    klib::PutLongMember(*group, u"TYPE", type);
    CMacroValue sheetValue;
    static_cast<void>(klib::GetPropertyByName(*control, u"WorkSheets", sheetValue, CMacroArgSpec().SetLong(1)));
    const Object sheet = klib::ObjectOf(sheetValue);
    // The cap bounds the time a long input can take. Cells start within rows 1 to 24 and columns 1
    // to 40.
    for (int ops = 0; in.size > 0 && ops < 400; ++ops) {
        const int32_t row = in.Byte() % 24 + 1;
        const int32_t column = in.Byte() % 40 + 1;
        const uint8_t what = in.Byte() % 4;
        // A refusal ends this one operation; the loop goes on from wherever the input then stands.
        Refusable([&] {
            if (what == 0) {
                klib::SetCellPattern(*klib::CellAt(*sheet, row, column), klib::kLinkedCellPattern);
                return;
            }
            CMacroValue value;
            FuzzValue(in, control, value, 0);
            // Kind 1 writes a single cell; kinds 2 and 3 write a block of up to 8 rows by 3
            // columns, which reaches row 31 and column 42 at the furthest.
            const Object block = what == 1 ? klib::CellAt(*sheet, row, column)
                                           : klib::RangeAt(*sheet, row, column, row + in.Byte() % 8, column + in.Byte() % 3);
            if (what == 3) {
                static_cast<void>(klib::PutPropertyByName(*block, u"xvlValue", CMacroArgSpec().SetLong(in.Byte() % 2 + 1),
                                                          CMacroArgSpec().SetValueRef(&value)));
            } else {
                static_cast<void>(klib::PutPropertyByName(*block, u"Value", CMacroArgSpec().SetValueRef(&value)));
            }
        });
    }
    RunProcedure(klib::SetDataToChartProcedure,
                 {CMacroArgSpec().SetObject(control.Get()), CMacroArgSpec().SetLong(count), CMacroArgSpec().SetLong(0),
                  CMacroArgSpec().SetLong((flags & 1) ? 1 : 0), CMacroArgSpec().SetBool(flags & 2)});
    // The bound must hold whether the transfer finished or was refused partway, since RunProcedure
    // reports neither.
    kelto::fuzz::Check(klib::GetSeriesCount(*group) <= static_cast<int32_t>(plat::chart::kMaxSeries));
    RunProcedure(klib::DisplayAsSourceNameProcedure, {CMacroArgSpec().SetObject(sheet.Get()), CMacroArgSpec().SetLong(1)});
    RunProcedure(klib::DisplayAsCharacterProcedure, {CMacroArgSpec().SetObject(sheet.Get()), CMacroArgSpec().SetLong(1)});
    const Object end = klib::ObjectMemberOf(*sheet, u"End");
    kelto::fuzz::Check(end && klib::LongMemberOf(*end, u"RowNo") <= 4001 && klib::LongMemberOf(*end, u"ColumnNo") <= 256);
    // The fuzzer runs many inputs in one process, so the active chart, the sheet state and the
    // library are dropped here to keep one input from affecting the next.
    klib::ReleaseActiveChart();
    klib::ReleaseDataSheetState();
    kelto::ClearProcedureLibraries();
    return 0;
}
