#pragma once
// A change of paragraph attributes tried on an area context before it is made: the ruled-table
// fit checks lay a trial context's paragraphs out as they would stand after the change.

#include <cstdint>
#include <span>
#include <vector>

namespace vlk {

struct CTextLayoutStyle;

// One attribute entry of the change: the key's values, or none when the key is removed.
struct ParagraphTrialEntry {
    uint16_t Key = 0;
    std::vector<char16_t> Values;
};

struct ParagraphTrial {
    std::vector<ParagraphTrialEntry> Entries;
    // The paragraphs' own entries all go (the change leaves the area's settings to decide).
    bool DropStored = false;
    // With a record: a paragraph naming the style of this id reads the record in its place.
    int32_t StyleId = -1;
    const CTextLayoutStyle* StyleRecord = nullptr;
};

// The entry units {key, count, values...} of a paragraph as the trial leaves them: the trial's
// entries that carry values, then the stored entries the trial does not name (none with
// DropStored). Stored entries end at the end key or at an entry running past the units.
std::vector<char16_t> MergeTrialEntries(std::span<const char16_t> stored, const ParagraphTrial& trial);

}  // namespace vlk
