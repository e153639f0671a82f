// The SWF movie reader: the shapes placed in the first frame, stacked by depth, with the
// placement's translation, and the bitmap tags their fills use. The file is read through the
// writer's bounds-checked bit reader over its one shared buffer; each shape is read within its
// own tag.
#include "core/mdlMain.h"
#include "core/mdlZlib.h"
#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "core/vb/wrap.h"
#include "import/vector/VectorLoadProgress.h"
#include "import/vector/clsVector.h"
#include "import/vector/clsVectorData.h"
#include "swf/clsSWFTFillBmpClippedTiled.h"
#include "swf/clsSWFTFillLinearRadial.h"
#include "swf/clsSWFTFillSolid.h"
#include "swf/clsSWFTFillStyle.h"
#include "swf/clsSWFTShapeRecords.h"
#include "swf/clsSWFTagDefineShape.h"
#include "swf/mdlSWFTag.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Tag codes the scan acts on; the scan stops at End or at the first ShowFrame, so only frame 1's
// tags are read.
constexpr std::int32_t kTagEnd = 0;
constexpr std::int32_t kTagShowFrame = 1;
constexpr std::int32_t kTagPlaceObject = 4;
constexpr std::int32_t kTagPlaceObject2 = 26;
constexpr std::int32_t kTagPlaceObject3 = 70;

// DefineShape, DefineShape2, DefineShape3 and DefineShape4.
bool isShapeTag(std::int32_t code) {
    return code == 2 || code == 22 || code == 32 || code == 83;
}

bool isBitmapTag(std::int32_t code) {
    return code == 20 || code == 21 || code == 35 || code == 36;
}

// Every malformed read ends in the same error, carrying the reader's name as its source.
[[noreturn]] void badData(const char* source) {
    vb::raise(vb::err::InputPastEndOfFile, QString::fromLatin1(source));
}

// Raises unless the reader still lies within the tag (a partly read last byte counts as read).
void checkWithin(std::int32_t end, const char* source) {
    using namespace mdlSWFTag;
    // BitPos 7 means no bit of the current byte has been taken, so BytePos equal to end is allowed
    // only then. Example: with end 100, BytePos 100 and BitPos 3, a bit of byte 100 has been read,
    // which lies past the tag.
    if (BytePos > end || (BytePos == end && BitPos != 7))
        badData(source);
}

// RGB made opaque below DefineShape3, else RGBA; red in the low byte.
std::int32_t readColour(std::int32_t tagCode) {
    // GetUI(3) reads the three colour bytes, and the OR sets the top byte, the alpha, fully
    // opaque.
    if (tagCode < 32)
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(mdlSWFTag::GetUI(3)) |
                                         0xFF000000u);
    return mdlSWFTag::GetUI(4);
}

// The spread and interpolation bits, then the records; a gradient without records is refused.
void readGradient(SWFGradientStops* stops, std::int32_t tagCode) {
    const std::int32_t spread = mdlSWFTag::GetBits(2);
    const std::int32_t interpolation = mdlSWFTag::GetBits(2);
    std::vector<std::int32_t> colours;
    std::vector<std::int32_t> ratios;
    mdlSWFTag::GetGradientRecords(colours, ratios, tagCode);
    if (colours.empty())
        vb::raise(vb::err::SubscriptOutOfRange, QStringLiteral("GetGradientRecords"));
    // A null target, used for focal gradients, only moves the reader past the gradient.
    if (stops) {
        stops->spreadMode(spread);
        stops->InterpolationMode(interpolation);
        stops->CopyColorTbl(colours);
        stops->CopyColorPosTbl(ratios);
    }
}

// A fill matrix moved with the shape's placement.
SWFMatrix readPlacedMatrix(std::int32_t tx, std::int32_t ty) {
    SWFMatrix m;
    mdlSWFTag::GetMatrix(m);
    // The shape's placement is added to the matrix's own translation, so gradient and bitmap fills
    // move along with the outline.
    m.TranslateX = vb::AddWrap(m.TranslateX, tx);
    m.TranslateY = vb::AddWrap(m.TranslateY, ty);
    return m;
}

