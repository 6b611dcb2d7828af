#!/usr/bin/env python3
"""Fails when two files of one unity target define the same file-local name.

CI compiles the app and each test program in batches of 32 files
(CMAKE_UNITY_BUILD). Which files share a batch depends on the whole file list,
so a name that two files each keep to themselves (anonymous namespace,
`static`, a namespace-scope `const`, a file-scope `using`) breaks the build as
soon as a new file anywhere puts the two in one batch. This lists every such
name per target and fails naming both files. A file-scope `using namespace`
fails too: it reaches every later file of its batch.

Targets: all of src/app; tools/fake_backend; each test program as
tests/CMakeLists.txt groups them (tests/<top>/**, a folder with a test.cmake
on its own).

Two identical aliases (`using Json = nlohmann::ordered_json;` in both files)
are legal C++ and pass. scripts/unity-names-allow.txt lists pairs kept on
purpose ("name file file", paths from the repository root) and files allowed
a `using namespace` ("using-namespace file").

  scripts/check-unity-names.py              check the tree
  scripts/check-unity-names.py --self-test  check the checker
"""
import os
import re
import sys
import tempfile
from collections import defaultdict

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ALLOW_FILE = os.path.join(ROOT, 'scripts', 'unity-names-allow.txt')

TOKEN = re.compile(r'''
    (?P<ws>\s+)
  | (?P<id>[A-Za-z_]\w*)
  | (?P<num>\.?\d(?:[\w.']|[eEpP][+-])*)
  | (?P<op>::|->|\.\.\.|<<=|>>=|[-+*/%&|^!=<>]=|&&|\|\||<<|\+\+|--|.)
''', re.S | re.X)

RAW_STRING = re.compile(r'(?:u8|u|U|L)?R"([^()\\\s]{0,16})\(.*?\)\1"', re.S)
STRING = re.compile(r'(?:u8|u|U|L)?"(?:\\.|[^"\\\n])*"')
CHAR = re.compile(r"(?:u8|u|U|L)?'(?:\\.|[^'\\\n])+'")


def strip_source(text):
    """Comments, strings and preprocessor lines out; line breaks kept."""
    out = []
    i = 0
    n = len(text)
    at_line_start = True
    while i < n:
        c = text[i]
        if at_line_start and c == '#':
            j = i
            while j < n:
                k = text.find('\n', j)
                if k < 0:
                    j = n
                    break
                if text[k - 1] == '\\':
                    j = k + 1
                    continue
                j = k
                break
            out.append('\n' * text.count('\n', i, j))
            i = j
            continue
        if c == '/' and text.startswith('//', i):
            k = text.find('\n', i)
            i = n if k < 0 else k
            continue
        if c == '/' and text.startswith('/*', i):
            k = text.find('*/', i + 2)
            k = n if k < 0 else k + 2
            out.append('\n' * text.count('\n', i, k))
            i = k
            continue
        m = RAW_STRING.match(text, i) if c in 'uULR' else None
        if m is None and c in '"uUL8':
            m = STRING.match(text, i)
        if m is None and c in "'uUL8" and not (i > 0 and (text[i - 1].isalnum())):
            m = CHAR.match(text, i)
        if m is not None and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == '_')):
            out.append('""' + '\n' * m.group(0).count('\n'))
            i = m.end()
            at_line_start = False
            continue
        out.append(c)
        if c == '\n':
            at_line_start = True
        elif not c.isspace():
            at_line_start = False
        i += 1
    return ''.join(out)


def tokenize(text):
    line = 1
    toks = []
    for m in TOKEN.finditer(text):
        kind = m.lastgroup
        val = m.group(0)
        if kind != 'ws':
            toks.append((kind, val, line))
        line += val.count('\n')
    return toks


CLOSE = {'(': ')', '[': ']', '{': '}'}
TYPE_KEYS = {'struct', 'class', 'union', 'enum'}
# Customisation points found by argument-dependent lookup: each file adds an
# overload for its own types, which is what they are for.
ADL_OVERLOADS = {'PrintTo', 'swap', 'qHash'}

