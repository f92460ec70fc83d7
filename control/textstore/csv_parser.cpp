/*
 * Turns comma-separated rows into plain units, pulling them from a source with one unit of
 * lookahead and pushing them to a sink through Write, which keeps the count. Parse loops over
 * rows; ParseCell copies one cell's text and reports what ended it, leaving Parse to write the
 * separator or row end.
 */
#include "control/textstore/csv_parser.h"

#include "control/textstore/plain_text_import.h"
#include "control/textstore/unit_sink.h"

namespace vlk {

namespace {

constexpr char16_t kIdeographicSpace = 0x3000;

bool IsLeadingBlank(char16_t unit) { return unit == u'\t' || unit == u' ' || unit == kIdeographicSpace; }
bool IsQuote(char16_t unit) { return unit == u'"' || unit == u'\''; }

}  // namespace

bool CCsvParser::IsRowEnd(char16_t unit) const { return unit == 10 || unit == 12 || unit == kEndOfUnits; }

void CCsvParser::Write(CUnitSink& sink, char16_t unit) {
    sink.Put(unit);
    ++unitsWritten_;
}

void CCsvParser::Parse(CUnitSource& source, CUnitSink& sink) {
    while (PeekUnit(source, formFeedAsBreak_) != kEndOfUnits) {
        char16_t rowEnd = kEndOfUnits;
        while (ParseCell(source, sink, rowEnd) == CellEnd::kComma) Write(sink, separator_.Unit());
        // A last row cut off by the end of the source is closed with 10 as well. With the tab
        // separator, a,"b,c" gives a, 9, b, comma, c, 10: six units.
        Write(sink, rowEnd == 12 ? char16_t{12} : char16_t{10});
    }
}

CCsvParser::CellEnd CCsvParser::ParseCell(CUnitSource& source, CUnitSink& sink, char16_t& rowEnd) {
    while (IsLeadingBlank(PeekUnit(source, formFeedAsBreak_))) NextUnit(source, formFeedAsBreak_);
    enum class State { kNone, kUnquoted, kQuoted } state = State::kNone;
    char16_t quote = 0;
    for (;;) {
        const char16_t unit = NextUnit(source, formFeedAsBreak_);
        // Tested before the state, so a row end closes a quoted cell even without its closing
        // quote.
        if (IsRowEnd(unit)) {
            rowEnd = unit;
            return CellEnd::kRow;
        }
        switch (state) {
            case State::kNone:
                if (IsQuote(unit)) {
                    state = State::kQuoted;
                    quote = unit;
                } else if (unit == u',') {
                    return CellEnd::kComma;
                } else {
                    state = State::kUnquoted;
                    Write(sink, unit);
                }
                break;
            // A quote met here is text, since quoting is recognised just at the start of a cell.
            case State::kUnquoted:
                if (unit == u',') return CellEnd::kComma;
                Write(sink, unit);
                break;
            case State::kQuoted:
                if (unit != quote) {
                    Write(sink, unit);
                    break;
                }
                {
                    // For "a"b" the inner quote is followed by b and is written, while the last
                    // one meets the row end and closes the cell, giving a"b.
                    const char16_t after = PeekUnit(source, formFeedAsBreak_);
                    if (after == u',') {
                        NextUnit(source, formFeedAsBreak_);
                        return CellEnd::kComma;
                    }
                    if (IsRowEnd(after)) {
                        rowEnd = NextUnit(source, formFeedAsBreak_);
                        return CellEnd::kRow;
                    }
                    Write(sink, unit);
                }
                break;
        }
    }
}

}  // namespace vlk
