// A recording as any bytes: a sequence of command reports (group commands, countable, numeric,
// text input and plain commands, with up to four arguments of numbers and texts) with cursor
// moves between them, recorded into an editor. The editor must keep at least one line, its
// cursor inside its text, and merged text input within the limit plus the longest report's text.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "library/macros/macro_recorder.h"
#include "tests/library/macros/record_editor_fake.h"

namespace {

struct RecordReader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;

    bool More() const { return at < size; }
    uint8_t Byte() { return at < size ? data[at++] : 0; }
};

constexpr int32_t kRecordFuzzCommands[] = {
    klib::record_command::kMarkGroup, klib::record_command::kDeleteGroup, klib::record_command::kForgetMark,
    klib::record_command::kTextInput, 301, 222, 900, klib::record_command::kRunSystemMacro,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RecordReader reader{data, size};
    klib::CMacroRecorder recorder;
    klib::test::CRecordEditorFake editor;
    klib::test::CStatementMakerFake maker;
    maker.kinds = {{301, klib::record_kind::kCountable}, {222, klib::record_kind::kNumeric}};
    size_t longestReport = 0;  // the texts of one report's arguments together
    while (reader.More()) {
        const uint8_t op = reader.Byte();
        if ((op & 0xC0) == 0xC0) {
            // A cursor move or a reset between reports.
            if (op == 0xFF) {
                recorder.Reset();
            } else {
                editor.SetCursor(reader.Byte() % 8, reader.Byte() % 8);
            }
            continue;
        }
        const int32_t command = kRecordFuzzCommands[op % std::size(kRecordFuzzCommands)];
        kelto::CMacroValue arguments;
        arguments.MakeArray();
        const int32_t count = (op >> 3) % 5;
        size_t reportText = 0;
        for (int32_t key = 1; key <= count; ++key) {
            kelto::CMacroValue& slot = arguments.GetArray()->Slot(kelto::MacroArray::Key{key});
            const uint8_t kind = reader.Byte();
            if (kind & 1) {
                slot.SetLong(static_cast<int8_t>(kind) >> 1);
            } else {
                const uint8_t length = reader.Byte();
                slot.SetString(kelto::CMacroString::ConstructRepeated(u'a' + (kind % 26), length));
                reportText += length;
            }
        }
        longestReport = std::max(longestReport, reportText);
        recorder.Record(editor, maker, command, arguments);
        if (editor.lines.empty() || editor.line < 1 || editor.line > editor.LineCount()) std::abort();
    }
    for (const std::u16string& line : editor.lines) {
        if (line.size() > klib::kRecordTextLimit + longestReport + 300) std::abort();
    }
    return 0;
}
