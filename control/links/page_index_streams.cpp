// The page index's stream "PageIndexLink" (and its copy form), the entries read back from a
// paste, the index text files and the index file's reference.

#include <algorithm>
#include <new>
#include <string>

#include "control/core/shell/engine_result_codes.h"
#include "control/fileio/file_references.h"
#include "control/links/link_stream_io.h"
#include "control/links/page_index_manager.h"
#include "platform/text/code_page_932.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace result = engine_result;

namespace {

constexpr uint16_t kFirstVersion = 1;
constexpr uint16_t kSecondVersion = 2;
constexpr uint16_t kIndexEndTag = 0xFFFF;
constexpr uint16_t kFixedTag = 0;
constexpr uint16_t kWordTag = 1;
constexpr uint16_t kReadingTag = 2;
// The fixed part holds slot 2, position 4, number 4, parent 4 and level 2 bytes, 16 together. With
// the 6 bytes of sequence number and length, and the tags and lengths around the parts, an empty
// word and reading make the 40 bytes of kRecordOverhead.
constexpr uint16_t kFixedLength = 16;
// The bytes of a record besides its word and reading.
constexpr uint32_t kRecordOverhead = 40;
// Bytes kept of a word or a reading read from an index text line.
constexpr size_t kMaxIndexTextBytes = 64;

void AppendUnits(plat::BigEndianAppender& out, const std::u16string& units) {
    for (const char16_t unit : units) out.Append(static_cast<uint16_t>(unit));
}

std::u16string ReadUnits(plat::BigEndianReader& r, uint32_t bytes) {
    std::u16string units;
    const uint32_t n = bytes / 2;
    for (uint32_t i = 0; i < n && r.Ok(); ++i) {
        const auto unit = static_cast<char16_t>(r.U16());
        // Units past the 64th are still read but not kept, so that the reader ends behind the
        // field: 131 bytes give 65 units read, 64 kept and one odd byte skipped.
        if (units.size() < PageIndexEntry::kMaxUnits) units += unit;
    }
    if (bytes % 2 != 0) static_cast<void>(r.Skip(1));  // an odd byte is skipped with the units
    return units;
}

// The entries of a stream in stream order: 1, -21, -2.
int32_t ParseEntries(std::span<const uint8_t> bytes, std::vector<PageIndexEntry>& out) {
    plat::BigEndianReader r(bytes);
    LinkStreamHead head;
    if (!ReadLinkStreamHead(r, head)) return result::kBadData;
    if (head.version0 != kFirstVersion || head.version1 != kSecondVersion) return result::kUnsupportedVersion;
    const uint16_t count = head.count;  // the records themselves tell where they end
    // Refuses a count the data cannot hold before any record is read: 119 bytes left hold at most
    // two records of 40, so a count of 3 fails.
    if (!r.Ok() || count > r.Remaining() / kRecordOverhead) return result::kBadData;
    for (uint16_t i = 0; i < count; ++i) {
        const size_t start = r.Position();
        r.U16();  // the sequence number
        const uint32_t length = r.U32();
        // The length counts from the sequence number, so 6 of its bytes are already read; the
        // check against 40 comes first and keeps length - 6 from wrapping.
        if (!r.Ok() || length < kRecordOverhead || length - 6 > r.Remaining()) return result::kBadData;
        PageIndexEntry entry;
        if (r.U16() != kFixedTag || r.U16() != kFixedLength) return result::kBadData;
        r.U16();  // the slot: slots are given anew
        entry.pos = r.I32();
        entry.number = r.I32();
        entry.parent = r.I32();
        entry.level = r.U16();
        if (r.U16() != kWordTag) return result::kBadData;
        entry.word = ReadUnits(r, r.U32());
        bool skipped = false;
        const uint16_t tag = r.U16();
        const uint16_t tagLength = r.U16();
        if (tag == kIndexEndTag && tagLength == 0) {
            skipped = true;  // a record without reading and end is read and dropped
        } else if (tag == kReadingTag) {
            entry.reading = ReadUnits(r, tagLength);
            if (r.U16() != kIndexEndTag || r.U16() != 0) return result::kBadData;
        } else {
            return result::kBadData;
        }
        // What was read must fit the stated length, or the subtraction in the skip would wrap.
        // Bytes left over in the record are passed, so the next one starts at start + length.
        if (!r.Ok() || r.Position() - start > length) return result::kBadData;
        if (!r.Skip(length - (r.Position() - start))) return result::kBadData;
        if (entry.number < 1 || entry.number > CPageIndexManager::kMaxNumber) return result::kBadData;
        if (entry.level != 2) entry.level = 1;
        // A parent of 0xFFFF is kept even at level 1; Sort later turns such an entry of the
        // document's list into a plain main entry.
        if (entry.level == 1 && entry.parent != 0xFFFF) entry.parent = 0;
        if (!skipped) out.push_back(std::move(entry));
    }
    return result::kOk;
}

}  // namespace