SKIP_WORDS = {'static', 'inline', 'constexpr', 'const', 'consteval', 'constinit',
              'extern', 'thread_local', 'volatile', 'mutable', 'typename', 'unsigned',
              'signed', 'long', 'short', 'int', 'char', 'bool', 'double', 'float',
              'void', 'auto', 'operator', 'noexcept', 'decltype', 'sizeof', 'alignas',
              'override', 'final', 'return', 'new', 'delete', 'nullptr', 'true', 'false'}


def skip_group(toks, i):
    """toks[i] opens a bracket: index after its match."""
    stack = [CLOSE[toks[i][1]]]
    i += 1
    while i < len(toks) and stack:
        v = toks[i][1]
        if v in CLOSE:
            stack.append(CLOSE[v])
        elif v == stack[-1]:
            stack.pop()
        i += 1
    return i


def skip_angles(toks, i):
    """toks[i] is '<' of a template head: index after its '>'."""
    depth = 0
    while i < len(toks):
        v = toks[i][1]
        if v in '([{':
            i = skip_group(toks, i)
            continue
        if v == '<':
            depth += 1
        elif v == '>':
            depth -= 1
        elif v == '>>':
            depth -= 2
        i += 1
        if depth <= 0:
            return i
    return i


def declared_name(decl):
    """The name a namespace-scope declaration (no template head) introduces."""
    # Leading attributes.
    j = 0
    while j + 1 < len(decl) and decl[j][1] == '[' and decl[j + 1][1] == '[':
        depth = 0
        while j < len(decl):
            if decl[j][1] == '[':
                depth += 1
            elif decl[j][1] == ']':
                depth -= 1
            j += 1
            if depth == 0:
                break
    decl = decl[j:]
    # The declarator ends at the first top-level '(' of a function, or at '=',
    # '{', '[', ',' of a variable. The name is the identifier just before.
    depth = 0
    last_id = None
    prev = None
    for idx, (kind, val, line) in enumerate(decl):
        if val == '<' and prev is not None and prev[0] == 'id':
            depth += 1
        elif val == '>' and depth:
            depth -= 1
        elif val == '>>' and depth:
            depth = max(0, depth - 2)
        elif depth == 0:
            if val == 'operator':
                return None
            if val in ('(', '=', '{', '[', ',', ':', ';'):
                if val == '(' and prev is not None and prev[1] == ')':
                    return last_id
                if val == '(' and last_id is None:
                    return None
                if val == ':' and prev is not None and prev[1] == ':':
                    pass
                return last_id
            if kind == 'id' and val not in SKIP_WORDS:
                qualified = idx > 0 and decl[idx - 1][1] == '::'
                last_id = None if qualified else (val, line)
        prev = (kind, val)
    return last_id


