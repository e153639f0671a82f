// Documents built to hang, exhaust or leak the reader: each answers with bounded work, with False
// or with only what the reader draws.
#include "SvgFixtures.h"
#include "tests/support/PeakHeap.h"

#include <gtest/gtest.h>

#include <zlib.h>

namespace {

struct Hostile {
    const char* name;
    QByteArray text;
    bool loads;
    std::int32_t shapes; // when it loads
};

QByteArray repeat(const QByteArray& part, int n) {
    QByteArray out;
    out.reserve(part.size() * n);
    for (int i = 0; i < n; ++i)
        out += part;
    return out;
}

// Ten levels of groups, each drawing the level below ten times: 10^10 rectangles from a few
// hundred bytes.
QByteArray multiplyingUses() {
    QByteArray text = "<svg width=\"10\" height=\"10\"><defs><g id=\"l0\"><rect width=\"1\" "
                      "height=\"1\"/></g>";
    for (int level = 1; level <= 10; ++level)
        text += "<g id=\"l" + QByteArray::number(level) + "\">" +
                repeat("<use xlink:href=\"#l" + QByteArray::number(level - 1) + "\"/>", 10) +
                "</g>";
    return text + "</defs><use xlink:href=\"#l10\"/></svg>";
}

const QByteArray kRect = "<rect width=\"1\" height=\"1\"/>";

TEST(SvgHostile, EndsQuicklyWithWhatWasRead) {
    const std::vector<Hostile> cases = {
        {"unterminated tag", "<svg>" + kRect + "<rect width=\"5\" height=\"5\"", true, 1},
        {"unterminated quote", "<svg>" + kRect + "<rect width=\"5 height=5/>", true, 1},
        {"unterminated line", "<svg>" + kRect + "<line x2=\"5\" stroke=\"red\"", true, 1},
        {"unterminated comment", "<svg>" + kRect + "<!-- " + kRect + kRect, true, 1},
        {"unterminated declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\" <svg>" + kRect, true,
         1},
        {"unterminated root", "<svg width=\"10\" height=\"1", false, 0},
        {"unterminated group", "<svg>" + kRect + "<g fill=\"red\" stroke", true, 1},
        {"unterminated use", "<svg><rect id=\"r\" width=\"1\" height=\"1\"/><use xlink:href=\"#r\"",
         true, 1},
        {"unterminated skipped element", "<svg>" + kRect + "<text>a<tspan>b", true, 1},
        {"unterminated doctype", "<!DOCTYPE svg [<!ENTITY a \"x\"", false, 0},
        {"end tag only", "<svg></g></g></svg>", false, 0},
        {"256 levels of elements",
         "<svg>" + repeat("<g>", 254) + kRect + repeat("</g>", 254) + "</svg>", true, 1},
        {"257 levels of elements",
         "<svg>" + repeat("<g>", 255) + kRect + repeat("</g>", 255) + "</svg>", false, 0},
        {"100,000 nested groups",
         "<svg>" + repeat("<g>", 100000) + kRect + repeat("</g>", 100000) + "</svg>", false, 0},
        {"100,000 nested skipped elements", "<svg>" + repeat("<text>", 100000) + kRect + "</svg>",
         false, 0},
        {"100,000 nested switches", "<svg>" + repeat("<switch>", 100000) + kRect + "</svg>", false,
         0},
        {"use of itself", "<svg><g id=\"a\">" + kRect + "<use xlink:href=\"#a\"/></g></svg>", true,
         2},
        {"uses of each other",
         "<svg><defs><g id=\"a\">" + kRect + "<use xlink:href=\"#b\"/></g><g id=\"b\">" + kRect +
             "<use xlink:href=\"#a\"/></g></defs><use xlink:href=\"#a\"/></svg>",
         true, 2},
        {"use that is its own target", "<svg><use id=\"u\" xlink:href=\"#u\"/>" + kRect + "</svg>",
         true, 1},
        {"multiplying uses", multiplyingUses(), false, 0},
    };
    for (const auto& c : cases) {
        clsVector v;
        EXPECT_EQ(svgfixture::load(v, c.text), c.loads) << c.name;
        // Each tag of the document read once, and at most the use budget more.
        EXPECT_LE(v.SvgElementsWalked(), c.text.count('<') + 1 + clsVector::kMaxSvgUseElements)
            << c.name;
        if (c.loads) {
            ASSERT_NE(v.inVector(), nullptr) << c.name;
            EXPECT_EQ(v.inVector()->colShapeData()->Count(), c.shapes) << c.name;
        }
    }
}

// Nothing outside the document is ever opened: a file named by use, image, an entity or the
// DOCTYPE would add its red square if it were read.
TEST(SvgHostile, ReferencesToOtherFilesAreNotFollowed) {
    TempDir dir;
    const QByteArray secret = "<svg><rect id=\"r\" width=\"9\" height=\"9\" fill=\"red\"/></svg>";
    const QString secretPath = svgfixture::write(dir, "secret.svg", secret);
    const QByteArray url = "file://" + QFile::encodeName(secretPath);
    const QByteArray text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE svg SYSTEM \"" +
        url +
        "\" [\n"
        "<!ENTITY ext SYSTEM \"" +
        url +
        "\">\n"
        "<!ENTITY % param SYSTEM \"" +
        url +
        "\"> %param;\n]>\n"
        "<svg width=\"10\" height=\"10\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">"
        "&ext;"
        "<use xlink:href=\"secret.svg#r\"/>"
        "<use xlink:href=\"" +
        url +
        "#r\"/>"
        "<use xlink:href=\"http://127.0.0.1:9/secret.svg#r\"/>"
        "<image xlink:href=\"" +
        url +
        "\" width=\"9\" height=\"9\"/>"
        "<rect style=\"&ext;\" width=\"1\" height=\"1\" fill=\"blue\"/>"
        "</svg>";
    clsVector v;
    ASSERT_TRUE(v.LoadFromFile(svgfixture::write(dir, "main.svg", text)));
    ASSERT_EQ(v.inVector()->colShapeData()->Count(), 1);
    EXPECT_EQ(svgfixture::fillColour(*v.inVector()->ShapeDataTbl(1)), 0xFFFF0000u); // blue
}

// A compressed document of `mebibytes` MiB of blanks inside a comment, after one rectangle, as
// a zlib stream or a gzip file. The stream repeats one block of a mebibyte of blanks, compressed
// once after a full flush (so it stands alone); the trailer holds the checksum and size of what
// it inflates to.
QByteArray compressedBlanks(int mebibytes, bool gzip) {
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, gzip ? 15 + 16 : 15, 9, Z_DEFAULT_STRATEGY), Z_OK);
    std::vector<unsigned char> out(1 << 20);
    const auto deflated = [&](const QByteArray& data, int flush) {
        QByteArray bytes;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
        z.avail_in = static_cast<uInt>(data.size());
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, flush);
            bytes.append(reinterpret_cast<const char*>(out.data()),
                         static_cast<qsizetype>(out.size() - z.avail_out));
        } while (z.avail_out == 0);
        return bytes;
    };
    const QByteArray head = "<svg><rect width=\"1\" height=\"1\"/><!--";
    const QByteArray blanks(1 << 20, ' ');
    const QByteArray tail = "--></svg>";
    const QByteArray opening = deflated(head, Z_FULL_FLUSH);
    const QByteArray block = deflated(blanks, Z_FULL_FLUSH);
    const QByteArray ending = deflated(tail, Z_FINISH);
    deflateEnd(&z);

    const auto sum = [gzip](uLong start, const QByteArray& b) {
        const auto* p = reinterpret_cast<const Bytef*>(b.constData());
        return gzip ? crc32(start, p, static_cast<uInt>(b.size()))
                    : adler32(start, p, static_cast<uInt>(b.size()));
    };
    const auto combine = [gzip](uLong a, uLong b, qsizetype n) {
        return gzip ? crc32_combine(a, b, n) : adler32_combine(a, b, n);
    };
    uLong check = sum(gzip ? crc32(0, nullptr, 0) : adler32(0, nullptr, 0), head);
    const uLong blockSum = sum(gzip ? crc32(0, nullptr, 0) : adler32(0, nullptr, 0), blanks);
    for (int i = 0; i < mebibytes; ++i)
        check = combine(check, blockSum, blanks.size());
    check = combine(check, sum(gzip ? crc32(0, nullptr, 0) : adler32(0, nullptr, 0), tail),
                    tail.size());
    QByteArray stream = opening;
    stream.reserve(opening.size() + block.size() * mebibytes + ending.size());
    for (int i = 0; i < mebibytes; ++i)
        stream += block;
    stream += ending;
    if (gzip) { // little-endian CRC-32, then the size modulo 2^32
        const std::uint64_t size =
            std::uint64_t(head.size() + tail.size()) + (std::uint64_t(mebibytes) << 20);
        for (int i = 0; i < 4; ++i) {
            stream[stream.size() - 8 + i] = static_cast<char>(check >> (8 * i));
            stream[stream.size() - 4 + i] = static_cast<char>(size >> (8 * i));
        }
    } else { // big-endian Adler-32
        for (int i = 0; i < 4; ++i)
            stream[stream.size() - 4 + i] = static_cast<char>(check >> (24 - 8 * i));
    }
    return stream;
}

