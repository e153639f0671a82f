#!/usr/bin/python3
"""Parses SWF movies with yaswfp and says whether each parses whole.

Usage: parse_swf.py MOVIE...   One JSON line per movie on stdout:
{"movie", "ok", "error", "version", "compressed", "frames", "tags": ["FileAttributes", ...],
 "details": [{"tag", "sprite", "frame", ...}, ...],
 "stage": [width, height] in twips}.
A movie parses whole when the header's length matches the file, every tag is read to exactly
its declared length by a handler that knows it (tags yaswfp has no handler for are kept by
name), nothing follows the End tag, and the tags of every sprite do the same.
"details" describes exports, imports, sounds, buttons, sprites, background colours, placements,
the character codes of fonts with wide codes and video frames (PAYLOAD_DETAILS, OBJECT_DETAILS)
wherever they lie: "sprite" is the ID of the sprite holding the tag (0: the movie), "frame" the
frame of that timeline it is in (from 1), and the rest what the tag says (see the readers there).
"""
import inspect
import io
import json
import sys
import textwrap
import zlib

from yaswfp import swfparser


# Tags that yaswfp has no code for, though the movies we write use them.
EXTRA_TAGS = {40: "NameCharacter"}




def frame_label(payload):
    """A name with its NUL, then the named-anchor byte 1 of SWF 6 or nothing. yaswfp reads
    neither the anchor byte nor names in a code page other than UTF-8 (SWF 5 and below)."""
    end = payload.find(b"\0")
    return end >= 0 and payload[end + 1:] in (b"", b"\x01")


def _text(data):
    """A string of a movie: UTF-8 from SWF 6, code page 932 below."""
    try:
        return bytes(data).decode("utf8")
    except UnicodeDecodeError:
        return bytes(data).decode("cp932")


def _push_string(self):
    """A pushed string: UTF-8 from SWF 6, code page 932 below (yaswfp reads only UTF-8)."""
    data = bytearray()
    while (t := self._src.read(1)) not in (b"\x00", b""):
        data += t
    return _text(data)


def _handle_actionpush(self, length):
    """yaswfp's ActionPush reader with the one value type it lacks: 3, undefined (compiled
    scripts push it for `undefined`, `void` and a bare `return`), and strings in code page 932
    (SWF 4 and 5)."""
    init_pos = self._src.tell()
    while self._src.tell() < init_pos + length:
        obj = swfparser._make_object("ActionPush")
        obj.Type = swfparser.unpack_ui8(self._src)
        push_types = {
            0: ("String", lambda: _push_string(self)),
            1: ("Float", lambda: swfparser.unpack_float(self._src)),
            2: ("Null", lambda: None),
            3: ("Undefined", lambda: None),
            4: ("RegisterNumber", lambda: swfparser.unpack_ui8(self._src)),
            5: ("Boolean", lambda: swfparser.unpack_ui8(self._src)),
            6: ("Double", lambda: swfparser.unpack_double(self._src)),
            7: ("Integer", lambda: swfparser.unpack_ui32(self._src)),
            8: ("Constant8", lambda: swfparser.unpack_ui8(self._src)),
            9: ("Constant16", lambda: swfparser.unpack_ui16(self._src)),
        }
        name, func = push_types[obj.Type]
        setattr(obj, name, func())
        yield obj


swfparser.SWFParser._handle_actionpush = _handle_actionpush


def _fresh_bits_after_new_styles():
    """yaswfp's shape record reader, but reading the fill and line bit counts that follow new
    style arrays from the byte after the arrays: the arrays are byte-aligned, and yaswfp takes the
    counts from the bits left over in the byte where the record's flags ended."""
    source = textwrap.dedent(inspect.getsource(swfparser.SWFParser._get_shaperecords))
    marker = "\n                if shape_number > 2:"
    if marker not in source:
        raise RuntimeError("yaswfp's shape record reader has changed")
    source = source.replace(marker, "\n                bc = BitConsumer(self._src)" + marker, 1)
    scope = {}
    exec(source, vars(swfparser), scope)  # noqa: S102 - yaswfp's own code, one line added
    return scope["_get_shaperecords"]


