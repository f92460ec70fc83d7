/*
 * Turns the phrases in use into the storages and streams of an album. WriteAlbum walks the entry
 * numbers and lets WriteEntry build one storage per phrase, which converts the text, saves it with
 * its fonts and then asks the snapshotter for a picture of the result. The name read during the
 * conversion travels back up through a reference parameter and is collected in writing order. The
 * name table comes last, because its count and positions are known only once the entries are
 * written. A failure at any step ends the run with false, leaving behind what was already written
 * to the root.
 */
#include "control/automation/kelto/album_writer.h"

#include <algorithm>
#include <array>
#include <initializer_list>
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

// Transacted: what is written below such a storage reaches its parent only through Commit, so a
// storage released without it loses its changes.
constexpr uint32_t kStorageMode =
    plat::STGM_CREATE | plat::STGM_TRANSACTED | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE;
constexpr uint32_t kStreamMode = plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE;
constexpr uint32_t kTextStreamMode = plat::STGM_CREATE | plat::STGM_WRITE | plat::STGM_SHARE_EXCLUSIVE;

// Entry 12 gives "VlAlbEmbed 12". The digits are plain ASCII, so widening them one by one is
// enough.
std::u16string EntryStorageName(uint16_t entry) {
    std::u16string name(kEntryStoragePrefix);
    for (const char digit : std::to_string(entry)) name += static_cast<char16_t>(digit);
    return name;
}

bool CreateStorage(plat::IStorage& parent, const char16_t* name, plat::ComPtr<plat::IStorage>& out) {
    return plat::Succeeded(parent.CreateStorage(name, kStorageMode, out.Out()));
}

// A new stream holding the parts one after the other.
bool WriteStream(plat::IStorage& parent, const char16_t* name, std::initializer_list<std::span<const uint8_t>> parts) {
    plat::ComPtr<plat::IStream> stream;
    if (plat::Failed(parent.CreateStream(name, kStreamMode, stream.Out()))) return false;
    // The running total is checked before a part is written, so the part that would pass the limit
    // is never handed to the stream. A short write counts as a failure too.
    uint64_t total = 0;
    for (const std::span<const uint8_t> part : parts) {
        total += part.size();
        uint32_t written = 0;
        if (total > plat::kMaxStreamSize ||
            plat::Failed(stream->Write(part.data(), static_cast<uint32_t>(part.size()), &written)) ||
            written != part.size()) {
            return false;
        }
    }
    return true;
}

// The passage's text and fonts: the phrase converted into a text store and a font table of its
// own, saved as "DocumentText" and "Font". False when the phrase has no name, cannot be
// converted or a stream cannot be written.
bool WritePassageDocument(plat::IStorage& passage, const CRecordFields& phrases, uint16_t entry, std::u16string& name) {
    CTextStore text(nullptr, 0, false);
    CFontTable fonts(nullptr);
    CPhraseTextReader reader;
    // Fonts met during the conversion go into the local table, and the text refers to them by the
    // ids returned here. The table is captured by reference, so it must outlive the reader.
    const PhraseFontRegistrar registrar = [&fonts](const plat::FontDescription& font) {
        CFontDescription description(font);
        int16_t id = CFontTable::kNoFont;
        return fonts.FindOrAddFont(id, description) ? id : CFontTable::kNoFont;
    };
    if (reader.Open(&phrases, entry, &text, registrar) == 0) return false;
    // The limit passed is 17 units: 16 of name and one for the terminating NUL.
    if (reader.ReadName(name, kMaxNameUnits + 1) == 0 || reader.Convert() == 0) return false;

    plat::ComPtr<plat::IStream> stream;
    if (plat::Failed(passage.CreateStream(kTextStreamName, kTextStreamMode, stream.Out()))) return false;
    CSegmentStream segments;
    bool written = segments.Attach(stream.Get(), false, CSegmentStream::kWriteMode) && text.SaveSegment(segments, 0);
    // Detach stands first so that it runs even when attaching or saving failed; the other way
    // round, the short circuit would skip it.
    written = segments.Detach(true) && written;
    if (!written) return false;
    fonts.ClearUsedMarks(1);
    return fonts.Save(&passage) == 1;
}

// "AlbumSnapshot" with the picture's byte count and bytes; nothing without a picture. (A count
// that does not fit is never written: the stream refuses the bytes first.)
bool WriteSnapshot(plat::IStorage& entry, const std::vector<uint8_t>& picture) {
    if (picture.empty()) return true;
    std::array<uint8_t, sizeof(uint32_t)> count{};
    plat::StoreLittle<uint32_t>(count.data(), static_cast<uint32_t>(picture.size()));
    return WriteStream(entry, kSnapshotStreamName, {count, picture});
}

// Entry i's storage with its passage and picture, committed into the root.
bool WriteEntry(plat::IStorage& root, const CRecordFields& phrases, uint16_t i, const AlbumSnapshotter& snapshot,
                std::u16string& name) {
    plat::ComPtr<plat::IStorage> entry;
    plat::ComPtr<plat::IStorage> passage;
    if (!CreateStorage(root, EntryStorageName(i).c_str(), entry) || !CreateStorage(*entry, kPassageStorageName, passage)) {
        return false;
    }
    // The passage is committed before the snapshotter gets it, and released before the entry's own
    // commit carries it into the root.
    if (!WritePassageDocument(*passage, phrases, i, name) || plat::Failed(passage->Commit(0))) return false;
    const std::vector<uint8_t> picture = snapshot ? snapshot(*passage) : std::vector<uint8_t>();
    passage.Reset();
    return WriteSnapshot(*entry, picture) && plat::Succeeded(entry->Commit(0));
}

std::vector<uint8_t> InfoStreamBytes(int16_t entryCount, const std::vector<std::u16string>& names) {
    std::vector<uint8_t> bytes;
    plat::LittleEndianAppender out(bytes);
    out.Append(kAlbumFormatWord);
    // Through uint16_t first, so that the sign is not extended: -1 would be stored as 0x0000FFFF,
    // not 0xFFFFFFFF.
    out.Append(uint32_t{static_cast<uint16_t>(entryCount)});
    out.Append(uint32_t{0});
    out.Append(uint32_t{0});
    out.Append(static_cast<uint32_t>(names.size()));
    for (size_t position = 0; position < names.size(); ++position) {
        // The buffer starts as 17 zero units and at most 16 are copied, so the last one stays the
        // terminator.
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
            // Unused numbers are skipped without closing the gap in the storage names. With
            // entries 0 and 2 in use out of 3, the storages end in 0 and 2, while the table holds
            // entry count 3, name count 2 and positions 0 and 1.
            if (phrases.HasField(entry) == 0) continue;
            std::u16string name;
            if (!WriteEntry(root, phrases, entry, snapshot, name)) return false;
            names.push_back(std::move(name));
        }
        const std::vector<uint8_t> info = InfoStreamBytes(entryCount, names);
        return WriteStream(root, kInfoStreamName, {info});
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const plat::CException&) {
        return false;
    }
}

}  // namespace vlk
