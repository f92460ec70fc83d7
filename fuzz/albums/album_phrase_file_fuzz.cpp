// Reads arbitrary bytes as a phrase file and writes its album into a storage in memory, as the
// phrase-file object does (without the pictures): the read ends with one of its results, and an
// album that is written holds its name table with one name for each entry storage.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "control/automation/kelto/album_results.h"
#include "control/automation/kelto/album_writer.h"
#include "control/automation/kelto/phrase_file_load.h"
#include "control/records/record_fields.h"
#include "fuzz/common/fuzz_file.h"
#include "fuzz/common/fuzz_stream.h"
#include "platform/storage/memory_storage.h"
#include "platform/text/font_fixed_service.h"
#include "platform/text/font_service.h"
#include "platform/util/byte_order.h"
#include "platform/util/growable_buffer.h"

namespace {

using kelto::fuzz::Check;

const std::string& PhrasePath() {
    static const kelto::fuzz::RunFolder folder("fuzz-album-");
    static const std::string path = folder.Path() + "/phrases.stk";
    return path;
}

// The elements of the album's root: entry storages and the name table.
void CheckAlbum(plat::IStorage& root) {
    std::vector<plat::StatStg> elements;
    Check(plat::Succeeded(root.EnumElements(&elements)));
    uint32_t entries = 0;
    for (const plat::StatStg& element : elements) entries += element.type == plat::STGTY_STORAGE ? 1 : 0;
    plat::ComPtr<plat::IStream> info;
    Check(plat::Succeeded(root.OpenStream(u"VlAlbumInfo", plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE, info.Out())));
    uint8_t head[20] = {};
    uint32_t read = 0;
    Check(plat::Succeeded(info->Read(head, sizeof head, &read)) && read == sizeof head);
    Check(plat::LoadLittle<uint32_t>(head) == vlk::kAlbumFormatWord);
    Check(plat::LoadLittle<uint32_t>(head + 16) == entries);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static plat::FixedFontService fonts;
    static const plat::ScopedFontService scope(fonts);
    kelto::fuzz::WriteFile(PhrasePath(), data, size);
    const std::unique_ptr<plat::GrowableBuffer> buffer = plat::GrowableBuffer::Create();
    vlk::CRecordFields phrases;
    Check(phrases.Attach(buffer.get(), false) == 1);
    int16_t entryCount = 0;
    const int32_t loaded = vlk::LoadPhraseFile(PhrasePath(), phrases, entryCount);
    Check(loaded == vlk::album_result::kOk || loaded == vlk::album_result::kNotAPhraseFile ||
          loaded == vlk::album_result::kNoPhrases || loaded == vlk::album_result::kNoPhraseRecord);
    if (loaded != vlk::album_result::kOk) return 0;
    Check(entryCount != 0);
    plat::ComPtr<plat::IStorage> root;
    Check(plat::Succeeded(plat::CreateMemoryStorage(root.Out())));
    if (vlk::WriteAlbum(*root, phrases, entryCount, nullptr)) CheckAlbum(*root);
    phrases.Detach();
    return 0;
}
