// Replays arbitrary bytes as the undo snapshots that the link owners journal (the first byte
// picks the owner and code). A refused snapshot changes nothing; a taken one leaves an owner
// whose state writes out and reads back.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "control/core/shell/undo_journal_codes.h"
#include "control/links/footnote_format.h"
#include "control/links/footnote_manager.h"
#include "control/links/named_range_table.h"
#include "control/links/note_table.h"
#include "control/links/numbering_settings.h"
#include "control/links/page_index_manager.h"
#include "control/links/page_ref_manager.h"

namespace {

namespace code = vlk::undo_code;

// The caller supplies stateOf to turn an owner into a comparable value, which lets one check serve
// owners that have no common way of exposing their state.
template <class Owner, class StateOf>
void Replay(Owner& owner, uint32_t snapshotCode, std::span<const uint8_t> bytes, StateOf stateOf) {
    // The state is copied out before the replay, because afterwards the owner may already have
    // changed.
    const auto before = stateOf(owner);
    // The second state is taken only when the replay is refused; a snapshot that was taken may
    // change anything, and the cases in the caller check what it left.
    if (!owner.ReplaySnapshot(snapshotCode, bytes) && stateOf(owner) != before) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // With a single input byte this span is empty, so an empty snapshot is replayed too.
    const std::span<const uint8_t> bytes(data + 1, size - 1);
    // The remainder makes every byte value valid: 14 gives 6, which reaches the default case and
    // replays a numbering level snapshot.
    switch (data[0] % 8) {
        case 0: {
            vlk::CNoteTable notes;
            if (notes.Init(nullptr) != 1) std::abort();
            // One note is added first so that a refused replay that emptied the table would show
            // as a difference.
            static_cast<void>(notes.AddNote(u"a"));
            Replay(notes, code::kNoteChanged, bytes, [](vlk::CNoteTable& t) { return t.NativeBytes(); });
            // This round trip runs whether the snapshot was taken or refused, since both must
            // leave a table that can be written and read.
            vlk::CNoteTable again;
            // (an annotator may hold a zero unit, where the stream's form ends it)
            if (again.Init(nullptr) != 1 || again.LoadBytes(notes.NativeBytes()) != 1 || again.Count() != notes.Count()) {
                std::abort();
            }
            break;
        }
        case 1:
        case 2: {
            vlk::CNamedRangeTable names;
            if (names.Init(nullptr) != 1) std::abort();
            // A name with an item is set up before the replay, so both codes meet a table that
            // already has content.
            const uint16_t id = names.FindOrAddName(u"n", true);
            static_cast<void>(names.AddItem(id));
            // Remainder 1 replays a change and 2 an addition, against the same prepared table and
            // the same state check.
            const uint32_t which = data[0] % 8 == 1 ? code::kNamedRangeChanged : code::kNamedRangeAdded;
            Replay(names, which, bytes, [](vlk::CNamedRangeTable& t) { return t.StreamBytes(); });
            break;
        }
        case 3: {
            vlk::CPageIndexManager index;
            if (index.Init(nullptr) != 1) std::abort();
            // The list gets one entry before the replay so that losing or altering it on refusal
            // can be seen in the bytes.
            vlk::PageIndexEntry entry;
            entry.number = 1;
            entry.word = u"w";
            static_cast<void>(index.AddEntry(entry));
            Replay(index, code::kPageIndexListChange, bytes, [](vlk::CPageIndexManager& t) { return t.LinkBytes(false); });
            break;
        }
        case 4: {
            vlk::CFootnoteManager footnotes;
            if (footnotes.Init(nullptr) != 1) std::abort();
            // Both formats go into the compared pair, so a refused snapshot that altered just one
            // of them still aborts.
            Replay(footnotes, code::kFootnoteSettingsSnapshot, bytes, [](vlk::CFootnoteManager& t) {
                return std::make_pair(t.NumberedFormat(), t.CurrentFormat());
            });
            // The text is not needed; the call makes sure that printing copes with whatever format
            // the replay left.
            static_cast<void>(vlk::PrintFootnoteFormat(footnotes.NumberedFormat()));
            break;
        }
        case 5: {
            vlk::CPageRefManager refs;
            if (refs.Init(nullptr) != 1) std::abort();
            Replay(refs, code::kPageReferenceSettingsSnapshot, bytes, [](vlk::CPageRefManager& t) { return t.GetFormat(); });
            break;
        }
        default: {
            vlk::CNumberingSettings numbering;
            if (numbering.Init(nullptr) != 1) std::abort();
            // Only 6 and 7 get here, so anything other than 6 means the reference style snapshot.
            const uint32_t which = data[0] % 8 == 6 ? code::kNumberingLevelSnapshot : code::kNumberingReferenceStyleSnapshot;
            // The pair covers the levels and the style name whichever code is replayed, so a
            // refused level snapshot may not disturb the style name, nor the other way round.
            Replay(numbering, which, bytes, [](vlk::CNumberingSettings& t) {
                return std::make_pair(t.CurrentFormat().levels, t.GetReferenceStyleName());
            });
            // Every level is formatted after the replay, because a snapshot that was taken could
            // have changed the levels the text is made from.
            for (int16_t level = 0; level < vlk::kNumberingLevels; ++level) {
                std::u16string text;
                static_cast<void>(numbering.GetFormatText(level, text));
            }
            break;
        }
    }
    return 0;
}