swfparser.SWFParser._get_shaperecords = _fresh_bits_after_new_styles()


def _button2_without_actions():
    """yaswfp's DefineButton2 reader, reading condition actions only when ActionOffset says
    there are some: a button without actions (offset 0) ends with its records, and yaswfp reads
    a condition past them."""
    source = textwrap.dedent(inspect.getsource(swfparser.SWFParser._handle_tag_definebutton2))
    marker = "still_have_actions = True"
    if marker not in source:
        raise RuntimeError("yaswfp's DefineButton2 reader has changed")
    source = source.replace(marker, "still_have_actions = obj.ActionOffset != 0", 1)
    scope = {}
    exec(source, vars(swfparser), scope)  # noqa: S102 - yaswfp's own code, one line changed
    return scope["_handle_tag_definebutton2"]


swfparser.SWFParser._handle_tag_definebutton2 = _button2_without_actions()


def _filter_list_returned():
    """yaswfp's FILTERLIST reader, returning the list it reads: yaswfp's ends without a return,
    so a placement's SurfaceFilterList is always None."""
    source = textwrap.dedent(inspect.getsource(swfparser.SWFParser._get_struct_filterlist))
    marker = "setattr(_filter, name, func())"
    if not source.rstrip().endswith(marker):
        raise RuntimeError("yaswfp's FILTERLIST reader has changed")
    source = source.rstrip() + "\n    return obj\n"
    scope = {}
    exec(source, vars(swfparser), scope)  # noqa: S102 - yaswfp's own code, one line added
    return scope["_get_struct_filterlist"]


swfparser.SWFParser._get_struct_filterlist = _filter_list_returned()


def define_font2(payload):
    """A DefineFont2 walked to its end. yaswfp reads every code as 2 bytes, though a font
    without wide codes (SWF 5 and below) has 1-byte codes."""
    try:
        flags = payload[2]
        wide_offsets, wide_codes, has_layout = flags & 0x08, flags & 0x04, flags & 0x80
        pos = 5 + payload[4]
        n = int.from_bytes(payload[pos:pos + 2], "little")
        pos += 2
        table, size = pos, 4 if wide_offsets else 2
        offsets = [int.from_bytes(payload[table + size * i:table + size * (i + 1)], "little")
                   for i in range(n + 1)]
        if offsets != sorted(offsets) or (n and offsets[0] != size * (n + 1)):
            return False
        code = 2 if wide_codes else 1
        pos = table + offsets[n] + code * n
        if has_layout:
            pos += 6 + 2 * n
            for _ in range(n):  # RECTs, each padded to a byte
                nbits = payload[pos] >> 3
                pos += (5 + 4 * nbits + 7) // 8
            kerning = int.from_bytes(payload[pos:pos + 2], "little")
            pos += 2 + kerning * (2 * code + 2)
        return pos == len(payload)
    except IndexError:
        return False


def _inflated(data):
    """The bytes of one whole zlib stream, or None."""
    stream = zlib.decompressobj()
    try:
        plain = stream.decompress(data)
    except zlib.error:
        return None
    return plain if stream.eof and not stream.unused_data else None


def _jpeg_size(data):
    """Width and height from the first start-of-frame marker of a JPEG stream, or None."""
    at = 2
    while at + 4 <= len(data) and data[at] == 0xFF:
        marker, size = data[at + 1], int.from_bytes(data[at + 2:at + 4], "big")
        if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
            body = data[at + 4:at + 9]
            return (int.from_bytes(body[3:5], "big"), int.from_bytes(body[1:3], "big")) \
                if len(body) == 5 else None
        at += 2 + size
    return None


def _jpeg(data):
    """A whole JPEG stream, behind the end-and-start prefix FF D9 FF D8 or not."""
    if data.startswith(b"\xFF\xD9\xFF\xD8"):
        data = data[4:]
    return data if data.startswith(b"\xFF\xD8") and data.endswith(b"\xFF\xD9") else None


def bits_jpeg2(payload):
    """yaswfp stops at the first end-of-image code, which the prefix puts first."""
    return _jpeg(payload[2:]) is not None


