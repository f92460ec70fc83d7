#pragma once
// Draws nothing and logs every shape and state change as one line, for tests.

#include <string>
#include <vector>

#include "platform/gfx/draw_backend.h"

namespace plat::gfx {

class TraceBackend final : public DrawBackend {
public:
    void Draw(const Shape& shape, const Paint& paint) override;
    void Text(const GlyphBatch& batch, const Paint& paint) override;
    void DrawPicture(const Rect& target, const Picture& picture, const Rect& clip) override;
    void Note(std::string_view event) override { lines_.emplace_back(event); }
    void Comment(std::string_view data) override { lines_.emplace_back("comment " + std::string(data.substr(0, data.find('\0')))); }

    const std::vector<std::string>& Lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};

}  // namespace plat::gfx
