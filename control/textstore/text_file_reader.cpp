#include "control/textstore/text_file_reader.h"

#include <cstdint>

#include "control/textstore/plain_text_import.h"
#include "control/textstore/text_store.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

using ImportFn = int32_t (*)(plat::IStream*, CTextStore*, int32_t, bool);

// Imports the data in front of the store's text, then deletes the old text, so that a failed
// import leaves the old text (the import takes back what it inserted before it raises).
void ReplaceStoreText(plat::IStream* data, CTextStore* store, ImportFn import) {
    if (data == nullptr || store == nullptr) throw plat::CArchiveException(plat::CArchiveException::genericException);
    const int32_t oldUnits = store->GetCount() - 1;  // the end-of-text unit stays
    const int32_t inserted = import(data, store, 0, false);
    if (oldUnits > 0 && store->DeleteChars(inserted, oldUnits) != oldUnits) {
        static_cast<void>(store->DeleteChars(0, inserted));  // back to the old text as far as it goes
        throw plat::CMemoryException();
    }
}

}  // namespace

void ReadTextIntoStore(plat::IStream* data, CTextStore* store) { ReplaceStoreText(data, store, &ImportTextStream); }

void ReadHtmlTextIntoStore(plat::IStream* data, CTextStore* store) {
    ReplaceStoreText(data, store, [](plat::IStream* stream, CTextStore* into, int32_t pos, bool) {
        return ImportHtmlTextStream(stream, into, pos);
    });
}

void ReadLinkText1(plat::IStream* data, CTextStore* store) { ReplaceStoreText(data, store, &ImportCsvLines); }

void ReadLinkText2(plat::IStream* data, CTextStore* store) { ReplaceStoreText(data, store, &ImportCsvTabs); }

}  // namespace vlk
