#pragma once
// The paste hints of a transfer storage: one hint per copied frame (its index, kind, type,
// chain links and laid-out rectangle), in the stream "hint_paste_frame": a big-endian u32
// count, then count records of 32 bytes without chunk heads. A paste reads them before any
// frame, to draw the outlines of the frames to come and to decide whether they may go where
// the caret is.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "control/frames/frame_outer_rect.h"
#include "control/frames/index_map.h"
#include "platform/gfx/geometry.h"
#include "platform/storage/storage.h"

namespace vlk {

class CDocFrameTable;

inline constexpr char16_t kPasteHintStreamName[] = u"hint_paste_frame";

struct CFramePasteHint {
    static constexpr size_t kRecordSize = 32;

    int32_t frameIndex = -1;  // index of the frame in the copied document
    int16_t kind = -1;        // frame kind 1-4
    int16_t type = 1;         // the frame's Type
    int32_t prevLink = -1;    // previous frame of its chain, -1 none
    int32_t nextLink = -1;    // next frame of its chain, -1 none
    FrameRect rect;           // of the frame's layout object, document coordinates
};

// The type classes of the paste check (a frame's Type gives its class).
inline constexpr int32_t kPasteTypeClass1 = 1;
inline constexpr int32_t kPasteTypeClass2 = 2;

// Whether frames of a type class may be pasted in a paste context: class 1 not in context 9,
// class 2 in context 2 only.
int32_t IsFrameTypePasteable(int32_t typeClass, int32_t context);

class CFramePasteHints {
public:
    // Makes a hint for every marked frame of the table (its rectangle from the page layout)
    // and writes the stream into storage. 1 when the stream and every record were written; 0
    // when the stream cannot be created or a write fails.
    [[nodiscard]] int32_t BuildAndWrite(plat::IStorage* storage, const CDocFrameTable& table);
    // Writes the hints held as the stream of storage (created anew); 1 or 0 as above.
    [[nodiscard]] int32_t Write(plat::IStorage* storage) const;
    // Reads the stream of storage in place of the hints held. 1 when every record was read; 0
    // (and no hints) when the stream is absent, a record is short, or the count promises more
    // records than the stream holds.
    [[nodiscard]] int32_t Load(plat::IStorage* storage);
    // Reads one 32-byte record; 1 when all 32 bytes were there (hint unchanged otherwise).
    [[nodiscard]] static int32_t ReadHint(plat::IStream* stream, CFramePasteHint& hint);
    void Clear() {
        hints_.clear();
        byFrame_.Clear();
    }

    // Appends a hint; false when memory runs out.
    [[nodiscard]] bool Append(const CFramePasteHint& hint);
    int32_t GetCount() const { return static_cast<int32_t>(hints_.size()); }
    // The i-th hint, or null.
    const CFramePasteHint* GetAt(int32_t i) const;
    // The first hint with that frame index, or null.
    const CFramePasteHint* FindByFrameIndex(int32_t frameIndex) const;
    // The type of the first hint; 0 (pasteable everywhere) for an empty list.
    int32_t GetFirstType() const;
    // Moves every rectangle so that the union's top (and its right edge when alignRight, else
    // its left edge) lies at the point. Nothing for an empty list.
    void MoveTo(plat::gfx::Point point, bool alignRight);
    // Moves every rectangle by (-point.x, -point.y).
    void OffsetBy(plat::gfx::Point point);

private:
    // Moves every rectangle by (dx, dy), saturating at the 32-bit range.
    void Shift(int64_t dx, int64_t dy);

    std::vector<CFramePasteHint> hints_;
    // Frame index to the position of its hint, one pair per hint; sorted once loaded, so that
    // a paste finds the hint of each of its frames without a walk over all of them.
    CIndexMap byFrame_;
};

}  // namespace vlk
