// Positioning the area context on a line (see line_services.h).

#include "control/layout/line_services.h"
#include "control/layout/line_table.h"

namespace vlk {

// The context and the borrowed flag are set only after the cursor has succeeded, so a failed call
// leaves an earlier borrowing in force.
int CALineServices::PositionContext(int32_t line, int32_t mode) {
    if (cursor_ == nullptr || line < 0) return 0;
    ILineAreaContext* context = cursor_->MoveToLine(line, mode);
    if (context == nullptr) return 0;
    context_ = context;
    table_.ContextBorrowed = 1;
    return 1;
}

// Clears only the flag; the stored pointer remains, but Context() hides it until the next
// successful positioning.
void CALineServices::ReleaseContext() { table_.ContextBorrowed = 0; }

ILineAreaContext* CALineServices::Context() const { return table_.ContextBorrowed != 0 ? context_ : nullptr; }

int32_t CALineServices::ParagraphStartOf(int32_t line) const {
    // After the nearest earlier line that ends a paragraph, or the text start.
    for (int32_t i = line - 1; i >= 0; --i) {
        if (EndsParagraph(i) != 0) return table_.GetLine(i + 1)->StartPos();
    }
    return 0;
}

// Answers -1 without a context, 0 when the line is not laid out and 1 otherwise. After 0 the
// context is still borrowed and has to be released.
int CALineServices::PositionContextAtParagraph(int32_t line, int32_t mode) {
    if (PositionContext(line, mode) == 0) return -1;
    if (LaidOutLine(line) == nullptr) {
        context_->LoadParagraph(-1);
        return 0;
    }
    context_->LoadParagraph(ParagraphStartOf(line));
    return 1;
}

int CALineServices::PositionContextAtLine(int32_t line, int32_t mode) {
    const int result = PositionContextAtParagraph(line, mode);
    if (result == 1) {
        const CALayoutLine* laidOut = LaidOutLine(line);
        context_->SetFieldNesting(laidOut->StartPos(), laidOut->Depth);
    }
    return result;
}

// Here 0 means that the context is already borrowed and was not moved, while -1 means that
// positioning failed.
int CALineServices::PositionContextIfFree(int32_t line, int32_t mode) {
    if (table_.ContextBorrowed != 0) return 0;
    return PositionContext(line, mode) != 0 ? 1 : -1;
}

int CALineServices::PositionParagraphIfFree(int32_t line, int32_t mode) {
    if (table_.ContextBorrowed != 0) return 0;
    return PositionContextAtParagraph(line, mode) >= 0 ? 1 : -1;
}

// Works on the context passed in and leaves the borrowed flag alone.
void CALineServices::SeekContextToLine(ILineAreaContext& context, int32_t line) {
    const CALayoutLine* laidOut = LaidOutLine(line);
    if (laidOut == nullptr) {
        context.LoadParagraph(-1);
        return;
    }
    context.LoadParagraph(ParagraphStartOf(line));
    context.SetFieldNesting(laidOut->StartPos(), laidOut->Depth);
}

ScopedLineContext::ScopedLineContext(CALineServices& services, int32_t line, How how) : services_(services) {
    // Must be read before positioning, which sets the flag itself.
    const bool borrowed = services.table_.ContextBorrowed != 0;
    int result = -1;
    switch (how) {
        case How::IfFree: result = services.PositionContextIfFree(line, 0); break;
        case How::ParagraphIfFree: result = services.PositionParagraphIfFree(line, 0); break;
        case How::Always: result = services.PositionContext(line, 0) != 0 ? 1 : -1; break;
        case How::AlwaysAtLine: result = services.PositionContextAtLine(line, 0); break;
    }
    if (result < 0) return;
    context_ = services.Context();
    // Only the scope that borrowed the context releases it; a nested scope leaves that to the
    // outer one. In the IfFree modes a result of 0 means the context is shared where it stands.
    release_ = how == How::Always || how == How::AlwaysAtLine ? !borrowed : result == 1;
}

ScopedLineContext::~ScopedLineContext() {
    if (release_) services_.ReleaseContext();
}

}  // namespace vlk
