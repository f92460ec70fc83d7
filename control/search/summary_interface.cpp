/*
 * Keeps the summary's status bits and display colours, and mirrors the display state into two
 * status flags of the control. Status changes go through SetStatus and ClearStatus, which end in
 * SyncControlFlags, so the control's flags follow the bits; binding a control runs the same step
 * to bring it up to date. SetStatus also keeps the colours display apart from the other two
 * highlights. Other code reaches the summary through the control's document model and gets null
 * when there is none.
 */
#include "control/search/summary_interface.h"

#include <cstddef>
#include <utility>

#include "control/core/shell/document_model_interface.h"
#include "control/core/shell/vireon_control.h"

namespace vlk {

namespace {

constexpr int32_t kHighlightFlag = 72;       // a summary highlight is shown
constexpr int32_t kOtherHighlightFlag = 71;  // it is the second highlight
// Reported while the summary is disabled or none exists, apart from the display values 0 to 2.
constexpr int32_t kHostStatusDisabled = 999;

}  // namespace

CSmIFace::CSmIFace() { SetStatus(kSummaryResetBit | kSummaryStatusEnable); }

CSmIFace::CSmIFace(CVireonControl& control) : live_(std::in_place, control) {
    SetStatus(kSummaryResetBit | kSummaryStatusEnable);
    // Binding comes last so that its sync hands the control the status set just above.
    BindControl(&control);
}

void CSmIFace::BindControl(CVireonControl* control) {
    control_ = control;
    SyncControlFlags();
}

// The new bits go in first and the ones they exclude come out after. Ask for one kind of display
// per call: the colours bit together with another highlight would clear each other and leave none.
// The second and third highlights do not exclude one another here, so a caller switching between
// them clears the old one itself.
void CSmIFace::SetStatus(uint32_t bits) {
    status_ |= bits;
    if ((bits & kSummaryResetBit) != 0) status_ &= ~kSummaryPendingBit;
    if ((bits & kSummaryColoursShown) != 0) status_ &= ~(kSummaryOtherHighlight | kSummaryThirdHighlight);
    if ((bits & (kSummaryOtherHighlight | kSummaryThirdHighlight)) != 0) status_ &= ~kSummaryColoursShown;
    SyncControlFlags();
}

void CSmIFace::ClearStatus(uint32_t bits) {
    status_ &= ~bits;
    SyncControlFlags();
}

// 1 stands for the colours display, 2 for the second or third highlight, 0 for a summary that
// exists but is not displayed.
int32_t CSmIFace::GetHostStatus() const {
    if (!TestStatus(kSummaryStatusEnable) || !TestStatus(kSummaryExists)) return kHostStatusDisabled;
    if (TestStatus(kSummaryColoursShown)) return 1;
    if (TestStatus(kSummaryOtherHighlight | kSummaryThirdHighlight)) return 2;
    return 0;
}

// The second flag only qualifies the first, so it is set only along with it, and both are cleared
// when nothing is displayed.
void CSmIFace::SyncControlFlags() {
    if (control_ == nullptr) return;
    if (TestStatus(kSummaryAnyDisplay)) {
        control_->SetStatusFlag(kHighlightFlag);
        if (TestStatus(kSummaryOtherHighlight)) {
            control_->SetStatusFlag(kOtherHighlightFlag);
        } else {
            control_->ClearStatusFlag(kOtherHighlightFlag);
        }
        return;
    }
    control_->ClearStatusFlag(kHighlightFlag);
    control_->ClearStatusFlag(kOtherHighlightFlag);
}

CSmIFace* FindSmIFace(const CVireonControl* control) {
    IDocumentModel* model = control != nullptr ? control->GetDocumentModel() : nullptr;
    return model != nullptr ? model->GetSmIFace(0) : nullptr;
}

int32_t IsSummaryAbstractOn(const CVireonControl* control) {
    const CSmIFace* summary = FindSmIFace(control);
    return summary != nullptr && summary->TestStatus(kSummaryOtherHighlight) ? 1 : 0;
}

// Levels count from 1, so level 1 reads element 0. Returns 0 on success and 1 for a level out of
// range, which leaves the colour untouched; SetLevelColour answers the other way round, with 1 for
// success.
int32_t CSmIFace::GetLevelColour(int32_t level, plat::gfx::Colour& colour) const {
    if (level < 1 || level > static_cast<int32_t>(levels_.size())) return 1;
    colour = levels_[static_cast<size_t>(level - 1)];
    return 0;
}

int32_t CSmIFace::GetLevelCharColour(int32_t level, plat::gfx::Colour& colour) const {
    if (level < 1 || level > static_cast<int32_t>(characterColours_.size())) return 1;
    colour = characterColours_[static_cast<size_t>(level - 1)];
    return 0;
}

int32_t CSmIFace::GetGreyColour(const GreyView* view, plat::gfx::Colour& colour) const {
    constexpr int32_t kPrintScreen = 2;
    constexpr plat::gfx::Colour kPrintGrey = 0x808080;
    constexpr plat::gfx::Colour kLightGrey = 0xC0C0C0;
    constexpr plat::gfx::Colour kWhite = 0xFFFFFF;
    // With greying off the result is 1 and the colour is the view's own character colour, or stays
    // unchanged without a view.
    if (grayout_ == 0) {
        if (view != nullptr) colour = view->printCharacter;
        return 1;
    }
    // A missing view is treated like the print screen type; testing for null first also protects
    // the reads of the view.
    if (view == nullptr || view->screenType == kPrintScreen) {
        colour = kPrintGrey;
    } else {
        // Light grey would vanish on a background of the same grey, so white is used there.
        colour = view->printBackground == kLightGrey ? kWhite : kLightGrey;
    }
    return 0;
}

int32_t CSmIFace::SetLevelColour(int32_t level, plat::gfx::Colour colour) {
    if (level < 1 || level > static_cast<int32_t>(levels_.size())) return 0;
    levels_[static_cast<size_t>(level - 1)] = colour;
    return 1;
}

}  // namespace vlk
