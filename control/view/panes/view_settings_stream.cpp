/*
 * Turns view settings into a run of typed, length-prefixed records and back again. Writing stamps
 * one format level on a copy of the settings and emits the blocks in a fixed order, followed by
 * the foreign records and the end marker. Reading dispatches each record by type to its block, and
 * works on copies that reach the caller after the whole run has been accepted. Bytes and records
 * it cannot interpret travel through ViewStateKeptBytes, so a later write can put them back.
 */
#include "control/view/panes/view_settings_stream.h"

#include <algorithm>
#include <array>
#include <limits>

#include "platform/util/byte_order.h"

namespace vlk {
namespace {

constexpr uint16_t kEndMarkerType = 0xFFFF;
constexpr size_t kRecordHeaderSize = 4;

// Levels outside 0 to 2 become 2, so 7 and -1 both give 2 while 1 stays 1.
int32_t SaneLevel(int32_t level) { return level >= 0 && level <= kSettingsExtendedVersion ? level : kSettingsExtendedVersion; }

// A record's header and words, then the bytes kept from an earlier read, all counted in its
// length; kept bytes that would overflow the length are left out.
void WriteRecord(const CSettingsRecord& record, SettingsWriter& writer, const ViewStateKeptBytes* kept) {
    const uint32_t ownSize = record.GetStreamSize() + record.GetExtensionSize();
    const std::vector<uint8_t>* extra = kept != nullptr ? kept->ExtensionOf(record.GetTypeId()) : nullptr;
    // The sum is tested before it is narrowed to 16 bits. With 40 own bytes and 65,500 kept ones
    // the total is 65,540, above 65,535, so the record goes out with its own 40 bytes and a
    // matching length.
    if (extra != nullptr && ownSize + extra->size() > std::numeric_limits<uint16_t>::max()) extra = nullptr;
    writer.Append(record.GetTypeId());
    writer.Append(static_cast<uint16_t>(ownSize + (extra != nullptr ? extra->size() : 0)));
    record.WriteTo(writer);
    record.WriteExtension(writer);
    if (extra != nullptr) writer.AppendBytes(*extra);
}

// The record of a type in the settings, null for a type the settings do not hold.
CSettingsRecord* RecordOfType(CViewSettings& settings, uint16_t type) {
    switch (type) {
        case CGridSettings::kTypeId: return &settings.Grid();
        case CDraftSettings::kTypeId: return &settings.Draft();
        case CImageSettings::kTypeId: return &settings.Image();
        case CViewSettings::kTypeId: return &settings;
        case CViewAuxSettings::kTypeId: return &settings.Aux();
        case CPrintSettings::kTypeId: return &settings.Print();
        // Null is what makes the reader treat a record as foreign, so a type added to the settings
        // needs a case here as well as a write call.
        default: return nullptr;
    }
}

// Keeps the bytes a known record held after its words, in place of those of an earlier read.
void KeepExtension(ViewStateKeptBytes& kept, uint16_t type, std::span<const uint8_t> bytes) {
    auto& list = kept.extensions;
    auto found = std::find_if(list.begin(), list.end(), [type](const ViewStateRecordBytes& item) { return item.type == type; });
    // An empty tail removes the older entry; otherwise the next write would append bytes that the
    // latest record no longer had.
    if (bytes.empty()) {
        if (found != list.end()) list.erase(found);
        return;
    }
    // The insertion may move the list's storage, so the iterator it returns replaces the old one.
    if (found == list.end()) found = list.insert(list.end(), ViewStateRecordBytes{type, {}});
    found->bytes.assign(bytes.begin(), bytes.end());
}

}  // namespace

// The pointer leads into the extensions list and holds until that list is changed.
const std::vector<uint8_t>* ViewStateKeptBytes::ExtensionOf(uint16_t type) const {
    for (const ViewStateRecordBytes& item : extensions) {
        if (item.type == type) return &item.bytes;
    }
    return nullptr;
}

int32_t ViewStateLevelOf(int32_t formatCode) {
    switch (formatCode) {
        case 3:
        case 4:
        case 8:
        case 9:
            return 0;
        case 5:
        case 10:
            return 1;
        default:
            return kSettingsExtendedVersion;
    }
}

void WriteViewSettingsRecords(const CViewSettings& settings, int32_t level, std::vector<uint8_t>& out,
                              const ViewStateKeptBytes* kept) {
    // Stamping the level changes the records, so it is done on a copy and the caller's settings
    // keep their own versions.
    CViewSettings copy(settings);
    copy.version = SaneLevel(level);
    for (CSettingsRecord* record : std::array<CSettingsRecord*, 5>{&copy.Draft(), &copy.Image(), &copy.Grid(),
                                                                    &copy.Aux(), &copy.Print()}) {
        record->version = copy.version;
    }
    SettingsWriter writer(out);
    WriteRecord(copy, writer, kept);
    WriteRecord(copy.Grid(), writer, kept);
    WriteRecord(copy.Draft(), writer, kept);
    WriteRecord(copy.Image(), writer, kept);
    if (copy.version == kSettingsExtendedVersion) WriteRecord(copy.Print(), writer, kept);
    WriteRecord(copy.Aux(), writer, kept);
    if (kept != nullptr) {
        for (const ViewStateRecordBytes& record : kept->foreign) {
            writer.Append(record.type);
            // Foreign records gathered by the reader fit this cast, since their size came from a
            // 16-bit length.
            writer.Append(static_cast<uint16_t>(record.bytes.size()));
            writer.AppendBytes(record.bytes);
        }
    }
    writer.Append(kEndMarkerType);
    writer.Append(uint16_t{0});
}

int32_t ReadViewSettingsRecords(std::span<const uint8_t> bytes, int32_t level, CViewSettings& settings,
                                ViewStateKeptBytes* kept) {
    CViewSettings read(settings);
    // Starting from what is already kept means foreign records of earlier reads stay and new ones
    // follow them. Reading the same bytes twice into one object therefore holds them twice, unless
    // it is cleared in between.
    ViewStateKeptBytes keptRead = kept != nullptr ? *kept : ViewStateKeptBytes{};
    plat::BigEndianReader reader(bytes);
    // Running out of bytes exactly between two records is a normal end, even without a marker; one
    // to three leftover bytes are damage.
    while (reader.Remaining() > 0) {
        if (reader.Remaining() < kRecordHeaderSize) return kViewStreamDamaged;
        const uint16_t type = reader.U16();
        const uint16_t length = reader.U16();
        // The marker is recognised before its length is checked, so neither that length nor
        // anything after it matters.
        if (type == kEndMarkerType) break;
        if (length > reader.Remaining()) return kViewStreamDamaged;
        const std::span<const uint8_t> body = bytes.subspan(reader.Position(), length);
        // The outer reader moves past the whole body at once, so the next header is found
        // correctly however many bytes the record itself consumes.
        if (!reader.Skip(length)) return kViewStreamDamaged;
        CSettingsRecord* record = RecordOfType(read, type);
        if (record == nullptr) {
            if (kept != nullptr) keptRead.foreign.push_back(ViewStateRecordBytes{type, {body.begin(), body.end()}});
            continue;
        }
        record->version = SaneLevel(level);
        // A record too short for its words is passed over, its block unchanged.
        if (body.size() < record->GetStreamSize()) continue;
        // This reader spans the one body, which keeps a record from reading into its neighbour.
        SettingsReader words(body);
        if (!record->ReadFrom(words)) return kViewStreamBadRecord;
        record->ReadExtension(words);
        record->AfterLoad();
        // Whatever lies past the words and extension words is kept. If those end at byte 16 of a
        // 20-byte body, the last 4 bytes are stored.
        if (kept != nullptr) KeepExtension(keptRead, type, body.subspan(words.Position()));
    }
    // Every failure has returned by now, so the caller's objects change here and not halfway
    // through a damaged run.
    settings = read;
    if (kept != nullptr) *kept = std::move(keptRead);
    return kViewStreamOk;
}

}  // namespace vlk
