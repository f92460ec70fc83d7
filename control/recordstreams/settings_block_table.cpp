/*
 * Answers which body form, slots and write rule belong to a settings record tag. Both functions
 * work on one constant table: one shows all its rows in order, the other copies out the row of a
 * single tag.
 */
#include "control/recordstreams/settings_block_table.h"

#include <algorithm>

namespace vlk {
namespace {

using Form = SettingsBodyForm;
using Kind = SettingsRecordKind;
using Rule = SettingsBlockRule;
// In this table only 0x3081 has a second slot; the other rows carry this mark.
constexpr Kind kNone = Kind::kCount;

// Moving a row moves its record in the stream. A form can serve several rows, as with 0x3071 and
// 0x3073, so the tag or the slot identifies a block, not the form.
constexpr SettingsBlockRecord kBlocks[] = {
    {0x3061, Form::kPageFormat, Kind::kPageFormat, kNone, Rule::kRequired},
    {0x3062, Form::kLine, Kind::kLine, kNone, Rule::kRequired},
    {0x3069, Form::kPrint, Kind::kValue, kNone, Rule::kRequired},
    {0x306A, Form::kAreaSettings, Kind::kAreaSettings, kNone, Rule::kRequired},
    {0x306B, Form::kSplit, Kind::kSplit, kNone, Rule::kRequired},
    {0x306C, Form::kGap, Kind::kGap, kNone, Rule::kRequired},
    {0x3071, Form::kHeaderFooter, Kind::kHeader, kNone, Rule::kRequired},
    {0x3072, Form::kHeaderFooterTexts, Kind::kHeaderTexts, kNone, Rule::kWhenPresent},
    {0x3073, Form::kHeaderFooter, Kind::kFooter, kNone, Rule::kRequired},
    {0x3074, Form::kHeaderFooterTexts, Kind::kFooterTexts, kNone, Rule::kWhenPresent},
    {0x3079, Form::kAreaFonts, Kind::kAreaFonts, kNone, Rule::kRequiredFor4or9},
    {0x3081, Form::kForbiddenHalf, Kind::kHeadForbidden, Kind::kTailForbidden, Rule::kRequired},
    {0x30B9, Form::kBaseSizes, Kind::kBaseSizes, kNone, Rule::kRequired},
    {0x30C1, Form::kTabColumns, Kind::kTabColumns, kNone, Rule::kRequired},
    {0x30C2, Form::kTabStops, Kind::kTabStops, kNone, Rule::kRequired},
    {0x3141, Form::kStyleFlags, Kind::kStyleFlags, kNone, Rule::kRequired},
};

}  // namespace

std::span<const SettingsBlockRecord> SettingsBlockRecords() { return kBlocks; }

// A plain scan that does not rely on the tags being in ascending order; a tag entered twice would
// yield its first row.
std::optional<SettingsBlockRecord> FindSettingsBlockRecord(uint16_t tag) {
    const auto found = std::find_if(std::begin(kBlocks), std::end(kBlocks),
                                    [tag](const SettingsBlockRecord& block) { return block.tag == tag; });
    if (found == std::end(kBlocks)) return std::nullopt;
    return *found;
}

}  // namespace vlk
