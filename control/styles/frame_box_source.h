#pragma once
// What the area contexts read of the document's frames: the box record (text format) of a
// layout box or merge field and the size of a frame. The frame table implements it; the area
// contexts, which lie below the frames, reach it through this interface.

#include <cstdint>

namespace vlk {

struct CFrameTextFormat;

// Width and height of a frame, 1/100 mm.
struct FrameBoxSize {
    int32_t Width = 0;
    int32_t Height = 0;
};

class IFrameBoxSource {
public:
    // The box record of frame index: of a layout box or merge field; null for other kinds and
    // for an index that names no frame. The caller may write only its line-count cache.
    virtual CFrameTextFormat* GetFrameBoxRecord(int32_t index) const = 0;
    // The size of frame index; {0, 0} for an index that names no frame.
    virtual FrameBoxSize GetFrameSize(int32_t index) const = 0;

protected:
    ~IFrameBoxSource() = default;
};

}  // namespace vlk
