#!/usr/bin/env python3
"""Generates the constant member table of one automation class from its member list.

Usage: member_table_gen.py <list file> <output .cpp>

A member list is a text file, one directive or member per line; '#' starts a comment.

    table   <C++ name of the table>      e.g. kelto::host::CStatusObject::kMembers (declared
                                         elsewhere as `const kelto::MemberTableDesc`)
    class   <C++ class>                  class whose member functions handle the calls
    include <header>                     header declaring the class and the table
    iid     {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}
    interface <name of the interface>    e.g. IEdit; needed when a member is not built
    base    <DISPID of record 0>         default 1
    default <NAME>                       special entry 2: the default member
    newenum <NAME>                       special entry 4: the enumerator member
    current <NAME>                       special entry 1: the collection's current item

    <DISPID> <NAME> method <signature> <handler>
    <DISPID> <NAME> get    <signature> <handler>
    <DISPID> <NAME> put    <signature> <handler>
    <DISPID> <NAME> index                 a name in the index without a member record

A signature is `result(parameters)`; the result is left out when the member returns nothing.
Parameter and result types: bool short long double date time string bytes object array
unknown any color. `type{n}` stands for n parameters of that type. A parameter ending in `?` is optional (optional parameters come last); one
ending in `*` reaches the handler as the caller passed it (no conversion; `any` is always so).
A put's last parameter is the new value. A handler `Name` is a member function of the class,
`::ns::Name` a plain procedure; both take (kelto::CMacroArgs&, kelto::CMacroValue&).

A member whose work is not built yet has `not-built` for its handler: the call raises the
runtime's not-implemented error (kelto::MacroErrorCode::kNotImplemented) and changes nothing.
`not-built <code>` answers the refusal code <code> instead; the member's result must be long.
tools/not_built_members.py lists these members.

The output defines the table with constant initialisation: name entries, the name index sorted
by hash, member records, handler descriptors and the shared pools of counts, spec words,
argument lists and signatures.
"""

import re
import sys

TYPES = {
    "bool": 2, "short": 4, "long": 5, "double": 7, "date": 10, "time": 11, "string": 14,
    "bytes": 15, "object": 16, "array": 19, "unknown": 23, "any": 25, "color": 26,
}
ANY_VALUE = 25
MODE_REQUIRED = 0x11
MODE_OPTIONAL = 0x21
SPECIAL_COUNT = 7
SPECIAL_DIRECTIVES = {"current": 1, "default": 2, "newenum": 4}
NAME_PATTERN = re.compile(r"^[A-Z_][A-Z0-9_]*$")
MEMBER_PATTERN = re.compile(r"^(-?\d+)\s+(\S+)\s+(method|get|put|index)\b\s*(.*)$")
SIGNATURE_PATTERN = re.compile(r"^(\w*)\(([^)]*)\)\s*(\S+)(?:\s+(\S+))?$")
GUID_PATTERN = re.compile(
    r"^\{([0-9A-Fa-f]{8})-([0-9A-Fa-f]{4})-([0-9A-Fa-f]{4})-([0-9A-Fa-f]{4})-([0-9A-Fa-f]{12})\}$")
HANDLER_PATTERN = re.compile(r"^(::)?[A-Za-z_]\w*(::[A-Za-z_]\w*)*$")
NOT_BUILT = "not-built"


class ListError(Exception):
    pass


def name_hash(name):
    """Lane hash of an upper-case name, as a signed 32-bit integer."""
    lanes = [0, 0, 0, 0]
    for i, ch in enumerate(name):
        lanes[i % 4] = (lanes[i % 4] + (ord(ch) & 0xFF)) & 0xFF
    packed = lanes[0] | lanes[1] << 8 | lanes[2] << 16 | lanes[3] << 24
    value = (packed + len(name)) & 0xFFFFFFFF
    return value - (1 << 32) if value & 0x80000000 else value


