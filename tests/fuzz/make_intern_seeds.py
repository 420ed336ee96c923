#!/usr/bin/env python3
"""Writes the seed corpora of the marshalled-value fuzz targets: valid
streams in the image format (32-bit and 64-bit words, both byte orders)
into intern/, and in the compact format into intern_compact/.

The streams are encoded here from the formats' definitions, independently
of the run-time's writers, so the seeds also cover what this system never
writes (big-endian and 64-bit images).

    tests/fuzz/make_intern_seeds.py    (run from anywhere; rewrites both folders)
"""
import os
import struct


class Block:
    """A structured block; fields may be filled in after creation (cycles)."""

    def __init__(self, tag, fields):
        self.tag, self.fields = tag, fields


class Atom:
    def __init__(self, tag):
        self.tag = tag


class String:
    def __init__(self, data):
        self.data = data


class Float:
    def __init__(self, x):
        self.x = x


STRING_TAG, DOUBLE_TAG = 253, 254


def header(size, tag):
    return (size << 10) | tag


# ---- image format ----

def image(value, word_bytes, big_endian):
    """magic, word count, then the blocks in breadth-first order."""
    order = ">" if big_endian else "<"
    word_format = order + ("I" if word_bytes == 4 else "Q")
    mask = (1 << (8 * word_bytes)) - 1
    blocks, offsets = [], {}

    def size_of(v):
        if isinstance(v, String):
            return len(v.data) // word_bytes + 1
        if isinstance(v, Float):
            return 8 // word_bytes
        return len(v.fields)

    def emit(v):
        if isinstance(v, int):
            return (2 * v + 1) & mask
        if isinstance(v, Atom) or (isinstance(v, Block) and not v.fields):
            return v.tag * 4 + 2
        if id(v) not in offsets:
            position = sum(1 + size_of(b) for b in blocks)
            offsets[id(v)] = word_bytes * (position + 1)
            blocks.append(v)
        return offsets[id(v)]

    root = emit(value)
    words = bytearray()
    scan = 0
    while scan < len(blocks):
        b = blocks[scan]
        scan += 1
        size = size_of(b)
        if isinstance(b, String):
            padded = b.data + bytes(word_bytes * size - len(b.data) - 1)
            words += struct.pack(word_format, header(size, STRING_TAG)) + padded
            words.append(word_bytes * size - 1 - len(b.data))
        elif isinstance(b, Float):
            words += struct.pack(word_format, header(size, DOUBLE_TAG)) + struct.pack(order + "d", b.x)
        else:
            words += struct.pack(word_format, header(size, b.tag))
            for f in b.fields:
                words += struct.pack(word_format, emit(f))
    magic = {(4, True): 0x8495A6B9, (4, False): 0x8495A6BA, (8, True): 0x8495A6BB, (8, False): 0x8495A6BC}
    count = len(words) // word_bytes
    out = struct.pack(">II", magic[(word_bytes, big_endian)], count)
    return out + (words if count else struct.pack(">I", root & 0xFFFFFFFF))


# ---- compact format ----

def compact(value):
    """magic, block count, 32-bit and 64-bit sizes, then the codes."""
    codes = bytearray()
    numbers = {}
    sizes = [0, 0]

    def number(n, code, width):
        codes.append(code)
        codes.extend(n.to_bytes(width, "big", signed=code <= 2))

    def emit(v):
        if isinstance(v, int):
            if 0 <= v <= 63:
                codes.append(0x40 + v)
            elif -128 <= v <= 127:
                number(v, 0x00, 1)
            elif -32768 <= v <= 32767:
                number(v, 0x01, 2)
            else:
                number(v, 0x02, 4)
            return
        if isinstance(v, Atom) or (isinstance(v, Block) and not v.fields):
            if v.tag <= 15:
                codes.append(0x80 + v.tag)
            else:
                number(header(0, v.tag), 0x08, 4)
            return
        if id(v) in numbers:
            d = len(numbers) - numbers[id(v)]
            number(d, 0x04 if d < 256 else 0x05 if d < 65536 else 0x06, 1 if d < 256 else 2 if d < 65536 else 4)
            return
        numbers[id(v)] = len(numbers)
        if isinstance(v, String):
            n = len(v.data)
            if n <= 31:
                codes.append(0x20 + n)
            else:
                number(n, 0x09 if n <= 255 else 0x0A, 1 if n <= 255 else 4)
            codes.extend(v.data)
            sizes[0] += 1 + (n + 4) // 4
            sizes[1] += 1 + (n + 8) // 8
        elif isinstance(v, Float):
            codes.append(0x0B)
            codes.extend(struct.pack(">d", v.x))
            sizes[0] += 3
            sizes[1] += 2
        else:
            size = len(v.fields)
            if v.tag <= 15 and size <= 7:
                codes.append(0x80 + 16 * size + v.tag)
            else:
                number(header(size, v.tag), 0x08, 4)
            sizes[0] += 1 + size
            sizes[1] += 1 + size
            for f in v.fields:
                emit(f)

    emit(value)
    return struct.pack(">IIII", 0x8495A6BD, len(numbers), sizes[0], sizes[1]) + bytes(codes)


# ---- the seed values ----

def seed_values():
    shared = String(b"shared")
    cyclic = Block(1, [7, None])
    cyclic.fields[1] = cyclic
    numbers = Block(0, [0, 63, 64, -1, 128, -32768, 32768, 2**30 - 1, -2**30])
    strings = Block(0, [String(b"x" * n) for n in (0, 3, 4, 7, 8, 31, 32, 255, 256, 300)])
    lst = Atom(0)
    for i in range(20):
        lst = Block(1, [Float(i / 7.0) if i % 3 == 0 else i, lst])
    record = Block(20, [Block(3, list(range(9))), shared, Atom(40), Block(0, [shared, cyclic])])
    return {
        "int": 5,
        "empty_list": Atom(0),
        "atom_200": Atom(200),
        "pair": Block(0, [1, String(b"ab")]),
        "cyclic_cell": cyclic,
        "sharing": Block(0, [shared, shared]),
        "numbers": numbers,
        "strings": strings,
        "list_of_floats": lst,
        "record": record,
    }


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    kinds = {"32le": (4, False), "32be": (4, True), "64le": (8, False), "64be": (8, True)}
    for folder, writer in (("intern", None), ("intern_compact", compact)):
        path = os.path.join(here, folder)
        os.makedirs(path, exist_ok=True)
        for name, v in seed_values().items():
            if writer is None:
                for kind, (word_bytes, big) in kinds.items():
                    with open(os.path.join(path, f"{name}_{kind}"), "wb") as f:
                        f.write(image(v, word_bytes, big))
            else:
                with open(os.path.join(path, name), "wb") as f:
                    f.write(writer(v))


if __name__ == "__main__":
    main()
