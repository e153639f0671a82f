/*
 * Tests mdlZlib's wrappers against zlib's own results. It covers in-place compression and
 * decompression of a QByteArray, and DeflateStream, which joins pieces deflated on other threads
 * into one stream after an optional prefix. It also covers InflatePieces, which passes
 * decompressed output to a callback piece by piece, and readers for zlib and gzip files. Inputs
 * come from sample, so any expected bytes can be rebuilt at each check. Files are placed in a
 * TempDir.
 */
#include "SWFTestSupport.h"
#include "core/mdlZlib.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <zlib.h>

#include <chrono>
#include <new>
#include <thread>
#include <vector>

namespace {

// The same n always gives the same bytes.
QByteArray sample(int n) {
    QByteArray bytes(n, '\0');
    for (int i = 0; i < n; ++i)
        bytes[i] = static_cast<char>((i * 31) ^ (i >> 3));
    return bytes;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Writes a gzip file with zlib's gz functions and returns its raw bytes so a test can damage them.
// Empty input skips gzwrite.
QByteArray gzipped(const QByteArray& bytes, const QString& path) {
    gzFile gz = gzopen(QFile::encodeName(path).constData(), "wb");
    if (!bytes.isEmpty())
        gzwrite(gz, bytes.constData(), static_cast<unsigned>(bytes.size()));
    gzclose(gz);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

TEST(mdlZlib, CompressGivesTheZlibStreamAndUncompressRestoresIt) {
    const QByteArray original = sample(1000);
    QByteArray bytes = original;
    // CompressBuffer must give exactly what compress makes: a buffer sized by compressBound, cut
    // to the length compress reports.
    EXPECT_EQ(mdlZlib::CompressBuffer(bytes), Z_OK);
    uLongf size = compressBound(1000);
    QByteArray expected(static_cast<qsizetype>(size), '\0');
    compress(reinterpret_cast<Bytef*>(expected.data()), &size,
             reinterpret_cast<const Bytef*>(original.constData()), 1000);
    expected.resize(static_cast<qsizetype>(size));
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(mdlZlib::UncompressBuffer(bytes, 1000), Z_OK);
    EXPECT_EQ(bytes, original);

    QByteArray empty;
    // Empty input still becomes a stream, and that stream decompresses back to nothing with an
    // expected size of 0.
    EXPECT_EQ(mdlZlib::CompressBuffer(empty), Z_OK);
    EXPECT_EQ(mdlZlib::UncompressBuffer(empty, 0), Z_OK);
    EXPECT_TRUE(empty.isEmpty());
}

TEST(mdlZlib, StreamOfPiecesIsTheStreamOfTheWholeBytes) {
    // Pieces of all sizes, empty ones among them, and more bytes than the output's first room.
    const QByteArray whole = sample(300000);
    // The cut lists cover one piece, empty pieces from repeated cuts such as 1, 1, and cuts around
    // 65536. Each list must match compressing the whole input at once.
    for (const std::vector<int>& cuts : {std::vector<int>{}, std::vector<int>{0, 1, 1, 2, 70000},
                                         std::vector<int>{65536, 65537, 131072, 299999}}) {
        mdlZlib::DeflateStream stream(QByteArrayLiteral("HEAD"));
        int from = 0;
        for (const int cut : cuts) {
            stream.Add(whole.mid(from, cut - from));
            from = cut;
        }
        stream.Add(whole.mid(from));
        // TotalIn counts the bytes handed in, not the bytes produced.
        EXPECT_EQ(stream.TotalIn(), whole.size());
        QByteArray out;
        ASSERT_EQ(stream.Finish(out), Z_OK);
        QByteArray expected = whole;
        ASSERT_EQ(mdlZlib::CompressBuffer(expected), Z_OK);
        EXPECT_EQ(out, QByteArrayLiteral("HEAD") + expected) << cuts.size();
    }
    // Nothing handed over: the stream of no bytes.
    mdlZlib::DeflateStream none;
    // No prefix and no input must finish as the stream of an empty array.
    QByteArray out;
    ASSERT_EQ(none.Finish(out), Z_OK);
    QByteArray expected;
    mdlZlib::CompressBuffer(expected);
    EXPECT_EQ(out, expected);
    // A stream dropped unfinished stops its threads, also with pieces still to be made.
    mdlZlib::DeflateStream dropped;
    // dropped is never finished and is destroyed at the end of the test. droppedMaking is
    // destroyed at the end of its block while eight whole-input makers are still queued.
    dropped.Add(whole);
    {
        mdlZlib::DeflateStream droppedMaking;
        for (int i = 0; i < 8; ++i)
            droppedMaking.Add([&whole] { return whole; });
    }

    // Pieces that the deflating thread makes, among pieces handed over as bytes, in order.
    mdlZlib::DeflateStream mixed(QByteArrayLiteral("HEAD"));
    // A maker's result takes the place in the stream where the maker was added, among plain byte
    // pieces.
    mixed.Add([&whole] { return whole.left(1000); });
    mixed.Add(whole.mid(1000, 99000));
    mixed.Add([&whole] { return whole.mid(100000); });
    ASSERT_EQ(mixed.Finish(out), Z_OK);
    EXPECT_EQ(mixed.TotalIn(), whole.size());
    expected = whole;
    ASSERT_EQ(mdlZlib::CompressBuffer(expected), Z_OK);
    EXPECT_EQ(out, QByteArrayLiteral("HEAD") + expected);
    // Many more pieces made than are made ahead, each into an array that comes empty, most with
    // the room of a piece deflated before.
    mdlZlib::DeflateStream reused(QByteArrayLiteral("HEAD"));
    bool cameFilled = false;
    for (int from = 0; from < whole.size(); from += 10000)
        reused.Add([&whole, &cameFilled, from](QByteArray& piece) {
            cameFilled |= !piece.isEmpty();
            piece.append(whole.mid(from, 10000));
        });
    ASSERT_EQ(reused.Finish(out), Z_OK);
    EXPECT_FALSE(cameFilled);
    EXPECT_EQ(out, QByteArrayLiteral("HEAD") + expected);
    // A piece that cannot be made fails the stream; the pieces handed over after it are dropped
    // without waiting for room.
    mdlZlib::DeflateStream failing;
    failing.Add(whole.left(10));
    // A bad_alloc from a maker comes out of Finish as Z_MEM_ERROR, and out is left empty rather
    // than partly written.
    failing.Add([]() -> QByteArray { throw std::bad_alloc(); });
    for (std::size_t i = 0; i < 3 * mdlZlib::DeflateStream::kMadeAhead; ++i)
        failing.Add([](QByteArray& piece) { piece = "more"; });
    EXPECT_EQ(failing.Finish(out), Z_MEM_ERROR);
    EXPECT_TRUE(out.isEmpty());
}

TEST(mdlZlib, UncompressFailsBeyondTheExpectedSizeAndOnDamage) {
    QByteArray bytes = sample(5000);
    mdlZlib::CompressBuffer(bytes);
    const QByteArray stream = bytes;
    // Room for 4000: 4000 + 40 + 12 bytes.
    EXPECT_EQ(mdlZlib::UncompressBuffer(bytes, 4000), Z_BUF_ERROR);
    // Each call restarts from the saved stream because UncompressBuffer works on bytes in place.
    bytes = stream;
    EXPECT_EQ(mdlZlib::UncompressBuffer(bytes, 4948), Z_OK) << "4948 + 49 + 12 >= 5000";
    bytes = stream.left(stream.size() / 2);
    // A stream cut in half is reported as damage, not as a lack of room, even though 5000 bytes of
    // room is enough.
    EXPECT_EQ(mdlZlib::UncompressBuffer(bytes, 5000), Z_DATA_ERROR);
    bytes = stream;
    // A flipped byte only has to make the call fail; which code it returns is not checked.
    bytes[10] = static_cast<char>(bytes[10] ^ 0x55);
    EXPECT_NE(mdlZlib::UncompressBuffer(bytes, 5000), Z_OK);
    bytes = QByteArray("not zlib");
    EXPECT_NE(mdlZlib::UncompressBuffer(bytes, 5000), Z_OK);
    // A header that asks for 2 GB does not make the output that large up front.
    bytes = stream;
    // The output size follows the data rather than the expected size, so the result is exactly
    // 5000 bytes.
    EXPECT_EQ(mdlZlib::UncompressBuffer(bytes, 0x7FFFFFFF), Z_OK);
    EXPECT_EQ(bytes.size(), 5000);
}

TEST(mdlZlib, InflatePiecesHandsOverTheWholeStreamInOrder) {
    // Many more pieces than the inflating thread keeps ahead, a slow reader, a stop, a raise.
    const QByteArray whole = sample(2'000'000);
    QByteArray stream = whole;
    ASSERT_EQ(mdlZlib::CompressBuffer(stream), Z_OK);
    QByteArray out;
    std::int32_t calls = 0;
    // Every seventh callback sleeps so the inflating side gets ahead of a slow reader. Two million
    // bytes give many pieces of at most kPiece bytes each.
    EXPECT_EQ(mdlZlib::InflatePieces(stream,
                                     [&](QByteArrayView piece) {
                                         EXPECT_LE(piece.size(), mdlZlib::kPiece);
                                         if (++calls % 7 == 0)
                                             std::this_thread::sleep_for(
                                                 std::chrono::microseconds(200));
                                         out.append(piece);
                                         return true;
                                     }),
              Z_OK);
    EXPECT_EQ(out, whole);
    EXPECT_GT(calls, 8);

    calls = 0;
    // The callback returns false on its third call. No fourth call follows, and the result is
    // Z_MEM_ERROR.
    EXPECT_EQ(mdlZlib::InflatePieces(stream, [&](QByteArrayView) { return ++calls < 3; }),
              Z_MEM_ERROR);
    EXPECT_EQ(calls, 3);
    // An exception from the callback reaches the caller as thrown, here an int.
    EXPECT_THROW(mdlZlib::InflatePieces(stream, [](QByteArrayView) -> bool { throw 1; }), int);

    struct Case {
        const char* name;
        QByteArray stream;
    };
    // Cut, foreign and empty input all give Z_DATA_ERROR, and the pieces passed before the failure
    // must still form the start of the true output.
    for (const Case& c : {Case{"cut short", stream.left(stream.size() / 2)},
                          Case{"not zlib", QByteArray("not zlib")}, Case{"empty", QByteArray()}}) {
        out.clear();
        EXPECT_EQ(mdlZlib::InflatePieces(c.stream,
                                         [&](QByteArrayView piece) {
                                             out.append(piece);
                                             return true;
                                         }),
                  Z_DATA_ERROR)
            << c.name;
        EXPECT_TRUE(whole.startsWith(out)) << c.name;
    }
}

TEST(mdlZlib, InflateFileReadsOneStream) {
    TempDir dir;
    // Each file holds one stream followed by extra bytes. InflateFile returns 0 and only the
    // stream's output.
    for (const int n : {1024, 2048, 1, 3000}) {
        QByteArray bytes = sample(n);
        mdlZlib::CompressBuffer(bytes);
        writeFile(dir.file("a.z"), bytes + "trailing");
        QByteArray out;
        EXPECT_EQ(mdlZlib::InflateFile(out, dir.file("a.z")), 0) << n;
        EXPECT_EQ(out, sample(n)) << n;
    }
    QByteArray bytes = sample(3000);
    mdlZlib::CompressBuffer(bytes);
    // A stream missing its last five bytes, a missing file and plain text all return 1.
    writeFile(dir.file("cut.z"), bytes.left(bytes.size() - 5));
    QByteArray out;
    EXPECT_EQ(mdlZlib::InflateFile(out, dir.file("cut.z")), 1);
    EXPECT_EQ(mdlZlib::InflateFile(out, dir.file("missing.z")), 1);
    writeFile(dir.file("text.z"), "plain text");
    EXPECT_EQ(mdlZlib::InflateFile(out, dir.file("text.z")), 1);
}

TEST(mdlZlib, ReadGzipFileCountsWhatItRead) {
    TempDir dir;
    // The leading x shows that ReadGzipFile appends, and that it returns only the 2500 bytes it
    // added.
    QByteArray out = "x";
    gzipped(sample(2500), dir.file("a.gz"));
    EXPECT_EQ(mdlZlib::ReadGzipFile(out, dir.file("a.gz")), 2500);
    EXPECT_EQ(out, "x" + sample(2500));

    gzipped(QByteArray(), dir.file("empty.gz"));
    EXPECT_EQ(mdlZlib::ReadGzipFile(out, dir.file("empty.gz")), 0);
    EXPECT_EQ(mdlZlib::ReadGzipFile(out, dir.file("missing.gz")), 0);

    // Plain data is read as it stands, as zlib's gz reader does for files that are not gzip, and
    // its 5 bytes are counted.
    writeFile(dir.file("plain.txt"), "plain");
    out.clear();
    EXPECT_EQ(mdlZlib::ReadGzipFile(out, dir.file("plain.txt")), 5);
    EXPECT_EQ(out, "plain");

    // A damaged gzip file is a failure, and what was read before the damage is dropped.
    QByteArray damaged = gzipped(sample(5000), dir.file("b.gz"));
    // The byte six from the end lies in the 8-byte gzip trailer, after the compressed data. The
    // call returns 0 and out keeps its earlier bytes.
    damaged[damaged.size() - 6] = static_cast<char>(damaged[damaged.size() - 6] ^ 0x55);
    writeFile(dir.file("damaged.gz"), damaged);
    out = "keep";
    EXPECT_EQ(mdlZlib::ReadGzipFile(out, dir.file("damaged.gz")), 0);
    EXPECT_EQ(out, "keep");
}

} // namespace
