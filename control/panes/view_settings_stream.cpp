/*
 * Turns view settings into a run of typed, length-prefixed records and back, working on a copy in
 * both directions. Writing stamps the level on the copy's records before their sizes are asked
 * for, which leaves the caller's object alone. Reading fills its copy record by record and assigns
 * it to the target only at the end, so an error midway changes nothing.
 */
#include "control/panes/view_settings_stream.h"

#include <array>

#include "platform/util/byte_order.h"

namespace vlk {
namespace {

constexpr uint16_t kEndMarkerType = 0xFFFF;
constexpr size_t kRecordHeaderSize = 4;

int32_t SaneLevel(int32_t level) { return level >= 0 && level <= kSettingsExtendedVersion ? level : kSettingsExtendedVersion; }

void WriteRecord(const CSettingsRecord& record, SettingsWriter& writer) {
    writer.Append(record.GetTypeId());
    // The length covers the words and the extension together but not the header, and the sum must
    // fit 16 bits. A reader depends on it to step over types it does not hold.
    writer.Append(static_cast<uint16_t>(record.GetStreamSize() + record.GetExtensionSize()));
    record.WriteTo(writer);
    record.WriteExtension(writer);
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
        default: return nullptr;
    }
}

}  // namespace

void WriteViewSettingsRecords(const CViewSettings& settings, int32_t level, std::vector<uint8_t>& out) {
    CViewSettings copy(settings);
    copy.version = SaneLevel(level);
    // The settings object is a record too and got its version above; these five are the parts
    // inside it.
    for (CSettingsRecord* record : std::array<CSettingsRecord*, 5>{&copy.Draft(), &copy.Image(), &copy.Grid(),
                                                                    &copy.Aux(), &copy.Print()}) {
        record->version = copy.version;
    }
    SettingsWriter writer(out);
    WriteRecord(copy, writer);
    WriteRecord(copy.Grid(), writer);
    WriteRecord(copy.Draft(), writer);
    WriteRecord(copy.Image(), writer);
    if (copy.version == kSettingsExtendedVersion) WriteRecord(copy.Print(), writer);
    WriteRecord(copy.Aux(), writer);
    writer.Append(kEndMarkerType);
    writer.Append(uint16_t{0});
}

int32_t ReadViewSettingsRecords(std::span<const uint8_t> bytes, int32_t level, CViewSettings& settings) {
    // Starting from the current settings means a type absent from the bytes keeps its present
    // values, and a repeated type is read again over the earlier one.
    CViewSettings read(settings);
    plat::BigEndianReader reader(bytes);
    while (reader.Remaining() > 0) {
        if (reader.Remaining() < kRecordHeaderSize) return kViewStreamDamaged;
        const uint16_t type = reader.U16();
        const uint16_t length = reader.U16();
        // The marker is tested before the length, so its length is not checked and bytes after it
        // are not looked at.
        if (type == kEndMarkerType) break;
        if (length > reader.Remaining()) return kViewStreamDamaged;
        // The body is taken at the reader's position before the skip moves past it; a record of
        // length 6 takes 10 bytes in all.
        const std::span<const uint8_t> body = bytes.subspan(reader.Position(), length);
        if (!reader.Skip(length)) return kViewStreamDamaged;
        CSettingsRecord* record = RecordOfType(read, type);
        if (record == nullptr) continue;
        // The version must be in place before the reads, because it is the format level the record
        // is read at.
        record->version = SaneLevel(level);
        SettingsReader words(body);
        if (!record->ReadFrom(words)) return kViewStreamBadRecord;
        record->ReadExtension(words);
        record->AfterLoad();
    }
    settings = read;
    return kViewStreamOk;
}

}  // namespace vlk
