#!/usr/bin/env python3
"""Checks what the signing gave, as Windows would read it, without trusting the tool that signed: the
exe's certificate table (data directory 4 of its PE header) must hold one Authenticode signature
with SHA-1 and nested in it one with SHA-256; each signs this very file (its digest is the file's,
computed here), and by the certificate that the guide names (its SHA-256 thumbprint). With
--timestamped, the SHA-1 signature must carry an Authenticode timestamp, which the older Windows
read, and the SHA-256 one an RFC 3161 timestamp, so that both stay valid after the certificate
expires. Says in one line what it found, or what is missing, and fails then.
Usage: check_signatures.py [--timestamped] EXE SIGNER_SHA256
"""
import hashlib
import struct
import sys
from pathlib import Path

from der import INTEGER, OCTET_STRING, SET, DerError, certificate_fields, one, value_at

SIGNED_DATA = "1.2.840.113549.1.7.2"
INDIRECT_DATA = "1.3.6.1.4.1.311.2.1.4"
NESTED_SIGNATURE = "1.3.6.1.4.1.311.2.4.1"
COUNTER_SIGNATURE = "1.2.840.113549.1.9.6"
RFC3161_TIMESTAMP = "1.3.6.1.4.1.311.3.3.1"
SIGNING_TIME = "1.2.840.113549.1.9.5"
DIGESTS = {"1.3.14.3.2.26": ("SHA-1", hashlib.sha1), "2.16.840.1.101.3.4.2.1": ("SHA-256", hashlib.sha256)}
# WIN_CERTIFICATE: revision 2.0, holding PKCS #7 signed data.
REVISION_2 = 0x0200
PKCS_SIGNED_DATA = 0x0002


class Missing(Exception):
    """What the exe lacks, in the words of the one line that says so."""


def certificate_table(image: bytes) -> tuple:
    """The offset of the header's checksum, that of data directory 4, and the table's bytes."""
    if image[:2] != b"MZ":
        raise Missing("is no PE file")
    header = struct.unpack_from("<I", image, 0x3C)[0]
    if image[header : header + 4] != b"PE\0\0":
        raise Missing("is no PE file")
    optional = header + 24
    magic = struct.unpack_from("<H", image, optional)[0]
    directories = optional + {0x10B: 96, 0x20B: 112}[magic]
    entry = directories + 4 * 8
    offset, size = struct.unpack_from("<II", image, entry)
    if not size:
        raise Missing("carries no signature: its certificate table is empty")
    if offset + size != len(image):
        raise Missing("has bytes after its certificate table, which no signature covers")
    return optional + 64, entry, image[offset : offset + size]


def file_digest(image: bytes, checksum: int, entry: int, table_size: int, digest) -> bytes:
    """The Authenticode digest of the image: all of it but the header's checksum, data directory 4
    and the certificate table."""
    end = len(image) - table_size
    return digest(image[:checksum] + image[checksum + 4 : entry] + image[entry + 8 : end]).digest()


def signed_data(content_info) -> list:
    """The fields of the SignedData that a ContentInfo holds."""
    kind, explicit = content_info.children()
    if kind.oid() != SIGNED_DATA:
        raise DerError("a ContentInfo of signed data was expected")
    return one(explicit.contents).children()


def attributes(value) -> dict:
    """The values of a set of attributes, by their type."""
    found = {}
    for attribute in value.children():
        kind, values = attribute.children()
        found[kind.oid()] = values.children()
    return found


def thumbprint_of_signer(certificates, issuer_and_serial) -> str:
    issuer, serial = issuer_and_serial.children()
    for certificate in certificates.children():
        fields = certificate_fields(certificate)
        if fields[0].encoding == serial.encoding and fields[2].encoding == issuer.encoding:
            return hashlib.sha256(certificate.encoding).hexdigest().upper()
    raise DerError("the signature holds no certificate of its signer")


