// Bytes from outside read as RTF into a text store and a font table, as the open of an RTF
// file reads them. Nothing may crash or hang, and the result is one of the reader's three.
#include <cstdint>
#include <cstdlib>

#include "control/rtf/rtf_import.h"
#include "control/styles/font_table.h"
#include "control/textstore/text_store.h"
#include "platform/storage/ole_moniker.h"
#include "platform/storage/storage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vlk;
    plat::ComPtr<plat::IStream> stream;
    if (plat::Failed(plat::CreateMemoryStream(stream.Out()))) return 0;
    uint32_t written = 0;
    if (plat::Failed(stream->Write(data, static_cast<uint32_t>(size), &written)) ||
        plat::Failed(stream->Seek(0, plat::STREAM_SEEK_SET, nullptr))) {
        return 0;
    }
    CTextStore store(nullptr, 0, false);
    CFontTable fonts(nullptr);
    const int32_t result = ImportRtf(stream.Get(), store, fonts);
    if (result != kRtfImported && result != kRtfImportNoMemory && result != kRtfImportBadData) std::abort();
    return 0;
}
