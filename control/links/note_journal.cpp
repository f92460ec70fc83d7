// The notes in the undo journal: before a change, the note as it was, or only its id when the
// change adds it.

#include "control/links/link_snapshot.h"
#include "control/links/note_table.h"

namespace vlk {

namespace {

constexpr uint32_t kNoteCode = undo_code::kNoteChanged;
constexpr uint8_t kNoteAbsent = 0;
constexpr uint8_t kNotePresent = 1;

}  // namespace

// Writes the id, a presence byte and, for a note that exists, its fields in the order
// ReplaySnapshot reads them back. A new field has to go into both at the same place. An absent
// note takes five bytes: four of id and a 0.
void CNoteTable::JournalNote(int32_t id) {
    std::vector<uint8_t> bytes;
    plat::LittleEndianAppender out(bytes);
    out.Append(id);
    const auto it = notes_.find(id);
    out.Append(it == notes_.end() ? kNoteAbsent : kNotePresent);
    if (it != notes_.end()) {
        const Note& note = it->second;
        AppendSnapshotText(out, note.annotator);
        out.Append(note.year);
        for (const uint8_t part : {note.month, note.day, note.weekday, note.hour, note.minute, note.second}) out.Append(part);
        out.Append(note.windowWidth);
        out.Append(note.windowHeight);
        AppendSnapshotText(out, note.text);
    }
    noteJournal_.RecordSnapshot(kNoteCode, bytes);
}

// Reads the whole snapshot into a local note first, so a false return leaves both table and
// journal as they were.
bool CNoteTable::ReplaySnapshot(uint32_t code, std::span<const uint8_t> bytes) {
    plat::LittleEndianReader in(bytes);
    const int32_t id = in.I32();
    const uint8_t presence = in.U8();
    if (code != kNoteCode || !in.Ok() || id < 0 || id > kMaxId || presence > kNotePresent) return false;
    Note note;
    if (presence == kNotePresent) {
        if (!ReadSnapshotText(in, Note::kMaxAnnotator, note.annotator)) return false;
        note.year = in.U16();
        for (uint8_t* part : {&note.month, &note.day, &note.weekday, &note.hour, &note.minute, &note.second}) *part = in.U8();
        note.windowWidth = in.U32();
        note.windowHeight = in.U32();
        if (!ReadSnapshotText(in, Note::kMaxText, note.text)) return false;
    }
    // Leftover bytes are refused as well as missing ones: an absent note must end right after its
    // presence byte.
    if (!in.Ok() || in.Remaining() != 0) return false;
    // Records the present state before it is overwritten, which gives the journal the snapshot for
    // going the opposite way.
    JournalNote(id);
    if (presence == kNotePresent) {
        notes_[id] = std::move(note);
    } else {
        notes_.erase(id);
    }
    return true;
}

}  // namespace vlk