def bits_jpeg3(payload):
    """The JPEG up to AlphaDataOffset, then a zlib stream of one alpha byte per pixel."""
    offset = int.from_bytes(payload[2:6], "little")
    image = _jpeg(payload[6:6 + offset])
    if len(payload) < 6 + offset or image is None or (size := _jpeg_size(image)) is None:
        return False
    plane = _inflated(payload[6 + offset:])
    return plane is not None and len(plane) == size[0] * size[1]


def bits_lossless(payload, alpha):
    """The zlib data inflates to exactly the colour table and the padded rows of the format."""
    if len(payload) < 7:
        return False
    form, width, height = payload[2], int.from_bytes(payload[3:5], "little"), \
        int.from_bytes(payload[5:7], "little")
    if form == 3 and len(payload) >= 8:
        data = payload[8:]
        size = (payload[7] + 1) * (4 if alpha else 3) + (width + 3) // 4 * 4 * height
    elif form == 4 and not alpha:
        data, size = payload[7:], (2 * width + 3) // 4 * 4 * height
    elif form == 5:
        data, size = payload[7:], 4 * width * height
    else:
        return False
    plain = _inflated(data)
    return plain is not None and len(plain) == size


# Our own check for tags whose full form yaswfp does not read, or does not read at all.
OWN_CHECKS = {
    "FrameLabel": frame_label,
    "DefineFont2": define_font2,
    "DefineBitsJPEG2": bits_jpeg2,
    "DefineBitsJPEG3": bits_jpeg3,
    "DefineBitsLossless": lambda p: bits_lossless(p, False),
    "DefineBitsLossless2": lambda p: bits_lossless(p, True),
    "DefineVideoStream": lambda p: len(p) == 10 and p[9] <= 6,
    "VideoFrame": lambda p: len(p) >= 4,
}


class _Payload:
    """Reads a tag's payload front to back; any read past its end raises ValueError."""

    def __init__(self, payload):
        self.data, self.at = payload, 0

    def take(self, n):
        if self.at + n > len(self.data):
            raise ValueError("the tag ends early")
        self.at += n
        return self.data[self.at - n:self.at]

    def u8(self):
        return self.take(1)[0]

    def u16(self):
        return int.from_bytes(self.take(2), "little")

    def string(self):
        end = self.data.find(b"\0", self.at)
        if end < 0:
            raise ValueError("a string without its NUL")
        return _text(self.take(end - self.at + 1)[:-1])

    def done(self, fields):
        if self.at != len(self.data):
            raise ValueError(f"{len(self.data) - self.at} bytes after what the tag declares")
        return fields


def _assets(p):
    return [[p.u16(), p.string()] for _ in range(p.u16())]


def _export_assets(payload):
    """{"assets": [[character ID, name], ...]}."""
    p = _Payload(payload)
    return p.done({"assets": _assets(p)})


def _import_assets(payload, reserved=0):
    """{"url", "assets": [[character ID, name], ...]}; ImportAssets2 has two bytes after the URL."""
    p = _Payload(payload)
    url = p.string()
    p.take(reserved)
    return p.done({"url": url, "assets": _assets(p)})


def _define_sound(payload):
    """{"id", "format"}: the character and the format's code (2: MP3, 3: PCM ...)."""
    p = _Payload(payload)
    fields = {"id": p.u16(), "format": p.u8() >> 4}
    p.take(4)  # the sample count
    return fields


def _start_sound(payload):
    """{"id", "stop"}: the sound started (or stopped), its SOUNDINFO walked to the end."""
    p = _Payload(payload)
    sound, flags = p.u16(), p.u8()
    p.take(4 * bool(flags & 0x01) + 4 * bool(flags & 0x02) + 2 * bool(flags & 0x04))
    if flags & 0x08:
        p.take(8 * p.u8())
    return p.done({"id": sound, "stop": bool(flags & 0x20)})


# The state changes of a button condition, as yaswfp names them (without "Cond").
_BUTTON_EVENTS = ("IdleToOverUp", "OverUpToIdle", "OverUpToOverDown", "OverDownToOverUp",
                  "OverDownToOutDown", "OutDownToOverDown", "OutDownToIdle",
                  "IdleToOverDown", "OverDownToIdle")