def scan(path, text=None):
    """(defs, using_namespaces): defs is a list of (name, line, alias_target)."""
    if text is None:
        with open(path, encoding='utf-8', errors='replace') as f:
            text = f.read()
    toks = tokenize(strip_source(text))
    defs = []
    usings = []
    # Scope stack entries: 'anon', 'ns', or 'extern'.
    scopes = []
    i = 0
    n = len(toks)
    while i < n:
        kind, val, line = toks[i]
        if val == '}':
            if scopes:
                scopes.pop()
            i += 1
            continue
        if val == ';':
            i += 1
            continue
        local = 'anon' in scopes
        if val == 'namespace':
            j = i + 1
            names = []
            while j < n and (toks[j][0] == 'id' or toks[j][1] == '::'):
                names.append(toks[j][1])
                j += 1
            if j < n and toks[j][1] == '{':
                scopes.append('ns' if names else 'anon')
                i = j + 1
                continue
            # namespace alias: namespace x = y;
            if j < n and toks[j][1] == '=':
                k = j
                while k < n and toks[k][1] != ';':
                    k += 1
                target = ''.join(t[1] for t in toks[j + 1:k])
                defs.append((names[0], line, 'namespace=' + target))
                i = k + 1
                continue
            i = j
            continue
        if val == 'extern' and i + 1 < n and toks[i + 1][1] == '""':
            if i + 2 < n and toks[i + 2][1] == '{':
                scopes.append('extern')
                i += 3
                continue
            i += 2
            continue
        if val == 'using':
            k = i + 1
            while k < n and toks[k][1] != ';':
                if toks[k][1] in CLOSE:
                    k = skip_group(toks, k)
                    continue
                k += 1
            body = toks[i + 1:k]
            if body and body[0][1] == 'namespace':
                usings.append((''.join(t[1] for t in body[1:]), line))
            elif len(body) >= 2 and body[0][0] == 'id' and body[1][1] == '=':
                defs.append((body[0][1], line, ' '.join(t[1] for t in body[2:])))
            elif body:
                ids = [t for t in body if t[0] == 'id' and t[1] != 'typename']
                if ids:
                    defs.append((ids[-1][1], line, 'using ' + ''.join(t[1] for t in body)))
            i = k + 1
            continue
        # Collect one declaration up to its ';' or its body.
        start = i
        if val == 'template' and i + 1 < n and toks[i + 1][1] == '<':
            i = skip_angles(toks, i + 1)
            start = i
        if i < n and toks[i][1] in ('export',):
            i += 1
            start = i
        if i < n and toks[i][1] in TYPE_KEYS:
            # struct X { ... } [declarators];  or enum class X : T { ... };
            j = i + 1
            if j < n and toks[j][1] in ('class', 'struct'):
                j += 1
            while j < n and toks[j][1] == '[':
                j = skip_group(toks, j)
            name = toks[j] if j < n and toks[j][0] == 'id' else None
            k = j
            while k < n and toks[k][1] not in ('{', ';', '(', '='):
                k += 1
            if k < n and toks[k][1] == '{':
                if name is not None and (k == j + 1 or toks[j + 1][1] in (':', 'final')):
                    if local:
                        defs.append((name[1], name[2], None))
                k = skip_group(toks, k)
                # Declarators after the body (struct X {...} x;) are rare: skip.
                while k < n and toks[k][1] != ';':
                    if toks[k][1] in CLOSE:
                        k = skip_group(toks, k)
                        continue
                    k += 1
                i = k + 1
                continue
            if k < n and toks[k][1] == ';':
                i = k + 1  # forward declaration
                continue
            # A variable or function whose type is spelled "struct X": fall through.
        # Generic declaration.
        j = start
        saw_paren = False
        is_static = False
        is_const = False
        is_extern = False
        while j < n and toks[j][1] not in (';', '{', '='):
            v = toks[j][1]
            if v == 'static':
                is_static = True
            elif v in ('const', 'constexpr') and not saw_paren:
                is_const = True
            elif v == 'extern':
                is_extern = True
            elif v == 'inline':
                is_extern = True  # an inline variable is one entity across files
            if v == '(':
                saw_paren = True
                j = skip_group(toks, j)
                continue
            if v in ('[',):
                j = skip_group(toks, j)
                continue
            j += 1
        decl = toks[start:j]
        end = j
        if j < n and toks[j][1] == '=':
            while end < n and toks[end][1] != ';':
                if toks[end][1] in CLOSE:
                    end = skip_group(toks, end)
                    continue
                end += 1
            end += 1
        elif j < n and toks[j][1] == '{':
            end = skip_group(toks, j)
            if not saw_paren or (end < n and toks[end][1] in (';', ',')):
                # A braced initializer: a variable.
                while end < n and toks[end][1] != ';':
                    if toks[end][1] in CLOSE:
                        end = skip_group(toks, end)
                        continue
                    end += 1
                end += 1
        else:
            end = j + 1
        name = declared_name(decl + [('op', ';', 0)]) if decl else None
        is_function = saw_paren and name is not None and any(
            t[1] == '(' for t in decl[decl.index(next(t for t in decl if t[2] == name[1] and t[1] == name[0])):])
        macro_call = name is not None and is_function and re.fullmatch(r'[A-Z][A-Z0-9_]+', name[0])
        if name is not None and not macro_call and not (len(decl) and decl[0][1] in ('friend', 'typedef')):
            const_var = is_const and not is_function and not is_extern
            if local or is_static or const_var:
                defs.append((name[0], name[1], None))
        if decl and decl[0][1] == 'typedef':
            ids = [t for t in decl if t[0] == 'id']
            if ids and local:
                defs.append((ids[-1][1], ids[-1][2], 'typedef ' + ' '.join(t[1] for t in decl[1:-1])))
        i = max(end, i + 1)
    return defs, usings


