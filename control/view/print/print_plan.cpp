/*
 * Turns the requested pages, copies and merge records into loop bounds and an ordered list of
 * sheets. The page count must be set before SetPageRange, which cuts the range to it, and
 * SetPageRange must succeed before BuildSheetList, which walks the papers it found. GetSheetPaper
 * then reads the finished list by entry, so an entry must lie below sheetCount.
 */
#include "control/view/print/print_plan.h"

#include <algorithm>
#include <new>

namespace vlk {

void CPrintPlan::SetCopies(int32_t copies, int32_t maxCopies, bool byProgram) {
    copies = std::max(copies, 1);
    if (maxCopies < 2 || byProgram) {
        loopCopies = copies;
        deviceCopies = 1;
    } else {
        loopCopies = 1;
        deviceCopies = std::min(copies, maxCopies);
    }
}

int32_t CPrintPlan::SetPageRange(int32_t from, int32_t to) {
    // Leaves before any member changes, so a refused range keeps the earlier pages and papers.
    if (pageCount < from) return kPlanNothingToPrint;
    // Page numbers below 1 name the first page.
    firstPage = std::max(from, 1);
    // With 10 pages, a request from 3 to 2 prints page 3 alone, and 8 to 99 prints 8 to 10.
    lastPage = std::max(std::min(to, pageCount), firstPage);
    firstPaper = papers_.PageToPaper(firstPage - 1);
    lastPaper = std::max(papers_.PageToPaper(lastPage - 1), firstPaper);
    paperCount = lastPaper - firstPaper + 1;
    range.emplace(firstPage - 1, lastPage - 1);
    return 0;
}

void CPrintPlan::SetRecordRange(int32_t fromRecord, int32_t toRecord, int32_t count) {
    recordCount = count;
    if (count > 0 && count >= fromRecord) {
        merge = 1;
        // Record numbers below 1 name the first record: the loop never runs over records that
        // do not exist.
        firstRecord = std::max(fromRecord, 1);
        lastRecord = std::max(std::min(toRecord, count), firstRecord);
    } else {
        merge = 0;
        firstRecord = lastRecord = 0;
    }
}

int32_t CPrintPlan::BuildSheetList(int32_t selection, int32_t reverse, int32_t cells) {
    sheets.clear();
    sheetCount = 0;
    const size_t g = static_cast<size_t>(std::max(cells, 1));
    std::vector<CPrintSheet> listed;
    try {
        listed.reserve(static_cast<size_t>(std::max(paperCount, 0)));
        // The opening paper of a pair, held back until its closing paper comes. Papers 2 to 5 of
        // kinds 2, 1, 2, 1 list as 2 alone, 4 with pair 3, and 5 alone, because a pair cut by the
        // range prints as single papers.
        int32_t pending = -1;
        for (int32_t paper = firstPaper; paper <= lastPaper; ++paper) {
            const int32_t kind = papers_.GetPaperPairKind(paper);
            if (kind == 1 && paper < lastPaper && papers_.GetPaperPairKind(paper + 1) == 2) {
                pending = paper;
            } else if (kind == 2 && pending >= 0) {
                listed.push_back({paper, pending});
                pending = -1;
            } else {
                listed.push_back({paper, -1});
                pending = -1;
            }
        }
        // Runs of g entries kept, runs of g skipped, from 0 (selection 1) or from g (any other).
        if (selection != 0) {
            // With g 2 and seven entries, selection 1 keeps entries 0, 1, 4, 5 and selection 2
            // keeps 2, 3, 6.
            const size_t start = selection == 1 ? 0 : g;
            std::vector<CPrintSheet> kept;
            for (size_t i = start; i < listed.size(); ++i) {
                if (((i - start) / g) % 2 == 0) kept.push_back(listed[i]);
            }
            listed.swap(kept);
        }
        // The incomplete last group first, then the complete groups from the last to the first.
        if (reverse == 1) {
            std::vector<CPrintSheet> reversed;
            reversed.reserve(listed.size());
            const size_t rest = listed.size() % g;
            reversed.insert(reversed.end(), listed.end() - static_cast<std::ptrdiff_t>(rest), listed.end());
            // The remaining count is a multiple of g, so the unsigned end reaches exactly 0. Seven
            // entries with g 3 come out as 6, then 3 4 5, then 0 1 2: order inside a group stays.
            for (size_t end = listed.size() - rest; end > 0; end -= g) {
                reversed.insert(reversed.end(), listed.begin() + static_cast<std::ptrdiff_t>(end - g),
                                listed.begin() + static_cast<std::ptrdiff_t>(end));
            }
            listed.swap(reversed);
        }
    } catch (const std::bad_alloc&) {
        return kPlanOutOfMemory;
    }
    sheets = std::move(listed);
    sheetCount = static_cast<int32_t>(sheets.size());
    return sheetCount < 1 ? kPlanNothingToPrint : 0;
}

int32_t CPrintPlan::GetSheetPaper(int32_t entry, int32_t unit, bool& isPair) {
    const CPrintSheet& sheet = sheets[static_cast<size_t>(entry)];
    isPair = false;
    if (sheet.pair < 0) return sheet.paper;
    // Pairing order 0: the listed paper first, its pair second; otherwise the other way round.
    const bool listedFirst = papers_.GetPaperPairOrder(sheet.paper) == 0;
    isPair = listedFirst ? unit == 1 : unit == 0;
    return isPair ? sheet.pair : sheet.paper;
}

}  // namespace vlk