def _button2(tag):
    """{"id", "conditions": [{"events": [...], "key", "actions": [...]}, ...]}: one entry per
    condition record as yaswfp walks the list (to the record whose size is 0), with the state
    changes set in it, its key code and the names of its actions."""
    return {"id": tag.ButtonId,
            "conditions": [{"events": [e for e in _BUTTON_EVENTS if getattr(c, "Cond" + e)],
                            "key": c.CondKeyPress, "actions": [tag_name(a) for a in c.Actions]}
                           for c in tag.Actions]}


def _video_frame(payload):
    """{"stream", "number"}: the video stream's character and the frame's number in it."""
    p = _Payload(payload)
    return {"stream": p.u16(), "number": p.u16()}


def _sprite(tag):
    """{"id", "frames"}: the sprite's character and its frame count."""
    return {"id": tag.CharacterID, "frames": tag.FrameCount}


def _signed(value, bits):
    """yaswfp reads the signed bit fields of MATRIX and CXFORMWITHALPHA as unsigned."""
    return value - (1 << bits) if bits and value >= 1 << (bits - 1) else value


def _place(tag):
    """{"depth", "character", "translate": [x, y] twips, "scale": [x, y], "rotate": [skew 0,
    skew 1] (16.16 fixed point as numbers), "mult": [r, g, b, a], "add": [r, g, b, a] (256 is
    1.0 for the multipliers), "clip", "blend", "filters": [filter IDs: 0 drop shadow, 1 blur ...],
    "blur": [BlurX, BlurY, Passes] of the first blur filter, "filter_values": per filter its
    fields as yaswfp names them (colours [r, g, b, a], "BlurX", "Strength" ...)}; a field the
    placement does not set is null (scale [1, 1] and rotate [0, 0] when its matrix has none)."""
    fields = {"depth": tag.Depth, "character": getattr(tag, "CharacterId", None),
              "translate": None, "scale": None, "rotate": None, "mult": None, "add": None,
              "clip": getattr(tag, "ClipDepth", None), "blend": getattr(tag, "BlendMode", None),
              "filters": None, "blur": None, "filter_values": None}
    if (m := getattr(tag, "Matrix", None)) is not None:
        fields["translate"] = [_signed(m.TranslateX, m.NTranslateBits),
                               _signed(m.TranslateY, m.NTranslateBits)]
        fields["scale"] = [_signed(m.ScaleX, m.NScaleBits) / 65536,
                           _signed(m.ScaleY, m.NScaleBits) / 65536] if m.HasScale else [1, 1]
        fields["rotate"] = [_signed(m.RotateSkew0, m.NRotateBits) / 65536,
                            _signed(m.RotateSkew1, m.NRotateBits) / 65536] \
            if m.HasRotate else [0, 0]
    if (c := getattr(tag, "ColorTransform", None)) is not None:
        terms = ("Red", "Green", "Blue", "Alpha")
        fields["mult"] = [_signed(getattr(c, t + "MultTerm"), c.NBits) for t in terms] \
            if c.HasMultTerms else [256] * 4
        fields["add"] = [_signed(getattr(c, t + "AddTerm"), c.NBits) for t in terms] \
            if c.HasAddTerms else [0] * 4
    if (f := getattr(tag, "SurfaceFilterList", None)) is not None:
        fields["filters"] = [one.FilterId for one in f.Filter]
        fields["filter_values"] = [
            {name: value for name, value in vars(record).items()
             if not name.startswith("_") and isinstance(value, (int, float, list))}
            for one in f.Filter for record in vars(one).values() if hasattr(record, "__dict__")]
        blurs = [one.BlurFilter for one in f.Filter if one.FilterId == 1]
        if blurs:
            fields["blur"] = [blurs[0].BlurX, blurs[0].BlurY, blurs[0].Passes]
    return fields


def _font_codes(tag):
    """The characters a font holds glyphs of (UTF-16 codes), for a font with wide codes: yaswfp
    reads narrow codes wrongly (see define_font2)."""
    return {"codes": list(tag.CodeTable)} if tag.FontFlagsWideCodes else None


