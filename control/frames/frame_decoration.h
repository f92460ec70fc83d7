#pragma once
// The decoration of a box frame (layout box, merge field, embedded object): its border,
// background and wrap outline as plain data, the four chunks that store them, and the wrap
// shapes built from them (cached per shape mode until the frame's size or decoration changes).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "control/frames/frame_border.h"
#include "control/frames/frame_outer_rect.h"
#include "platform/gfx/geometry.h"
#include "platform/gfx/wrap_shape.h"
#include "platform/storage/storage.h"

namespace vlk {

// The background part: a leading word and 240 bytes (groups of 8, 32, 72 and 128) kept as they lie.
struct CFrameBackground {
    static constexpr size_t kChunkSize = 242;

    uint16_t leadingWord = 0;
    std::array<uint8_t, 240> data{};
};

// The wrap outline part. values[4] is the number of polygon points in use.
struct CFrameOutline {
    static constexpr int32_t kPolygon = 2;
    static constexpr size_t kMaxPoints = 104;
    static constexpr size_t kKindChunkSize = 8;
    static constexpr size_t kPolygonChunkSize = 20 + kMaxPoints * 8;  // 852

    int32_t kind = 0;
    int32_t secondWord = 0;
    std::array<int32_t, 5> values{};
    std::array<uint32_t, 3> unstored{};  // working words, never written
    std::array<plat::gfx::Point, kMaxPoints> points{};

    int32_t PointsInUse() const { return values[4]; }
};

// Chunk tags of the decoration, written and read in this order.
inline constexpr uint16_t kDecorationBorderTag = 0x0401;
inline constexpr uint16_t kDecorationBackgroundTag = 0x0402;
inline constexpr uint16_t kDecorationOutlineKindTag = 0x0403;
inline constexpr uint16_t kDecorationOutlinePolygonTag = 0x0404;

class CFrameDecoration {
public:
    // The shape modes: the box, the wrap outline, the background.
    static constexpr int32_t kShapeBox = 0;
    static constexpr int32_t kShapeOutline = 1;
    static constexpr int32_t kShapeBackground = 2;

    // The three parts, each a unit of the undo journal.
    enum class Part { kBorder, kBackground, kOutline };

    CFrameDecoration() = default;
    ~CFrameDecoration() { ReleaseShapes(); }
    CFrameDecoration(const CFrameDecoration&) = delete;
    CFrameDecoration& operator=(const CFrameDecoration&) = delete;

    CFrameBorder border;
    CFrameBackground background;
    CFrameOutline outline;

    // Copies the three parts, not the cached shapes (this decoration's are released).
    void CopyFrom(const CFrameDecoration& source);

    // Appends the decoration's chunks ({u16 tag, u16 length, body}, big-endian): the border, the
    // background when the border says one is present, the outline kind, and the outline polygon
    // when the outline kind is a polygon.
    void AppendChunks(std::vector<uint8_t>& out) const;
    // Reads the chunks at the start of bytes in that order; the bytes taken, 0 on failure (a
    // short or wrong-sized body, or another tag where a decoration chunk is expected), which
    // leaves the decoration unchanged. A border chunk of another size than 84 bytes is skipped
    // (the border keeps what it holds) and counts as taken.
    [[nodiscard]] size_t ReadChunks(std::span<const uint8_t> bytes);
    // The same chunks written to and read from a frame stream at its position: the bytes
    // written or consumed, 0 when a write or a read fails (the decoration then unchanged).
    [[nodiscard]] size_t Write(plat::IStream* stream) const;
    [[nodiscard]] size_t Read(plat::IStream* stream);

    // A part as one block of bytes for the undo journal, and back; RestorePart fails (part
    // unchanged) unless the block is that part's size, and releases the shapes.
    std::vector<uint8_t> SavePart(Part part) const;
    [[nodiscard]] bool RestorePart(Part part, std::span<const uint8_t> bytes);

    // Builds the shape of mode on the frame rectangle into its slot unless it is there; 1 when
    // the slot holds a shape, 0 when none can be built.
    [[nodiscard]] int32_t BuildWrapShape(int32_t mode, const FrameRect& frame);
    // Reduces rect to the part of the frame that text must avoid within the band clip, along the
    // outline (with the background's shape added when there is one). 1 with rect set; 0 when
    // the frame does not reach the band or the shapes cover nothing of it.
    [[nodiscard]] int32_t ClipToShape(FrameRect& rect, const FrameRect& clip);
    // As ClipToShape for a band that runs down the frame (a column of vertical text): the
    // shapes answer bands across a frame, so they are built with x and y exchanged.
    [[nodiscard]] int32_t ClipColumnToShape(FrameRect& rect, const FrameRect& clip) const;
    // As ClipToShape on the box shape, the answer stretched to the band's left edge (flag set)
    // or right edge (flag clear) and to its full height.
    [[nodiscard]] int32_t ClipToShapeEx(FrameRect& rect, const FrameRect& clip, bool toLeft);
    // Whether point lies in the outline shape built on frame; 1 with inside set, 0 when the
    // shape cannot be built.
    [[nodiscard]] int32_t HitOutline(const FrameRect& frame, plat::gfx::Point point, bool& inside);
    // Releases the cached shapes; they are built again when next needed.
    void ReleaseShapes();

private:
    struct Chunk {
        uint16_t tag;
        std::vector<uint8_t> body;
    };
    std::vector<Chunk> Chunks() const;
    plat::gfx::WrapShape*& SlotOf(int32_t mode);

    // Slots of modes 1, 0 and 2, in this order.
    std::array<plat::gfx::WrapShape*, 3> shapes_{};
};

// Reads a decoration chunk by chunk, in the written order, into a copy of the parts that is
// handed over only when complete.
class CDecorationChunkReader {
public:
    explicit CDecorationChunkReader(const CFrameDecoration& start);

    // The tag expected next; 0 once the decoration is complete.
    uint16_t ExpectedTag() const;
    // Takes the next chunk; false for another tag than the expected one or a body of the wrong
    // size (a border body of another size is passed over and taken).
    [[nodiscard]] bool Take(uint16_t tag, std::span<const uint8_t> body);
    // Gives the parts read to target, releasing its shapes; false unless complete.
    [[nodiscard]] bool CommitTo(CFrameDecoration& target) const;

private:
    enum class Step { kBorder, kBackground, kOutlineKind, kOutlinePolygon, kDone };

    Step step_ = Step::kBorder;
    CFrameBorder border_;
    CFrameBackground background_;
    CFrameOutline outline_;
};

}  // namespace vlk
