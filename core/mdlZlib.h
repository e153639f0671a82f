#pragma once

#include "core/KeptThreads.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

// The program's only use of zlib: whole arrays compressed and uncompressed in place, a file of
// one raw zlib stream inflated, a gzip file read. Results are zlib's codes (0 = Z_OK).
namespace mdlZlib {

// Nothing inflates to more than this, whatever a header or the data asks: a damaged or hostile
// file cannot make the program allocate without bound.
inline constexpr std::int64_t kMaxInflated = std::int64_t{1} << 30;

// The zlib stream (header, deflate data, checksum) of the array's bytes replaces them.
std::int32_t CompressBuffer(QByteArray& bytes);
// CompressBuffer for callers that cannot go on without the compressed bytes: a zlib failure
// leaves the array as it was and raises error `number` with `source` and zlib's code.
void CompressOrRaise(QByteArray& bytes, std::int32_t number, const QString& source);

// The zlib stream of bytes handed over piece by piece, byte for byte the one CompressBuffer makes
// of all the pieces in order. A second thread deflates each piece while the caller makes the
// next, so a writer that produces its bytes in pieces pays for little more than the slower of
// the two.
class DeflateStream {
public:
    // The stream is appended to `head`.
    explicit DeflateStream(QByteArray head = {});
    // Stops the thread; an unfinished stream is dropped.
    ~DeflateStream();
    DeflateStream(const DeflateStream&) = delete;
    DeflateStream& operator=(const DeflateStream&) = delete;

    void Add(QByteArray piece);
    // A piece made on a third thread, which makes such pieces in order as they come, ahead of
    // the deflating: work such as encoding the piece leaves the caller's thread and overlaps
    // the deflating of the pieces before it. A piece that raises fails the stream. No more than
    // kMadeAhead such pieces wait made or to be made: the caller waits for room, so that what
    // is held stays small however fast the pieces come.
    void Add(std::function<QByteArray()> make);
    // The same, the piece written into the array given, which has the room of a piece deflated
    // before where there is one: a stream of many such pieces takes little fresh memory.
    void Add(std::function<void(QByteArray&)> make);
    static constexpr std::size_t kMadeAhead = 6;
    // Bytes handed over so far; pieces made by the second thread count once Finish returned.
    std::int64_t TotalIn() const { return totalIn_ + made_; }
    // Waits for every piece and ends the stream; `out` gets the head and the stream. zlib's code:
    // 0 (Z_OK), or Z_MEM_ERROR, with `out` empty, for more bytes than CompressBuffer takes.
    std::int32_t Finish(QByteArray& out);

private:
    void run();
    // Deflates one piece, or ends the stream; false on a zlib error.
    bool deflatePiece(const QByteArray& piece, bool last);
    // A made piece deflated: its array is kept for a piece to come, and one more may be made.
    void giveBack(QByteArray piece);

    struct State;
    std::unique_ptr<State> zs_;
    QByteArray out_; // the head, then the stream so far, then room
    qsizetype headSize_ = 0;
    std::int64_t totalIn_ = 0;
    bool tooLarge_ = false;
    std::mutex mutex_;
    std::condition_variable ready_;
    // Each piece is either its bytes or their making.
    struct Piece {
        QByteArray bytes;
        std::future<QByteArray> made;
    };
    std::deque<Piece> pending_;
    // Made pieces handed over and not deflated yet; the deflating thread has ended.
    std::size_t madeAhead_ = 0;
    bool ended_ = false;
    std::condition_variable room_;
    // The third thread and the makings it has still to run, each given a spare array.
    void runMaker();
    std::mutex makeMutex_;
    std::condition_variable makeReady_;
    std::deque<std::packaged_task<QByteArray(QByteArray)>> makings_;
    std::vector<QByteArray> spares_; // arrays of pieces deflated, emptied, their room kept
    bool makerStopping_ = false;
    kept::Job maker_;
    // Written by the thread: bytes of the pieces it made, and of all pieces it took.
    std::int64_t made_ = 0;
    std::int64_t deflated_ = 0;
    bool finishing_ = false;
    bool stopping_ = false;
    std::int32_t rc_ = 0; // written by the thread, read after it ended
    kept::Job deflating_;
};

// The inflated bytes replace the array's zlib stream. At most n + n / 100 + 12 bytes (n the
// expected size) are produced; more gives Z_BUF_ERROR (-5), a stream that ends early
// Z_DATA_ERROR (-3). On an error the array holds no usable data.
std::int32_t UncompressBuffer(QByteArray& bytes, std::int32_t expected);

// Inflates the zlib stream `stream`, handing its output to `take` in pieces of at most kPiece
// bytes; `take` returns false to stop. A second thread inflates a few pieces ahead while `take`
// works on the caller's thread; the stream need only last until the call returns. 0 when the stream
// ended whole; otherwise zlib's code: Z_DATA_ERROR (-3) for damage or a stream cut short,
// Z_MEM_ERROR (-4) when `take` stopped.
inline constexpr qsizetype kPiece = 64 * 1024;
std::int32_t InflatePieces(QByteArrayView stream, const std::function<bool(QByteArrayView)>& take);

// The bytes of the one zlib stream in the file, appended to `out`; 0 on success, 1 when the
// file cannot be opened, the stream is damaged or cut short, or it inflates to more than `limit`
// bytes (found out while inflating: no more than that is ever inflated).
std::int32_t InflateFile(QByteArray& out, const QString& path, std::int64_t limit = kMaxInflated);

// The content of a gzip file (or of a plain file, which gzip reading passes through), appended
// to `out`; the number of bytes appended, 0 when the file cannot be opened, yields nothing, is
// damaged or holds more than `limit` bytes (then `out` is left as it was; reading stops at the
// limit).
std::int32_t ReadGzipFile(QByteArray& out, const QString& path, std::int64_t limit = kMaxInflated);

} // namespace mdlZlib
