#pragma once
// The document spans that the proofreading objects keep past the paragraph they came from (the
// focus string's span, the checked strings' findings): the range table tells the tracked ranges
// of every edit, and each registered span moves with the text around it. A span whose text is
// deleted collapses (its end becomes -1): the document actions neither replace it nor give it a
// ruby any more. A span is registered through a CPelmoRangeRegistration held beside it, so
// that either side may go first.

#include <cstdint>
#include <vector>

#include "control/automation/proofread/pelmo_paragraph.h"
#include "control/textstore/proof_item_list.h"

namespace vlk {

class CPelmoTrackedRanges;

// The registration of one span in the tracked ranges; ends with itself or with the ranges.
class CPelmoRangeRegistration {
public:
    CPelmoRangeRegistration() = default;
    ~CPelmoRangeRegistration() { Release(); }
    CPelmoRangeRegistration(const CPelmoRangeRegistration&) = delete;
    CPelmoRangeRegistration& operator=(const CPelmoRangeRegistration&) = delete;

    // Registers range (once: a registered span stays registered). False when ranges is null or
    // the registration cannot be stored.
    [[nodiscard]] bool Register(CPelmoTrackedRanges* ranges, CPelmoTextRange& range);
    void Release();
    bool IsRegistered() const { return ranges_ != nullptr; }

private:
    friend class CPelmoTrackedRanges;
    CPelmoTrackedRanges* ranges_ = nullptr;
    CPelmoTextRange* range_ = nullptr;
};

class CPelmoTrackedRanges final : public IProofItemList {
public:
    CPelmoTrackedRanges() = default;
    ~CPelmoTrackedRanges();
    CPelmoTrackedRanges(const CPelmoTrackedRanges&) = delete;
    CPelmoTrackedRanges& operator=(const CPelmoTrackedRanges&) = delete;

    int32_t GetCount() const { return static_cast<int32_t>(registrations_.size()); }
    const CPelmoTextRange& GetRange(int32_t index) const { return *registrations_[static_cast<size_t>(index)]->range_; }

    // ---- IProofItemList (the range table's edit notifications) ----
    // A start moves when the insertion lies before it, or at it with behaviour bit 0; an end
    // (unless -1) when it lies before it, or at it with bit 1.
    void OnInsert(uint16_t storeId, int32_t pos, int32_t n, uint32_t behaviour) override;
    // A span whose every unit is deleted collapses at pos; boundaries inside the deleted part
    // move to pos, those after it back by n.
    void OnDelete(uint16_t storeId, int32_t pos, int32_t n) override;
    // Boundaries at or after the old part's end move by nNew - nOld, those inside it to pos; a
    // span that this leaves empty collapses.
    void OnReplace(uint16_t storeId, int32_t pos, int32_t nOld, int32_t nNew) override;
    void OnAppend(uint16_t oldStoreId, uint16_t newStoreId, int32_t offset) override;
    // The text is emptied: its spans lose both positions (-1).
    void ResetStore(uint16_t storeId) override;

private:
    friend class CPelmoRangeRegistration;
    template <class Adjust>
    void ForEachOfText(uint16_t storeId, Adjust adjust);

    std::vector<CPelmoRangeRegistration*> registrations_;
};

}  // namespace vlk
