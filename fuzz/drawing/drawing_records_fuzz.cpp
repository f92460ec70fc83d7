// The simple-drawing record comes from the registry, and the line-style records, figure
// attribute arrays and transition-colour tables from the host's dialogs and macros: any of them
// may hold any values. Restoring the record (SETINITFIGUREDATA), then saving it again, and
// applying the arrays (SETFIGSTYLE, SETFILL, INDEX2, SETFIGATR) either work or end in a runtime
// error; the drawing object never gets a weight it does not draw, its gradation never more than
// the 99 transition colours it holds, and a restore adds no more colours than the record has.
//
// The input: a selection byte (figures selected when odd), then 31 record columns, then a
// line-style record, a figure attribute array and a transition-colour table. A value is a kind
// byte (0 empty, 1 a long of 4 bytes, 2 a double of 8 bytes, 3 a short text, 4 an array of up
// to 7 values, each after a key byte: with the top bit a record key, else an index from -4 to
// 35; 5 nothing more) and its bytes; arrays nest two levels at most.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "fuzz/support/byte_input.h"
#include "library/drawing/drawing_defaults.h"
#include "library/drawing/drawing_record.h"
#include "library/drawing/figure_attribute_records.h"
#include "library/drawing/figure_interior.h"
#include "library/drawing/line_style.h"
#include "library/frame/macro_text_value.h"
#include "library/startup/dialog_data.h"
#include "tests/library/drawing/drawing_host_fixture.h"

namespace {

using kelto::CMacroValue;
using kelto::MacroArray;
using klib::test::Call;
using klib::test::DrawingHost;
using klib::test::Long;
using klib::test::Ref;

using Input = fuzz_support::ByteInput;

// The keys of the line-style and arrow records.
constexpr const char16_t* kKeys[] = {u"LINESTYLE", u"WEIGHT_NO", u"WEIGHT", u"COLOR", u"USERSTYLE", u"STYLE"};

void Check(bool condition) {
    if (!condition) std::abort();
}

void ReadValue(Input& input, CMacroValue& value, int depth) {
    value.Clear();
    switch (input.Byte() % 6) {
    case 1: value.SetLong(static_cast<int32_t>(input.Word(4))); break;
    case 2: {
        const uint64_t bits = input.Word(8);
        double number = 0;
        std::memcpy(&number, &bits, sizeof number);
        value.SetDouble(number);
        break;
    }
    case 3: {
        std::u16string text;
        for (int n = input.Byte() % 9; n > 0; --n) text.push_back(static_cast<char16_t>(u'0' + input.Byte() % 40));
        klib::SetTextValue(value, text);
        break;
    }
    case 4:
        value.MakeArray();
        if (depth < 2) {
            for (int n = input.Byte() % 8; n > 0; --n) {
                const uint8_t key = input.Byte();
                const MacroArray::Key slot = (key & 0x80) != 0 ? MacroArray::Key{std::u16string(kKeys[key % std::size(kKeys)])}
                                                               : MacroArray::Key{static_cast<int32_t>(key % 40) - 4};
                ReadValue(input, value.GetArray()->Slot(slot), depth + 1);
            }
        }
        break;
    default: break;
    }
}

template <class Run>
void Tolerated(Run run) {
    try {
        run();
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();
    }
}

void RunOne(Input& input) {
    DrawingHost host;
    host.selected = input.Byte() % 2;
    host.transitions = {{0, 1}, {50, 2}};

    CMacroValue data;
    data.MakeArray();
    klib::SetTextValue(data.GetArray()->Slot(MacroArray::Key{1}), klib::kSimpleDrawingData);
    CMacroValue& columns = data.GetArray()->Slot(MacroArray::Key{2});
    columns.MakeArray();
    for (int32_t column = 1; column <= 31; ++column) ReadValue(input, columns.GetArray()->Slot(MacroArray::Key{column}), 1);
    const CMacroValue* colours = columns.GetArray()->Find(MacroArray::Key{24});
    const size_t addable = colours && colours->GetType() == kelto::macro_type::kArray ? colours->GetArray()->Count() : 0;
    Tolerated([&] { klib::SaveDialogData(data, klib::DialogKeys::kProfile); });
    const size_t before = host.transitions.size();
    Tolerated([&] { Call(klib::SetInitFigureDataProcedure); });
    Check(host.transitions.size() <= before + addable);
    host.transitions.resize(std::min<size_t>(host.transitions.size(), klib::kMaxTransitionColours));
    Tolerated([&] { Call(klib::SetRegFigureDataProcedure); });

    CMacroValue record;
    CMacroValue figure;
    CMacroValue table;
    ReadValue(input, record, 0);
    ReadValue(input, figure, 0);
    ReadValue(input, table, 0);
    host.SetDouble("border", u"WEIGHT", 0.4);
    const int32_t type = static_cast<int8_t>(input.Byte());
    const int32_t flag = static_cast<int8_t>(input.Byte());
    Tolerated([&] { Call(klib::SetFigStyleProcedure, Ref(record)); });
    Tolerated([&] { Call(klib::SetFillProcedure, Long(type), Ref(figure), Ref(table), Long(flag)); });
    Tolerated([&] { Call(klib::Index2Procedure, Ref(figure), Ref(table), Long(flag), Long(type)); });
    Tolerated([&] { Call(klib::SetFigAtrProcedure, Long(type), Ref(figure), Ref(table), Long(flag), Long(flag)); });
    const double weight = host.StoredDouble("border", u"WEIGHT");
    Check(weight >= 0.0 && weight <= klib::kMaxFigureWeight);
    Check(host.transitions.size() <= static_cast<size_t>(klib::kMaxTransitionColours));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input input{data, size};
    RunOne(input);
    return 0;
}
