"""A reader of DER, as much of it as a certificate and an Authenticode signature use: definite
lengths, tags of one byte. It refuses what it cannot read whole rather than guess, so that what the
release checks is what Windows would read."""
from datetime import datetime, timezone

SEQUENCE, SET, OID, OCTET_STRING, INTEGER = 0x30, 0x31, 0x06, 0x04, 0x02
UTC_TIME, GENERALIZED_TIME = 0x17, 0x18


class DerError(ValueError):
    pass


class Value:
    """One TLV: its tag, its contents and its whole encoding."""

    def __init__(self, tag: int, contents: bytes, encoding: bytes):
        self.tag, self.contents, self.encoding = tag, contents, encoding

    def children(self) -> list:
        return values(self.contents)

    def oid(self) -> str:
        if self.tag != OID or not self.contents:
            raise DerError("an object identifier was expected")
        numbers, current = [], 0
        for byte in self.contents:
            current = current << 7 | byte & 0x7F
            if not byte & 0x80:
                numbers.append(current)
                current = 0
        first = min(numbers[0] // 40, 2)
        return ".".join(map(str, [first, numbers[0] - 40 * first, *numbers[1:]]))

    def time(self) -> datetime:
        text = self.contents.decode("ascii")
        if self.tag == UTC_TIME and len(text) == 13 and text.endswith("Z"):
            year = int(text[:2])
            text = ("19" if year >= 50 else "20") + text
        elif self.tag != GENERALIZED_TIME or not text.endswith("Z"):
            raise DerError("a time in UTC was expected")
        return datetime.strptime(text[:14], "%Y%m%d%H%M%S").replace(tzinfo=timezone.utc)

    def utc_text(self) -> str:
        """The time as the release's tools and the guide write it."""
        return f"{self.time():%Y-%m-%d %H:%M:%S} UTC"


def value_at(data: bytes, pos: int) -> tuple:
    """The TLV that starts at pos, and where the next one starts."""
    start = pos
    if pos + 2 > len(data) or data[pos] & 0x1F == 0x1F:
        raise DerError("a tag that this reader does not know")
    tag, length, pos = data[pos], data[pos + 1], pos + 2
    if length == 0x80:
        raise DerError("an indefinite length, which DER does not have")
    if length & 0x80:
        size = length & 0x7F
        length, pos = int.from_bytes(data[pos : pos + size], "big"), pos + size
    if pos + length > len(data):
        raise DerError("a value longer than what holds it")
    return Value(tag, data[pos : pos + length], data[start : pos + length]), pos + length


def values(data: bytes) -> list:
    """The TLVs that follow one another in data, which they must fill exactly."""
    found, pos = [], 0
    while pos < len(data):
        value, pos = value_at(data, pos)
        found.append(value)
    return found


def certificate_fields(certificate: Value) -> list:
    """The fields of a certificate's signed part from its serial number on: serial, signature
    algorithm, issuer, validity, subject and the rest; the explicit version ([0]) before them is
    passed over."""
    if certificate.tag != SEQUENCE or not certificate.children() or certificate.children()[0].tag != SEQUENCE:
        raise DerError("a certificate is a sequence that starts with its signed part")
    fields = certificate.children()[0].children()
    return fields[1:] if fields and fields[0].tag == 0xA0 else fields


def one(data: bytes) -> Value:
    """The single TLV that data holds."""
    found = values(data)
    if len(found) != 1:
        raise DerError(f"one value was expected, {len(found)} were found")
    return found[0]
