#!/usr/bin/python3
"""What the guide tells of the signer's certificate: the publisher that Windows shows, the
thumbprints the IT desk compares, and the validity dates, as "name = value" lines for
tools/packaged_guide.py. A subject that Windows would show otherwise than the guide could, or that
could pass in the guide for another of its values, stops the release with the reason. Run alone, it
reads one PEM certificate on standard input, so that such a subject stops the release before the key
is used; tools/check_signatures.py writes the guide's lines from the certificate whose signatures it
verified.
Usage: signer_certificate.py <CERT.pem >SIGNER.txt
"""
import hashlib
import sys
import unicodedata
from datetime import datetime, timedelta, timezone

from asn1crypto import core, pem, x509

# SmartScreen, the security warning and the Digital Signatures tab show the subject's simple display
# name (CertGetNameString's CERT_NAME_SIMPLE_DISPLAY_TYPE): its first CN, else its first OU, else
# its first O, each looked for through the RDNs in their order and, in a multi-valued RDN, through
# its values in theirs.
SHOWN = (("2.5.4.3", "CN"), ("2.5.4.11", "OU"), ("2.5.4.10", "O"))
# Controls, format characters (bidirectional overrides, zero-width ones, the byte-order mark) and
# line and paragraph separators: each can make a text read as another, or end a line of it.
UNSHOWABLE = ("Cc", "Cf", "Zl", "Zp")
# The guide quotes the publisher in 「」.
QUOTES = "「」"


class Refused(Exception):
    """Why the certificate cannot be named in the guide."""


def text(value) -> str:
    """The text of an attribute's value, as a string of its own type."""
    string = core.load(value.dump())
    # Windows reads a T61String otherwise than its standard says, and so as no reader here could.
    if isinstance(string, core.TeletexString):
        raise Refused("the certificate's subject holds a T61String, which Windows may show otherwise than the guide")
    if not isinstance(string, core.AbstractString):
        raise Refused(f"the certificate's subject holds a value that is no text ({type(string).__name__})")
    return string.native


def publisher(certificate: x509.Certificate) -> str:
    attributes = [(atv["type"].dotted, text(atv["value"])) for rdn in certificate.subject.chosen for atv in rdn]
    for _, value in attributes:
        bad = next((c for c in value if unicodedata.category(c) in UNSHOWABLE), None)
        if bad is not None:
            raise Refused(f"the certificate's subject holds {unicodedata.name(bad, 'a control character')}"
                          f" (U+{ord(bad):04X}); the guide cannot name the publisher as Windows shows it")
    for oid, short in SHOWN:
        texts = [value for kind, value in attributes if kind == oid]
        if texts:
            if not texts[0].strip():
                raise Refused(f"the first {short} of the certificate's subject is empty, so Windows shows no publisher")
            quote = next((c for c in texts[0] if c in QUOTES), None)
            if quote:
                raise Refused(f"the publisher {texts[0]} holds {quote}, in which the guide quotes it")
            return texts[0]
    raise Refused("the certificate's subject has no CN, OU or O for Windows to show as its publisher")


# The guide's readers are in Japan, where Windows shows a certificate's dates in Japan time.
JAPAN = timezone(timedelta(hours=9))


def in_japan_time(moment: datetime) -> str:
    """A moment as Windows' certificate details show it on a PC set to Japan time."""
    t = moment.astimezone(JAPAN)
    return f"{t.year}年{t.month}月{t.day}日 {t.hour}:{t.minute:02}:{t.second:02}"


def signer_lines(der: bytes) -> str:
    """The guide's lines of the certificate's details."""
    certificate = x509.Certificate.load(der, strict=True)
    validity = certificate["tbs_certificate"]["validity"]
    values = {"publisher": publisher(certificate),
              "signer.sha256": hashlib.sha256(der).hexdigest().upper(),
              "signer.sha1": hashlib.sha1(der).hexdigest().upper(),
              "signer.not_before": in_japan_time(validity["not_before"].native),
              "signer.not_after": in_japan_time(validity["not_after"].native)}
    return "".join(f"{name} = {value}\n" for name, value in values.items())


def main() -> None:
    data = sys.stdin.buffer.read()
    try:
        if not pem.detect(data):
            raise Refused("no PEM certificate was given")
        _, _, der = pem.unarmor(data)
        lines = signer_lines(der)
    except Refused as refused:
        sys.exit(f"dist: signing failed: {refused}; no package written")
    except ValueError as error:
        sys.exit(f"dist: signing failed: the certificate cannot be read: {error}; no package written")
    sys.stdout.write(lines)


if __name__ == "__main__":
    main()
