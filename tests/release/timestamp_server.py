#!/usr/bin/env python3
"""A timestamp server on 127.0.0.1 for the signing test: it answers both kinds of request that
Authenticode uses, the older Authenticode one (a base64 PKCS #7 request) and RFC 3161, with
OpenSSL doing the signing, and it notes the kind of each request, one a line, in FOLDER/requests.

Usage: timestamp_server.py TSA_CERT TSA_KEY FOLDER; it writes its port to FOLDER/port once it listens.
"""
import base64
import subprocess
import sys
from http.server import BaseHTTPRequestHandler, HTTPServer
from pathlib import Path

# DER of the object identifier that opens an Authenticode timestamp request, 1.3.6.1.4.1.311.3.2.1.
AUTHENTICODE_REQUEST = bytes.fromhex("060a2b060104018237030201")


def der_children(data: bytes) -> list:
    """The TLVs inside one DER value, each as (tag, contents); definite lengths only, as DER has."""
    children, pos = [], 0
    while pos < len(data):
        tag, length, pos = data[pos], data[pos + 1], pos + 2
        if length & 0x80:
            size = length & 0x7F
            length, pos = int.from_bytes(data[pos : pos + size], "big"), pos + size
        children.append((tag, data[pos : pos + length]))
        pos += length
    return children


def signature_to_stamp(request: bytes) -> bytes:
    """The signature an Authenticode request asks to timestamp: SEQUENCE { OID, SEQUENCE { OID
    data, [0] { OCTET STRING } } }."""
    (_, body), = der_children(request)
    if not body.startswith(AUTHENTICODE_REQUEST):
        raise ValueError("not an Authenticode timestamp request")
    _, content = der_children(body)[1]
    _, explicit = der_children(content)[1]
    (_, signature), = der_children(explicit)
    return signature


def openssl(*args: str, data: bytes) -> bytes:
    return subprocess.run(["openssl", *args], input=data, capture_output=True, check=True).stdout


def main(cert: str, key: str, folder: str) -> None:
    work = Path(folder)
    config = work / "tsa.cnf"
    config.write_text(
        "[tsa]\ndefault_tsa = throwaway\n[throwaway]\n"
        f"serial = {work / 'serial'}\ndefault_policy = 1.2.3.4.1\n"
        "digests = sha1, sha256\nsigner_digest = sha256\ness_cert_id_alg = sha1\n"
    )
    (work / "serial").write_text("01\n")
    requests = work / "requests"

    class Handler(BaseHTTPRequestHandler):
        def do_POST(self):
            body = self.rfile.read(int(self.headers["Content-Length"]))
            if self.headers.get("Content-Type") == "application/timestamp-query":
                kind, answer_type = "rfc3161", "application/timestamp-reply"
                query = work / "query.tsq"
                query.write_bytes(body)
                answer = openssl("ts", "-reply", "-config", str(config), "-queryfile", str(query),
                                 "-signer", cert, "-inkey", key, data=b"")
            else:
                # The reply is PKCS #7 signed data holding the signature, signed by the server.
                kind, answer_type = "authenticode", "application/octet-stream"
                signed = openssl("cms", "-sign", "-binary", "-nodetach", "-nosmimecap", "-md", "sha256",
                                 "-outform", "DER", "-signer", cert, "-inkey", key,
                                 data=signature_to_stamp(base64.b64decode(body)))
                answer = base64.b64encode(signed)
            with requests.open("a") as log:
                log.write(kind + "\n")
            self.send_response(200)
            self.send_header("Content-Type", answer_type)
            self.send_header("Content-Length", str(len(answer)))
            self.end_headers()
            self.wfile.write(answer)

        def log_message(self, *args):
            pass

    server = HTTPServer(("127.0.0.1", 0), Handler)
    (work / "port.new").write_text(str(server.server_address[1]))
    (work / "port.new").rename(work / "port")  # whole, so that no reader sees half a number
    server.serve_forever()


if __name__ == "__main__":
    main(*sys.argv[1:])
