#pragma once
// A layout cursor that stands on no box and counts how often it is told to forget its box.

#include "control/layout/line_area_services.h"

namespace vlk::testing {

class CountingCursor final : public ILineLayoutCursor {
public:
    ILineAreaContext* MoveToLine(int32_t /*line*/, int32_t /*keep*/) override { return nullptr; }
    ILineAreaContext* CurrentAreaContext() override { return nullptr; }
    int CurrentBoxEdges(int32_t& /*left*/, int32_t& /*right*/) override { return 0; }
    int GetLineMetrics(int32_t /*line*/, CALineRect& /*rect*/) override { return 0; }
    int CurrentLine(int32_t& /*line*/, int32_t& /*top*/) override { return 0; }
    bool AsksClearance() override { return false; }
    int32_t BandStretches(int32_t /*top*/, int32_t /*bottom*/, int32_t& /*left*/, int32_t& /*right*/) override {
        return -1;
    }
    void StopAt(int32_t /*line*/) override {}
    int CurrentBoxLines(int32_t& /*firstLine*/, int32_t& /*lastLine*/, int32_t& /*flowTop*/) override { return 0; }
    bool AllowsObjectRunRestart() override { return false; }
    bool BoxBeginsAt(int32_t /*line*/) override { return false; }
    void RestartAt(int32_t /*line*/) override {}
    void DraftPositionsChanging() override {}
    void CollectObstacles() override {}
    void FreeObstacles() override {}
    void ForgetBox() override { ++forgotten; }

    int forgotten = 0;
};

}  // namespace vlk::testing
