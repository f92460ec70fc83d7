#pragma once
// The figure editor's settings that the frame controller's figure commands read: the page the
// editor works on and the target its figures belong to. Target modes 1 and 2 put figures on
// the page at their position; any other mode m names the layout object of kind m with the
// target number on the editor's page.

#include <cstdint>

namespace vlk {

class CFigureEditor {
public:
    static constexpr int32_t kOnPage = 1;
    static constexpr int32_t kOnPageToo = 2;

    int32_t GetPage() const { return page_; }
    void SetPage(int32_t page) { page_ = page; }
    int32_t GetTargetMode() const { return targetMode_; }
    int32_t GetTargetNumber() const { return targetNumber_; }
    void SetTarget(int32_t mode, int32_t number) {
        targetMode_ = mode;
        targetNumber_ = number;
    }
    // Modes 1 and 2 place figures on the page at their position.
    bool TargetsPage() const { return targetMode_ == kOnPage || targetMode_ == kOnPageToo; }

private:
    int32_t page_ = 0;
    int32_t targetMode_ = kOnPage;
    int32_t targetNumber_ = 0;
};

}  // namespace vlk