// Erases the shared buffer when the load ends, whatever way it ends.
struct EraseBuffer {
    // Erasing on construction as well keeps a buffer left by an earlier use from being read. The
    // destructor also runs when an exception leaves the load.
    EraseBuffer() { erase(); }
    ~EraseBuffer() { erase(); }
    static void erase() {
        mdlSWFTag::SWFBuffer = QByteArray();
        mdlSWFTag::BytePos = 0;
        mdlSWFTag::BitPos = 7;
    }
};

} // namespace

// The cast relies on fill mode 0 giving a solid style object.
std::int32_t clsVector::AddSolidFill(clsSWFTagDefineShape& holder, std::int32_t colour) {
    auto fill = std::make_shared<clsSWFTFillStyle>();
    fill->FillMode(0);
    static_cast<clsSWFTFillSolid&>(*fill->StyleObject()).SolidColor(colour);
    return holder.AddNewFillStyle(std::move(fill));
}

std::int32_t clsVector::AddClearFill(clsSWFTagDefineShape& holder) {
    return AddSolidFill(holder, 0);
}

bool clsVector::LoadSWFVector(const QString& path) {
    const EraseBuffer eraseBuffer;
    QByteArray bytes;
    // A read that fails, whether it returns false or raises, gives false without a message.
    try {
        if (!mdlMain::LoadFileToArray(bytes, path))
            return false;
    } catch (const vb::VbError&) {
        return false;
    }
    std::int32_t start = 0;
    // CWS is the compressed form. Its 8-byte header holds the signature, the version and, at byte
    // 4, the uncompressed length. The bytes are loaded first only to read that length. Once the
    // header is removed the rest is inflated, and start stays 0 because no header is left. FWS is
    // read in place, from just past its 8-byte header.
    if (bytes.startsWith("CWS")) {
        if (bytes.size() < 8)
            return false;
        mdlSWFTag::LoadForReading(bytes);
        mdlSWFTag::BytePos = 4;
        const std::int32_t length = mdlSWFTag::GetUI(4);
        bytes.remove(0, 8);
        if (mdlZlib::UncompressBuffer(bytes, length) != 0)
            return false;
    } else if (bytes.startsWith("FWS")) {
        start = 8;
    } else {
        return false;
    }
    mdlSWFTag::LoadForReading(std::move(bytes));

    try {
        mdlSWFTag::BytePos = start;
        // Keeps an FWS file shorter than its header from starting the reader past the buffer.
        if (start > mdlSWFTag::SWFBuffer.size())
            badData("LoadSWFVector");
        RECT frame{};
        mdlSWFTag::GetRect(frame);
        // The frame rectangle is in twips; dividing by 20 gives pixels, so 0 to 11000 twips gives
        // a width of 550. The subtraction is done in 64 bits so that extreme edges cannot overflow
        // before the division.
        Width_ =
            static_cast<std::int32_t>((static_cast<std::int64_t>(frame.right) - frame.left) / 20);
        height_ =
            static_cast<std::int32_t>((static_cast<std::int64_t>(frame.bottom) - frame.top) / 20);
        // The rectangle is bit-packed, and the frame rate starts on the next byte.
        mdlSWFTag::AlignByte(false);
        mdlSWFTag::GetUI(2); // frame rate
        mdlSWFTag::GetUI(2); // frame count
        return ReadSWFShapes(path);
    } catch (const vb::VbError& e) {
        prompt::MsgBox(e.description(), prompt::Buttons::OKOnly);
        return false;
    }
}

