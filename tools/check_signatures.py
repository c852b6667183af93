#!/usr/bin/python3
"""Verifies what the signing gave, as Windows would, without trusting the tool that signed: the exe's
certificate table (data directory 4 of its PE header) must hold one entry and nothing more, an
Authenticode signature with SHA-1 and nested in it one with SHA-256, each by the certificate that
the guide names. Of each signature: its RSA value against that certificate, its signed digest
against the content it signs, the file digest in that content against this very file, the
certificate's chain to ROOTS; and of its timestamp (an Authenticode one for SHA-1, which the older
Windows read, an RFC 3161 one for SHA-256): its RSA value, that it stamps this very signature, and
its certificate's chain to TIMESTAMP_ROOTS. Each of ROOTS and TIMESTAMP_ROOTS is a PEM file of the
certificates that a chain may end at (the signer's own certificate will do), by default the
system's trusted roots. Says in one line what it verified and writes the guide's details of the
signer to SIGNER_OUT, or says in one line what is wrong and fails.
Usage: check_signatures.py [--roots ROOTS] [--timestamp-roots TIMESTAMP_ROOTS] EXE SIGNER.pem SIGNER_OUT
"""
import argparse
import hashlib
import struct
import subprocess
import sys
import tempfile
from pathlib import Path

from asn1crypto import algos, cms, core, pem, tsp, x509
from cryptography.exceptions import InvalidSignature
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import padding, rsa

from signer_certificate import Refused, signer_lines

HASHES = {"sha1": ("SHA-1", hashlib.sha1, hashes.SHA1), "sha256": ("SHA-256", hashlib.sha256, hashes.SHA256)}
INDIRECT_DATA = "1.3.6.1.4.1.311.2.1.4"
TST_INFO = "1.2.840.113549.1.9.16.1.4"
PE_IMAGE_DATA = "1.3.6.1.4.1.311.2.1.15"
# WIN_CERTIFICATE: revision 2.0, holding PKCS #7 signed data; entries are padded to 8 bytes.
REVISION_2 = 0x0200
PKCS_SIGNED_DATA = 0x0002
ALIGNMENT = 8


class SpcAttributeTypeAndOptionalValue(core.Sequence):
    _fields = [("type", core.ObjectIdentifier), ("value", core.Any, {"optional": True})]


class DigestInfo(core.Sequence):
    _fields = [("digest_algorithm", algos.DigestAlgorithm), ("digest", core.OctetString)]


class SpcIndirectDataContent(core.Sequence):
    """What an Authenticode signature signs: the kind of file and its digest."""
    _fields = [("data", SpcAttributeTypeAndOptionalValue), ("message_digest", DigestInfo)]


def certificate_table(image: bytes) -> tuple:
    """The offset of the header's checksum, that of data directory 4, and the table's bytes."""
    if image[:2] != b"MZ":
        raise Refused("is no PE file")
    header = struct.unpack_from("<I", image, 0x3C)[0]
    if image[header : header + 4] != b"PE\0\0":
        raise Refused("is no PE file")
    optional = header + 24
    magic = struct.unpack_from("<H", image, optional)[0]
    entry = optional + {0x10B: 96, 0x20B: 112}[magic] + 4 * 8
    offset, size = struct.unpack_from("<II", image, entry)
    if not size:
        raise Refused("carries no signature: its certificate table is empty")
    if offset + size != len(image):
        raise Refused("has bytes after its certificate table, which no signature covers")
    return optional + 64, entry, image[offset:]