def test_targets():
    """{target: [files]} as tests/CMakeLists.txt groups the test programs."""
    tests = os.path.join(ROOT, 'tests')
    groups = defaultdict(set)
    for dp, dn, fn in os.walk(tests):
        if not any(f.endswith('_test.cpp') for f in fn):
            continue
        rel = os.path.relpath(dp, tests)
        if os.path.exists(os.path.join(dp, 'test.cmake')):
            program = 'test_' + rel.replace(os.sep, '_')
        else:
            program = 'test_' + rel.split(os.sep)[0]
        for f in fn:
            if f.endswith('.cpp'):
                groups[program].add(os.path.join(dp, f))
    return groups


def tree_targets():
    targets = {}
    for name, folder in (('app', 'src/app'), ('velmora_fake_backend', 'tools/fake_backend')):
        files = set()
        for dp, dn, fn in os.walk(os.path.join(ROOT, folder)):
            files.update(os.path.join(dp, f) for f in fn if f.endswith('.cpp'))
        targets[name] = files
    targets.update(test_targets())
    return targets


def read_allow(path):
    pairs = set()
    usings = set()
    if not os.path.exists(path):
        return pairs, usings
    with open(path, encoding='utf-8') as f:
        for raw in f:
            line = raw.split('#', 1)[0].split()
            if len(line) == 2 and line[0] == 'using-namespace':
                usings.add(line[1])
            elif len(line) == 3:
                pairs.add((line[0], frozenset(line[1:])))
            elif line:
                raise SystemExit(f'{path}: cannot read "{raw.strip()}"')
    return pairs, usings


def check(targets, root, allow_pairs, allow_usings, scanner=scan):
    """Problems as text lines, sorted."""
    problems = []
    for target, files in sorted(targets.items()):
        seen = defaultdict(list)  # name -> [(file, line, alias)]
        for path in sorted(files):
            rel = os.path.relpath(path, root)
            defs, usings = scanner(path)
            for ns, line in usings:
                if rel not in allow_usings:
                    problems.append(f'{rel}:{line}: "using namespace {ns}" at file scope reaches the '
                                    f'next file of its unity batch ({target}); qualify the names or use '
                                    f'a namespace alias of this file\'s own')
            firsts = {}
            for name, line, alias in defs:
                firsts.setdefault(name, (line, alias))
            for name, (line, alias) in firsts.items():
                seen[name].append((rel, line, alias))
        for name, where in sorted(seen.items()):
            if len(where) < 2 or name in ADL_OVERLOADS:
                continue
            for a in range(len(where)):
                for b in range(a + 1, len(where)):
                    fa, la, aa = where[a]
                    fb, lb, ab = where[b]
                    if aa is not None and aa == ab:
                        continue  # the same alias twice is legal
                    if (name, frozenset((fa, fb))) in allow_pairs:
                        continue
                    problems.append(f'{fa}:{la}: file-local "{name}" is also defined in {fb}:{lb} '
                                    f'(unity target {target}); give one a name of its file\'s own '
                                    f'or share one helper')
    return sorted(problems)


