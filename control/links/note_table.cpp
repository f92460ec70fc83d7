/*
 * Adds, changes, removes and looks up notes in a map ordered by id. Each edit of an existing note
 * first checks that the id is held and returns 0 if not, without journaling. It then passes the id
 * to JournalNote and only afterwards touches the map, so the snapshot holds the state to go back
 * to. Names and texts are cut to their limits on the way in.
 */
#include "control/links/note_table.h"

#include <algorithm>

#include "platform/base/clock.h"

namespace vlk {

int32_t CNoteTable::Init(CVireonControl* control) {
    control_ = control;
    return 1;
}

void CNoteTable::Stamp(Note& note) const {
    const plat::SystemTime now = plat::CurrentClock().LocalTime();
    note.year = now.year;
    note.month = static_cast<uint8_t>(now.month);
    note.day = static_cast<uint8_t>(now.day);
    note.weekday = static_cast<uint8_t>(now.dayOfWeek);
    note.hour = static_cast<uint8_t>(now.hour);
    note.minute = static_cast<uint8_t>(now.minute);
    note.second = static_cast<uint8_t>(now.second);
}

int32_t CNoteTable::AddNote(std::u16string_view annotator) {
    int32_t id = 0;
    // Walks the ids in ascending order until one differs from its position: 0, 1, 3 gives 2, and
    // 0, 1, 2 gives 3.
    for (const auto& [used, note] : notes_) {
        if (used != id) break;
        ++id;
    }
    if (id > kMaxId) return -4;
    Note note;
    note.annotator.assign(annotator.substr(0, Note::kMaxAnnotator));
    Stamp(note);
    // Has to precede the insertion so that the journal records the id as absent, and undoing
    // removes the note.
    JournalNote(id);
    notes_.emplace(id, std::move(note));
    return id;
}

int32_t CNoteTable::RemoveNote(int32_t id) {
    if (notes_.count(id) == 0) return 0;
    JournalNote(id);
    notes_.erase(id);
    return 1;
}

int32_t CNoteTable::SetText(int32_t id, std::u16string_view text) {
    const auto it = notes_.find(id);
    if (it == notes_.end()) return 0;
    // Comes before Stamp, which would otherwise put the new time into the snapshot.
    JournalNote(id);
    Stamp(it->second);
    it->second.text.assign(text.substr(0, Note::kMaxText));
    return 1;
}

int32_t CNoteTable::SetAnnotator(int32_t id, std::u16string_view name) {
    const auto it = notes_.find(id);
    if (it == notes_.end()) return 0;
    JournalNote(id);
    it->second.annotator.assign(name.substr(0, Note::kMaxAnnotator));
    return 1;
}

int32_t CNoteTable::SetWindowSize(int32_t id, uint32_t width, uint32_t height) {
    const auto it = notes_.find(id);
    if (it == notes_.end()) return 0;
    JournalNote(id);
    it->second.windowWidth = width;
    it->second.windowHeight = height;
    return 1;
}

const Note* CNoteTable::Find(int32_t id) const {
    const auto it = notes_.find(id);
    return it != notes_.end() ? &it->second : nullptr;
}

int32_t CNoteTable::PastedId(int32_t oldId) const {
    const auto it = std::find_if(pastedIds_.begin(), pastedIds_.end(), [&](const auto& pair) { return pair.first == oldId; });
    return it != pastedIds_.end() ? it->second : -1;
}

}  // namespace vlk