std::vector<uint8_t> CPageIndexManager::LinkBytes(bool markedOnly) const {
    std::vector<uint8_t> bytes;
    plat::BigEndianAppender out(bytes);
    BeginLinkStream(out, kFirstVersion, kSecondVersion);
    // Serves as sequence number, slot and final count. It advances only for entries written, so a
    // copy of marked entries is numbered from 0 without gaps.
    uint16_t written = 0;
    for (const PageIndexEntry& entry : entries_) {
        if (markedOnly && entry.marked == 0) continue;
        out.Append(written);
        out.Append(static_cast<uint32_t>(kRecordOverhead + 2 * entry.word.size() + 2 * entry.reading.size()));
        out.Append(kFixedTag);
        out.Append(kFixedLength);
        out.Append(written);  // the slot
        out.Append(entry.pos);
        out.Append(entry.number);
        out.Append(entry.parent);
        out.Append(entry.level);
        out.Append(kWordTag);
        out.Append(static_cast<uint32_t>(2 * entry.word.size()));
        AppendUnits(out, entry.word);
        out.Append(kReadingTag);
        out.Append(static_cast<uint16_t>(2 * entry.reading.size()));
        AppendUnits(out, entry.reading);
        out.Append(kIndexEndTag);
        out.Append(uint16_t{0});
        ++written;
    }
    FinishLinkStream(bytes, kIndexEndTag, written);
    return bytes;
}

int32_t CPageIndexManager::SaveLinks(plat::IStorage* storage) const {
    if (entries_.empty()) return RemoveLinkStream(storage, kStreamName);
    try {
        return WriteWholeLinkStream(storage, kStreamName, LinkBytes(false));
    } catch (const std::bad_alloc&) {
        return result::kNoMemory;
    }
}

int32_t CPageIndexManager::LoadLinks(plat::IStream* stream) {
    std::vector<uint8_t> bytes;
    if (const int32_t read = ReadWholeLinkStream(stream, bytes); read != result::kOk) return read;
    return LoadLinkBytes(bytes);
}

int32_t CPageIndexManager::LoadLinkBytes(std::span<const uint8_t> bytes) {
    try {
        std::vector<PageIndexEntry> read;
        if (const int32_t parsed = ParseEntries(bytes, read); parsed != result::kOk) return parsed;
        if (entries_.size() + read.size() > static_cast<size_t>(kMaxNumber)) return result::kBadData;
        for (PageIndexEntry& entry : read) {
            lastNumber_ = std::max(lastNumber_, entry.number);
            entries_.push_back(std::move(entry));
        }
    } catch (const std::bad_alloc&) {
        // Some entries may already be in the list when memory runs out, so the stamp is renewed
        // here too.
        NoteListChange();
        return result::kNoMemory;
    }
    NoteListChange();
    return result::kOk;
}

// ---- Copy and paste ----

void CPageIndexManager::MarkForCopy(int32_t number) {
    for (PageIndexEntry& entry : entries_) {
        if (entry.number == number) entry.marked = 1;
    }
}

int32_t CPageIndexManager::SaveMarked(plat::IStorage* storage) {
    const bool anyMarked = std::any_of(entries_.begin(), entries_.end(), [](const PageIndexEntry& e) { return e.marked != 0; });
    if (!anyMarked) return result::kOk;
    int32_t saved = result::kOk;
    try {
        saved = WriteWholeLinkStream(storage, kStreamName, LinkBytes(true));
    } catch (const std::bad_alloc&) {
        saved = result::kNoMemory;
    }
    // The marks go whether or not the write succeeded, so the next copy does not take these
    // entries along.
    ClearMarks();
    return saved;
}

