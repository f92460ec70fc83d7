/*
 * Chooses the channel for index and style files and passes each transfer on to the owner, or to
 * the legacy conversion for index files of version 3 or 4. A channel query comes first and the
 * matching transfer follows. The style handler takes the style kind from the load and save
 * options, while the index handler depends on the code recorded by its last load query.
 */
#include "control/fileio/auxiliary_format_handlers.h"

#include "control/fileio/file_results.h"
#include "control/fileio/format_codes.h"
#include "control/fileio/legacy_conversion.h"
#include "control/fileio/load_save_options.h"

namespace vlk {

namespace {

namespace fr = file_result;

// The style kinds that a style file moves: 1 to 6 are read, 1 to 3 written.
constexpr uint32_t kFirstStyleKind = 1;
constexpr uint32_t kLastSavedStyleKind = 3;
constexpr uint32_t kLastLoadedStyleKind = 6;
// The kind a document of version 7 or 8 is read as: its document view styles.
constexpr uint32_t kDocumentViewStylesKind = 4;

constexpr int32_t kIndexDataCodes[] = {format_code::kText};
// For the two document versions a place in this list is not enough: LoadFromStorage also requires
// the document view styles kind.
constexpr int32_t kStyleLoadCodes[] = {format_code::kVersion7, format_code::kVersion8, format_code::kStyleFile};
constexpr int32_t kStyleSaveCodes[] = {format_code::kVersion7, format_code::kVersion8, format_code::kStyleFile};

}  // namespace

uint16_t CIndexFileHandler::LoadChannel(int32_t code, uint32_t) {
    // LoadFromPath goes by this record and ignores its own code argument.
    recordedCode_ = code;
    if (code == format_code::kVersion3 || code == format_code::kVersion4) return converter_channel::kPath;
    if (code == format_code::kText) return converter_channel::kData;
    // Every remaining code lands here, including the plain type code 23, for which the storage
    // load succeeds without moving anything.
    return converter_channel::kStorage;
}

uint16_t CIndexFileHandler::SaveChannel(int32_t code, uint32_t, CLoadSaveOptions*) {
    return ChannelForCodes(code, kIndexDataCodes, converter_channel::kData);
}

uint16_t CIndexFileHandler::LoadFromStorage(plat::IStorage*, int32_t, uint32_t, CLoadSaveOptions*) {
    // The owner is not called, so its entries stay as they were although the load reports success.
    return fr::kOk;
}

uint16_t CIndexFileHandler::LoadFromData(plat::IStream* data, int32_t, uint32_t, CLoadSaveOptions*) {
    return options_.owner != nullptr ? options_.owner->LoadIndexEntries(data) : fr::kNotSupported;
}

uint16_t CIndexFileHandler::LoadFromPath(std::u16string_view path, int32_t, uint32_t loadFlags,
                                         CLoadSaveOptions* options) {
    // The record starts at -1, so a path load without an earlier channel query is refused.
    if (recordedCode_ != format_code::kVersion3 && recordedCode_ != format_code::kVersion4) return fr::kNotSupported;
    const int32_t kind = recordedCode_ == format_code::kVersion3 ? legacy_kind::kVersion3 : legacy_kind::kVersion4;
    // The handler passes itself along, because the conversion delivers its intermediate form back
    // through it.
    return LegacyLoad({*this, Converter(), options}, path, options_.password, kind, loadFlags);
}

uint16_t CIndexFileHandler::SaveToData(plat::IStream* data, int32_t, uint32_t, CLoadSaveOptions*) {
    return options_.owner != nullptr ? options_.owner->SaveIndexEntries(data) : fr::kNotSupported;
}

uint16_t CStyleFileHandler::LoadChannel(int32_t code, uint32_t) {
    return ChannelForCodes(code, kStyleLoadCodes, converter_channel::kStorage);
}

uint16_t CStyleFileHandler::SaveChannel(int32_t code, uint32_t, CLoadSaveOptions*) {
    return ChannelForCodes(code, kStyleSaveCodes, converter_channel::kStorage);
}

uint16_t CStyleFileHandler::LoadFromStorage(plat::IStorage* storage, int32_t code, uint32_t, CLoadSaveOptions* options) {
    // Missing options give kind 0, which lies below the first valid kind and is refused by the
    // range check.
    const uint32_t kind = options != nullptr ? options->styleKind : 0;
    if (options_.owner == nullptr || kind < kFirstStyleKind || kind > kLastLoadedStyleKind) return fr::kNotSupported;
    // A document holds no style file's parts.
    if (code != format_code::kStyleFile && kind != kDocumentViewStylesKind) return fr::kNotSupported;
    // The code goes along with the kind so that the owner can tell a document from a style file.
    return options_.owner->LoadStyles(storage, kind, code);
}

uint16_t CStyleFileHandler::SaveToStorage(plat::IStorage* storage, int32_t, uint32_t, CLoadSaveOptions* options) {
    const uint32_t kind = options != nullptr ? options->styleKind : 0;
    // The upper limit is lower than for a load: kind 4 can be read but is refused here.
    if (options_.owner == nullptr || kind < kFirstStyleKind || kind > kLastSavedStyleKind) return fr::kNotSupported;
    return options_.owner->SaveStyles(storage, kind);
}

}  // namespace vlk
