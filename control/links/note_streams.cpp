// The note table's stream "Note": the native form (2, 2), the older native form (2, 1) and the
// 8-bit form of file version 5 (1, 1), and the notes of a copy.

#include <algorithm>
#include <new>
#include <string>

#include "control/core/shell/engine_result_codes.h"
#include "control/links/link_stream_io.h"
#include "control/links/note_table.h"
#include "platform/text/code_page_932.h"
#include "platform/util/byte_order.h"
#include "platform/util/utf16_string.h"

namespace vlk {

namespace result = engine_result;

namespace {

constexpr uint16_t kNoteEndTag = 0xFFFF;
constexpr uint32_t kAnnotatorUnits = 65;
// 65 annotator units of 2 bytes (130), the year (2), six single-byte date and time parts (6) and
// two 32-bit window sizes (8): 146.
constexpr uint32_t kNoteHeaderSize = 146;
// The same fields without the window size: 146 - 8 = 138.
constexpr uint32_t kOldHeaderSize = 138;
constexpr uint32_t kOldWindowWidth = 150;
constexpr uint32_t kOldWindowHeight = 75;
// The 8-bit form: the annotator block, the text block and the zero block before the text.
constexpr uint32_t kAnnotatorBlock = 73;
constexpr uint32_t kAnnotatorBytes = 65;
constexpr uint32_t kTextBlock = 22;
constexpr uint32_t kZeroBlock = 8;
// 73 + 22 + 8 = 103 bytes stand before the text in each note written in this form.
constexpr uint32_t kEightBitOverhead = kAnnotatorBlock + kTextBlock + kZeroBlock;
constexpr size_t kMaxNoteTextBytes = 500;
constexpr uint8_t kLineBreakLead = 0xFE;
constexpr uint8_t kLineBreakTrail = 0x41;
constexpr uint16_t kYearBase = 1900;

// Code page 932 of text, at most `limit` bytes of whole characters; line breaks (LF, CR LF, a
// lone CR) become 0xFE 0x41. A character without a code page 932 form becomes "?".
std::string EightBitText(std::u16string_view text, size_t limit) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        std::string piece;
        if (text[i] == u'\r' || text[i] == u'\n') {
            // CR LF counts as one break, so its LF is stepped over here; otherwise it would give a
            // second 0xFE 0x41.
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            piece = {static_cast<char>(kLineBreakLead), static_cast<char>(kLineBreakTrail)};
        } else {
            // A surrogate pair is converted as one character. A surrogate without its partner goes
            // to the converter alone.
            const bool pair = i + 1 < text.size() && plat::IsHighSurrogate(text[i]) && plat::IsLowSurrogate(text[i + 1]);
            piece = plat::Utf16ToCp932Lossy(text.substr(i, pair ? 2 : 1));
            if (pair) ++i;
        }
        // Stops at the first piece that does not fit, so neither a two-byte character nor a line
        // break is cut in half. With 499 of 500 bytes used, a two-byte piece ends the text at 499,
        // even if a one-byte character follows.
        if (out.size() + piece.size() > limit) break;
        out += piece;
    }
    return out;
}

// The text of 8-bit bytes: each 0xFE with the byte after it is a line break (CR LF).
std::u16string TextOfEightBit(std::span<const uint8_t> bytes) {
    std::u16string text;
    std::string run;
    // Converts the bytes gathered since the last line break. Breaks are cut out before conversion,
    // so their 0xFE never reaches the code page converter.
    const auto flush = [&] {
        text += plat::Cp932ToUtf16(run, plat::Cp932Invalid::kReplace).value_or(u"");
        run.clear();
    };
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == kLineBreakLead) {
            flush();
            text += u"\r\n";
            // Steps over the byte after 0xFE whatever its value. When 0xFE is the last byte, the
            // loop simply ends.
            ++i;
            continue;
        }
        run += static_cast<char>(bytes[i]);
        // The trail byte is taken together with its lead, so the loop does not test it as a
        // character or line break of its own. A lead byte at the very end goes into the run alone.
        if (plat::IsCp932LeadByte(bytes[i]) && i + 1 < bytes.size()) run += static_cast<char>(bytes[++i]);
    }
    flush();
    return text;
}

