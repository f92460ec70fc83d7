#pragma once
// The view settings that apply to every pane at once (screen type, merge record shown,
// pick-outs, ruled-line width rate, draft comment and page-divide lines, pages side by side).
// A pane-state operation knows one setting and one value: it runs over the pane manager's
// default settings and then each tile in list order, and copies, changes and applies only the
// settings that do not hold the value yet, so a tile already showing it is not rebuilt. A
// target that cannot be copied or applied is skipped.

#include <cstdint>

namespace vlk {

// Bit 0 of the draft block's pickOutFlag: the summary pick-out.
inline constexpr int32_t kPickOutSummaryBit = 0x1;

class CPaneManager;
class CTileChild;
class CViewSettings;
class CVireonControl;

// Puts the settings into a clone of the manager's default packet (a CVireViewPacket) and
// applies the clone with target 4. 1; 0 without a manager or such a packet, or when cloning or
// applying failed.
[[nodiscard]] int32_t SetDefaultViewSettings(CPaneManager* manager, const CViewSettings& settings);
// Puts the settings into a clone of the tile's packet (a CVireViewPacket) and applies it to the
// tile. 1; 0 as above.
[[nodiscard]] int32_t SetTileViewSettings(CTileChild* tile, const CViewSettings& settings);

class CPaneStateOp {
public:
    CPaneStateOp(CPaneManager& manager, int32_t value) : manager_(manager), value_(value) {}
    virtual ~CPaneStateOp() = default;
    CPaneStateOp(const CPaneStateOp&) = delete;
    CPaneStateOp& operator=(const CPaneStateOp&) = delete;

    // True when the settings already hold the value.
    virtual bool IsSet(const CViewSettings& settings) const = 0;
    // Writes the value into the settings.
    virtual void Set(CViewSettings& settings) const = 0;
    // The manager's default settings, when they lack the value.
    virtual void ApplyToDefault();
    // The tile's settings, when they lack the value.
    virtual void ApplyToTile(CTileChild& tile);
    // ApplyToDefault, then ApplyToTile for every tile from the first to the last.
    void Run();

    CPaneManager& GetManager() const { return manager_; }
    int32_t GetValue() const { return value_; }

private:
    CPaneManager& manager_;
    int32_t value_;
};

// Draft markFlags bit 0x400 (comment lines).
class CCommentLineOp final : public CPaneStateOp {
public:
    using CPaneStateOp::CPaneStateOp;
    bool IsSet(const CViewSettings& settings) const override;
    void Set(CViewSettings& settings) const override;
};

// Draft draftFlags bit 0x20 (page-divide lines).
class CPageDivideLineOp final : public CPaneStateOp {
public:
    using CPaneStateOp::CPaneStateOp;
    bool IsSet(const CViewSettings& settings) const override;
    void Set(CViewSettings& settings) const override;
};

// The screen type (with print preview exactly for the print screen type).
class CScreenTypeOp final : public CPaneStateOp {
public:
    using CPaneStateOp::CPaneStateOp;
    bool IsSet(const CViewSettings& settings) const override;
    void Set(CViewSettings& settings) const override;
};

// The auxiliary value: the merge record shown.
class CMergeRecordOp final : public CPaneStateOp {
public:
    using CPaneStateOp::CPaneStateOp;
    bool IsSet(const CViewSettings& settings) const override;
    void Set(CViewSettings& settings) const override;
};

// Draft pickOut1 (the outline pick-out).
class COutlinePickOp final : public CPaneStateOp {
public:
    using CPaneStateOp::CPaneStateOp;
    bool IsSet(const CViewSettings& settings) const override;
    void Set(CViewSettings& settings) const override;
};

// Draft pickOut2 (the contents pick-out).
class CPickOutContentsOp final : public CPaneStateOp {
public:
    using CPaneStateOp::CPaneStateOp;
    bool IsSet(const CViewSettings& settings) const override;
    void Set(CViewSettings& settings) const override;
};

// The ruled-line width rate (compared on the current block, set on all blocks).
class CKeisenWidthRateOp final : public CPaneStateOp {
public:
    using CPaneStateOp::CPaneStateOp;
    bool IsSet(const CViewSettings& settings) const override;
    void Set(CViewSettings& settings) const override;
};

// Bit 0 of draft pickOutFlag (the summary pick-out).
class CSummaryPickOp final : public CPaneStateOp {
public:
    using CPaneStateOp::CPaneStateOp;
    bool IsSet(const CViewSettings& settings) const override;
    void Set(CViewSettings& settings) const override;
};

// The multi-page number of a target block (pageDeco bit 0x100 of the current block cleared).
class CMultiPageNumberOp final : public CPaneStateOp {
public:
    CMultiPageNumberOp(CPaneManager& manager, int32_t value, int32_t target)
        : CPaneStateOp(manager, value), target_(target) {}
    bool IsSet(const CViewSettings& settings) const override;
    void Set(CViewSettings& settings) const override;

private:
    int32_t target_;
};

// ---- Drivers ----
// Comment lines; with `relayout` and when the default's bit changed, re-lays out the document.
void SetDraftCommentLine(CPaneManager& manager, int32_t value, int32_t relayout);
void SetDraftPageDivideLine(CPaneManager& manager, int32_t value);
// When the default's screen type changed, recomputes the control's view-state flags.
void SetScreenType(CPaneManager& manager, int32_t value);
// With `relayout`, always re-lays out the document.
void SetOutlinePick(CPaneManager& manager, int32_t value, int32_t relayout);
// With `relayout` and when the default's value changed, re-lays out the document.
void SetPickOutContents(CPaneManager& manager, int32_t value, int32_t relayout);
void SetKeisenWidthRate(CPaneManager& manager, int32_t value);
void SetSummaryPick(CPaneManager& manager, int32_t value);
// When the default's number for the target changed, recomputes the view-state flags.
void SetMultiPageNumberAll(CPaneManager& manager, int32_t value, int32_t target);

// Moves the document's merge list one record on (step >= 1) or back, wrapping between 0 and the
// record count, refreshes the merge fields and, unless the document is printing, shows the
// list's record number in every pane. Nothing without a control or records.
void StepMergeRecord(CPaneManager& manager, int32_t step);
// Moves the merge list to a record (an index below 0, equal to the current one or above the
// count is ignored by the list), refreshes the merge fields and, unless printing, shows `index`
// in every pane. 1; 0 without a pane manager or merge list.
[[nodiscard]] int32_t JumpMergeRecord(CVireonControl& control, int32_t index);

}  // namespace vlk