bool clsVector::ReadSWFShapes(const QString& path) {
    using namespace mdlSWFTag;
    inVector_ = std::make_shared<clsVectorData>();
    VectorLoadProgress window(path);

    std::vector<SWFShapeEntry> entries;
    // Gives the placement to the first shape entry with the character ID. A later placement of the
    // same ID overwrites it, and IDs without a DefineShape read before, sprites for example, are
    // ignored.
    const auto placeShape = [&](std::int32_t id, std::int32_t depth, std::int32_t x,
                                std::int32_t y) {
        for (auto& entry : entries) {
            if (entry.CharacterID == id) {
                entry.Depth = depth;
                entry.TranslateX = x;
                entry.TranslateY = y;
                return;
            }
        }
    };

    for (bool scanning = true; scanning;) {
        // The upper 10 bits are the tag code and the lower 6 the length; 0x3F means a 32-bit
        // length follows. Example: header 0x00BF gives code 2 and a long length.
        const std::int32_t header = GetUI(2);
        const std::int32_t code = header >> 6;
        std::int32_t length = header & 0x3F;
        if (length == 0x3F)
            length = GetUI(4);
        const std::int32_t body = BytePos;
        // A length that reads as negative would send the scan back over tags it has read.
        if (length < 0 || static_cast<std::int64_t>(body) + length > SWFBuffer.size())
            badData("ReadSWFShapes");
        const std::int32_t end = body + length;

        if (code == kTagEnd || code == kTagShowFrame) {
            scanning = false;
        } else if (isShapeTag(code)) {
            SWFShapeEntry entry;
            entry.TagCode = code;
            // Only the ID is read now. Bounds, styles and records wait for the second pass, once
            // the placement that moves their matrices and pen moves is known.
            entry.CharacterID = GetUI(2);
            entry.BodyPos = BytePos;
            entry.BodyEnd = end;
            checkWithin(end, "ReadSWFShapes");
            entries.push_back(entry);
        } else if (code == kTagPlaceObject) {
            const std::int32_t id = GetUI(2);
            const std::int32_t depth = GetUI(2);
            std::int32_t x = 0;
            std::int32_t y = 0;
            GetMatrixTranslate(x, y);
            checkWithin(end, "ReadSWFShapes");
            placeShape(id, depth, x, y);
        } else if (code == kTagPlaceObject2 || code == kTagPlaceObject3) {
            // PlaceObject3 has a second flags byte, which is skipped. A tag that only changes an
            // existing depth has no character and places nothing. Depth comes before the ID here,
            // the reverse of PlaceObject.
            const std::int32_t flags = GetUI(1);
            if (code == kTagPlaceObject3)
                GetUI(1);
            if (flags & 0x02) { // PlaceFlagHasCharacter
                const std::int32_t depth = GetUI(2);
                const std::int32_t id = GetUI(2);
                std::int32_t x = 0;
                std::int32_t y = 0;
                if (flags & 0x04) // PlaceFlagHasMatrix
                    GetMatrixTranslate(x, y);
                checkWithin(end, "ReadSWFShapes");
                placeShape(id, depth, x, y);
            }
        } else if (isBitmapTag(code)) {
            auto bitmap = std::make_shared<clsVectorBitmap>();
            bitmap->TagNum(code);
            bitmap->ID(GetUI(2));
            checkWithin(end, "ReadSWFShapes");
            // The body after the ID is kept byte for byte.
            bitmap->bufBitmap(SWFBuffer.mid(BytePos, end - BytePos));
            inVector_->colBitmap()->Add(std::move(bitmap));
        }
        // Each tag is left at its declared end whatever was read, and the next header starts on a
        // byte boundary.
        BytePos = end;
        BitPos = 7;
    }

    std::vector<std::int32_t> depths;
    const auto count = static_cast<std::int32_t>(entries.size());
    // Entries are read in definition order; unplaced ones are skipped but still counted in the
    // progress.
    for (std::int32_t k = 1; k <= count; ++k) {
        window.Disp(k, count);
        const SWFShapeEntry& entry = entries[static_cast<size_t>(k - 1)];
        if (entry.Depth == 0)
            continue;
        BytePos = entry.BodyPos;
        BitPos = 7;
        RECT bounds{};
        GetRect(bounds);
        // DefineShape4 puts an edge-bounds rectangle and a flags byte ahead of its styles.
        if (entry.TagCode == 83) {
            GetRect(bounds); // EdgeBounds
            GetUI(1);        // stroke flags
        }
        SWFShapeReading reading;
        reading.entry = &entry;
        reading.holder = std::make_shared<clsSWFTagDefineShape>();
        // The transparent fill takes index 1, so the file's fill index n becomes n + 1 and index 0
        // still means no style.
        AddClearFill(*reading.holder);
        ReadFillStyles(*reading.holder, entry);
        ReadLineStyles(*reading.holder, entry);
        // Inserts before the first sub-shape whose depth is at least this entry's, or at the end,
        // so colShapeData stays sorted by depth. Example: depths {1, 3, 3, 5} and depth 3 give
        // InsertPos 2, so a later shape of an equal depth goes beneath the earlier ones.
        reading.InsertPos = static_cast<std::int32_t>(depths.size()) + 1;
        for (size_t i = 0; i < depths.size(); ++i) {
            if (depths[i] >= entry.Depth) {
                reading.InsertPos = static_cast<std::int32_t>(i) + 1;
                break;
            }
        }
        // The high nibble is the bit width of fill indices, the low nibble that of line indices.
        const std::int32_t bits = GetUI(1);
        reading.NumFillBits = bits >> 4;
        reading.NumLineBits = bits & 0x0F;
        checkWithin(entry.BodyEnd, "ReadShapeRecords");
        ReadShapeRecords(reading, depths);
    }
    // True when frame 1 defined any shape, even when none was placed and the image stays empty.
    return count > 0;
}

