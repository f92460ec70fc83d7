#include "control/automation/kelto/album_writer.h"

#include <algorithm>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "control/records/phrase_text_reader.h"
#include "control/records/record_fields.h"
#include "control/styles/font_table.h"
#include "control/textstore/segment_stream.h"
#include "control/textstore/text_store.h"
#include "platform/base/exceptions.h"
#include "platform/com/unknown.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

constexpr char16_t kInfoStreamName[] = u"VlAlbumInfo";
constexpr char16_t kPassageStorageName[] = u"AlbumNvData";
constexpr char16_t kTextStreamName[] = u"DocumentText";
constexpr char16_t kSnapshotStreamName[] = u"AlbumSnapshot";
constexpr std::u16string_view kEntryStoragePrefix = u"VlAlbEmbed ";
// A name fills at most this many units of its record, before the terminating NUL.
constexpr size_t kMaxNameUnits = kAlbumNameBytes / 2 - 1;

constexpr uint32_t kStorageMode =
    plat::STGM_CREATE | plat::STGM_TRANSACTED | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE;
constexpr uint32_t kStreamMode = plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE;
constexpr uint32_t kTextStreamMode = plat::STGM_CREATE | plat::STGM_WRITE | plat::STGM_SHARE_EXCLUSIVE;

std::u16string EntryStorageName(uint16_t entry) {
    std::u16string name(kEntryStoragePrefix);
    for (const char digit : std::to_string(entry)) name += static_cast<char16_t>(digit);
    return name;
}

bool CreateStorage(plat::IStorage& parent, const char16_t* name, plat::ComPtr<plat::IStorage>& out) {
    return plat::Succeeded(parent.CreateStorage(name, kStorageMode, out.Out()));
}

bool WriteStream(plat::IStorage& parent, const char16_t* name, std::span<const uint8_t> bytes) {
    plat::ComPtr<plat::IStream> stream;
    if (plat::Failed(parent.CreateStream(name, kStreamMode, stream.Out()))) return false;
    uint32_t written = 0;
    return bytes.size() <= plat::kMaxStreamSize &&
           plat::Succeeded(stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written)) &&
           written == bytes.size();
}

// The passage's text and fonts: the phrase converted into a text store and a font table of its
// own, saved as "DocumentText" and "Font". False when the phrase has no name, cannot be
// converted or a stream cannot be written.
bool WritePassageDocument(plat::IStorage& passage, const CRecordFields& phrases, uint16_t entry, std::u16string& name) {
    CTextStore text(nullptr, 0, false);
    CFontTable fonts(nullptr);
    CPhraseTextReader reader;
    const PhraseFontRegistrar registrar = [&fonts](const plat::FontDescription& font) {
        CFontDescription description(font);
        int16_t id = CFontTable::kNoFont;
        return fonts.FindOrAddFont(id, description) ? id : CFontTable::kNoFont;
    };
    if (reader.Open(&phrases, entry, &text, registrar) == 0) return false;
    if (reader.ReadName(name, kMaxNameUnits + 1) == 0 || reader.Convert() == 0) return false;

    plat::ComPtr<plat::IStream> stream;
    if (plat::Failed(passage.CreateStream(kTextStreamName, kTextStreamMode, stream.Out()))) return false;
    CSegmentStream segments;
    bool written = segments.Attach(stream.Get(), false, CSegmentStream::kWriteMode) && text.SaveSegment(segments, 0);
    written = segments.Detach(true) && written;
    if (!written) return false;
    fonts.ClearUsedMarks(1);
    return fonts.Save(&passage) == 1;
}

// "AlbumSnapshot" with the block's bytes; nothing for a null block.
bool WriteSnapshot(plat::IStorage& entry, const plat::GlobalBlock& block) {
    if (!block) return true;
    const std::vector<uint8_t> picture = block.Bytes();
    if (picture.size() > plat::kMaxStreamSize - sizeof(uint32_t)) return false;
    std::vector<uint8_t> bytes;
    bytes.reserve(sizeof(uint32_t) + picture.size());
    plat::LittleEndianAppender out(bytes);
    out.Append(static_cast<uint32_t>(picture.size()));
    out.AppendBytes(picture);
    return WriteStream(entry, kSnapshotStreamName, bytes);
}

// Entry i's storage with its passage and picture, committed into the root.
bool WriteEntry(plat::IStorage& root, const CRecordFields& phrases, uint16_t i, const AlbumSnapshotter& snapshot,
                std::u16string& name) {
    plat::ComPtr<plat::IStorage> entry;
    plat::ComPtr<plat::IStorage> passage;
    if (!CreateStorage(root, EntryStorageName(i).c_str(), entry) || !CreateStorage(*entry, kPassageStorageName, passage)) {
        return false;
    }
    if (!WritePassageDocument(*passage, phrases, i, name) || plat::Failed(passage->Commit(0))) return false;
    const plat::GlobalBlock picture = snapshot ? snapshot(*passage) : plat::GlobalBlock();
    passage.Reset();
    return WriteSnapshot(*entry, picture) && plat::Succeeded(entry->Commit(0));
}

std::vector<uint8_t> InfoStreamBytes(int16_t entryCount, const std::vector<std::u16string>& names) {
    std::vector<uint8_t> bytes;
    plat::LittleEndianAppender out(bytes);
    out.Append(kAlbumFormatWord);
    out.Append(uint32_t{static_cast<uint16_t>(entryCount)});
    out.Append(uint32_t{0});
    out.Append(uint32_t{0});
    out.Append(static_cast<uint32_t>(names.size()));
    for (size_t position = 0; position < names.size(); ++position) {
        std::vector<uint16_t> units(kAlbumNameBytes / 2, 0);
        const std::u16string& name = names[position];
        std::copy_n(name.begin(), std::min(name.size(), kMaxNameUnits), units.begin());
        out.AppendInts(std::span<const uint16_t>(units));
        out.Append(static_cast<uint32_t>(position));
        out.Append(uint32_t{0});
        out.Append(uint32_t{0});
    }
    return bytes;
}

}  // namespace

bool WriteAlbum(plat::IStorage& root, const CRecordFields& phrases, int16_t entryCount, const AlbumSnapshotter& snapshot) {
    try {
        std::vector<std::u16string> names;
        for (int32_t i = 0; i < entryCount; ++i) {
            const auto entry = static_cast<uint16_t>(i);
            if (phrases.HasField(entry) == 0) continue;
            std::u16string name;
            if (!WriteEntry(root, phrases, entry, snapshot, name)) return false;
            names.push_back(std::move(name));
        }
        return WriteStream(root, kInfoStreamName, InfoStreamBytes(entryCount, names));
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const plat::CException&) {
        return false;
    }
}

}  // namespace vlk
