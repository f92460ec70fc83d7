// Untrusted bytes as an auxiliary file: loaded as an index-entry file and as a page-setup file
// through the conversion library and the handlers, with an owner that reads what it is handed.
// Nothing may crash or stay open, and a refusal is one of the file result codes.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "control/fileio/auxiliary_file.h"
#include "control/fileio/load_save_options.h"
#include "fuzz/common/fuzz_stream.h"
#include "tests/support/temp_folder.h"

namespace {

using kelto::fuzz::Check;

// Reads what it is handed to the end, in pieces.
class ReadingOwner final : public vlk::IAuxFileOwner {
public:
    uint16_t LoadIndexEntries(plat::IStream* data) override {
        char buffer[4096];
        uint32_t read = 0;
        while (plat::Succeeded(data->Read(buffer, sizeof buffer, &read)) && read != 0) {
        }
        return 0;
    }
    uint16_t SaveIndexEntries(plat::IStream*) override { return 4; }
    uint16_t LoadStyles(plat::IStorage* storage, uint32_t, int32_t) override {
        plat::ComPtr<plat::IStream> stream;
        static_cast<void>(storage->OpenStream(u"Styles", plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE, stream.Out()));
        return 0;
    }
    uint16_t SaveStyles(plat::IStorage*, uint32_t) override { return 4; }
};


}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const test_support::TempFolder folder("auxiliary-file-fuzz");
    const std::filesystem::path file = folder.Path() / "input.aux";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) return 0;
    }
    const std::string local = file.string();
    const std::u16string path(local.begin(), local.end());
    const size_t openBefore = plat::TheConversionLibrary().OpenHandleCount();
    ReadingOwner owner;
    for (const int32_t type : {vlk::aux_file_type::kIndexEntries, vlk::aux_file_type::kPageSetups}) {
        vlk::CLoadSaveOptions options;
        options.styleKind = 1;
        vlk::CAuxFile aux;
        aux.Init(&owner);
        const uint16_t result = aux.Load(path, u"", type, 0, &options);
        Check(result != 0 || aux.KeptStorage() != plat::kNoHandle);
        aux.Close();
    }
    Check(plat::TheConversionLibrary().OpenHandleCount() == openBefore);
    return 0;
}