void CPageIndexManager::ClearMarks() {
    for (PageIndexEntry& entry : entries_) entry.marked = 0;
}

void CPageIndexManager::ClearPasted() {
    pasted_.clear();
    numberMap_.clear();
}

int32_t CPageIndexManager::ReadPastedBytes(std::span<const uint8_t> bytes) {
    try {
        std::vector<PageIndexEntry> read;
        if (const int32_t parsed = ParseEntries(bytes, read); parsed != result::kOk) return parsed;
        ClearPasted();
        int32_t next = lastNumber_;
        for (PageIndexEntry& entry : read) {
            if (next >= kMaxNumber) return 0;  // the numbers ran out
            // Each pasted entry gets its new number now, while its parent keeps the old one until
            // ResolvePasted. With lastNumber_ at 10, entries 7 and 3 become 11 and 12, and the map
            // sorted below reads 3 to 12, 7 to 11, ready for the binary search there.
            numberMap_.emplace_back(entry.number, ++next);
            entry.number = next;
            pasted_.push_back(std::move(entry));
        }
        lastNumber_ = next;
        std::sort(numberMap_.begin(), numberMap_.end());
    } catch (const std::bad_alloc&) {
        ClearPasted();
        return result::kNoMemory;
    }
    return result::kOk;
}

int32_t CPageIndexManager::ResolvePasted(int32_t oldNumber, uint32_t flags) {
    const auto mapped = [this](int32_t old) {
        // INT32_MIN sorts before every new number, so the search lands on the first pair of the
        // old number, even if the stream held that number twice.
        const auto it = std::lower_bound(numberMap_.begin(), numberMap_.end(), std::make_pair(old, INT32_MIN));
        return it != numberMap_.end() && it->first == old ? it->second : -1;
    };
    const int32_t number = mapped(oldNumber);
    const auto it = std::find_if(pasted_.rbegin(), pasted_.rend(), [&](const PageIndexEntry& e) { return e.number == number; });
    if (number < 0 || it == pasted_.rend() || entries_.size() >= static_cast<size_t>(kMaxNumber)) return -1;
    PageIndexEntry entry = *it;
    // std::next(it).base() is the forward iterator to the element that the reverse iterator names.
    // An entry leaves pasted_ once resolved, so a second field with the same old number gets -1.
    pasted_.erase(std::next(it).base());
    entry.pos = -1;
    entry.marked = 0;
    if (entry.parent != 0) {
        // The map keeps its pairs after an entry is resolved, so the main entry may be resolved
        // before or after its sub-entry. With 7 mapped to 11, an old parent 7 becomes 11. A main
        // entry outside the paste keeps its link only when pasting into the source document that
        // still lists it; otherwise the sub-entry becomes a main entry.
        const int32_t parent = mapped(entry.parent);
        if (parent > 0) {
            entry.parent = parent;
        } else if ((flags & kPasteIntoSource) == 0 || FindEntry(entry.parent, kDocumentList) == nullptr) {
            entry.parent = 0;
            entry.level = 1;
        }
    }
    try {
        entries_.push_back(std::move(entry));
    } catch (const std::bad_alloc&) {
        return -1;
    }
    JournalAdded(kDocumentList, number);
    dirty_ = 1;
    NoteListChange();
    return number;
}

// ---- Index text files ----

std::vector<uint8_t> CPageIndexManager::IndexText() {
    const int16_t list = list_;
    // Sort works on the current list, so list 1 is made current for the call and the caller's
    // choice put back. The new order stays in the document's list, journaled by Sort when the list
    // is not empty.
    list_ = kDocumentList;
    Sort();
    list_ = list;
    std::string text;
    constexpr size_t kMaxWordBytes = 130;
    for (const PageIndexEntry& entry : entries_) {
        text.append(entry.level > 1 ? entry.level - 1U : 0U, '\t');
        text += plat::Utf16ToCp932Lossy(entry.word, kMaxWordBytes);
        if (!entry.reading.empty()) {
            text += ',';
            text += plat::Utf16ToCp932Lossy(entry.reading, kMaxWordBytes);
        }
        text += "\r\n";
    }
    return std::vector<uint8_t>(text.begin(), text.end());
}