void clsVector::ReadFillStyles(clsSWFTagDefineShape& holder, const SWFShapeEntry& entry) {
    // A count byte of 255 means a 16-bit count follows.
    std::int32_t count = mdlSWFTag::GetUI(1);
    if (count == 255)
        count = mdlSWFTag::GetUI(2);
    for (std::int32_t i = 0; i < count; ++i) {
        GetFillStyle(holder, entry);
        checkWithin(entry.BodyEnd, "GetFillStyle");
    }
}

void clsVector::ReadLineStyles(clsSWFTagDefineShape& holder, const SWFShapeEntry& entry) {
    std::int32_t count = mdlSWFTag::GetUI(1);
    if (count == 255)
        count = mdlSWFTag::GetUI(2);
    // DefineShape4 uses the longer LINESTYLE2 layout.
    if (entry.TagCode == 83) {
        ReadLineStyles2(holder, entry, count);
        return;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t width = mdlSWFTag::GetUI(2);
        holder.AddNewLineStyle(width, readColour(entry.TagCode));
        checkWithin(entry.BodyEnd, "ReadLineStyles");
    }
}

void clsVector::ReadLineStyles2(clsSWFTagDefineShape& holder, const SWFShapeEntry& entry,
                                std::int32_t count) {
    using namespace mdlSWFTag;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t width = GetUI(2);
        // Fields in their bit order: two caps and the join share the first byte with four flags.
        // The next byte ends in the no-close flag and the end cap. A miter limit is present only
        // for join 2, and 1024 is passed for every other join.
        const std::int32_t startCap = GetBits(2);
        const std::int32_t join = GetBits(2);
        const bool hasFill = GetBits(1) != 0;
        const bool noHScale = GetBits(1) != 0;
        const bool noVScale = GetBits(1) != 0;
        const bool pixelHinting = GetBits(1) != 0;
        const std::int32_t flags = GetUI(1);
        const bool noClose = (flags & 0x04) != 0;
        const std::int32_t endCap = flags & 0x03;
        const std::int32_t miter = join == 2 ? GetUI(2) : 1024;
        std::int32_t colour = 0;
        std::shared_ptr<clsSWFTFillStyle> fill;
        if (hasFill) {
            // The fill is read into a scratch holder so it does not join the shape's fill list and
            // shift the indices after it. A line with a fill keeps colour 0.
            clsSWFTagDefineShape scratch;
            GetFillStyle(scratch, entry);
            if (!scratch.colFillStyles()->IsEmpty())
                fill = std::static_pointer_cast<clsSWFTFillStyle>(scratch.colFillStyles()->Item(1));
        } else {
            colour = GetUI(4);
        }
        holder.AddNewLineStyle2(width, colour, startCap, join, endCap, pixelHinting, noHScale,
                                noVScale, noClose, miter, std::move(fill));
        checkWithin(entry.BodyEnd, "ReadLineStyles2");
    }
}

