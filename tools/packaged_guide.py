#!/usr/bin/env python3
"""Makes the guide that goes into the package from the template docs/manual.html: it writes in what
only the deploying organisation knows (DETAILS), the package's name and, for a signed exe, the
publisher that Windows shows with what the IT desk checks of its certificate (SIGNER, as
tools/signer_certificate.py writes it); it keeps the passages meant for a signed or an unsigned
package and drops the others.

In the template, {{name}} stands for a value, and {{#signed}}...{{/signed}} and
{{#unsigned}}...{{/unsigned}} hold the passages of one kind of package. DETAILS holds one
"name = value" a line (UTF-8, LF or CRLF, a byte-order mark allowed; # starts a comment line). A
value is a sample, or what is left of one, when it holds 〔 or 〕, or when it is the sample that the
repository ships beside the template (deployment.txt as committed) with its brackets taken away or
others put in their place: one line says which are still samples, and with --release (make release)
they stop it. SIGNER gives the publisher and the signer. values, and nothing else.
Usage: packaged_guide.py [--release] TEMPLATE DETAILS PACKAGE OUT [SIGNER]
"""
import html
import re
import subprocess
import sys
import unicodedata
from pathlib import Path

PASSAGE = re.compile(r"\{\{#(signed|unsigned)\}\}(.*?)\{\{/\1\}\}", re.S)
VALUE = re.compile(r"\{\{([a-z0-9._]+)\}\}")
# Given by make dist, never by the organisation: the package's name and what SIGNER gives.
FROM_DIST = ("package", "publisher")
SIGNER_PREFIX = "signer."


def fail(reason: str) -> None:
    sys.exit(f"dist: {reason}; no package written")


def of_signer(name: str) -> bool:
    return name == "publisher" or name.startswith(SIGNER_PREFIX)


def details(text: str, source: str, signer: bool = False) -> dict:
    """The values of a file of "name = value" lines. Only a line feed ends a line, so that no
    character of a value, a separator of Unicode's say, starts another."""
    values = {}
    for number, line in enumerate(text.split("\n"), 1):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        name, equals, value = (part.strip() for part in line.partition("="))
        if not equals or not name or not value:
            fail(f'{source}:{number} is not "name = value"')
        if name in values:
            fail(f"{source}:{number} gives {name} again")
        if signer and not of_signer(name):
            fail(f"{source}:{number} gives {name}, which is no detail of the signer")
        if not signer and (name in FROM_DIST or of_signer(name)):
            fail(f"{source}:{number}: make dist gives {name}")
        values[name] = value
    return values


def read(path: str, signer: bool = False) -> dict:
    return details(Path(path).read_text(encoding="utf-8-sig"), path, signer)


def bare(text: str) -> str:
    """The text without its brackets, quotes and spaces, of any kind."""
    return "".join(c for c in text if unicodedata.category(c) not in ("Ps", "Pe", "Pi", "Pf", "Zs")
                   and c not in "<>＜＞ \t").casefold()


def shipped_samples(template: str) -> dict:
    """The sample values of deployment.txt beside the template, as committed, by name."""
    shown = subprocess.run(["git", "-C", str(Path(template).parent), "show", "HEAD:./deployment.txt"],
                           capture_output=True, text=True, check=False)
    if shown.returncode:
        fail(f"the samples of deployment.txt beside {template} cannot be read from git: {shown.stderr.strip()}")
    return {name: bare(value) for name, value in details(shown.stdout, "deployment.txt").items()
            if "〔" in value or "〕" in value}


def main(*args: str) -> None:
    release = args[0] == "--release"
    template, details_file, package, out, *signer_file = args[1:] if release else args
    whole = Path(template).read_text(encoding="utf-8")
    signer = read(signer_file[0], signer=True) if signer_file else {}
    kind = "signed" if signer else "unsigned"
    guide = PASSAGE.sub(lambda m: m.group(2) if m.group(1) == kind else "", whole)
    if "{{#" in guide or "{{/" in guide:
        fail(f"{template} has a passage marker without its pair")

    given = read(details_file)
    shown = set(VALUE.findall(guide))
    unknown = sorted(set(given) - set(VALUE.findall(whole)))
    if unknown:
        fail(f"{details_file} gives {', '.join(unknown)}, which the guide does not show")
    values = {**given, **signer, "package": package}
    missing = sorted(name for name in shown if not values.get(name))
    if missing:
        fail(f"the guide shows {', '.join(missing)}, which {details_file} does not give")
    shipped = shipped_samples(template)
    samples = [name for name, value in given.items()
               if "〔" in value or "〕" in value or shipped.get(name) == bare(value)]
    if samples and release:
        fail(f"make release packs no sample value, but {details_file} still holds those of {', '.join(samples)}")
    if samples:
        print(f"dist: {details_file} still holds the sample values of {', '.join(samples)};"
              " the packaged guide shows them as they are")
    Path(out).write_text(VALUE.sub(lambda m: html.escape(values[m.group(1)], quote=True), guide), encoding="utf-8")


if __name__ == "__main__":
    main(*sys.argv[1:])
