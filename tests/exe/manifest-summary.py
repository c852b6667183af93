#!/usr/bin/env python3
"""Reads the manifest that the loader takes from a PE file (RT_MANIFEST 1) and prints what it asks
of Windows, one fact a line, for tests/exe/check-exe.sh. Usage: manifest-summary.py EXE"""
import struct
import sys
import xml.etree.ElementTree as ElementTree
import xml.parsers.expat

RT_MANIFEST = 24


def resource_section(image):
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    sections, optional_size = struct.unpack_from("<H12xH", image, pe + 6)
    table = pe + 24 + optional_size
    for i in range(sections):
        name, _, rva, _, offset = struct.unpack_from("<8sIIII", image, table + 40 * i)
        if name.rstrip(b"\0") == b".rsrc":
            return rva, offset
    return None


def entries(image, base, directory):
    """(id, offset of the entry's target, whether the target is a directory) of a resource directory."""
    named, numbered = struct.unpack_from("<HH", image, base + directory + 12)
    for i in range(named + numbered):
        ident, target = struct.unpack_from("<II", image, base + directory + 16 + 8 * i)
        yield ident, target & 0x7FFFFFFF, bool(target & 0x80000000)


def manifests(image):
    """(language, bytes) of every RT_MANIFEST 1."""
    found = resource_section(image)
    if not found:
        return
    rva, base = found
    for type_id, names, _ in entries(image, base, 0):
        if type_id != RT_MANIFEST:
            continue
        for name_id, languages, _ in entries(image, base, names):
            if name_id != 1:
                continue
            for language, data, _ in entries(image, base, languages):
                data_rva, size = struct.unpack_from("<II", image, base + data)
                start = base + data_rva - rva
                yield language, image[start : start + size]


def most_namespace_declarations(manifest):
    """The most xmlns declarations that any one element makes, as the raw XML has them."""
    most = 0

    def start(_, attributes):
        nonlocal most
        declared = [name for name in attributes if name == "xmlns" or name.startswith("xmlns:")]
        most = max(most, len(declared))

    parser = xml.parsers.expat.ParserCreate()
    parser.StartElementHandler = start
    parser.Parse(manifest, True)
    return most


def facts(manifest):
    root = ElementTree.fromstring(manifest)
    yield "xml: well-formed, root " + root.tag
    for child in root:
        yield "assembly child: " + child.tag
    yield "namespace declarations on one element, at most: %d" % most_namespace_declarations(manifest)
    for element in root.iter():
        local = element.tag.rsplit("}", 1)[-1]
        if local == "requestedExecutionLevel":
            yield "execution level: %s, uiAccess %s" % (element.get("level"), element.get("uiAccess"))
        elif local == "windowsSettings":
            for setting in element:
                yield "windows setting: %s %s" % (setting.tag, (setting.text or "").strip())
        elif local == "dependentAssembly":
            for identity in element:
                yield "dependency: %s" % identity.get("name")


def main():
    with open(sys.argv[1], "rb") as exe:
        image = exe.read()
    for language, manifest in manifests(image):
        print("manifest: RT_MANIFEST 1, language 0x%04x" % language)
        try:
            for fact in facts(manifest):
                print(fact)
        except ElementTree.ParseError as error:
            print("xml: not well-formed: %s" % error)


main()
