/*
 * Saves the HTML settings to a stream of their own in the document's storage and loads them back.
 * The stream holds two leading numbers, then items made of a kind, a length and a value, and an
 * end kind. HtmlStringOf and HtmlNumberOf map a kind to its field for both directions, so writer
 * and reader share one numbering. Items at their default are left out, and with none to write the
 * stream is removed. Loading works on a copy and replaces the caller's settings only when the end
 * kind is reached.
 */
#include "control/document/html_settings_stream.h"

#include <limits>

#include "control/core/shell/engine_result_codes.h"
#include "control/document/further_stream_io.h"
#include "control/fileio/stream_values.h"
#include "platform/com/unknown.h"

namespace vlk {

namespace {

// Lies outside the item kinds 1 to 7, so the reader cannot take it for an item.
constexpr uint16_t kHtmlEndKind = 0xFFFF;
constexpr uint16_t kHtmlKindCount = 7;

// The string of a string kind (1, 2, 5, 6), else null.
template <class Settings>
auto* HtmlStringOf(Settings& settings, uint16_t kind) {
    switch (kind) {
        case 1: return &settings.backImageFileName;
        case 2: return &settings.backImageFileURL;
        case 5: return &settings.savePath;
        case 6: return &settings.uploadURL;
        // The cast gives this null the same pointer type as the other returns, which the deduced
        // return type requires. That type is const for the writer's settings and mutable for the
        // reader's.
        default: return static_cast<decltype(&settings.savePath)>(nullptr);
    }
}

// The value of a numeric kind (3, 4, 7), else null.
template <class Settings>
auto* HtmlNumberOf(Settings& settings, uint16_t kind) {
    switch (kind) {
        case 3: return &settings.saveKind;
        case 4: return &settings.uploadKind;
        case 7: return &settings.expressKind;
        default: return static_cast<decltype(&settings.saveKind)>(nullptr);
    }
}

// An empty string or a number equal to 1 counts as absent. The number is dereferenced untested, so
// kind must be 1 to 7, each of which has a field.
bool IsHtmlItemPresent(const CHtmlSettings& settings, uint16_t kind) {
    if (const std::u16string* text = HtmlStringOf(settings, kind)) return !text->empty();
    return *HtmlNumberOf(settings, kind) != 1;
}

[[nodiscard]] bool WriteHtmlItem(plat::IStream* stream, const CHtmlSettings& settings, uint16_t kind) {
    if (const std::u16string* text = HtmlStringOf(settings, kind)) {
        // Keeps the byte count, two per unit, within 32 bits.
        if (text->size() > std::numeric_limits<uint32_t>::max() / 2) return false;
        const auto units = static_cast<uint32_t>(text->size());
        uint32_t written = 0;
        // A string's length counts units, not bytes, while a number's is always 4. A savePath of 3
        // units is written as kind 5, length 3 and 6 bytes of text, 12 bytes in all.
        return WriteStreamU16(stream, kind) == 1 && WriteStreamU32(stream, units) == 1 &&
               plat::Succeeded(WriteStreamWideChars(stream, text->data(), units, &written)) && written == units;
    }
    return WriteStreamU16(stream, kind) == 1 && WriteStreamU32(stream, 4) == 1 &&
           WriteStreamU32(stream, static_cast<uint32_t>(*HtmlNumberOf(settings, kind))) == 1;
}

[[nodiscard]] bool WriteHtmlItems(plat::IStream* stream, const CHtmlSettings& settings) {
    if (WriteStreamU32(stream, 1) != 1 || WriteStreamU32(stream, 1) != 1) return false;
    for (uint16_t kind = 1; kind <= kHtmlKindCount; ++kind) {
        if (IsHtmlItemPresent(settings, kind) && !WriteHtmlItem(stream, settings, kind)) return false;
    }
    // The end kind is followed by a zero length, like an empty item. The loader stops at the kind
    // and does not read that length.
    return WriteStreamU16(stream, kHtmlEndKind) == 1 && WriteStreamU32(stream, 0) == 1 &&
           plat::Succeeded(stream->Commit(0));
}

// One item after its kind; false for bad data.
[[nodiscard]] bool ReadHtmlItem(plat::IStream* stream, uint16_t kind, CHtmlSettings& settings) {
    uint32_t length = 0;
    if (ReadStreamU32(stream, &length) != 1) return false;
    if (std::u16string* text = HtmlStringOf(settings, kind)) {
        // the units must be in the stream before anything is allocated for them
        if (length > further_streams::BytesLeft(stream) / 2) return false;
        text->assign(length, u'\0');
        uint32_t read = 0;
        return plat::Succeeded(ReadStreamWideChars(stream, text->data(), length, &read)) && read == length;
    }
    int32_t* number = HtmlNumberOf(settings, kind);
    uint32_t value = 0;
    // A number must be exactly 4 long; the null test covers kinds without a field.
    if (number == nullptr || length != 4 || ReadStreamU32(stream, &value) != 1) return false;
    *number = static_cast<int32_t>(value);
    return true;
}

}  // namespace

int32_t SaveHtmlSettings(const CHtmlSettings& settings, const CDocElementInfo& info, plat::IStorage* storage) {
    bool anyPresent = false;
    for (uint16_t kind = 1; kind <= kHtmlKindCount; ++kind) anyPresent = anyPresent || IsHtmlItemPresent(settings, kind);
    // Nothing to store means no stream, and an older one must go, or the next load would bring its
    // values back.
    if (!anyPresent) return further_streams::RemoveOld(storage, kHtmlSettingsStreamName);
    plat::ComPtr<plat::IStream> stream;
    if (const int32_t created = further_streams::CreateStamped(info, storage, kHtmlSettingsStreamName, stream);
        created != engine_result::kOk) {
        return created;
    }
    const bool written = WriteHtmlItems(stream.Get(), settings);
    // The stream is let go before EndWriting works on the storage. EndWriting is called after a
    // failed write too and is told of it.
    stream.Reset();
    return further_streams::EndWriting(storage, kHtmlSettingsStreamName,
                                       written ? engine_result::kOk : engine_result::kWriteFailed);
}

int32_t LoadHtmlSettings(CHtmlSettings& settings, plat::IStorage* storage) {
    plat::ComPtr<plat::IStream> stream;
    const plat::HRESULT opened = further_streams::OpenToRead(storage, kHtmlSettingsStreamName, stream);
    // A missing stream is what saving leaves when no item is present, so it is a success that
    // changes nothing.
    if (opened == plat::STG_E_FILENOTFOUND) return engine_result::kOk;
    if (plat::Failed(opened)) return engine_result::kRequiredStreamAbsent;
    uint32_t first = 0;
    uint32_t second = 0;
    if (ReadStreamU32(stream.Get(), &first) != 1 || ReadStreamU32(stream.Get(), &second) != 1) {
        return engine_result::kBadData;
    }
    // Starts from the caller's values, so a kind missing from the stream keeps what the caller
    // had. On bad data the copy is dropped and settings stay whole.
    CHtmlSettings read = settings;
    for (;;) {
        uint16_t kind = 0;
        if (ReadStreamU16(stream.Get(), &kind) != 1) return engine_result::kBadData;
        if (kind == kHtmlEndKind) break;
        // Kinds may come in any order; for a repeated one the last value stands.
        if (kind == 0 || kind > kHtmlKindCount || !ReadHtmlItem(stream.Get(), kind, read)) return engine_result::kBadData;
    }
    settings = std::move(read);
    return engine_result::kOk;
}

}  // namespace vlk