def signature(content_info) -> dict:
    """What a signature says: its digest's name, the file digest it signed, its signer's
    thumbprint and its unsigned attributes."""
    fields = signed_data(content_info)
    if fields[0].tag != INTEGER or fields[1].tag != SET:
        raise DerError("the signed data is not laid out as Authenticode's")
    content = fields[2].children()
    if content[0].oid() != INDIRECT_DATA:
        raise DerError("the signed content is no Authenticode digest of a file")
    _, digest_info = one(content[1].contents).children()
    algorithm, digest = digest_info.children()
    certificates = next((f for f in fields[3:] if f.tag == 0xA0), None)
    signers = fields[-1]
    if signers.tag != SET or len(signers.children()) != 1 or certificates is None:
        raise DerError("a signature has one signer and its certificates")
    signer = signers.children()[0].children()
    name = DIGESTS.get(algorithm.children()[0].oid(), ("an unknown digest", None))
    unsigned = attributes(signer[-1]) if signer[-1].tag == 0xA1 else {}
    if digest.tag != OCTET_STRING:
        raise DerError("the file's digest is no octet string")
    return {"digest": name, "signed": digest.contents, "signer": thumbprint_of_signer(certificates, signer[1]),
            "unsigned": unsigned}


def authenticode_time(values: list) -> str:
    """The signing time of an Authenticode timestamp: a countersignature with the time signed."""
    counter = values[0].children()
    signed = attributes(next(f for f in counter if f.tag == 0xA0))
    return signed[SIGNING_TIME][0].utc_text()


def rfc3161_time(values: list) -> str:
    """genTime of the TSTInfo that an RFC 3161 timestamp token signs."""
    content = signed_data(values[0])[2].children()
    info = one(one(content[1].contents).contents).children()
    return info[4].utc_text()


def check(exe: str, thumbprint: str, timestamped: bool) -> str:
    image = Path(exe).read_bytes()
    checksum, entry, table = certificate_table(image)
    length, revision, kind = struct.unpack_from("<IHH", table)
    if revision != REVISION_2 or kind != PKCS_SIGNED_DATA or length > len(table):
        raise Missing("carries a certificate table that holds no Authenticode signature")
    # The entry is padded to a multiple of eight bytes, with zeros after the signed data.
    signed, end = value_at(table[:length], 8)
    if table[end:length].strip(b"\0"):
        raise Missing("carries bytes after its signature in the certificate table")
    outer = signature(signed)
    nested = outer["unsigned"].get(NESTED_SIGNATURE)
    signatures = [("SHA-1", outer, COUNTER_SIGNATURE, "an Authenticode", authenticode_time)]
    if outer["digest"][0] != "SHA-1":
        raise Missing(f"carries a first signature with {outer['digest'][0]}, not SHA-1")
    if not nested or len(nested) != 1:
        raise Missing("carries a SHA-1 signature but no SHA-256 signature nested in it")
    signatures.append(("SHA-256", signature(nested[0]), RFC3161_TIMESTAMP, "an RFC 3161", rfc3161_time))
    found = []
    for wanted, sig, timestamp, kind_of_timestamp, when in signatures:
        name, digest = sig["digest"]
        if name != wanted:
            raise Missing(f"carries a nested signature with {name}, not {wanted}")
        if sig["signed"] != file_digest(image, checksum, entry, len(table), digest):
            raise Missing(f"carries a {name} signature made for other bytes than its own")
        if sig["signer"] != thumbprint.upper():
            raise Missing(f"carries a {name} signature by a certificate other than {thumbprint}")
        if timestamp in sig["unsigned"]:
            found.append(f"a {name} signature timestamped {when(sig['unsigned'][timestamp])}")
        elif timestamped:
            raise Missing(f"carries a {name} signature without {kind_of_timestamp} timestamp")
        else:
            found.append(f"a {name} signature without a timestamp")
    return " and, nested, ".join(found)


def main(*args: str) -> None:
    timestamped = args[0] == "--timestamped"
    exe, thumbprint = args[1:] if timestamped else args
    try:
        found = check(exe, thumbprint, timestamped)
    except Missing as missing:
        sys.exit(f"dist: the signed CertSetup.exe {missing}; no package written")
    except (DerError, ValueError, IndexError, KeyError, StopIteration, struct.error) as error:
        sys.exit(f"dist: the signed CertSetup.exe carries a signature that cannot be read ({error}); no package written")
    print(f"dist: CertSetup.exe carries {found}")


if __name__ == "__main__":
    main(*sys.argv[1:])
