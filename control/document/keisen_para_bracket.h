#pragma once
// The editing engine's line insertions bracketed with the ruled-line manager of a document
// model: objects anchored at the line where new lines go in follow that line.

#include <cstdint>

#include "control/editing/para_insert_bracket.h"

namespace vlk {

class CDocumentModel;

class CKeisenParaBracket final : public IParaInsertBracket {
public:
    explicit CKeisenParaBracket(CDocumentModel& model) : model_(model) {}

    // Without a manager there is nothing to follow: 1.
    [[nodiscard]] int BeginParaInsert(const CALayoutKey& key, int32_t page, int32_t para, int32_t count) override;
    [[nodiscard]] int EndParaInsert() override;

private:
    CDocumentModel& model_;
};

}  // namespace vlk