def signed_data(table: bytes) -> cms.ContentInfo:
    """The PKCS #7 signed data of the table's one entry; Windows reads no second entry, nor bytes
    after the signed data but the zeros that pad the entry to 8 bytes, so neither may be there."""
    length, revision, kind = struct.unpack_from("<IHH", table)
    if revision != REVISION_2 or kind != PKCS_SIGNED_DATA or not 8 < length <= len(table):
        raise Refused("carries a certificate table that holds no Authenticode signature")
    end = -(-length // ALIGNMENT) * ALIGNMENT
    after = table[end:]
    if len(after) >= 8 and struct.unpack_from("<HH", after, 4) == (REVISION_2, PKCS_SIGNED_DATA):
        raise Refused("carries a second entry in its certificate table")
    info = cms.ContentInfo.load(table[8:length])
    padding_bytes = table[8 + len(info.dump()):]
    if len(table) != end or len(padding_bytes) >= ALIGNMENT or padding_bytes.strip(b"\0"):
        raise Refused("carries bytes after the entry in its certificate table")
    return info


def file_digest(image: bytes, checksum: int, entry: int, table_size: int, digest) -> bytes:
    """The Authenticode digest of the image: all of it but the header's checksum, data directory 4
    and the certificate table."""
    end = len(image) - table_size
    return digest(image[:checksum] + image[checksum + 4 : entry] + image[entry + 8 : end]).digest()


def values(attributes, name: str) -> list:
    """The values of every attribute of that type."""
    return [value for found in attributes or [] if found["type"].native == name for value in found["values"]]


def single(found: list, missing: str, more: str):
    """The one value found; what is wrong in the words of missing or more, otherwise."""
    if len(found) != 1:
        raise Refused(more if found else missing)
    return found[0]


def signed(signer_info, name: str, subject: str):
    """The one value of a signed attribute."""
    label = name.replace("_", " ")
    return single(values(signer_info["signed_attrs"], name), f"carries {subject} has no {label}",
                  f"carries {subject} has more than one {label}")


def verify(signer_info, certificates, content: bytes, content_type: str, subject: str, mismatch: str) -> x509.Certificate:
    """The certificate that made signer_info over content, once its RSA value verifies. subject
    begins each reason: "a SHA-1 signature that", "a SHA-1 signature whose timestamp"."""
    sid = signer_info["sid"]
    if sid.name != "issuer_and_serial_number":
        raise Refused(f"carries {subject} names its signer otherwise than by issuer and serial number")
    issuer, serial = sid.chosen["issuer"].dump(), sid.chosen["serial_number"].native
    signers = [c.chosen for c in certificates or [] if c.name == "certificate"
               and c.chosen.issuer.dump() == issuer and c.chosen.serial_number == serial]
    if len(signers) != 1:
        raise Refused(f"carries {subject} holds no certificate of its signer")
    algorithm = signer_info["digest_algorithm"]["algorithm"].native
    if algorithm not in HASHES:
        raise Refused(f"carries {subject} uses a digest that Windows does not take ({algorithm})")
    _, digest, hash_class = HASHES[algorithm]
    if content_type and signed(signer_info, "content_type", subject).dotted != content_type:
        raise Refused(f"carries {subject} signs another kind of content")
    if signed(signer_info, "message_digest", subject).native != digest(content).digest():
        raise Refused(f"carries {subject} {mismatch}")
    key = serialization.load_der_public_key(signers[0].public_key.dump())
    if signer_info["signature_algorithm"].signature_algo != "rsassa_pkcs1v15" or not isinstance(key, rsa.RSAPublicKey):
        raise Refused(f"carries {subject} is no RSA signature, the only kind that every Windows verifies")
    # What is signed is the DER of the signed attributes as a SET, not as the [0] they are kept in.
    try:
        key.verify(signer_info["signature"].native, b"\x31" + signer_info["signed_attrs"].dump()[1:],
                   padding.PKCS1v15(), hash_class())
    except InvalidSignature:
        raise Refused(f"carries {subject} does not verify against its certificate") from None
    return signers[0]


def chain(certificate: x509.Certificate, certificates, roots: str, purpose: str, subject: str) -> None:
    """Refused unless OpenSSL builds the certificate's chain, through the signature's other
    certificates, to one of roots, or to the system's trusted roots when roots is empty."""
    with tempfile.TemporaryDirectory() as folder:
        leaf, others = Path(folder, "leaf.pem"), Path(folder, "others.pem")
        leaf.write_bytes(pem.armor("CERTIFICATE", certificate.dump()))
        others.write_bytes(b"".join(pem.armor("CERTIFICATE", c.chosen.dump()) for c in certificates
                                    if c.name == "certificate" and c.chosen.dump() != certificate.dump()))
        anchors = ["-CAfile", roots, "-no-CApath", "-no-CAstore"] if roots else []
        untrusted = ["-untrusted", str(others)] if others.stat().st_size else []
        checked = subprocess.run(["openssl", "verify", *anchors, "-partial_chain", "-purpose", purpose,
                                  *untrusted, str(leaf)], capture_output=True, text=True, timeout=60, check=False)
    if checked.returncode != 0 or checked.stdout.strip() != f"{leaf}: OK":
        reason = next((line for line in checked.stderr.splitlines() if line.startswith("error ")), checked.stderr.strip())
        raise Refused(f"carries {subject} is made by a certificate that does not chain to {roots or 'the system trusted roots'}"
                      f" ({reason.removeprefix('error ')})")


def only_unsigned(signer_info, allowed: tuple, what: str) -> None:
    for found in signer_info["unsigned_attrs"] or []:
        if found["type"].native not in allowed:
            raise Refused(f"carries {what} with an unsigned attribute that Windows does not expect ({found['type'].dotted})")


def signed_content(info: cms.ContentInfo):
    if info["content_type"].native != "signed_data":
        raise Refused("carries a signature that is no PKCS #7 signed data")
    return info["content"]


class Checker:
    """The signatures of one exe, for the certificate that the guide names."""

    def __init__(self, image: bytes, signer: bytes, roots: str, timestamp_roots: str):
        self.image, self.signer, self.roots, self.timestamp_roots = image, signer, roots, timestamp_roots
        self.checksum, self.entry, table = certificate_table(image)
        self.table_size = len(table)
        self.outer = signed_content(signed_data(table))

    def signature(self, content, wanted: str):
        """The SignerInfo of one Authenticode signature, once all of it verifies."""
        what = f"a {wanted} signature"
        if len(content["signer_infos"]) != 1:
            raise Refused(f"carries {what} with {len(content['signer_infos'])} signers, not one")
        signer_info = content["signer_infos"][0]
        algorithm = signer_info["digest_algorithm"]["algorithm"].native
        name = HASHES.get(algorithm, (algorithm,))[0]
        if name != wanted:
            raise Refused(f"carries a {'first' if wanted == 'SHA-1' else 'nested'} signature with {name}, not {wanted}")
        encapsulated = content["encap_content_info"]
        if encapsulated["content_type"].dotted != INDIRECT_DATA:
            raise Refused(f"carries {what} of no Authenticode digest of a file")
        indirect = encapsulated["content"].parse(SpcIndirectDataContent)
        file = indirect["message_digest"]
        if (indirect["data"]["type"].dotted != PE_IMAGE_DATA or file["digest_algorithm"]["algorithm"].native != algorithm
                or file["digest"].native != file_digest(self.image, self.checksum, self.entry, self.table_size,
                                                        HASHES[algorithm][1])):
            raise Refused(f"carries {what} made for other bytes than its own")
        # Authenticode signs the content's value, without its tag and length.
        certificate = verify(signer_info, content["certificates"], indirect.contents, INDIRECT_DATA, f"{what} that",
                             "does not sign the file digest it holds")
        if certificate.dump() != self.signer:
            raise Refused(f"carries {what} by a certificate other than the one the guide names"
                          f" ({hashlib.sha256(self.signer).hexdigest().upper()})")
        usage = certificate.extended_key_usage_value
        if "code_signing" not in (usage.native if usage else []):
            raise Refused(f"carries {what} whose certificate is not for code signing")
        chain(certificate, content["certificates"], self.roots, "any", f"{what} that")
        return signer_info

    def authenticode_timestamp(self, signer_info) -> str:
        """The time of the SHA-1 signature's timestamp, a countersignature, once it verifies."""
        subject = "a SHA-1 signature whose timestamp"
        stamp = single(values(signer_info["unsigned_attrs"], "counter_signature"),
                       "carries a SHA-1 signature without an Authenticode timestamp",
                       "carries a SHA-1 signature with more than one Authenticode timestamp")
        # The timestamp server's certificates travel with the signature's own.
        certificates = self.outer["certificates"]
        certificate = verify(stamp, certificates, signer_info["signature"].native, "", subject, "stamps another signature")
        chain(certificate, certificates, self.timestamp_roots, "timestampsign", subject)
        return f"{signed(stamp, 'signing_time', subject).native:%Y-%m-%d %H:%M:%S} UTC"

    def rfc3161_timestamp(self, signer_info) -> str:
        """genTime of the SHA-256 signature's RFC 3161 timestamp token, once it verifies."""
        subject = "a SHA-256 signature whose timestamp"
        token = signed_content(single(values(signer_info["unsigned_attrs"], "microsoft_time_stamp_token"),
                                      "carries a SHA-256 signature without an RFC 3161 timestamp",
                                      "carries a SHA-256 signature with more than one RFC 3161 timestamp"))
        if len(token["signer_infos"]) != 1 or token["encap_content_info"]["content_type"].native != "tst_info":
            raise Refused(f"carries {subject} is no RFC 3161 timestamp token with one signer")
        encoded = token["encap_content_info"]["content"].contents
        info = tsp.TSTInfo.load(encoded, strict=True)
        certificate = verify(token["signer_infos"][0], token["certificates"], encoded, TST_INFO, subject,
                             "does not sign the time it holds")
        imprint = info["message_imprint"]
        algorithm = imprint["hash_algorithm"]["algorithm"].native
        if algorithm not in HASHES or imprint["hashed_message"].native != HASHES[algorithm][1](
                signer_info["signature"].native).digest():
            raise Refused(f"carries {subject} stamps another signature")
        chain(certificate, token["certificates"], self.timestamp_roots, "timestampsign", subject)
        return f"{info['gen_time'].native:%Y-%m-%d %H:%M:%S} UTC"

    def check(self) -> str:
        outer = self.signature(self.outer, "SHA-1")
        only_unsigned(outer, ("counter_signature", "microsoft_nested_signature"), "a SHA-1 signature")
        first = self.authenticode_timestamp(outer)
        nested = single(values(outer["unsigned_attrs"], "microsoft_nested_signature"),
                        "carries a SHA-1 signature but no SHA-256 signature nested in it",
                        "carries more than one signature nested in its SHA-1 signature")
        nested = self.signature(signed_content(nested), "SHA-256")
        only_unsigned(nested, ("microsoft_time_stamp_token",), "a SHA-256 signature")
        second = self.rfc3161_timestamp(nested)
        return f"a SHA-1 signature timestamped {first} and, nested, a SHA-256 signature timestamped {second}"


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("--roots", default="")
    parser.add_argument("--timestamp-roots", default="")
    parser.add_argument("exe")
    parser.add_argument("signer")
    parser.add_argument("signer_out")
    args = parser.parse_args()
    try:
        _, _, signer = pem.unarmor(Path(args.signer).read_bytes())
        found = Checker(Path(args.exe).read_bytes(), signer, args.roots, args.timestamp_roots).check()
        lines = signer_lines(signer)
    except Refused as refused:
        sys.exit(f"dist: the signed CertSetup.exe {refused}; no package written")
    except (ValueError, TypeError, KeyError, IndexError, struct.error) as error:
        sys.exit(f"dist: the signed CertSetup.exe carries a signature that cannot be read ({error}); no package written")
    Path(args.signer_out).write_text(lines, encoding="utf-8")
    print(f"dist: CertSetup.exe carries {found}, each verified")


if __name__ == "__main__":
    main()