// Appends one note in the little-endian layout that ReadSlot takes apart with `withWindow` set.
// The text count is written even when it is 0, so a text of 3 units gives 146 + 2 + 6 = 154 bytes.
void AppendSlot(std::vector<uint8_t>& bytes, const Note& note) {
    plat::LittleEndianAppender out(bytes);
    for (uint32_t i = 0; i < kAnnotatorUnits; ++i) {
        // Takes at most 64 of the 65 units from the name and fills the rest with 0, so the field
        // always ends in a zero unit.
        out.Append(static_cast<uint16_t>(i < note.annotator.size() && i < Note::kMaxAnnotator ? note.annotator[i] : 0));
    }
    out.Append(note.year);
    for (const uint8_t b : {note.month, note.day, note.weekday, note.hour, note.minute, note.second}) out.Append(b);
    out.Append(note.windowWidth);
    out.Append(note.windowHeight);
    out.Append(static_cast<uint16_t>(note.text.size()));
    for (const char16_t unit : note.text) out.Append(static_cast<uint16_t>(unit));
}

// The fields of a native slot after its annotator: date and time (and the window size when
// `withWindow`), then the text block when there is one.
bool ReadSlot(std::span<const uint8_t> slot, bool withWindow, Note& note) {
    const uint32_t header = withWindow ? kNoteHeaderSize : kOldHeaderSize;
    if (slot.size() < header) return false;
    plat::LittleEndianReader r(slot);
    std::u16string annotator;
    for (uint32_t i = 0; i < kAnnotatorUnits; ++i) annotator += static_cast<char16_t>(r.U16());
    // Cuts at the first zero unit. Without one, find returns npos and the minimum is the 64-unit
    // limit.
    note.annotator = annotator.substr(0, std::min(annotator.find(u'\0'), Note::kMaxAnnotator));
    note.year = r.U16();
    note.month = r.U8();
    note.day = r.U8();
    note.weekday = r.U8();
    note.hour = r.U8();
    note.minute = r.U8();
    note.second = r.U8();
    if (withWindow) {
        note.windowWidth = r.U32();
        note.windowHeight = r.U32();
    } else {
        // The older form stores no window size, so the note gets this fixed one.
        note.windowWidth = kOldWindowWidth;
        note.windowHeight = kOldWindowHeight;
    }
    if (r.Remaining() == 0) return true;  // a note without text
    const uint16_t n = r.U16();
    // Halving what remains instead of doubling the count keeps the test simple: a count of 3 needs
    // 6 more bytes. Bytes beyond the counted text are ignored.
    if (!r.Ok() || n > r.Remaining() / 2) return false;
    std::u16string text;
    for (uint16_t i = 0; i < n; ++i) text += static_cast<char16_t>(r.U16());
    // A longer text is shortened to 500 units, not refused, which keeps the limit that SetText
    // also applies.
    note.text = text.substr(0, Note::kMaxText);
    return true;
}

// Reads one note of `length` bytes and moves `r` past all of them, so the caller must not skip
// them again. The shortest body accepted is 73 + 22 = 95 bytes. The two blocks at the front are
// checked against that length before any fixed offset is used.
bool ReadEightBitNote(plat::BigEndianReader& r, uint32_t length, Note& note) {
    if (length < kAnnotatorBlock + kTextBlock || length > r.Remaining()) return false;
    std::vector<uint8_t> body(length);
    if (!r.ReadBytes(body)) return false;
    const std::span<const uint8_t> bytes(body);
    // The name ends at the first zero byte, or fills all 65 bytes when there is none.
    const auto nameEnd = std::find(bytes.begin(), bytes.begin() + kAnnotatorBytes, uint8_t{0});
    note.annotator = TextOfEightBit(std::span<const uint8_t>(bytes.begin(), nameEnd)).substr(0, Note::kMaxAnnotator);
    // One byte holds the years since 1900: 124 gives 2024, and the range is 1900 to 2155.
    note.year = static_cast<uint16_t>(kYearBase + bytes[65]);
    note.month = bytes[66];
    note.day = bytes[67];
    note.weekday = bytes[68];
    note.hour = bytes[69];
    note.minute = bytes[70];
    note.second = bytes[71];
    plat::LittleEndianReader block(bytes.subspan(kAnnotatorBlock, kTextBlock));
    const uint16_t blocks = block.U16();
    const uint32_t textBytes = block.U32();
    // The text starts after the two fixed blocks and as many 8-byte blocks as the text block
    // counts. With one, as EightBitBytesOf writes, that is 73 + 22 + 8 = 103.
    const uint64_t textAt = uint64_t{kAnnotatorBlock} + kTextBlock + uint64_t{kZeroBlock} * blocks;
    // The first test must come first: it keeps the unsigned subtraction in the second from
    // wrapping around.
    if (textAt > length || textBytes > length - textAt) return false;
    note.text = TextOfEightBit(bytes.subspan(static_cast<size_t>(textAt), textBytes)).substr(0, Note::kMaxText);
    note.windowWidth = 0;
    note.windowHeight = 0;
    return true;
}

}  // namespace

