#pragma once
// The value side of the field refresh: each date, time or document-information field handed
// over is brought up to date by its kind's handler from the source.

#include "control/fieldhandlers/field_refresh.h"

namespace vlk {

class IFieldValueSource;

class CFieldValueRefresher final : public IFieldValueRefresher {
public:
    explicit CFieldValueRefresher(IFieldValueSource& source) : source_(source) {}

    bool RefreshField(CTextFieldAccess& fields, int32_t start, uint16_t kind) override;

private:
    IFieldValueSource& source_;
};

}  // namespace vlk
