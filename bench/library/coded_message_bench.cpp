// A coded message as the message boxes get it: GetErrorMessage by name on a message-file object
// holding seven libraries (the most it takes), the code served by the last, its two placeholders
// put and its lines read. The figure is microseconds per code; the libraries are loaded and their
// headers read before the timing starts, as they stay after a first message.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "common/runtime/macro_array.h"
#include "library/errors/err_msg_file.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "platform/util/utf16_string.h"
#include "tests/library/errors/message_library_builder.h"

namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

void BM_GetCodedMessage(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "coded_message_bench";
    std::filesystem::create_directories(folder);
    const auto filePart = kelto::AdoptDispatch(new klib::CErrMsgFile);
    auto* file = static_cast<klib::CErrMsgFile*>(filePart->GetOuterObject());
    for (uint16_t group = 1; group <= klib::CErrMsgFile::kMaxFiles; ++group) {
        klib::test::MessageLibraryBuilder library;
        library.Group(group).Caption(1, 1, "C確認").Buttons(10, {{1, {1}}});
        for (uint16_t number = 1; number <= 200; ++number) {
            library.Message(uint32_t{group} << 16 | number, 2, 10, "ファイル「」を保存しますか。\r\n変更は件あります。",
                            {{"File", 10}, {"Count", 36}});
        }
        const std::filesystem::path path = folder / ("library" + std::to_string(group) + ".tbl");
        library.WriteTo(path.string());
        static_cast<void>(file->AddFile(plat::Utf8ToUtf16(path.string())));
    }
    const int32_t code = static_cast<int32_t>(uint32_t{klib::CErrMsgFile::kMaxFiles} << 16 | 150);
    CMacroValue values;
    values.MakeArray();
    klib::SetTextValue(values.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(u"File")}), u"報告書.qkd");
    values.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(u"Count")}).SetLong(12);
    static_cast<void>(file->CreateMessage(code));  // loads every library and reads its header
    for (auto _ : state) {
        CMacroValue found;
        static_cast<void>(klib::CallMethodByName(*filePart, u"GetErrorMessage", &found, CMacroArgSpec().SetLong(code)));
        const auto message = kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(found.GetObject()));
        if (!message) {
            state.SkipWithError("no message");
            break;
        }
        static_cast<void>(klib::PutPropertyByName(*message, u"PlaceFolder", CMacroArgSpec().SetArray(values.GetArray())));
        CMacroValue lines;
        static_cast<void>(klib::GetPropertyByName(*message, u"Message", lines));
        benchmark::DoNotOptimize(lines.GetArray());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_GetCodedMessage)->Unit(benchmark::kMicrosecond);

}  // namespace