class Parameter:
    def __init__(self, token):
        base = token.rstrip("?*")
        suffix = token[len(base):]
        if base not in TYPES or suffix not in ("", "?", "*", "?*", "*?"):
            raise ListError(f"unknown parameter type '{token}'")
        self.optional = "?" in suffix
        self.raw = "*" in suffix
        self.type = TYPES[base]


REPEAT_PATTERN = re.compile(r"^(\S+)\{(\d+)\}$")


def repeated(token):
    """The parameter tokens that `token` stands for: `type{n}` is n of them."""
    match = REPEAT_PATTERN.match(token)
    if not match:
        return [token]
    count = int(match.group(2))
    if not 1 <= count <= 255:
        raise ListError(f"cannot repeat a parameter {count} times")
    return [match.group(1)] * count


class Accessor:
    """One handler descriptor: a method, a property get or a property put."""

    def __init__(self, access, signature_text):
        match = SIGNATURE_PATTERN.match(signature_text)
        if not match:
            raise ListError(f"expected 'result(parameters) handler', got '{signature_text}'")
        result, params, handler, refusal = match.groups()
        if result and result not in TYPES:
            raise ListError(f"unknown result type '{result}'")
        self.access = access
        self.result = TYPES[result] if result else 0
        self.params = [Parameter(token) for p in params.split(",") if params.strip()
                       for token in repeated(p.strip())]
        self.handler = handler
        self.not_built = handler == NOT_BUILT
        self.refusal = None
        if refusal is not None:
            if not self.not_built:
                raise ListError(f"unexpected '{refusal}' after the handler")
            self.refusal = parse_refusal(refusal)
            if result != "long":
                raise ListError("a refusal code needs a long result")
        elif not self.not_built and not HANDLER_PATTERN.match(handler):
            raise ListError(f"bad handler name '{handler}'")
        if access == "put":
            if self.result:
                raise ListError("a property put returns nothing")
            if not self.params:
                raise ListError("a property put takes the new value as its last parameter")
        seen_optional = False
        for index, param in enumerate(self.params):
            is_put_value = access == "put" and index == len(self.params) - 1
            if param.optional and is_put_value:
                raise ListError("the new value of a put cannot be optional")
            if param.optional:
                seen_optional = True
            elif seen_optional and not is_put_value:
                raise ListError("a required parameter follows an optional one")

    def required_count(self):
        """Leading parameters that must be given; a put's new value always counts."""
        indexes = self.params[:-1] if self.access == "put" else self.params
        leading = 0
        for param in indexes:
            if param.optional:
                break
            leading += 1
        return leading + 1 if self.access == "put" else leading

    def caller_count(self):
        return 0 if self.access == "put" else self.required_count()

    def spec_words(self):
        words = []
        for index, param in enumerate(self.params):
            if param.raw or param.type == ANY_VALUE:
                continue
            is_put_value = self.access == "put" and index == len(self.params) - 1
            mode = MODE_OPTIONAL if (param.optional or is_put_value) else MODE_REQUIRED
            words.append(index << 16 | param.type << 8 | mode)
        return words

    def signature(self):
        return [self.result] + [p.type for p in self.params] + [0]


class Member:
    def __init__(self, dispid, name):
        self.dispid = dispid
        self.name = name
        self.method = None
        self.get = None
        self.put = None


