#pragma once
// Documents for tests of merge-data sources, written through the conversion library: a document
// of a given class and version (by default a version-6 document, "VL Kelto" 6) whose root holds
// record streams given as bytes, above all the text (kind 0x02) and the merge table (kind 0x1F)
// that make a version-6 merge table.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "control/records/record_stream_name.h"
#include "control/records/record_streams.h"
#include "platform/convlib/conversion_library.h"
#include "platform/util/byte_order.h"

namespace test_support {

struct MergeTableSpec {
    std::vector<std::string> names;  // the field records' names (8-bit text)
    std::optional<uint16_t> fieldCount;  // the stored count; the names' count when unset
    std::string separator;           // up to 4 bytes
    bool otherEntryFirst = false;    // a type-2 entry before the definition
};

// The table stream: its length, (another entry,) the definition entry and the field records.
inline std::vector<uint8_t> MergeTableStreamBytes(const MergeTableSpec& spec) {
    std::vector<uint8_t> body(80, 0);
    plat::StoreLittle<uint16_t>(body.data() + 48, spec.fieldCount.value_or(static_cast<uint16_t>(spec.names.size())));
    for (size_t i = 0; i < spec.separator.size() && i < 4; ++i) body[58 + i] = static_cast<uint8_t>(spec.separator[i]);
    for (const std::string& name : spec.names) {
        std::vector<uint8_t> record(32, 0);
        for (size_t i = 0; i < name.size() && i < 18; ++i) record[i] = static_cast<uint8_t>(name[i]);
        body.insert(body.end(), record.begin(), record.end());
    }
    std::vector<uint8_t> bytes(4, 0);
    plat::LittleEndianAppender out(bytes);
    if (spec.otherEntryFirst) {
        out.Append(uint32_t{5});
        out.Append(uint16_t{2});
        for (int i = 0; i < 5; ++i) out.Append(uint16_t{0});
        out.AppendBytes(std::vector<uint8_t>{1, 2, 3, 4, 5});
    }
    out.Append(static_cast<uint32_t>(body.size()));
    out.Append(uint16_t{1});
    for (int i = 0; i < 5; ++i) out.Append(uint16_t{0});
    out.AppendBytes(body);
    plat::StoreLittle<uint32_t>(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return bytes;
}

// A record stream with its u32 length in front of the content.
inline std::vector<uint8_t> LengthPrefixed(const std::vector<uint8_t>& content) {
    std::vector<uint8_t> bytes(4, 0);
    plat::StoreLittle<uint32_t>(bytes.data(), static_cast<uint32_t>(content.size() + 4));
    bytes.insert(bytes.end(), content.begin(), content.end());
    return bytes;
}

struct MergeDocumentSpec {
    std::u16string className = u"VL Kelto";
    uint16_t version = 6;
    std::map<uint16_t, std::vector<uint8_t>> streams;  // record streams by kind, whole
    std::map<std::u16string, std::vector<uint8_t>> namedStreams;
    std::u16string password;
};

// Writes the document at path: true on success.
inline bool WriteMergeDocument(const std::string& path, const MergeDocumentSpec& spec) {
    plat::ConversionLibrary& library = plat::TheConversionLibrary();
    int32_t file = plat::kNoHandle;
    std::u16string widePath(path.begin(), path.end());
    if (plat::Failed(library.OpenFile(widePath, true, file))) return false;
    bool ok = plat::Succeeded(library.SetFileAccess(file, plat::FileAccess::kEdit));
    if (ok && !spec.password.empty()) ok = plat::Succeeded(library.SetPassword(file, spec.password));
    int32_t storage = plat::kNoHandle;
    plat::ClassInformation info;
    plat::ClassInformation target;
    target.className = spec.className;
    target.version = spec.version;
    ok = ok && plat::Succeeded(library.CreateStorage(file, plat::ConverterDescription{u"test", target}, storage, info));
    plat::ComPtr<plat::IStorage> root;
    ok = ok && plat::Succeeded(library.GetStorageInterface(storage, root));
    for (const auto& [kind, bytes] : spec.streams) {
        if (!ok) break;
        const auto stream = vlk::CreateRecordStream(root.Get(), vlk::RecordStreamId::OfKind(kind));
        ok = stream.Get() != nullptr && vlk::WriteRecordBytes(stream.Get(), bytes) == 1;
    }
    for (const auto& [name, bytes] : spec.namedStreams) {
        if (!ok) break;
        plat::IStream* raw = nullptr;
        ok = plat::Succeeded(root->CreateStream(name.c_str(), plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE |
                                                                  plat::STGM_CREATE, &raw));
        const auto stream = plat::ComPtr<plat::IStream>::Attach(ok ? raw : nullptr);
        ok = ok && vlk::WriteRecordBytes(stream.Get(), bytes) == 1;
    }
    ok = ok && plat::Succeeded(library.CommitStorage(storage, u""));
    if (storage != plat::kNoHandle) library.CloseStorage(storage);
    library.CloseFile(file);
    return ok;
}

// The version-6 merge table A, B, C with the records 1/2/3 and 4/5/6, each field ended by the
// old format's paragraph end (0xFE 0x41).
inline MergeDocumentSpec SampleMergeTableDocument() {
    MergeDocumentSpec spec;
    spec.streams[0x1F] = MergeTableStreamBytes({{"A", "B", "C"}});
    std::vector<uint8_t> text;
    for (const char digit : std::string("123456")) {
        text.push_back(static_cast<uint8_t>(digit));
        text.push_back(0xFE);
        text.push_back(0x41);
    }
    spec.streams[vlk::record_stream_kind::kStoredTextBytes] = LengthPrefixed(text);
    return spec;
}

}  // namespace test_support
