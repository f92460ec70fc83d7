// The font table's stream "Font": saving the used fonts, loading a document's fonts and
// merging another document's fonts.
#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#include "control/fileio/storage_calls.h"
#include "control/styles/font_id_remap_table.h"
#include "control/styles/font_stream_format.h"
#include "control/styles/font_table.h"
#include "control/textstore/buf_stream_writer.h"
#include "platform/base/exceptions.h"
#include "platform/com/unknown.h"

namespace vlk {

namespace {

constexpr uint32_t kCreateStreamMode = plat::STGM_CREATE | plat::STGM_SHARE_EXCLUSIVE | plat::STGM_WRITE;
constexpr uint32_t kOpenStreamMode = plat::STGM_SHARE_EXCLUSIVE | plat::STGM_READ;

enum class FontStreamRead { kAbsent, kFailed, kOtherVersion, kRead };

// The fonts of the storage's "Font" stream.
FontStreamRead ReadStorageFonts(plat::IStorage* storage, std::vector<StoredFont>& fonts) {
    plat::ComPtr<plat::IStream> stream;
    const plat::HRESULT opened = OpenStorageStream(storage, kFontStreamName, kOpenStreamMode, stream.Out());
    if (opened == plat::STG_E_FILENOTFOUND) return FontStreamRead::kAbsent;
    if (plat::Failed(opened)) return FontStreamRead::kFailed;
    try {
        return ReadFontStream(stream.Get(), fonts) ? FontStreamRead::kRead : FontStreamRead::kOtherVersion;
    } catch (const plat::CException&) {
        return FontStreamRead::kFailed;
    } catch (const std::bad_alloc&) {
        return FontStreamRead::kFailed;
    }
}

}  // namespace

int32_t CFontTable::Save(plat::IStorage* storage) {
    uint32_t marked = 0;
    for (uint32_t index = 0; index < entries_.GetCount(); ++index) {
        if (entries_.GetObjectAt(index)->IsUsed()) ++marked;
    }
    // The count written is the number of entries that follow it.
    const uint32_t count = std::min(static_cast<uint32_t>(std::max(usedCount_, 0)), marked);
    if (count == 0) {
        return RemoveElementIfPresent(storage, kFontStreamName) ? 1 : 0;
    }
    plat::ComPtr<plat::IStream> stream;
    // A failed write leaves no stream behind; memory failures are write failures.
    const auto failed = [&] {
        const bool created = static_cast<bool>(stream);
        stream.Reset();
        // clean-up after a failed write, which is what is reported
        if (created) static_cast<void>(DestroyStorageElement(storage, kFontStreamName));
        return 0;
    };
    try {
        if (plat::Failed(CreateLibraryStream(storage, kFontStreamName, kCreateStreamMode, false, stream.Out()))) {
            return 0;
        }
        CBufStreamWriter writer(stream.Get());
        WriteFontStreamHeader(writer, static_cast<uint16_t>(count));
        uint32_t written = 0;
        for (uint32_t index = 0; index < entries_.GetCount() && written < count; ++index) {
            uint16_t id = 0;
            const CFontEntry* entry = entries_.GetObjectAt(index, &id);
            if (!entry->IsUsed()) continue;
            WriteStoredFont(writer, id, entry->Description);
            ++written;
        }
        writer.Detach();
    } catch (const plat::CException&) {
        return failed();
    } catch (const std::bad_alloc&) {
        return failed();
    }
    return 1;
}

int32_t CFontTable::Load(plat::IStorage* storage) {
    std::vector<StoredFont> fonts;
    switch (ReadStorageFonts(storage, fonts)) {
        case FontStreamRead::kAbsent:
            return 1;
        case FontStreamRead::kRead:
            if (!fonts.empty()) break;
            [[fallthrough]];
        default:
            return 0;
    }
    // The fonts go into a table of their own first, so that running out of memory leaves this
    // one as it was. A font whose id is negative or already taken is skipped; any other refused
    // add is memory.
    CFontTable loaded(owner_);
    try {
        for (const StoredFont& font : fonts) {
            const int16_t id = static_cast<int16_t>(font.id);
            if (id < 0 || loaded.GetCount() >= kMaxEntries || loaded.entries_.Contains(static_cast<uint16_t>(id))) {
                continue;
            }
            if (!loaded.AddEntryWithId(id, font.description)) return 0;
        }
    } catch (const plat::CMemoryException&) {
        return 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
    Clear();
    std::swap(entries_, loaded.entries_);
    std::swap(keyIndex_, loaded.keyIndex_);
    return 1;
}

int32_t CFontTable::MergeFrom(plat::IStorage* storage, CIdRemapTable& remap) {
    remap.Clear();
    std::vector<StoredFont> fonts;
    switch (ReadStorageFonts(storage, fonts)) {
        case FontStreamRead::kFailed:
            return 0;
        case FontStreamRead::kRead:
            break;
        default:
            return 1;
    }
    if (!remap.Reserve(static_cast<uint32_t>(fonts.size()))) return 0;
    try {
        CWString key;
        for (const StoredFont& font : fonts) {
            ComposeKey(font.description.FaceName(), font.description.StyleName(), key);
            int16_t id = kNoFont;
            // A font that cannot be found or added leaves the merge without a mapping for it.
            if (!FindOrAddEntry(id, font.description, key.View()) || !remap.Add(font.id, static_cast<uint16_t>(id))) {
                return 0;
            }
        }
    } catch (const plat::CMemoryException&) {
        return 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

}  // namespace vlk
