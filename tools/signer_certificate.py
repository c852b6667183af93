#!/usr/bin/env python3
"""What the guide tells of the signer's certificate, read from the certificate as data: the
publisher that Windows shows, the thumbprints the IT desk compares, and the validity dates. Reads
one PEM certificate on standard input and writes "name = value" lines, as docs/deployment.txt has
them, for tools/packaged_guide.py. A subject that Windows would show otherwise than the guide
could, or not at all, stops the release.
Usage: signer_certificate.py <CERT.pem >SIGNER.txt
"""
import base64
import hashlib
import re
import sys
import unicodedata

from der import DerError, certificate_fields, one

# SmartScreen, the security warning and the Digital Signatures tab show the subject's simple display
# name (CertGetNameString's CERT_NAME_SIMPLE_DISPLAY_TYPE): its first CN, else its first OU, else
# its first O, each looked for through the RDNs in their order and, in a multi-valued RDN, through
# its values in theirs.
SHOWN = (("2.5.4.3", "CN"), ("2.5.4.11", "OU"), ("2.5.4.10", "O"))
STRINGS = {0x0C: "utf-8", 0x13: "ascii", 0x16: "ascii", 0x1A: "ascii", 0x14: "latin-1", 0x1E: "utf-16-be",
           0x1C: "utf-32-be"}


def fail(reason: str) -> None:
    sys.exit(f"dist: signing failed: {reason}; no package written")


def subject_values(subject) -> list:
    """(type, text) of every attribute of the subject, in order."""
    found = []
    for rdn in subject.children():
        for attribute in rdn.children():
            kind, value = attribute.children()
            if value.tag not in STRINGS:
                raise DerError(f"the subject holds a value of a string type this reader does not know ({value.tag:#x})")
            found.append((kind.oid(), value.contents.decode(STRINGS[value.tag])))
    return found


def publisher(subject) -> str:
    attributes = subject_values(subject)
    for kind, text in attributes:
        bad = [c for c in text if unicodedata.category(c) == "Cc"]
        if bad:
            fail(f"the certificate's subject holds a control character (U+{ord(bad[0]):04X});"
                 " the guide cannot name the publisher as Windows shows it")
    for oid, short in SHOWN:
        texts = [text for kind, text in attributes if kind == oid]
        if texts:
            if not texts[0].strip():
                fail(f"the first {short} of the certificate's subject is empty, so Windows shows no publisher")
            return texts[0]
    fail("the certificate's subject has no CN, OU or O for Windows to show as its publisher")


def main() -> None:
    pem = sys.stdin.read()
    found = re.search(r"-----BEGIN CERTIFICATE-----(.*?)-----END CERTIFICATE-----", pem, re.S)
    if not found:
        fail("no PEM certificate was given")
    der = base64.b64decode(found[1])
    try:
        # Serial, signature, issuer, validity, subject.
        fields = certificate_fields(one(der))
        not_before, not_after = fields[3].children()
        name = publisher(fields[4])
        lines = {"publisher": name,
                 "signer.sha256": hashlib.sha256(der).hexdigest().upper(),
                 "signer.sha1": hashlib.sha1(der).hexdigest().upper(),
                 "signer.not_before": not_before.utc_text(),
                 "signer.not_after": not_after.utc_text()}
    except (DerError, ValueError, IndexError) as error:
        fail(f"the certificate cannot be read: {error}")
    sys.stdout.write("".join(f"{key} = {value}\n" for key, value in lines.items()))


if __name__ == "__main__":
    main()