// Builds big-endian framing around little-endian slots: two version words, the total length, the
// count, then id, length and slot per note, and an end tag with a 32-bit 0. Both kinds of length
// are written as 0 and filled in once known. An empty map gives 10 + 6 = 16 bytes.
std::vector<uint8_t> CNoteTable::NativeBytesOf(const std::map<int32_t, Note>& notes) {
    std::vector<uint8_t> bytes;
    plat::BigEndianAppender out(bytes);
    out.Append(uint16_t{2});
    out.Append(uint16_t{2});
    out.Append(uint32_t{0});
    out.Append(static_cast<uint16_t>(notes.size()));
    for (const auto& [id, note] : notes) {
        out.Append(static_cast<uint16_t>(id));
        // Kept as an offset, not a pointer, because appending the slot may move the vector's
        // storage.
        const size_t lengthAt = bytes.size();
        out.Append(uint32_t{0});
        AppendSlot(bytes, note);
        // The 4 taken off are the length field itself: the length counts the slot alone.
        plat::StoreBig<uint32_t>(bytes.data() + lengthAt, static_cast<uint32_t>(bytes.size() - lengthAt - 4));
    }
    // 0xFFFF lies above kMaxId, so the tag cannot be mistaken for a note's id.
    out.Append(kNoteEndTag);
    out.Append(uint32_t{0});
    // The total at offset 4 covers the whole stream, including the version words and the end tag.
    plat::StoreBig<uint32_t>(bytes.data() + 4, static_cast<uint32_t>(bytes.size()));
    return bytes;
}