# What "details" says of the tags yaswfp keeps only the bytes of, by a reader of those bytes
# that is also our own check that the tag holds what it declares ...
PAYLOAD_DETAILS = {
    "ExportAssets": _export_assets,
    "ImportAssets": _import_assets,
    "ImportAssets2": lambda p: _import_assets(p, 2),
    "DefineSound": _define_sound,
    "StartSound": _start_sound,
    "VideoFrame": _video_frame,
}
# ... and of tags yaswfp reads, from its object.
OBJECT_DETAILS = {
    "DefineFont2": _font_codes,
    "DefineFont3": _font_codes,
    "DefineButton2": _button2,
    "DefineSprite": _sprite,
    "SetBackgroundColor": lambda tag: {"colour": bytes(tag.BackgroundColor).hex()},
    "PlaceObject2": _place,
    "PlaceObject3": _place,
}


def details_of(tag, name):
    """The fields "details" gives for the tag, or None; ValueError when its bytes do not hold
    what it declares."""
    if type(tag).__name__ == "FailingObject":
        return None
    if name in PAYLOAD_DETAILS and hasattr(tag, "raw_payload"):
        return PAYLOAD_DETAILS[name](bytes(tag.raw_payload))
    reader = OBJECT_DETAILS.get(name)
    return reader(tag) if reader else None


def tag_name(tag):
    name = getattr(tag, "name", type(tag).__name__)
    if name.startswith("UnspecifiedObject(tag="):
        code = int(name[len("UnspecifiedObject(tag="):-1])
        return EXTRA_TAGS.get(code, name)
    return name


def check_tags(tags, where, details, sprite=0):
    names = []
    frame = 1
    for tag in tags:
        kind = type(tag).__name__
        name = tag_name(tag)
        if kind == "FailingObject" and not OWN_CHECKS.get(name, lambda _: False)(tag.raw_payload):
            raise ValueError(f"{where}: tag {name} does not match its declared length")
        if kind == "UnknownObject" and not OWN_CHECKS.get(name, lambda _: True)(tag.raw_payload):
            raise ValueError(f"{where}: tag {name} does not hold what it declares")
        if name.startswith("UnspecifiedObject"):
            raise ValueError(f"{where}: unknown tag code in {name}")
        try:
            fields = details_of(tag, name)
        except ValueError as e:
            raise ValueError(f"{where}: tag {name}: {e}") from None
        if fields is not None:
            details.append({"tag": name, "sprite": sprite, "frame": frame, **fields})
        names.append(name)
        if name == "ShowFrame":
            frame += 1
        if name == "DefineSprite":
            inner = check_tags(tag.ControlTags, f"{where} > DefineSprite {tag.CharacterID}",
                               details, tag.CharacterID)
            names.append(inner)
    return names


def parse(path):
    result = {"movie": path, "ok": False}
    try:
        with open(path, "rb") as f:
            data = f.read()
        if len(data) < 8 or data[:3] not in (b"FWS", b"CWS"):
            raise ValueError("not a SWF movie")
        length = int.from_bytes(data[4:8], "little")
        if data[:3] == b"CWS":
            body = zlib.decompressobj()
            plain = data[:8] + body.decompress(data[8:])
            if not body.eof or body.unused_data:
                raise ValueError("the compressed body does not end with the zlib stream")
        else:
            plain = data
        if length != len(plain):
            raise ValueError(f"header length {length}, movie length {len(plain)}")
        src = io.BytesIO(data)
        parser = swfparser.SWFParser(src)
        rest = parser._src.read()
        if rest:
            raise ValueError(f"{len(rest)} bytes after the End tag")
        details = []
        result.update(version=parser.header.Version, compressed=data[:1] == b"C",
                      frames=parser.header.FrameCount,
                      tags=check_tags(parser.tags, "movie", details), details=details,
                      stage=[parser.header.FrameSize[1] - parser.header.FrameSize[0],
                             parser.header.FrameSize[3] - parser.header.FrameSize[2]], ok=True)
    except Exception as e:  # noqa: BLE001 - every failure is reported for the movie
        result["error"] = f"{type(e).__name__}: {e}"
    return result


if __name__ == "__main__":
    for path in sys.argv[1:]:
        print(json.dumps(parse(path), ensure_ascii=False), flush=True)