// A compressed document whose text passes the bound (64 MiB) is refused, in either form; one
// below it reads. The refusal comes while inflating: a gibibyte-sized one (a 1 MB file) makes
// the reader hold little more than the bound, never the whole text.
TEST(SvgHostile, CompressedDocumentPastTheBound) {
    static_assert(clsVector::kMaxSvgText == std::int64_t{64} << 20);
    struct Case {
        int mebibytes;
        bool loads;
    };
    const Case cases[] = {{2, true}, {63, true}, {65, false}};
    TempDir dir;
    for (const bool gzip : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.mebibytes << " MiB, " << (gzip ? "gzip" : "zlib"));
            clsVector v;
            EXPECT_EQ(v.LoadFromFile(
                          svgfixture::write(dir, "d.svgz", compressedBlanks(c.mebibytes, gzip))),
                      c.loads);
            if (c.loads) {
                EXPECT_EQ(v.inVector()->colShapeData()->Count(), 1);
            }
        }

    for (const bool gzip : {false, true}) {
        SCOPED_TRACE(gzip ? "gzip" : "zlib");
        const QString bomb = svgfixture::write(dir, "bomb.svgz", compressedBlanks(1024, gzip));
        clsVector v;
        const PeakHeap heap;
        EXPECT_FALSE(v.LoadFromFile(bomb));
        // Growing the array to the bound holds it up to three times over for a moment.
        if (PeakHeap::Counted()) {
            EXPECT_LT(heap.Rise(), 4 * clsVector::kMaxSvgText);
        }
    }
}

// A plain document past the bound is not read either.
TEST(SvgHostile, PlainDocumentPastTheBound) {
    TempDir dir;
    const QString path = dir.file("big.svg");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.write("<svg><rect width=\"1\" height=\"1\"/></svg>"));
    ASSERT_TRUE(file.resize(clsVector::kMaxSvgText + 1)); // the rest zeros, never read
    file.close();
    clsVector v;
    EXPECT_FALSE(v.LoadFromFile(path));
}

} // namespace
