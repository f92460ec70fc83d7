/*
 * Keeps what callers put, so that a test can read it back from public fields, and hands out itself
 * as its own numbering formats.
 */
#include "tests/host/objects/format_target_fixture.h"

#include "host/objects/host_value.h"

namespace khost::test {

void CFormatTargetFixture::GetNumberingFormats(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(&DispatchPart(), kelto::macro_ref::kAddRef);
}

// Both arguments are dereferenced first, so the fixture keeps the value itself and not a reference
// to the caller's variable.
void CFormatTargetFixture::PutValue(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    valueIndex = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    value.Clear();
    value.Copy(kelto::Dereferenced(*args.GetItem(1)));
}

void CFormatTargetFixture::PutReferStyleSheetName(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    referStyle = ArgumentText(args, 0);
}

void CFormatTargetFixture::PutFormatInitialized(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    formatInitialized = kelto::Dereferenced(*args.GetItem(0)).ToLong();
}

}  // namespace khost::test