std::vector<uint8_t> CNoteTable::EightBitBytesOf(const std::map<int32_t, Note>& notes) {
    std::vector<uint8_t> bytes;
    plat::BigEndianAppender out(bytes);
    out.Append(uint16_t{1});
    out.Append(uint16_t{1});
    out.Append(uint32_t{0});
    out.Append(static_cast<uint16_t>(notes.size()));
    for (const auto& [id, note] : notes) {
        // One byte less than the field holds, so the zero-filled block leaves a 0 after even the
        // longest name.
        const std::string annotator = EightBitText(note.annotator, kAnnotatorBytes - 1);
        const std::string text = EightBitText(note.text, kMaxNoteTextBytes);
        out.Append(static_cast<uint16_t>(id));
        // Counts everything after this field: a text of 10 bytes gives 113. It is the converted
        // byte count, not the UTF-16 length.
        out.Append(static_cast<uint32_t>(text.size() + kEightBitOverhead));
        std::vector<uint8_t> block(kAnnotatorBlock + kTextBlock + kZeroBlock, 0);
        std::copy(annotator.begin(), annotator.end(), block.begin());
        // Years outside 1900 to 2155 are held at the nearest end: 2024 becomes 124, 2200 becomes
        // 255, and an unset year 0 becomes 0, which reads back as 1900.
        block[65] = static_cast<uint8_t>(std::clamp<int32_t>(note.year - kYearBase, 0, 255));
        block[66] = note.month;
        block[67] = note.day;
        block[68] = note.weekday;
        block[69] = note.hour;
        block[70] = note.minute;
        block[71] = note.second;
        // Announces the single zero block that follows; readers multiply this count by 8 to find
        // the text.
        plat::StoreLittle<uint16_t>(block.data() + kAnnotatorBlock, 1);
        plat::StoreLittle<uint32_t>(block.data() + kAnnotatorBlock + 2, static_cast<uint32_t>(text.size()));
        plat::StoreLittle<uint16_t>(block.data() + kAnnotatorBlock + 18, 5);
        plat::StoreLittle<uint16_t>(block.data() + kAnnotatorBlock + 20, 58);
        bytes.insert(bytes.end(), block.begin(), block.end());
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    out.Append(kNoteEndTag);
    out.Append(uint32_t{0});
    plat::StoreBig<uint32_t>(bytes.data() + 4, static_cast<uint32_t>(bytes.size()));
    return bytes;
}

// Adds notes to `out` as it goes, so after a failure it may hold the earlier ones. The callers
// here pass an empty local map and use it only on kOk. An id already in `out` counts as bad data,
// and the end tag is not read.
int32_t CNoteTable::ParseBytes(std::span<const uint8_t> bytes, std::map<int32_t, Note>& out) {
    plat::BigEndianReader r(bytes);
    const uint16_t first = r.U16();
    const uint16_t second = r.U16();
    r.U32();  // the total length: the notes tell where they end
    const uint16_t count = r.U16();
    if (!r.Ok()) return result::kBadData;
    const bool native = first == 2 && (second == 2 || second == 1);
    const bool eightBit = first == 1 && second == 1;
    if (!native && !eightBit) return result::kUnsupportedVersion;
    for (uint16_t i = 0; i < count; ++i) {
        const uint16_t id = r.U16();
        const uint32_t length = r.U32();
        // The length has to be checked before the slot is cut out below, since subspan requires a
        // range inside the bytes.
        if (!r.Ok() || id > kMaxId || length > r.Remaining() || out.count(id) != 0) return result::kBadData;
        Note note;
        if (native) {
            // ReadSlot works on its own view of the slot, so `r` is moved on here.
            // ReadEightBitNote moves it itself.
            if (!ReadSlot(bytes.subspan(r.Position(), length), second == 2, note) || !r.Skip(length)) return result::kBadData;
        } else if (!ReadEightBitNote(r, length, note)) {
            return result::kBadData;
        }
        out.emplace(id, std::move(note));
    }
    return result::kOk;
}

std::vector<uint8_t> CNoteTable::RecordBlock() const {
    // All texts are converted first because the directory stands before the records and needs
    // their byte lengths. Both passes follow the map's order, which pairs each entry with its
    // record.
    std::vector<std::string> texts;
    for (const auto& [id, note] : notes_) texts.push_back(EightBitText(note.text, kMaxNoteTextBytes));
    std::vector<uint8_t> bytes;
    plat::LittleEndianAppender out(bytes);
    out.Append(uint16_t{0});
    out.Append(static_cast<uint16_t>(notes_.size()));
    size_t i = 0;
    for (const auto& [id, note] : notes_) {
        out.Append(static_cast<uint16_t>(id + 1));
        // A converted text of 10 bytes makes a record of 22 + 8 + 10 = 40 bytes.
        out.Append(static_cast<uint32_t>(kTextBlock + kZeroBlock + texts[i++].size()));
    }
    for (const std::string& text : texts) {
        std::vector<uint8_t> block(kTextBlock + kZeroBlock, 0);
        plat::StoreLittle<uint16_t>(block.data(), 1);
        plat::StoreLittle<uint32_t>(block.data() + 2, static_cast<uint32_t>(text.size()));
        plat::StoreLittle<uint16_t>(block.data() + 18, 5);
        plat::StoreLittle<uint16_t>(block.data() + 20, 58);
        bytes.insert(bytes.end(), block.begin(), block.end());
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    return bytes;
}

int32_t CNoteTable::ReadRecordBlock(std::span<const uint8_t> bytes) {
    try {
        plat::LittleEndianReader r(bytes);
        r.U16();
        const uint16_t count = r.U16();
        // A directory entry takes 6 bytes, so this refuses a count the data cannot hold before the
        // vector is sized by it.
        if (!r.Ok() || count > r.Remaining() / 6) return result::kBadData;
        std::vector<std::pair<uint16_t, uint32_t>> directory(count);
        for (auto& [id, length] : directory) {
            id = r.U16();
            length = r.U32();
        }
        std::map<int32_t, Note> read;
        for (const auto& [id, length] : directory) {
            // Stored ids start at 1, so 0 is invalid and 1 becomes note 0.
            if (!r.Ok() || id == 0 || id - 1 > kMaxId || length < kTextBlock || length > r.Remaining()) return result::kBadData;
            const std::span<const uint8_t> record = bytes.subspan(r.Position(), length);
            static_cast<void>(r.Skip(length));  // checked against what remains above
            plat::LittleEndianReader block(record);
            const uint16_t blocks = block.U16();
            const uint32_t textBytes = block.U32();
            const uint64_t textAt = kTextBlock + uint64_t{kZeroBlock} * blocks;
            // Same order of tests as in ReadEightBitNote, here without the annotator block: one
            // zero block puts the text at 22 + 8 = 30. A repeated id is refused too.
            if (textAt > length || textBytes > length - textAt || read.count(id - 1) != 0) return result::kBadData;
            Note note;
            note.text = TextOfEightBit(record.subspan(static_cast<size_t>(textAt), textBytes)).substr(0, Note::kMaxText);
            read.emplace(id - 1, std::move(note));
        }
        // Replaces the notes only after every record has been read, so bad data leaves the table
        // as it was. Nothing is journaled.
        notes_ = std::move(read);
    } catch (const std::bad_alloc&) {
        return result::kNoMemory;
    }
    return result::kOk;
}

int32_t CNoteTable::Save(plat::IStorage* storage, bool eightBit) const {
    if (notes_.empty()) return RemoveLinkStream(storage, kStreamName);
    try {
        return WriteWholeLinkStream(storage, kStreamName, eightBit ? EightBitBytes() : NativeBytes());
    } catch (const std::bad_alloc&) {
        static_cast<void>(RemoveLinkStream(storage, kStreamName));  // the memory failure is what counts
        return result::kNoMemory;
    }
}

int32_t CNoteTable::Load(plat::IStream* stream) {
    std::vector<uint8_t> bytes;
    if (const int32_t read = ReadWholeLinkStream(stream, bytes); read != result::kOk) return read;
    return LoadBytes(bytes);
}

// Parses into a separate map and moves it in on success, so a failed load keeps the notes held.
// The replacement is not journaled.
int32_t CNoteTable::LoadBytes(std::span<const uint8_t> bytes) {
    try {
        std::map<int32_t, Note> read;
        if (const int32_t parsed = ParseBytes(bytes, read); parsed != result::kOk) return parsed;
        notes_ = std::move(read);
    } catch (const std::bad_alloc&) {
        return result::kNoMemory;
    }
    return result::kOk;
}

int32_t CNoteTable::SaveForCopy(plat::IStorage* storage, int32_t fileVersion) {
    constexpr int32_t kEightBitFileVersion = 5;
    try {
        std::map<int32_t, Note> copied;
        for (const int32_t id : collected_) {
            // Ids without a note are skipped, and an id collected twice is copied once because
            // emplace keeps the first.
            if (const Note* note = Find(id)) copied.emplace(id, *note);
        }
        // Emptied before the stream is written, so the next copy starts afresh even when this
        // write fails.
        collected_.clear();
        if (copied.empty()) return result::kOk;
        return WriteWholeLinkStream(storage, kStreamName,
                                    fileVersion == kEightBitFileVersion ? EightBitBytesOf(copied) : NativeBytesOf(copied));
    } catch (const std::bad_alloc&) {
        return result::kNoMemory;
    }
}

int32_t CNoteTable::ReadPastedBytes(std::span<const uint8_t> bytes) {
    try {
        std::map<int32_t, Note> read;
        if (const int32_t parsed = ParseBytes(bytes, read); parsed != result::kOk) return parsed;
        // Cleared only once the bytes have parsed, so bad data leaves the pairs of the previous
        // paste in place.
        pastedIds_.clear();
        for (auto& [oldId, note] : read) {
            // Takes the lowest free id: with 0 and 2 in use, two pasted notes become 1 and 3.
            const int32_t id = AddNote(u"");  // journaled: an undone paste takes the note away
            if (id < 0) return result::kNoMemory;
            // Overwrites the empty note just added, including its fresh stamp, so the copied note
            // keeps its own date and time.
            notes_[id] = std::move(note);
            pastedIds_.emplace_back(oldId, id);
        }
    } catch (const std::bad_alloc&) {
        return result::kNoMemory;
    }
    return result::kOk;
}

}  // namespace vlk
