#pragma once
// The walk shared by the version-5 text passes: element by element through a text store,
// reading 512 units with their records at a time. End marks are stepped over, attribute blocks
// (type 16) and field items (type 0) go to the pass's workers, other items are stepped over by
// their length, and every other unit's record goes to the pass's character worker, written back
// when the worker changed it. An item whose stored length is below its type's least length or
// reaches past the text is damage: the walk fails rather than step by it.

#include <cstdint>
#include <vector>

#include "control/textstore/text_attr_record.h"

namespace vlk {

class CTextStore;
class IV5TextDocument;

// An in-text item read whole: its units and their records.
struct V5ItemImage {
    std::vector<char16_t> units;
    std::vector<CTextAttrRecord> records;

    int32_t Length() const { return static_cast<int32_t>(units.size()); }
};

class CV5TextPass {
public:
    static constexpr int32_t kSucceeded = 1;
    static constexpr int32_t kFailed = -32;
    // Units read at a time.
    static constexpr int32_t kWindowUnits = 512;

    CV5TextPass(const CV5TextPass&) = delete;
    CV5TextPass& operator=(const CV5TextPass&) = delete;

protected:
    // Bits of the pass flags.
    static constexpr uint32_t kInUnderlineField = 1u << 0;    // inside a kind-65 field
    static constexpr uint32_t kInStrikeField = 1u << 1;       // inside a kind-66 field
    static constexpr uint32_t kInProhibitingField = 1u << 2;  // inside a kind-51/52/54 field (save)

    // Field kinds the passes convert.
    static constexpr uint16_t kKindNestedRun = 17;
    static constexpr uint16_t kKindColoured = 25;
    static constexpr uint16_t kKindHyperlink = 34;
    static constexpr uint16_t kKindUnderline = 65;
    static constexpr uint16_t kKindStrike = 66;
    static constexpr uint16_t kKindFrameText = 71;
    // Units of a kind-25 item.
    static constexpr int32_t kColouredItemLength = 13;

    explicit CV5TextPass(IV5TextDocument* document) : document_(document) {}
    virtual ~CV5TextPass() = default;

    enum class WalkScope {
        kToEnd,      // up to the store's end-of-text unit
        kFieldText,  // from a field's parameter item up to the end mark that closes its text
    };
    // Walks from the position; the units advanced (the growth of converted items included), or
    // -1 on failure. Field texts nest at most kMaxFieldNesting deep.
    [[nodiscard]] int32_t Walk(WalkScope scope);

    // The record of the first plain character at or after pos within 512 units: items are
    // stepped over by their length, a parameter whose flag unit has bit 0 clear with its text,
    // end marks and the unit 6 are skipped. The blank record when none is found.
    CTextAttrRecord FindNextCharRecord(int32_t pos);

    // ---- workers: each starts at position_ and leaves position_ where the walk goes on ----
    // True when the record was changed (it is then written back).
    virtual bool ConvertCharRecord(CTextAttrRecord& record) = 0;
    // The attribute block at the position; false on failure.
    [[nodiscard]] virtual bool ConvertAttrBlock(int32_t length) = 0;
    // The field item at the position, of the given length (at least 12); false on failure.
    [[nodiscard]] virtual bool ConvertField(int32_t length) = 0;

    // ---- store helpers for the workers; each marks the read window stale ----
    // Reads the n elements at pos; false when the store holds fewer or memory runs out.
    [[nodiscard]] bool ReadItem(int32_t pos, int32_t n, V5ItemImage& image);
    // Replaces the n elements at pos by the image.
    [[nodiscard]] bool ReplaceElements(int32_t pos, int32_t n, const V5ItemImage& image);
    // Writes the records of n elements at pos.
    [[nodiscard]] bool WriteRecords(int32_t pos, int32_t n, const CTextAttrRecord* records);
    // Deletes exactly n elements at pos.
    [[nodiscard]] bool DeleteElements(int32_t pos, int32_t n);
    // Removes the code of a field at pos whose code part (item and what belongs to it) is
    // codeLength units: the end mark that closes its first parameter's text, the parameter item
    // and the code part go, the text stays at pos. False for damaged text.
    [[nodiscard]] bool ReduceFieldToText(int32_t pos, int32_t codeLength);
    // Whether a parameter item starts at pos.
    [[nodiscard]] bool IsParamItemAt(int32_t pos);
    // The position of the end mark that closes the text of the parameter item at paramPos;
    // -1 when there is none or the text is damaged.
    [[nodiscard]] int32_t FindClosingEndMark(int32_t paramPos);
    // Walks the text of the field whose item of the given length is at position_ with a pass
    // flag set; position_ ends behind the closing end mark.
    [[nodiscard]] bool WalkFieldText(int32_t itemLength, uint32_t flag);
    // Marks the window stale after a change made by other means.
    void InvalidateWindow() { windowCount_ = 0; }

    int32_t position_ = 0;
    CTextStore* store_ = nullptr;
    IV5TextDocument* document_;
    uint32_t passFlags_ = 0;

private:
    // Makes the window hold at least `needed` units from pos (fewer only at the end of the
    // text); false when the store cannot be read there.
    [[nodiscard]] bool FillWindow(int32_t pos, int32_t needed);
    // One element of the walk at position_; false on failure.
    [[nodiscard]] bool StepElement(WalkScope scope, int32_t& depth, bool& done);

    int32_t nesting_ = 0;
    int32_t windowStart_ = 0;
    int32_t windowCount_ = 0;
    char16_t windowUnits_[kWindowUnits] = {};
    CTextAttrRecord windowRecords_[kWindowUnits] = {};
};

// Writes the image's length into its header (units 2-3) and into the two units that open its
// trailer (the image holds at least 8 units).
void SetItemLength(V5ItemImage& image);

}  // namespace vlk