SELF_TESTS = [
    # (name, file a, file b, clashes)
    ('anonymous functions', 'namespace { int pick(int a) { return a; } }',
     'namespace { QString pick() { return {}; } }', ['pick']),
    ('static function and anonymous variable', 'static bool blank(const QString& s) { return s.isEmpty(); }',
     'namespace vel { namespace { const bool blank = true; } }', ['blank']),
    ('namespace-scope const', 'namespace vel { const QString kTexts = "a"; }',
     'namespace vel { constexpr int kTexts[] = {1, 2}; }', ['kTexts']),
    ('types and enums', 'namespace { struct State { int a; }; enum class Kind { A, B }; }',
     'namespace { class State final : public QObject {}; enum Kind : int { C }; }', ['Kind', 'State']),
    ('different aliases', 'using Kind = vel::Kind;', 'namespace { using Kind = int; }', ['Kind']),
    ('same alias twice', 'using Json = nlohmann::ordered_json;',
     'namespace { using Json = nlohmann::ordered_json; }', []),
    ('template function', 'namespace { template <typename T> T pow10(T v) { return v; } }',
     'static int pow10(int e) { return e; }', ['pow10']),
    ('braced variable', 'namespace { const QStringList kWords{"a", "b"}; }',
     'static QStringList kWords{"c"};', ['kWords']),
    ('exported names do not clash here', 'namespace vel { int pick(int a) { return a; } }',
     'namespace vel { void Foo::pick() {} }', []),
    ('members and locals do not count', 'namespace { struct A { int pick() { int kTexts = 1; return kTexts; } }; }',
     'void f() { static int pick = 0; const int kTexts = 2; }', []),
    ('comments and strings are not code', '// static int pick() {}\nconst char* s = "namespace { int pick; }";',
     'namespace { int pick() { return 1; } }', []),
    ('lambda variables', 'namespace { auto say = [](int a) { return a; }; }',
     'namespace { const auto say = [] {}; }', ['say']),
    ('macro calls are not definitions', 'namespace { TEST(A, B) { EXPECT_TRUE(true); } Q_LOGGING_CATEGORY(lc, "x") }',
     'namespace { TEST(A, C) {} }', []),
    ('printers are overloads by design', 'namespace { void PrintTo(const A& a, std::ostream* os) {} }',
     'void PrintTo(const B& b, std::ostream* os) {}', []),
    ('function with a trailing return', 'namespace { auto textOf(int a) -> QString { return {}; } }',
     'static QString textOf(Kind k) noexcept { return {}; }', ['textOf']),
]


def self_test():
    failures = 0
    with tempfile.TemporaryDirectory() as tmp:
        for name, a, b, want in SELF_TESTS:
            pa = os.path.join(tmp, 'a.cpp')
            pb = os.path.join(tmp, 'b.cpp')
            with open(pa, 'w') as f:
                f.write(a)
            with open(pb, 'w') as f:
                f.write(b)
            got = check({'t': {pa, pb}}, tmp, set(), set())
            names = sorted({re.search(r'"(\w+)"', p).group(1) for p in got})
            if names != sorted(want):
                failures += 1
                print(f'self-test "{name}": want {want}, got {names}\n  ' + '\n  '.join(got))
        # The allow-list accepts exactly the pair it names, and a file's using-directive.
        pa = os.path.join(tmp, 'a.cpp')
        pb = os.path.join(tmp, 'b.cpp')
        pc = os.path.join(tmp, 'c.cpp')
        with open(pa, 'w') as f:
            f.write('namespace { int pick() { return 1; } }\nusing namespace vel;\n')
        with open(pb, 'w') as f:
            f.write('namespace { int pick() { return 2; } }\n')
        with open(pc, 'w') as f:
            f.write('namespace { int pick() { return 3; } }\n')
        allow = os.path.join(tmp, 'allow.txt')
        with open(allow, 'w') as f:
            f.write('# kept for now\npick a.cpp b.cpp\nusing-namespace a.cpp\n')
        pairs, usings = read_allow(allow)
        got = check({'t': {pa, pb, pc}}, tmp, pairs, usings)
        if len(got) != 2 or any('a.cpp' in p and 'b.cpp' in p for p in got):
            failures += 1
            print('self-test "allow-list": ' + repr(got))
        got = check({'t': {pa}}, tmp, set(), set())
        if len(got) != 1 or 'using namespace vel' not in got[0]:
            failures += 1
            print('self-test "using namespace": ' + repr(got))
    if failures:
        print(f'check-unity-names self-test: {failures} failed')
        return 1
    print(f'check-unity-names self-test: {len(SELF_TESTS) + 2} cases passed')
    return 0


def main(argv):
    if '--self-test' in argv:
        return self_test()
    pairs, usings = read_allow(ALLOW_FILE)
    problems = check(tree_targets(), ROOT, pairs, usings)
    for p in problems:
        print(p)
    if problems:
        print(f'check-unity-names: {len(problems)} problem(s); see docs/build-time.md')
        return 1
    print('check-unity-names: file-local names are unique in every unity target')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
