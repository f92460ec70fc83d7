// 10,000 command reports recorded into statements: runs of three countable commands that merge,
// numeric commands whose arguments alternate, text input that joins up to its limit, and plain
// commands. The whole recording should take well under 100 ms.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "library/macros/macro_recorder.h"
#include "tests/library/macros/record_editor_fake.h"

namespace {

void RecordTenThousandReports(benchmark::State& state) {
    kelto::CMacroValue none;
    none.MakeArray();
    kelto::CMacroValue size;
    size.MakeArray();
    kelto::CMacroValue text;
    text.MakeArray();
    text.GetArray()->Slot(kelto::MacroArray::Key{1}).SetString(kelto::CMacroString::ConstructRepeated(u'あ', 40));
    for (auto _ : state) {
        klib::CMacroRecorder recorder;
        klib::test::CRecordEditorFake editor;
        klib::test::CStatementMakerFake maker;
        maker.kinds = {{301, klib::record_kind::kCountable}, {222, klib::record_kind::kNumeric}};
        for (int32_t i = 0; i < 10000; ++i) {
            switch (i % 8) {
            case 0:
            case 1:
            case 2:
                recorder.Record(editor, maker, 301, none);
                break;
            case 3:
            case 4:
                size.GetArray()->Slot(kelto::MacroArray::Key{1}).SetLong(10 + i % 3);
                recorder.Record(editor, maker, 222, size);
                break;
            case 5:
            case 6:
                recorder.Record(editor, maker, klib::record_command::kTextInput, text);
                break;
            default:
                recorder.Record(editor, maker, 900, none);
                break;
            }
        }
        benchmark::DoNotOptimize(editor.lines.size());
    }
}
BENCHMARK(RecordTenThousandReports)->Unit(benchmark::kMillisecond);

}  // namespace
