#!/usr/bin/env python3
"""Makes the guide that goes into the package from the template docs/manual.html: it writes in what
only the deploying organisation knows (DETAILS), the package's name and, for a signed exe, the
publisher that Windows shows; it keeps the passages meant for a signed or an unsigned package and
drops the others.

In the template, {{name}} stands for a value, and {{#signed}}...{{/signed}} and
{{#unsigned}}...{{/unsigned}} hold the passages of one kind of package. DETAILS holds one
"name = value" a line (UTF-8, LF or CRLF, a byte-order mark allowed; # starts a comment line). A
value in 〔 〕 is a sample, and one line says which are still samples.
Usage: packaged_guide.py TEMPLATE DETAILS PACKAGE OUT [PUBLISHER]
"""
import html
import re
import sys
from pathlib import Path

PASSAGE = re.compile(r"\{\{#(signed|unsigned)\}\}(.*?)\{\{/\1\}\}", re.S)
VALUE = re.compile(r"\{\{([a-z.]+)\}\}")
# Given by make dist, never by the organisation.
FROM_DIST = ("package", "publisher")


def fail(reason: str) -> None:
    sys.exit(f"dist: {reason}; no package written")


def details(path: Path) -> dict:
    values = {}
    for number, line in enumerate(path.read_text(encoding="utf-8-sig").splitlines(), 1):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        name, equals, value = (part.strip() for part in line.partition("="))
        if not equals or not name or not value:
            fail(f'{path}:{number} is not "name = value"')
        if name in values or name in FROM_DIST:
            fail(f"{path}:{number} gives {name} again" if name in values else f"{path}:{number}: make dist gives {name}")
        values[name] = value
    return values


def main(template: str, details_file: str, package: str, out: str, publisher: str = "") -> None:
    whole = Path(template).read_text(encoding="utf-8")
    kind = "signed" if publisher else "unsigned"
    guide = PASSAGE.sub(lambda m: m.group(2) if m.group(1) == kind else "", whole)
    if "{{#" in guide or "{{/" in guide:
        fail(f"{template} has a passage marker without its pair")

    given = details(Path(details_file))
    shown = set(VALUE.findall(guide))
    unknown = sorted(set(given) - set(VALUE.findall(whole)))
    if unknown:
        fail(f"{details_file} gives {', '.join(unknown)}, which the guide does not show")
    values = {**given, "package": package, "publisher": publisher}
    missing = sorted(name for name in shown if not values.get(name))
    if missing:
        fail(f"the guide shows {', '.join(missing)}, which {details_file} does not give")
    samples = [name for name, value in given.items() if value.startswith("〔") and value.endswith("〕")]
    if samples:
        print(f"dist: {details_file} still holds the sample values of {', '.join(samples)};"
              " the packaged guide shows them as they are")
    Path(out).write_text(VALUE.sub(lambda m: html.escape(values[m.group(1)], quote=True), guide), encoding="utf-8")


if __name__ == "__main__":
    main(*sys.argv[1:])
