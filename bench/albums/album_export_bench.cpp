// A phrase file of 100 entries, each holding about 120 characters of Japanese text, made into an
// album file: through the phrase-file object of a document control as a host makes it (each
// passage's first page drawn by an auxiliary control, the album written to disk and committed),
// and its album layout alone, written into a storage in memory without pictures. The figures
// are milliseconds per album.
#include <benchmark/benchmark.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/macro_string.h"
#include "control/automation/kelto/album_writer.h"
#include "control/automation/kelto/phrase_file.h"
#include "control/automation/kelto/phrase_file_load.h"
#include "control/records/record_fields.h"
#include "host/control/control_container.h"
#include "platform/registry/registry.h"
#include "platform/storage/memory_storage.h"
#include "platform/util/file_io.h"
#include "platform/util/growable_buffer.h"
#include "platform/util/local_file.h"
#include "platform/util/utf16_string.h"
#include "tests/support/phrase_file_bytes.h"

namespace {

constexpr int kEntries = 100;

// 100 entries named 定型文1 ... in code page 932, each a sentence repeated to about 120 characters.
std::vector<uint8_t> SamplePhraseFile() {
    const std::string name = "\x92\xE8\x8C\x5E\x95\xB6";  // 定型文
    const std::string sentence = "\x96\x7B\x93\xFA\x82\xCD\x90\xB0\x82\xEA\x82\xC5\x82\xB7\x81\x42";  // 本日は晴れです。
    test_support::PhraseFileSpec spec;
    for (int i = 0; i < kEntries; ++i) {
        std::string text;
        for (int n = 0; n < 15; ++n) text += sentence;
        spec.phrases.push_back({name + std::to_string(i + 1), text});
    }
    return test_support::PhraseFileBytes(spec);
}

class BenchFolder {
public:
    BenchFolder() { folderOk_ = plat::MakeTemporaryFolder("bench-album-", &path_) == 0; }
    ~BenchFolder() { static_cast<void>(plat::RemoveFolderTree(path_)); }
    bool Ok() const { return folderOk_; }
    std::string File(const char* name) const { return path_ + "/" + name; }

private:
    std::string path_;
    bool folderOk_ = false;
};

void BM_AlbumOf100EntriesThroughThePhraseFileObject(benchmark::State& state) {
    plat::Registry registry;  // in memory: the built-in defaults make the window
    plat::Registry* previous = plat::InstallRegistry(&registry);
    std::ostream events(nullptr);
    plat::HRESULT error = plat::S_OK;
    std::unique_ptr<khost::CControlContainer> container =
        khost::CControlContainer::Create(u"VL.KeltoBCtrl.1", 1024, 768, events, error);
    const BenchFolder folder;
    const std::string phrases = folder.File("phrases.stk");
    if (!container || container->Control() == nullptr || !folder.Ok() ||
        plat::ReplaceFileAtomically(phrases, SamplePhraseFile(), plat::NewFileAccess::Private) != 0) {
        state.SkipWithError("no control or no phrase file");
        plat::InstallRegistry(previous);
        return;
    }
    auto* made = new vlk::CPhraseFile(*container->Control());
    const plat::ComPtr<kelto::CDispatchPart> phraseFile = kelto::AdoptDispatch(made);
    const std::u16string phrasePath = plat::Utf8ToUtf16(phrases);
    const std::u16string albumPath = plat::Utf8ToUtf16(folder.File("phrases.alb"));
    for (auto _ : state) {
        kelto::CMacroArgs args(2);
        args.GetItemAt(0)->SetString(kelto::CMacroString::ConstructFromWide(phrasePath.c_str()));
        args.GetItemAt(1)->SetString(kelto::CMacroString::ConstructFromWide(albumPath.c_str()));
        kelto::CMacroValue result;
        phraseFile->InvokeByDispid(phraseFile->GetDispidOfName(u"ConvertToAlbumFile"), u"ConvertToAlbumFile",
                                   kelto::invoke_flag::kMethod, args, result);
        if (result.ToLong() != 0) {
            state.SkipWithError("the album was not written");
            break;
        }
    }
    container.reset();
    plat::InstallRegistry(previous);
}
BENCHMARK(BM_AlbumOf100EntriesThroughThePhraseFileObject)->Unit(benchmark::kMillisecond);

void BM_AlbumLayoutOf100EntriesWithoutPictures(benchmark::State& state) {
    const BenchFolder folder;
    const std::string phrases = folder.File("phrases.stk");
    const std::unique_ptr<plat::GrowableBuffer> buffer = plat::GrowableBuffer::Create();
    vlk::CRecordFields fields;
    int16_t entryCount = 0;
    if (!folder.Ok() || plat::ReplaceFileAtomically(phrases, SamplePhraseFile(), plat::NewFileAccess::Private) != 0 ||
        fields.Attach(buffer.get(), false) != 1 || vlk::LoadPhraseFile(phrases, fields, entryCount) != 0) {
        state.SkipWithError("no phrase file");
        return;
    }
    for (auto _ : state) {
        plat::ComPtr<plat::IStorage> root;
        if (plat::Failed(plat::CreateMemoryStorage(root.Out())) || !vlk::WriteAlbum(*root, fields, entryCount, nullptr)) {
            state.SkipWithError("the album was not written");
            break;
        }
    }
    fields.Detach();
}
BENCHMARK(BM_AlbumLayoutOf100EntriesWithoutPictures)->Unit(benchmark::kMillisecond);

}  // namespace