class MemberList:
    def __init__(self):
        self.table = None
        self.cls = None
        self.include = None
        self.iid = None
        self.interface = None
        self.base = 1
        self.specials = {}
        self.members = {}  # dispid -> Member
        self.index_only = []  # (dispid, name)

    def parse(self, text):
        for number, raw in enumerate(text.splitlines(), 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            try:
                self.parse_line(line)
            except ListError as error:
                raise ListError(f"line {number}: {error}") from None
        self.check()

    def parse_line(self, line):
        member = MEMBER_PATTERN.match(line)
        if member:
            self.parse_member(int(member.group(1)), member.group(2), member.group(3), member.group(4))
            return
        words = line.split()
        directive, args = words[0], words[1:]
        if len(args) != 1:
            raise ListError(f"cannot read '{line}'")
        value = args[0]
        if directive == "table":
            self.table = value
        elif directive == "class":
            self.cls = value
        elif directive == "include":
            self.include = value
        elif directive == "iid":
            match = GUID_PATTERN.match(value)
            if not match:
                raise ListError(f"bad interface identifier '{value}'")
            self.iid = match.groups()
        elif directive == "interface":
            self.interface = value
        elif directive == "base":
            self.base = parse_dispid(value)
        elif directive in SPECIAL_DIRECTIVES:
            self.specials[SPECIAL_DIRECTIVES[directive]] = value
        else:
            raise ListError(f"unknown directive '{directive}'")

    def parse_member(self, dispid, name, access, rest):
        check_dispid(dispid)
        if not NAME_PATTERN.match(name):
            raise ListError(f"member name '{name}' must be upper-case ASCII")
        if access == "index":
            if rest:
                raise ListError("an index entry takes no signature")
            self.index_only.append((dispid, name))
            return
        member = self.members.setdefault(dispid, Member(dispid, name))
        if member.name != name:
            raise ListError(f"DISPID {dispid} is both {member.name} and {name}")
        accessor = Accessor(access, rest)
        if getattr(member, access) is not None:
            raise ListError(f"{name} has a second '{access}'")
        setattr(member, access, accessor)
        if member.method and (member.get or member.put):
            raise ListError(f"{name} is both a method and a property")

    def check(self):
        for directive in ("table", "include", "iid"):
            if getattr(self, directive) is None:
                raise ListError(f"missing '{directive}' directive")
        accessors = [a for m in self.members.values() for a in (m.method, m.get, m.put) if a]
        if any(not a.not_built and not a.handler.startswith("::") for a in accessors) and not self.cls:
            raise ListError("member-function handlers need a 'class' directive")
        if any(a.not_built for a in accessors) and not self.interface:
            raise ListError("members that are not built need an 'interface' directive")
        if self.members and min(self.members) < self.base:
            raise ListError(f"DISPID {min(self.members)} lies below the base {self.base}")
        names = {}
        hashes = {}
        for dispid, name in self.index_entries():
            if name in names:
                raise ListError(f"name {name} appears twice")
            names[name] = dispid
            h = name_hash(name)
            if h in hashes:
                raise ListError(f"{name} and {hashes[h]} share the hash {h & 0xFFFFFFFF:#010x}")
            hashes[h] = name
        for name in self.specials.values():
            if name not in names:
                raise ListError(f"special member {name} is not a member")

    def index_entries(self):
        return [(m.dispid, m.name) for m in self.members.values()] + self.index_only

    def not_built(self):
        """(name, access, refusal code or None, required arguments) of each accessor not built yet,
        in DISPID order."""
        return [(m.name, access, a.refusal, a.required_count())
                for m in sorted(self.members.values(), key=lambda m: m.dispid)
                for access, a in (("method", m.method), ("get", m.get), ("put", m.put))
                if a and a.not_built]


def parse_dispid(text):
    try:
        value = int(text, 0)
    except ValueError:
        raise ListError(f"bad DISPID '{text}'") from None
    check_dispid(value)
    return value


def parse_refusal(text):
    try:
        value = int(text, 0)
    except ValueError:
        raise ListError(f"bad refusal code '{text}'") from None
    if not -(1 << 31) <= value < (1 << 32):
        raise ListError(f"refusal code {text} does not fit 32 bits")
    return value


def check_dispid(value):
    if not -(1 << 31) <= value < (1 << 31):
        raise ListError(f"DISPID {value} does not fit 32 bits")


class Pool:
    """Deduplicated entries, in first-use order."""

    def __init__(self):
        self.items = []
        self.positions = {}

    def add(self, item):
        if item not in self.positions:
            self.positions[item] = len(self.items)
            self.items.append(item)
        return self.positions[item]


def share_signatures(signatures):
    """Lays the signatures out in one byte pool; a signature that ends another starts inside it."""
    pool = []
    laid_out = []  # (start, signature)
    offsets = {}
    for sig in sorted(set(signatures), key=lambda s: (-len(s), s)):
        host = next(((start, other) for start, other in laid_out if other[len(other) - len(sig):] == sig), None)
        if host:
            offsets[sig] = host[0] + len(host[1]) - len(sig)
        else:
            offsets[sig] = len(pool)
            laid_out.append((len(pool), sig))
            pool.extend(sig)
    return pool, offsets


def cpp_identifier(text):
    return re.sub(r"\W+", "_", text).strip("_")


def guid_initializer(parts):
    d1, d2, d3, d4a, d4b = parts
    data4 = d4a + d4b
    bytes4 = ", ".join(f"0x{data4[i:i + 2].upper()}" for i in range(0, 16, 2))
    return f"{{0x{d1.upper()}, 0x{d2.upper()}, 0x{d3.upper()}, {{{bytes4}}}}}"


def thunk(accessor, cls):
    handler = accessor.handler
    if accessor.refusal is not None:
        code = accessor.refusal - (1 << 32) if accessor.refusal >= 1 << 31 else accessor.refusal
        return ("[](plat::CCmdTarget&, kelto::CMacroArgs&, kelto::CMacroValue& result) "
                f"{{ result.SetLong({code}); }}")
    if accessor.not_built:
        return ("[](plat::CCmdTarget&, kelto::CMacroArgs&, kelto::CMacroValue&) "
                "{ kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented); }")
    if handler.startswith("::"):
        return ("[](plat::CCmdTarget&, kelto::CMacroArgs& args, kelto::CMacroValue& result) "
                f"{{ {handler}(args, result); }}")
    return ("[](plat::CCmdTarget& outer, kelto::CMacroArgs& args, kelto::CMacroValue& result) "
            f"{{ static_cast<{cls}&>(outer).{handler}(args, result); }}")


def generate(members, source_name):
    records = sorted(members.members.values(), key=lambda m: m.dispid)
    last = records[-1].dispid if records else members.base - 1
    accessors = [a for m in records for a in (m.method, m.get, m.put) if a]

    counts = Pool()
    specs = Pool()
    arg_lists = Pool()
    for a in accessors:
        counts.add(a.caller_count())
        for word in a.spec_words():
            specs.add(word)
        arg_lists.add((a.required_count(), len(a.params), tuple(a.spec_words())))
    signature_pool, signature_offsets = share_signatures([tuple(a.signature()) for a in accessors])

    entries = sorted(members.index_entries(), key=lambda e: name_hash(e[1]))
    name_ids = {name: i for i, (_, name) in enumerate(sorted(members.index_entries()))}

    ns = "kelto::member_tables::" + cpp_identifier(members.table)
    out = []
    emit = out.append
    emit(f"// Generated by tools/member_table_gen.py from {source_name}; do not edit.")
    emit(f'#include "{members.include}"')
    emit('#include "common/member_table.h"')
    if any(a.refusal is not None for a in accessors):
        emit('#include "common/macro_value.h"')
    if any(a.not_built and a.refusal is None for a in accessors):
        emit('#include "common/runtime/macro_error.h"')
    emit("")
    emit(f"namespace {ns} {{")
    emit("")
    emit(f"constexpr plat::IID kIid{guid_initializer(members.iid)};")
    emit("")
    for name, i in sorted(name_ids.items(), key=lambda item: item[1]):
        units = ", ".join(f"u'{c}'" for c in name)
        h = name_hash(name)
        emit(f"constexpr MemberNameData<{len(name) + 1}> kName{i}{{{{{h}, {len(name) + 1}}}, {{{units}, 0}}}};"
             f"  // {name}")
        emit(f'static_assert(MemberNameHash(u"{name}") == {h});')
    emit("")
    if counts.items:
        emit(f"constexpr uint32_t kCounts[] = {{{', '.join(str(c) for c in counts.items)}}};")
    if specs.items:
        emit("constexpr MemberSpecWord kSpecs[] = {")
        for w in specs.items:
            mode = "spec_mode::kRequired" if w & 0xFF == MODE_REQUIRED else "spec_mode::kOptional"
            emit(f"    MakeSpecWord({w >> 16}, {w >> 8 & 0xFF}, {mode}),")
        emit("};")
    if signature_pool:
        emit(f"constexpr uint8_t kSignatures[] = {{{', '.join(str(b) for b in signature_pool)}}};")
    for i, (required, total, words) in enumerate(arg_lists.items):
        pointers = "".join(f"&kSpecs[{specs.positions[w]}], " for w in words)
        emit(f"constexpr MemberArgListData<{len(words)}> kArgs{i}{{{{{required}, {total}}}, {{{pointers}nullptr}}}};")
    emit("")
    handler_ids = {}
    if accessors:
        emit("constexpr MemberHandlerDesc kHandlers[] = {")
        for i, a in enumerate(accessors):
            handler_ids[id(a)] = i
            arg_id = arg_lists.positions[(a.required_count(), len(a.params), tuple(a.spec_words()))]
            emit(f"    {{{thunk(a, members.cls)},")
            emit(f"     &kCounts[{counts.positions[a.caller_count()]}], &kArgs{arg_id}.head, "
                 f"kSignatures + {signature_offsets[tuple(a.signature())]}}},")
        emit("};")
        emit("")

    def handler_ref(accessor):
        return f"&kHandlers[{handler_ids[id(accessor)]}]" if accessor else "nullptr"

    by_dispid = {m.dispid: m for m in records}
    if records:
        emit("constexpr MemberRecord kRecords[] = {")
        for dispid in range(members.base, last + 1):
            m = by_dispid.get(dispid)
            if m is None:
                emit(f"    {{nullptr, 0, nullptr, nullptr, member_kind::kProperty}},  // {dispid}")
                continue
            kind = "member_kind::kMethod" if m.method else "member_kind::kProperty"
            first = m.method or m.get
            emit(f"    {{&kName{name_ids[m.name]}.head, 0, {handler_ref(first)}, {handler_ref(m.put)}, {kind}}},"
                 f"  // {dispid} {m.name}")
        emit("};")
    if entries:
        emit("constexpr MemberIndexEntry kIndex[] = {")
        for dispid, name in entries:
            emit(f"    {{&kName{name_ids[name]}.head, {dispid}}},  // 0x{name_hash(name) & 0xFFFFFFFF:08X}")
        emit("};")
    dispid_of = {name: dispid for dispid, name in members.index_entries()}
    specials = [-1] * SPECIAL_COUNT
    for entry, name in members.specials.items():
        specials[entry] = dispid_of[name]
    emit(f"constexpr int32_t kSpecials[special_member::kCount] = {{{', '.join(str(s) for s in specials)}}};")
    emit("")
    emit(f"}}  // namespace {ns}")
    emit("")
    record_count = last - members.base + 1
    emit(f"constinit const kelto::MemberTableDesc {members.table}{{")
    emit(f"    &{ns}::kIid, {members.base},")
    emit(f"    {ns + '::kIndex' if entries else 'nullptr'}, {len(entries)},")
    emit(f"    {ns}::kSpecials, kelto::special_member::kCount,")
    emit(f"    {ns + '::kRecords' if records else 'nullptr'}, {record_count}}};")
    return "\n".join(out) + "\n"


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    source, target = argv[1], argv[2]
    with open(source, encoding="utf-8") as f:
        text = f.read()
    members = MemberList()
    try:
        members.parse(text)
    except ListError as error:
        sys.stderr.write(f"{source}: {error}\n")
        return 1
    code = generate(members, source)
    with open(target, "w", encoding="utf-8") as f:
        f.write(code)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
