/*
 * Moves text styles and their fonts between a style file and the caller's sheet and font table.
 * Load and Save go through Transfer, which lends the caller's two objects to the members and
 * starts the auxiliary file code; LoadStyles and SaveStyles then do the work on the storage as its
 * callbacks. Elements that are neither styles nor fonts travel as a memory copy: LoadStyles fills
 * readElements_, Load promotes it to otherElements_, and SaveStyles puts it back first.
 */
#include "control/styles/text_style_file.h"

#include <array>
#include <string>

#include "control/core/shell/engine_result_codes.h"
#include "control/fileio/file_results.h"
#include "control/styles/font_stream_format.h"
#include "control/styles/font_table.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/style_file_transfer.h"
#include "control/styles/style_record_io.h"
#include "control/styles/style_streams.h"
#include "platform/storage/memory_storage.h"

namespace vlk {
namespace {

namespace fr = file_result;

// The style kind of the text styles in a style file.
constexpr uint32_t kTextStylesKind = 3;

// Each byte becomes one UTF-16 unit, so this suits plain ASCII names only.
std::u16string WideName(std::string_view name) { return {name.begin(), name.end()}; }

// The elements a text-style transfer writes itself.
const std::array<std::u16string, 2>& TransferredElements() {
    static const std::array<std::u16string, 2> names{WideName(style_stream_names::kTextLayoutStyle),
                                                     WideName(kFontStreamName)};
    return names;
}

}  // namespace

CTextStyleFile::CTextStyleFile() = default;

CTextStyleFile::~CTextStyleFile() = default;

uint16_t CTextStyleFile::Transfer(bool save, std::u16string_view path, std::u16string_view password,
                                  CLayoutStyleSheet& styles, CFontTable& fonts) {
    styles_ = &styles;
    fonts_ = &fonts;
    const uint16_t result = save ? WriteStyleFile(file_, *this, path, password, kTextStylesKind)
                                 : ReadStyleFile(file_, *this, path, password, kTextStylesKind);
    // Without this reset a later callback could reach objects of a caller that has gone; with null
    // pointers LoadStyles and SaveStyles answer kNotSupported instead.
    styles_ = nullptr;
    fonts_ = nullptr;
    return result;
}

uint16_t CTextStyleFile::Load(std::u16string_view path, std::u16string_view password, CLayoutStyleSheet& styles,
                              CFontTable& fonts) {
    Close();
    otherElements_.Reset();
    const uint16_t loaded = Transfer(false, path, password, styles, fonts);
    if (loaded != fr::kOk) {
        // LoadStyles may have succeeded before a later step of the read failed, so its copy is
        // dropped here; otherElements_ is already empty, and a following Save carries nothing
        // over.
        readElements_.Reset();
        file_.Close();
        return loaded;
    }
    otherElements_ = std::move(readElements_);
    kept_ = true;
    return fr::kOk;
}

uint16_t CTextStyleFile::Save(std::u16string_view path, std::u16string_view password, CLayoutStyleSheet& styles,
                              CFontTable& fonts) {
    return Transfer(true, path, password, styles, fonts);
}

void CTextStyleFile::Close() {
    file_.Close();
    kept_ = false;
}

uint16_t CTextStyleFile::LoadIndexEntries(plat::IStream*) { return fr::kNotSupported; }

uint16_t CTextStyleFile::SaveIndexEntries(plat::IStream*) { return fr::kNotSupported; }

uint16_t CTextStyleFile::LoadStyles(plat::IStorage* storage, uint32_t styleKind, int32_t) {
    if (styleKind != kTextStylesKind || styles_ == nullptr || fonts_ == nullptr) return fr::kNotSupported;
    if (fonts_->Load(storage) != 1) return fr::kGeneralFailure;
    if (styles_->LoadTextStyleStream(storage, style_stream_format::kCurrentFormat) != engine_result::kOk) {
        return fr::kGeneralFailure;
    }
    plat::ComPtr<plat::IStorage> others;
    // The storage is copied without the two elements named by TransferredElements, since
    // SaveStyles writes those anew.
    if (plat::Failed(plat::CreateMemoryStorage(others.Out())) ||
        plat::Failed(storage->CopyTo(TransferredElements(), others.Get()))) {
        return fr::kNoMemory;
    }
    readElements_ = std::move(others);
    return fr::kOk;
}

uint16_t CTextStyleFile::SaveStyles(plat::IStorage* storage, uint32_t styleKind) {
    if (styleKind != kTextStylesKind || styles_ == nullptr || fonts_ == nullptr) return fr::kNotSupported;
    // The kept elements go in before the styles and fonts. The empty exclusion list is enough
    // because LoadStyles already left those two out of the copy.
    if (otherElements_.Get() != nullptr && plat::Failed(otherElements_->CopyTo({}, storage))) return fr::kGeneralFailure;
    if (styles_->SaveTextLayoutStyles(storage, style_stream_format::kCurrentFormat) != engine_result::kOk) {
        return fr::kGeneralFailure;
    }
    fonts_->MarkAllUsed();
    return fonts_->Save(storage) == 1 ? fr::kOk : fr::kGeneralFailure;
}

}  // namespace vlk
