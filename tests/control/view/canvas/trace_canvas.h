#pragma once
// A canvas over a trace device, and a window that hands it out, for tests that read what a
// canvas drew.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "control/view/canvas/draw_target.h"
#include "control/view/canvas/rir_canvas.h"
#include "platform/gfx/devices.h"

namespace vlk::testing {

class TraceCanvas : public CRirCanvas {
public:
    explicit TraceCanvas(plat::gfx::Size extent = {400, 300}) {
        auto device = std::make_unique<plat::gfx::TraceDevice>(extent);
        trace_ = device.get();
        AdoptDevice(std::move(device));
    }
    const std::vector<std::string>& Lines() const { return trace_->Lines(); }

private:
    plat::gfx::TraceDevice* trace_;
};

class TestTarget : public IDrawTarget {
public:
    TestTarget(CRirCanvas* canvas, plat::gfx::Rect client) : canvas_(canvas), client_(client) {}
    CRirCanvas* Canvas() override { return canvas_; }
    std::optional<plat::gfx::Rect> ClientRect() const override { return client_; }

private:
    CRirCanvas* canvas_;
    plat::gfx::Rect client_;
};

}  // namespace vlk::testing
