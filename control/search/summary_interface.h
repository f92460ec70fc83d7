#pragma once
// The document's summary interface (interface ISummarizerInterface): its status word, the
// colours with which summarised text is highlighted and the settings a host stores for the
// summary engine. The display reads bit 0x100 (level-1 colours shown) and the colours; the status
// word's other bits say which highlight is shown, whether a summary exists and whether status
// reporting is enabled, and the control's status flags 71 and 72 follow the highlight bits.
// The document model makes one on demand and keeps it; a host reaches it through
// IDocument.SummarizerInterface. Summarising itself needs a summary engine this system does not
// have: the members that run one are not built.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"
#include "platform/gfx/colour.h"

namespace vlk {

class CVireonControl;

// Status bits.
inline constexpr uint32_t kSummaryCurrent = 0x01;            // the results belong to the text
inline constexpr uint32_t kSummaryResetBit = 0x02;           // set: clears kSummaryPendingBit
inline constexpr uint32_t kSummaryPendingBit = 0x04;
inline constexpr uint32_t kSummaryHighlightDrawn = 0x08;
inline constexpr uint32_t kSummaryColoursShown = 0x100;      // level-1 highlight shown
inline constexpr uint32_t kSummaryOtherHighlight = 0x200;    // the abstract display
inline constexpr uint32_t kSummaryThirdHighlight = 0x1000;   // the all-selected display
inline constexpr uint32_t kSummaryExists = 0x800;
inline constexpr uint32_t kSummaryStatusEnable = 0x40000000;
inline constexpr uint32_t kSummaryAnyDisplay = kSummaryColoursShown | kSummaryOtherHighlight | kSummaryThirdHighlight;

class CSmIFace final : public kelto::CAutomationObject<CSmIFace, CLiveControlDispatchPart<CSmIFace>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from summary_interface.members

    // The status word starts with kSummaryResetBit and kSummaryStatusEnable applied. Without a
    // control the object serves the display alone (its automation calls answer nothing).
    CSmIFace();
    explicit CSmIFace(CVireonControl& control);
    CSmIFace(const CSmIFace&) = delete;
    CSmIFace& operator=(const CSmIFace&) = delete;

    bool IsControlLive() const { return live_ && live_->IsLive(); }
    // The control whose status flags 71 and 72 follow the highlight bits; null none.
    void BindControl(CVireonControl* control);

    uint32_t GetStatus() const { return status_; }
    // ORs the bits in: kSummaryResetBit clears kSummaryPendingBit; level-1 colours clear the
    // other two highlights, either of those clears level 1. Then the control's flags follow.
    void SetStatus(uint32_t bits);
    // Clears the bits; the control's flags follow.
    void ClearStatus(uint32_t bits);
    // Whether any bit of the mask is set.
    bool TestStatus(uint32_t mask) const { return (status_ & mask) != 0; }
    // The Status the host reads: with the interface enabled and a summary present, 1 while the
    // level-1 highlight shows, 2 while another one does, else 0; 999 otherwise.
    int32_t GetHostStatus() const;

    // The colour of a summary level 1 to 3 into colour: 0. Any other level: 1, nothing written.
    [[nodiscard]] int32_t GetLevelColour(int32_t level, plat::gfx::Colour& colour) const;
    // Replaces the colour of a level 1 to 3; 0 for another level.
    [[nodiscard]] int32_t SetLevelColour(int32_t level, plat::gfx::Colour colour);

    // ---- automation handlers (summary_interface_members.cpp) ----
    // Application, Parent, Sentence, KeyWord and xvlTest write no result.
    void GetNothing(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDataPath(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // A trailing backslash is taken off.
    void PutDataPath(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetJapaneseLanguageFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutJapaneseLanguageFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetJapaneseLexiconsFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutJapaneseLexiconsFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetEnglishLanguageFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutEnglishLanguageFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetEnglishLexiconsFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutEnglishLexiconsFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDictionaryFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutDictionaryFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // 1 and 2 are kept, anything else is 3; a change makes the summary out of date.
    void GetLanguage(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutLanguage(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Reads 0 while no sentences were found.
    void GetRate(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutRate(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRateUnit(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetStatusProperty(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Only 0 asks for something: ending the display shown, which needs the summary display
    // (not implemented); with no display shown it does nothing.
    void PutStatusProperty(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetStatusEnable(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutStatusEnable(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The three Respect switches: a change makes the summary out of date.
    void GetRespectCharacter(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutRespectCharacter(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRespectParagraph(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutRespectParagraph(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRespectProperNoun(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutRespectProperNoun(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The colours of a level (default 1; a level outside 1-3 reads level 1).
    void GetCharacterColour(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPatternColour(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // 1 while the grey-out colour is set.
    void GetGrayout(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDialogTop(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutDialogTop(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDialogLeft(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutDialogLeft(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    enum PathSlot : size_t { kDataPath, kJaLanguage, kJaLexicons, kEnLanguage, kEnLexicons, kDictionary, kPathSlots };
    void GetPath(PathSlot slot, kelto::CMacroValue& result) const;
    void PutPath(PathSlot slot, kelto::CMacroArgs& args);
    // Stores a switch; a change makes the summary out of date.
    void PutRespect(int16_t& field, kelto::CMacroArgs& args);
    void SyncControlFlags();

    uint32_t status_ = 0;
    CVireonControl* control_ = nullptr;
    std::optional<CLiveControlRef> live_;
    std::array<plat::gfx::Colour, 3> levels_{0x00FFFF, 0x00FF00, 0xFFFF00};  // yellow, green, cyan
    std::array<plat::gfx::Colour, 3> characterColours_{0, 0, 0};
    plat::gfx::Colour greyColour_ = 0xC0C0C0;
    std::array<std::u16string, kPathSlots> paths_;
    int16_t language_ = 3;
    int16_t rateUnit_ = 1;
    int32_t rate_ = 50;
    int16_t respectCharacter_ = 0;
    int16_t respectParagraph_ = 0;
    int16_t respectProperNoun_ = 0;
    int32_t dialogTop_ = 0;
    int32_t dialogLeft_ = 0;
};

// The summary interface of a control's document; null without a control, a document or one made.
CSmIFace* FindSmIFace(const CVireonControl* control);
// 1 while the summary of a control's document shows its abstract display, else 0.
int32_t IsSummaryAbstractOn(const CVireonControl* control);

}  // namespace vlk
