/*
 * Gives a list kept in style files its own text stores and font table, both built with a null
 * control, and answers index transfers with a fixed refusal.
 */
#include "control/styles/style_file_stores.h"

#include "control/fileio/file_results.h"
#include "control/styles/font_table.h"
#include "control/textstore/doc_text_stores.h"

namespace vlk {

CStyleFileStores::CStyleFileStores()
    : stores_(std::make_unique<CDocTextStores>(nullptr)), fonts_(std::make_unique<CFontTable>(nullptr)) {}

CStyleFileStores::~CStyleFileStores() = default;

uint16_t CStyleFileStores::LoadIndexEntries(plat::IStream*) { return file_result::kNotSupported; }

uint16_t CStyleFileStores::SaveIndexEntries(plat::IStream*) { return file_result::kNotSupported; }

bool CStyleFileStores::ReadFonts(plat::IStorage* storage) {
    // Emptied before the load, so the former fonts are gone even when it fails.
    fonts_->Clear();
    return fonts_->Load(storage) != 0;
}

}  // namespace vlk
