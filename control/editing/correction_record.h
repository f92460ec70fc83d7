#pragma once
// The data of a correction mark: an insertion mark (field kind 65) or a deletion mark (kind 66)
// that correction mode puts around the text a corrector typed or deleted. The 74-unit record
// holds the mark's colours and line kind, the list of correctors who touched it and when it was
// last touched; the document's correction setup gives the colours and the current corrector.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "control/textstore/text_attr_record.h"
#include "platform/base/clock.h"

namespace vlk {

// The document's correction setup (its ICorrectionSetup values), at first red text with a red
// single underline for insertions and a red single strike-through for deletions.
struct CCorrectionSetup {
    static constexpr size_t kMaxCorrector = 64;

    std::u16string corrector;  // at most kMaxCorrector units
    uint32_t insertCharColor = 255;
    int32_t insertUnderlineType = 1;
    uint32_t insertUnderlineColor = 255;
    int32_t deleteStrikeThroughType = 1;
    uint32_t deleteStrikeThroughColor = 255;
};

class CCorrectionRecord {
public:
    static constexpr int32_t kUnitCount = 74;
    // The mark kinds and the field's 32-bit value (the caret does not pass into a mark and it is
    // not deleted as an element).
    static constexpr uint16_t kInsertionKind = 65;
    static constexpr uint16_t kDeletionKind = 66;
    static constexpr uint32_t kFieldValue = 0x10C27;
    // The corrector list: at most 64 units with its ending 0.
    static constexpr size_t kCorrectorCapacity = 64;

    // kind 0 an insertion, 1 a deletion: the colours and line kind of the setup (none: the
    // fixed values 255, 1, 255), the setup's corrector as the list, stamped with the time.
    static CCorrectionRecord Build(int32_t kind, const CCorrectionSetup* setup, const plat::SystemTime& time);
    // A record read from a mark's data; false when the data is not 74 units.
    [[nodiscard]] static bool FromUnits(std::u16string_view data, CCorrectionRecord& out);

    const std::array<char16_t, kUnitCount>& Units() const { return units_; }
    // The corrector list, up to its ending 0.
    std::u16string_view Correctors() const;
    // The name, cut to the list's capacity as it is stored, stands anywhere in the list (an empty
    // name never does).
    bool HoldsCorrector(std::u16string_view name) const;
    // Writes the time into bytes 138-145 (units 69-72).
    void Stamp(const plat::SystemTime& time);
    // The time of the last stamp as it is stored, the year counted from 1900.
    struct StampTime {
        int32_t yearsFrom1900 = 0;
        int32_t month = 0;
        int32_t day = 0;
        int32_t hour = 0;
        int32_t minute = 0;
        int32_t second = 0;
    };
    StampTime LastStamp() const;
    // Stamps the record and adds the corrector: nothing more for an empty name or one the list
    // holds; appended after "," when it fits, else the list becomes the name alone (cut to the
    // list's capacity).
    void AddCorrector(std::u16string_view name, const plat::SystemTime& time);

    // The record of text typed into an insertion mark: the default record with the setup's
    // underline kind and colour and character colour.
    static CTextAttrRecord InsertedTextRecord(const CCorrectionSetup* setup);

private:
    void SetCorrectors(std::u16string_view list);

    std::array<char16_t, kUnitCount> units_{};
};

}  // namespace vlk