void clsVector::GetFillStyle(clsSWFTagDefineShape& holder, const SWFShapeEntry& entry) {
    using namespace mdlSWFTag;
    // 0x00 is solid, 0x10 linear, 0x12 radial, 0x13 focal and 0x40 to 0x43 the bitmap fills.
    const std::int32_t type = GetUI(1);
    switch (type) {
    case 0x00:
        AddSolidFill(holder, readColour(entry.TagCode));
        return;
    case 0x10:
    case 0x12: {
        const SWFMatrix m = readPlacedMatrix(entry.TranslateX, entry.TranslateY);
        // The matrix is bit-packed, and the gradient's spread and interpolation bits start on the
        // next byte.
        AlignByte(false);
        auto fill = std::make_shared<clsSWFTFillStyle>();
        // Modes 1 and 2 give the linear or radial style object that readGradient fills.
        fill->FillMode(type == 0x10 ? 1 : 2);
        readGradient(static_cast<clsSWFTFillLinearRadial*>(fill->StyleObject().get()),
                     entry.TagCode);
        fill->GradMatrix(m);
        holder.AddNewFillStyle(std::move(fill));
        return;
    }
    case 0x13: {
        // Focal gradients are not kept: a transparent fill holds their place in the list.
        SWFMatrix m;
        GetMatrix(m);
        AlignByte(false);
        readGradient(nullptr, entry.TagCode);
        GetUI(2); // FocalPoint
        AddClearFill(holder);
        return;
    }
    case 0x40:
    case 0x41:
    case 0x42:
    case 0x43: {
        const std::int32_t bitmapID = GetUI(2);
        const SWFMatrix m = readPlacedMatrix(entry.TranslateX, entry.TranslateY);
        std::shared_ptr<clsVectorBitmap> bitmap;
        // colBitmap holds the bitmap tags met in the scan up to the first ShowFrame.
        for (const auto& candidate : *inVector_->colBitmap()) {
            if (candidate->ID() == bitmapID) {
                bitmap = candidate;
                break;
            }
        }
        // A bitmap that was not read before (or of a kind not kept) still takes its place in
        // the list, so that the indices of the fills after it stay right.
        if (!bitmap) {
            AddClearFill(holder);
            return;
        }
        auto fill = std::make_shared<clsSWFTFillStyle>();
        // Bitmap fill types 0x40 to 0x43 become fill modes 4 to 7, in the same order.
        fill->FillMode(4 + (type - 0x40));
        static_cast<clsSWFTFillBmpClippedTiled&>(*fill->StyleObject()).objBitmap(bitmap);
        fill->GradMatrix(m);
        holder.AddNewFillStyle(std::move(fill));
        return;
    }
    default:
        // Any other fill type ends the load, and LoadSWFVector shows the message.
        throw vb::VbError(mdlSWFTag::kError, QStringLiteral("GetFillStyle"),
                          QStringLiteral("Fill Style Typeが不正です"));
    }
}

