#pragma once
// The runtime's per-kind operations on values: canonical tag words, the copy that turns a
// transient view into an owned copy, the release of an owned payload, and default-value
// resolution.

#include <cstdint>

#include "common/macro_value.h"

namespace kelto::runtime {

// Longer chains of references and default members than any real value has.
inline constexpr int kMaxResolveDepth = 32;

// The canonical tag word of a type code (0 for codes without one).
uint32_t CanonicalTag(uint32_t typeCode);

// Replaces the payload of a transient view by an owned private copy and sets bit 31.
void CopyPayload(CMacroValue& value);
// `destination` (which must own nothing) becomes a copy of `source` that depends on nothing
// else, for values kept beyond their source (array elements): a reference is replaced by a copy
// of the value it refers to, and a borrowed buffer or object by an owned copy or reference. The
// shared empty buffer and the Nothing object, which live as long as the process, stay borrowed.
// Raises the no-default error for a null reference or a chain of references too long to follow.
void CopyOwned(CMacroValue& destination, const CMacroValue& source);
// Releases the payload of an owned value as its kind requires; the tag is left to the caller.
void ReleasePayload(CMacroValue& value);
// Replaces the value by its default value, one step: a reference by an owned copy of its
// target, an object by its default member's value, any other value by itself. Raises the
// no-default error for Nothing and for an object without a default value.
void ResolveDefault(CMacroValue& value);
// Moves tag and payload from `source` into `destination` (which must own nothing); `source`
// ends empty.
void MoveValue(CMacroValue& destination, CMacroValue& source);

}  // namespace kelto::runtime
