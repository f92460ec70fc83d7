#pragma once
// The record of one print request. The automation methods clear it with InitPrintRequest (kind)
// and fill what their arguments give; a background job copies it whole. Lengths are in 0.01 mm.

#include <cstdint>

namespace vlk {

// Request kinds.
inline constexpr int16_t kPrintOut = 0;          // the document's PrintOut
inline constexpr int16_t kPrintRange = 1;        // the selected range, without headers and footers
inline constexpr int16_t kPrintTack = 2;         // labels (TackPrintOut)
inline constexpr int16_t kPrintExpanded = 3;     // enlarged or reduced (xvlExpandPrintOut)

inline constexpr int32_t kPrintPaperNameBytes = 200;

struct CPrintRequest {
    int16_t kind = kPrintOut;
    int32_t From = 1;                // first page, 1-based
    int32_t To = 10000;              // last page
    int32_t Copies = 1;
    int32_t SimplePrint = 0;         // frames drawn in outline
    int32_t InitialPageNumber = 1;   // number printed on the first page
    int32_t AddPageNumber = 0;
    int32_t ObjectPage = 0;          // 0 all sheets, 1 the first, third ..., 2 the second, fourth ...
    int32_t ReversePrint = 0;
    int16_t FieldPrint = 0;          // 0 both field switches, 1 the first, 2 the second
    int16_t FillRangeMode = 0;
    int32_t FromRecord = 1;          // print-merge records
    int32_t ToRecord = 10000;
    int32_t TackSealPosition = 1;    // first label position on the sheet
    int32_t PrintToFile = 0;
    int32_t BackGroundPrint = 0;     // 1: a background job
    int32_t HorizontalOffset = 0;
    int32_t VerticalOffset = 0;
    int32_t paperNameGiven = 0;      // 1 when paperName holds a paper name
    char paperName[kPrintPaperNameBytes] = {};  // code page 932, 0-terminated
    int32_t Ratio = 100;             // per cent, 0 fits the paper (kind 3)
    int16_t columns = 1;             // sheet cells across and down: always 1
    int16_t rows = 1;
    int32_t reserved[6] = {};        // not read by printing
    int32_t ManuscriptGrid = 0;      // 1: print the manuscript grid
    int32_t GridColor = 0;
};

// Clears the record to its defaults and sets the kind.
void InitPrintRequest(CPrintRequest& request, int16_t kind);

}  // namespace vlk