void clsVector::ReadShapeRecords(SWFShapeReading& reading, std::vector<std::int32_t>& depths) {
    using namespace mdlSWFTag;
    const SWFShapeEntry& entry = *reading.entry;
    // Each sub-shape is version 4 for DefineShape4 and begins with fill0 1, the transparent fill
    // at the front of every holder.
    const auto newShape = [&] {
        reading.shape = std::make_shared<clsVectorData2>();
        if (entry.TagCode > 32)
            reading.shape->Ver(4);
        reading.shape->inSWFTShapeRecords()->SetFill0(1);
    };
    // The sub-shape takes the holder's lists as they stand and goes in at InsertPos. Its depth
    // goes in at the same index, so depths stays parallel to colShapeData. Advancing InsertPos
    // stacks the later sub-shapes of the same DefineShape above the earlier ones.
    const auto finishShape = [&] {
        reading.shape->colFillStyles(reading.holder->colFillStyles());
        reading.shape->colLineStyles(reading.holder->colLineStyles());
        auto& shapes = *inVector_->colShapeData();
        if (reading.InsertPos > shapes.Count())
            shapes.Add(reading.shape);
        else
            shapes.AddBefore(reading.shape, reading.InsertPos);
        depths.insert(depths.begin() + (reading.InsertPos - 1), entry.Depth);
        ++reading.InsertPos;
    };
    newShape();

    for (;;) {
        clsSWFTShapeRecords& records = *reading.shape->inSWFTShapeRecords();
        // A first bit of 1 marks an edge. Its coordinate width is the 4-bit value plus 2, and the
        // deltas are relative, so the placement is added only to pen moves. A curve gives its
        // control delta, then its anchor delta.
        if (GetBits(1) != 0) {
            const bool straight = GetBits(1) != 0;
            const std::int32_t numBits = GetBits(4) + 2;
            if (!straight) {
                const std::int32_t cdx = GetSBits(numBits);
                const std::int32_t cdy = GetSBits(numBits);
                const std::int32_t adx = GetSBits(numBits);
                const std::int32_t ady = GetSBits(numBits);
                records.DrawCurve(cdx, cdy, adx, ady);
            } else if (GetBits(1) != 0) { // GeneralLineFlag
                const std::int32_t dx = GetSBits(numBits);
                const std::int32_t dy = GetSBits(numBits);
                records.DrawLine(dx, dy);
            } else if (GetBits(1) != 0) { // VertLineFlag
                records.DrawLine(0, GetSBits(numBits));
            } else {
                records.DrawLine(GetSBits(numBits), 0);
            }
            checkWithin(entry.BodyEnd, "ReadShapeRecords");
            continue;
        }
        const std::int32_t flags = GetBits(5);
        // Five clear flag bits are the end-of-shape record.
        if (flags == 0)
            break;
        // New styles replace the lists rather than extend them. The current sub-shape is finished
        // only when its holder holds more than the transparent fill; otherwise the new styles go
        // into the same holder.
        const bool newStyles = (flags & 0x10) != 0;
        if (newStyles && (!reading.holder->colLineStyles()->IsEmpty() ||
                          reading.holder->colFillStyles()->Count() > 1)) {
            finishShape();
            reading.holder = std::make_shared<clsSWFTagDefineShape>();
            AddClearFill(*reading.holder);
            newShape();
        }
        clsSWFTShapeRecords& r = *reading.shape->inSWFTShapeRecords();
        if (flags & 0x01) {
            // A 5-bit width, then the absolute move, moved by the shape's placement.
            const std::int32_t moveBits = GetBits(5);
            const std::int32_t x = GetSBits(moveBits);
            const std::int32_t y = GetSBits(moveBits);
            r.MovePenTo(vb::AddWrap(x, entry.TranslateX), vb::AddWrap(y, entry.TranslateY));
        }
        // Indices as read; they are checked once the record's new styles are in.
        std::int32_t fill0 = 0;
        std::int32_t fill1 = 0;
        std::int32_t line = 0;
        if (flags & 0x02) {
            fill0 = GetBits(reading.NumFillBits);
            // File index 0 becomes 1, the transparent fill, while a fill1 of 0 stays "no style".
            // Example: a fill1 of 2 becomes 3.
            r.SetFill0(fill0 + 1);
        }
        if (flags & 0x04) {
            fill1 = GetBits(reading.NumFillBits);
            r.SetFill1(fill1 == 0 ? 0 : fill1 + 1);
        } else if (newStyles && r.FillStyle1() != 0) {
            r.SetFill1(0);
        }
        if (flags & 0x08) {
            line = GetBits(reading.NumLineBits);
            r.SetLine(line);
        } else if (newStyles && r.LineStyle() != 0) {
            r.SetLine(0);
        }
        // New styles follow the record's other fields and end with a fresh byte of index bit
        // widths.
        if (newStyles) {
            ReadFillStyles(*reading.holder, entry);
            ReadLineStyles(*reading.holder, entry);
            const std::int32_t bits = GetUI(1);
            reading.NumFillBits = bits >> 4;
            reading.NumLineBits = bits & 0x0F;
        }
        // The file's fill indices count from 1 without the transparent fill in front.
        const std::int32_t fills = reading.holder->colFillStyles()->Count() - 1;
        const std::int32_t lines = reading.holder->colLineStyles()->Count();
        if (fill0 > fills || fill1 > fills || line > lines)
            vb::raise(vb::err::SubscriptOutOfRange, QStringLiteral("ReadShapeRecords"));
        checkWithin(entry.BodyEnd, "ReadShapeRecords");
    }
    // The last sub-shape is stored only after the end record is found within the tag.
    checkWithin(entry.BodyEnd, "ReadShapeRecords");
    finishShape();
}