int32_t CPageIndexManager::ReadIndexText(std::span<const uint8_t> bytes) {
    std::vector<PageIndexEntry> read;
    std::string word;
    std::string reading;
    bool inReading = false;
    bool lineStart = true;
    uint16_t level = 1;
    int32_t lastMain = 0;
    const auto keep = [](std::string& to, std::string_view piece) {
        // Adds a character whole or not at all, so the cut never splits a two-byte one: at 63
        // bytes a single byte still fits, a pair does not.
        if (to.size() + piece.size() <= kMaxIndexTextBytes) to += piece;
    };
    const auto endLine = [&]() -> bool {
        if (!word.empty()) {
            PageIndexEntry entry;
            const std::optional<std::u16string> w = plat::Cp932ToUtf16(word, plat::Cp932Invalid::kReplace);
            const std::optional<std::u16string> rd = plat::Cp932ToUtf16(reading, plat::Cp932Invalid::kReplace);
            if (!w || !rd) return false;
            entry.word = w->substr(0, PageIndexEntry::kMaxUnits);
            entry.reading = rd->substr(0, PageIndexEntry::kMaxUnits);
            // Numbers run from 1 in line order. Once read holds kMaxNumber entries it stops
            // growing, so each further entry gets 0x8000 and is dropped below.
            entry.number = static_cast<int32_t>(read.size()) + 1;
            entry.level = level >= 2 ? 2 : 1;
            // Deeper levels fold into 2, under the last main entry: lines A, tab B, tab tab C give
            // A number 1, and B and C numbers 2 and 3, both at level 2 with parent 1.
            entry.parent = level >= 2 ? lastMain : 0;
            if (entry.level == 1) lastMain = entry.number;
            if (entry.number <= kMaxNumber) read.push_back(std::move(entry));
        }
        word.clear();
        reading.clear();
        inReading = false;
        lineStart = true;
        level = 1;
        return true;
    };
    for (size_t i = 0; i < bytes.size(); ++i) {
        const uint8_t b = bytes[i];
        if (b == '\r') continue;
        if (b == '\n') {
            if (!endLine()) return result::kBadData;
            continue;
        }
        if (lineStart && b == '\t') {
            if (lastMain != 0) ++level;  // a level counts only once a main entry exists
            continue;
        }
        lineStart = false;
        std::string piece(1, static_cast<char>(b));
        // The two bytes of a character are taken together, so a second byte of A4 is not mistaken
        // for the one-byte separator tested next.
        if (plat::IsCp932LeadByte(b) && i + 1 < bytes.size()) piece += static_cast<char>(bytes[++i]);
        const bool comma = piece == "," || piece == "\x81\x41" || piece == "\x81\x43" || piece == "\xA4";
        // Only the first separator splits the line; later ones belong to the reading.
        if (!inReading && comma) {
            inReading = true;
            continue;
        }
        keep(inReading ? reading : word, piece);
    }
    // a last line without its line feed is dropped
    JournalWholeList(kSourceList);
    // Reached only when every finished line converted, so a failed conversion leaves list 2 and
    // the current list as they were. The journal record above has to come first, as it holds the
    // old entries and the old current list.
    sourceEntries_ = std::move(read);
    lastSourceNumber_ = static_cast<int32_t>(sourceEntries_.size());
    list_ = kSourceList;
    NoteListChange();
    return result::kOk;
}

bool CPageIndexManager::HasReferencedFile() const { return !fileName_.empty() && CanOpenFile(fileName_); }

int32_t CPageIndexManager::SaveFileSection(plat::IStream* stream) const {
    int32_t reference = kNoReference;
    if (MakeReferenceFromPath(reference, fileName_) != 1) return result::kWriteFailed;
    const bool written = WriteReferenceRecord(stream, reference);
    CloseReference(reference);
    return written ? result::kOk : result::kWriteFailed;
}

int32_t CPageIndexManager::LoadFileSection(plat::IStream* stream) {
    int32_t reference = kNoReference;
    if (ReadReferenceRecord(stream, reference) != 1) return result::kBadData;
    // The text is taken before the reference it belongs to is closed; SetFileName cuts it to 512
    // units.
    SetFileName(GetReferenceText(reference));
    CloseReference(reference);
    return result::kOk;
}

}  // namespace vlk
