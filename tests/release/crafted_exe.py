#!/usr/bin/python3
"""Makes, from a genuine signed exe, one that a forger or a faulty signing tool could give instead:
the case names what is changed. OTHER is a second signed exe that some cases take parts from: an
older release (the same key, other bytes) or another signer's signature of the same bytes.
Usage: crafted_exe.py CASE GENUINE OTHER OUT
"""
import hashlib
import struct
import sys
from pathlib import Path

from asn1crypto import cms, core

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools"))
from check_signatures import certificate_table, file_digest  # noqa: E402


class Signed:
    """An exe and the signed data of its certificate table's entry."""

    def __init__(self, path: str):
        self.image = Path(path).read_bytes()
        self.checksum, self.entry, self.table = certificate_table(self.image)
        self.bare = self.image[: len(self.image) - len(self.table)]
        length = struct.unpack_from("<I", self.table)[0]
        self.info = cms.ContentInfo.load(self.table[8:length])
        if self.info.dump(force=True) != self.info.dump():
            raise SystemExit(f"{path}: its signature does not survive being read and written again")

    def outer(self):
        return self.info["content"]["signer_infos"][0]

    def nested(self):
        return self.unsigned(self.outer(), "microsoft_nested_signature")["content"]["signer_infos"][0]

    @staticmethod
    def attribute(signer_info, name: str):
        return next(a for a in signer_info["unsigned_attrs"] if a["type"].native == name)

    def unsigned(self, signer_info, name: str):
        return self.attribute(signer_info, name)["values"][0]

    def digests(self) -> list:
        return [file_digest(self.image, self.checksum, self.entry, len(self.table), digest)
                for digest in (hashlib.sha1, hashlib.sha256)]

    def entry_bytes(self) -> bytes:
        der = self.info.dump(force=True)
        padded = der + b"\0" * (-len(der) % 8)
        return struct.pack("<IHH", 8 + len(padded), 0x0200, 0x0002) + padded

    def with_table(self, table: bytes) -> bytes:
        """The exe with its certificate table in place of the one it has."""
        image = bytearray(self.bare + table)
        struct.pack_into("<II", image, self.entry, len(self.bare), len(table))
        return bytes(image)


def flipped(value: bytes) -> core.OctetString:
    return core.OctetString(value[:-1] + bytes([value[-1] ^ 1]))


def craft(case: str, genuine: Signed, other: Signed) -> bytes:
    if case == "sha1-value-flipped":
        genuine.outer()["signature"] = flipped(genuine.outer()["signature"].native)
    elif case == "sha256-value-flipped":
        genuine.nested()["signature"] = flipped(genuine.nested()["signature"].native)
    elif case == "countersignature-value-flipped":
        stamp = genuine.unsigned(genuine.outer(), "counter_signature")
        stamp["signature"] = flipped(stamp["signature"].native)
    elif case == "rfc3161-imprint-changed":
        token = genuine.unsigned(genuine.nested(), "microsoft_time_stamp_token")["content"]["encap_content_info"]
        encoded = bytearray(token["content"].contents)
        imprint = token["content"].parsed["message_imprint"]["hashed_message"].native
        encoded[encoded.index(imprint)] ^= 1
        token["content"] = core.ParsableOctetString(bytes(encoded))
    elif case == "older-signatures-with-new-digests":
        # No key is used: the older release's signatures, its file digests swapped for this exe's.
        table = other.table
        for old, new in zip(other.digests(), genuine.digests()):
            assert table.count(old) == 1
            table = table.replace(old, new)
        return genuine.with_table(table)
    elif case in ("both-timestamps-from-another-release", "rfc3161-timestamp-from-another-release"):
        if case.startswith("both"):
            genuine.attribute(genuine.outer(), "counter_signature")["values"][0] = \
                other.unsigned(other.outer(), "counter_signature")
        genuine.attribute(genuine.nested(), "microsoft_time_stamp_token")["values"][0] = \
            other.unsigned(other.nested(), "microsoft_time_stamp_token")
    elif case == "second-entry-by-another-signer":
        return genuine.with_table(genuine.table + other.table)
    elif case == "4-kib-after-the-entry":
        return genuine.with_table(genuine.table + b"\xa5" * 4096)
    elif case == "1-mib-of-zeros-after-the-entry":
        return genuine.with_table(genuine.table + bytes(1 << 20))
    elif case == "second-nested-signature-by-another-signer":
        genuine.outer()["unsigned_attrs"].append(other.attribute(other.outer(), "microsoft_nested_signature"))
    else:
        raise SystemExit(f"no such case: {case}")
    return genuine.with_table(genuine.entry_bytes())


def main(case: str, genuine: str, other: str, out: str) -> None:
    Path(out).write_bytes(craft(case, Signed(genuine), Signed(other)))


if __name__ == "__main__":
    main(*sys.argv[1:])
