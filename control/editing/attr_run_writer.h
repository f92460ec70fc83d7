#pragma once
// Changes the attribute records of the characters at a list of character indices (the summary
// and search objects' marks): neighbouring indices go together as one run, read, changed and
// written back through the cursor's text accessor in one step each.

#include <cstdint>
#include <functional>
#include <span>

namespace vlk {

class CParaCursor;
struct CTextAttrRecord;

class CAttrRunWriter {
public:
    using Change = std::function<void(CTextAttrRecord&)>;
    // The longest run one step reads: one 40 KB record buffer, whatever the caller asks for.
    static constexpr int32_t kMostUnitsPerRun = 1024;

    // Runs of at most maxRun indices (taken as 1 to kMostUnitsPerRun) in the cursor's text.
    CAttrRunWriter(CParaCursor& cursor, int32_t maxRun);

    // Applies the change to the record of every character at indices, which are sorted in
    // ascending order; an index that does not follow the one before it starts a new run. Indices
    // outside the text's characters, and runs whose records cannot be read or written, are not
    // handled. The number of indices handled.
    [[nodiscard]] int32_t Apply(std::span<const int32_t> indices, const Change& change);

private:
    CParaCursor& cursor_;
    int32_t maxRun_;
};

}  // namespace vlk
