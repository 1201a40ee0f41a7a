"""Checks a backend's library against the contract of vcl/Platform.h: it defines every function
declared in vcl::platform, and nothing of the core: no member of the core's classes, nothing in
vcl:: outside vcl::platform and the backend's own namespace (vcl::core is the core's).

Usage: check_contract.py NM BACKEND VCL_DIR LIBRARY"""

import pathlib
import re
import subprocess
import sys


def namespace_body(header, namespace):
    start = header.index("namespace %s {" % namespace)
    end = header.index("} // namespace %s" % namespace, start)
    return header[start + len("namespace %s {" % namespace) : end]


def declared_functions(header, namespace):
    """The names of the functions declared in the namespace's block of the header."""
    code = re.sub(r"//[^\n]*", "", namespace_body(header, namespace))
    code = re.sub(r"struct \w+ \{[^}]*\};", "", code)
    names = set()
    for statement in code.split(";"):
        match = re.search(r"\b(\w+)\s*\(", statement)
        if match:
            names.add(match.group(1))
    return names


def core_classes(vcl_dir):
    """The classes and structs the core's headers define (the contract's own are the backends')."""
    names = set()
    for header in pathlib.Path(vcl_dir).glob("*.h"):
        if header.name != "Platform.h":
            names.update(re.findall(r"^(?:class|struct) (\w+)\b[^;]*?\{", header.read_text(), re.M))
    return names


def strong_definitions(nm, library):
    """The demangled names the library defines, other than weak and inline ones."""
    output = subprocess.run([nm, "-C", "--defined-only", library], check=True,
                            capture_output=True, text=True).stdout
    names = []
    for line in output.splitlines():
        match = re.match(r"^[0-9a-fA-F]+ ([A-Za-z]) (.*)$", line)
        if match and match.group(1) in "TDBR":
            names.append(match.group(2))
    return names


def violations(nm, backend, vcl_dir, library):
    header = (pathlib.Path(vcl_dir) / "Platform.h").read_text()
    defined = strong_definitions(nm, library)
    problems = []
    for name in sorted(declared_functions(header, "vcl::platform")):
        pattern = re.compile(r"^vcl::platform::%s(\[abi:\w+\])*\(" % name)
        if not any(pattern.match(symbol) for symbol in defined):
            problems.append("missing: vcl::platform::%s" % name)
    classes = "|".join(sorted(core_classes(vcl_dir)))
    of_core = re.compile(r"^(?:%s)::|^vcl::(?!platform::|%s::)" % (classes, backend))
    for symbol in sorted(set(defined)):
        if of_core.match(symbol):
            problems.append("of the core: %s" % symbol)
    return problems


def main():
    nm, backend, vcl_dir, library = sys.argv[1:]
    problems = violations(nm, backend, vcl_dir, library)
    for problem in problems:
        print(problem)
    if problems:
        print("%s: %d departures from vcl/Platform.h" % (backend, len(problems)))
        return 1
    print("%s: the whole contract, nothing of the core" % backend)
    return 0


if __name__ == "__main__":
    sys.exit(main())
