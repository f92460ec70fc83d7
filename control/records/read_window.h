#pragma once
// Where a windowed reader stands: the window's first position in its source, the cursor's index
// in the window and how many entries the window holds. The stored-text readers
// (stored_text_reader.h) and the text-store reader (text_unit_cursors.h) move with it.

#include <cstdint>

namespace vlk {

template <class Position>
class CReadWindow {
public:
    Position Tell() const { return start_ + index_; }
    Position Start() const { return start_; }
    Position Index() const { return index_; }
    // Window entries left at the cursor (negative after a Skip past them).
    int64_t Available() const { return int64_t{fill_} - index_; }

    // Moves the cursor and answers the previous position; a move elsewhere empties the window.
    Position Seek(Position position) {
        const Position previous = Tell();
        if (position != previous) Restart(position);
        return previous;
    }
    // Moves the cursor on by n (unchecked: the next fill starts there); answers n.
    Position Skip(Position n) {
        index_ += n;
        return n;
    }
    // Empties the window; its start stays.
    void Empty() {
        index_ = 0;
        fill_ = 0;
    }
    // Empties the window and starts it at start.
    void Restart(Position start) {
        start_ = start;
        Empty();
    }
    // Empties the window and starts it at the cursor.
    void Drop() { Restart(Tell()); }
    // The window holds n entries from its start.
    void Filled(Position n) { fill_ = n; }

private:
    Position start_ = 0;
    Position index_ = 0;
    Position fill_ = 0;
};

}  // namespace vlk
