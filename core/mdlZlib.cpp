#include "core/mdlZlib.h"

#include "core/HugePages.h"
#include "core/vb/VbError.h"

#include <QFile>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace mdlZlib {

namespace {

// The output room that both whole-array calls give zlib: n + n \ 100 + 12 bytes.
std::int64_t room(std::int64_t n) {
    return n + n / 100 + 12;
}

constexpr qsizetype kStep = 1024;

} // namespace

std::int32_t CompressBuffer(QByteArray& bytes) {
    const std::int64_t m = room(bytes.size());
    if (m > kMaxInflated)
        return Z_MEM_ERROR;
    QByteArray out;
    out.resize(static_cast<qsizetype>(m) + 1); // zlib writes what it produces; no need to clear
    uLongf produced = static_cast<uLongf>(m);
    const int rc = compress(reinterpret_cast<Bytef*>(out.data()), &produced,
                            reinterpret_cast<const Bytef*>(bytes.constData()),
                            static_cast<uLong>(bytes.size()));
    out.resize(rc == Z_OK ? static_cast<qsizetype>(produced) : 0);
    bytes = std::move(out);
    return rc;
}

void CompressOrRaise(QByteArray& bytes, std::int32_t number, const QString& source) {
    QByteArray compressed = bytes;
    const std::int32_t rc = CompressBuffer(compressed);
    if (rc != Z_OK)
        throw vb::VbError(number, source, QStringLiteral("zlib error %1").arg(rc));
    bytes = std::move(compressed);
}

struct DeflateStream::State {
    z_stream stream{};
};

DeflateStream::DeflateStream(QByteArray head)
    : zs_(std::make_unique<State>()), out_(std::move(head)), headSize_(out_.size()) {
    // The level and window of compress(), whose bytes this stream must reproduce.
    rc_ = deflateInit(&zs_->stream, Z_DEFAULT_COMPRESSION);
    if (rc_ == Z_OK)
        deflating_ = kept::Run([this] {
            try {
                run();
            } catch (...) {
                // No room for the stream: it fails as a piece that cannot be made fails it, and
                // the pieces still handed over are dropped.
                rc_ = Z_MEM_ERROR;
            }
            {
                const std::lock_guard lock(mutex_);
                ended_ = true;
            }
            room_.notify_all();
        });
}

DeflateStream::~DeflateStream() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    ready_.notify_one();
    // The maker drops the makings it has not run, which frees a deflater waiting for one.
    {
        const std::lock_guard lock(makeMutex_);
        makerStopping_ = true;
    }
    makeReady_.notify_one();
    maker_.Wait();
    deflating_.Wait();
    deflateEnd(&zs_->stream);
}

void DeflateStream::runMaker() {
    for (;;) {
        std::packaged_task<QByteArray(QByteArray)> making;
        QByteArray room;
        {
            std::unique_lock lock(makeMutex_);
            makeReady_.wait(lock, [this] { return makerStopping_ || !makings_.empty(); });
            if (makerStopping_) {
                makings_.clear();
                return;
            }
            making = std::move(makings_.front());
            makings_.pop_front();
            if (!spares_.empty()) {
                room = std::move(spares_.back());
                spares_.pop_back();
            }
        }
        making(std::move(room));
    }
}

void DeflateStream::Add(QByteArray piece) {
    if (piece.isEmpty() || tooLarge_)
        return;
    totalIn_ += piece.size();
    if (room(totalIn_) > kMaxInflated) {
        tooLarge_ = true;
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        pending_.push_back({std::move(piece), {}});
    }
    ready_.notify_one();
}

void DeflateStream::Add(std::function<QByteArray()> make) {
    Add(std::function<void(QByteArray&)>(
        [make = std::move(make)](QByteArray& piece) { piece = make(); }));
}

void DeflateStream::Add(std::function<void(QByteArray&)> make) {
    if (tooLarge_)
        return;
    {
        std::unique_lock lock(mutex_);
        room_.wait(lock, [this] { return madeAhead_ < kMadeAhead || ended_; });
        if (ended_)
            return; // the stream failed: Finish says so
        ++madeAhead_;
    }
    std::packaged_task<QByteArray(QByteArray)> making([make = std::move(make)](QByteArray piece) {
        make(piece);
        return piece;
    });
    std::future<QByteArray> made = making.get_future();
    {
        const std::lock_guard lock(makeMutex_);
        makings_.push_back(std::move(making));
    }
    makeReady_.notify_one();
    if (!maker_)
        maker_ = kept::Run([this] { runMaker(); });
    {
        const std::lock_guard lock(mutex_);
        pending_.push_back({{}, std::move(made)});
    }
    ready_.notify_one();
}

std::int32_t DeflateStream::Finish(QByteArray& out) {
    {
        const std::lock_guard lock(mutex_);
        finishing_ = true;
    }
    ready_.notify_one();
    deflating_.Wait();
    {
        const std::lock_guard lock(makeMutex_);
        makerStopping_ = true;
    }
    makeReady_.notify_one();
    maker_.Wait();
    const std::int32_t rc = tooLarge_ ? Z_MEM_ERROR : rc_;
    out = rc == Z_OK ? std::move(out_) : QByteArray();
    out_ = QByteArray();
    return rc;
}

void DeflateStream::run() {
    for (;;) {
        Piece piece;
        bool last = false;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return stopping_ || finishing_ || !pending_.empty(); });
            if (stopping_)
                return;
            if (pending_.empty()) {
                last = true;
            } else {
                piece = std::move(pending_.front());
                pending_.pop_front();
            }
        }
        const bool made = piece.made.valid();
        if (made) {
            try {
                piece.bytes = piece.made.get();
            } catch (...) {
                rc_ = Z_MEM_ERROR;
                return;
            }
            made_ += piece.bytes.size();
        }
        deflated_ += piece.bytes.size();
        if (room(deflated_) > kMaxInflated) {
            rc_ = Z_MEM_ERROR;
            return;
        }
        if (!deflatePiece(piece.bytes, last) || last)
            return;
        if (made)
            giveBack(std::move(piece.bytes));
    }
}

void DeflateStream::giveBack(QByteArray piece) {
    piece.resize(0); // keeps the room
    {
        const std::lock_guard lock(makeMutex_);
        if (spares_.size() < kMadeAhead)
            spares_.push_back(std::move(piece));
    }
    {
        const std::lock_guard lock(mutex_);
        --madeAhead_;
    }
    room_.notify_one();
}

bool DeflateStream::deflatePiece(const QByteArray& piece, bool last) {
    z_stream& s = zs_->stream;
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.constData()));
    s.avail_in = static_cast<uInt>(piece.size());
    for (;;) {
        const qsizetype used = headSize_ + static_cast<qsizetype>(s.total_out);
        if (out_.size() - used < kStep) {
            // Grown as a large room is (advised for huge pages), left uninitialised.
            out_.resize(used);
            RoomFor(out_, static_cast<std::size_t>(used) + 65536);
            out_.resize(out_.capacity());
        }
        s.next_out = reinterpret_cast<Bytef*>(out_.data()) + used;
        s.avail_out = static_cast<uInt>(
            std::min<qsizetype>(out_.size() - used, std::numeric_limits<uInt>::max()));
        const int rc = deflate(&s, last ? Z_FINISH : Z_NO_FLUSH);
        if (rc == Z_STREAM_END) {
            out_.resize(headSize_ + static_cast<qsizetype>(s.total_out));
            return true;
        }
        if (rc != Z_OK && rc != Z_BUF_ERROR) {
            rc_ = rc;
            return false;
        }
        if (!last && s.avail_in == 0)
            return true;
    }
}

std::int32_t UncompressBuffer(QByteArray& bytes, std::int32_t expected) {
    // The room comes from an untrusted header: the output grows with what the data really
    // yields, up to the room, instead of being allocated at once.
    const std::int64_t limit = std::min(room(std::max(expected, 0)), kMaxInflated);
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return Z_MEM_ERROR;
    QByteArray out;
    stream.next_in = reinterpret_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    int rc = Z_OK;
    while (rc == Z_OK) {
        if (static_cast<uLong>(out.size()) == stream.total_out) {
            if (static_cast<std::int64_t>(out.size()) >= limit) {
                rc = Z_BUF_ERROR;
                break;
            }
            const std::int64_t grown =
                std::min<std::int64_t>(limit, std::max<std::int64_t>(out.size() * 2, 65536));
            out.resize(static_cast<qsizetype>(grown));
        }
        stream.next_out = reinterpret_cast<Bytef*>(out.data()) + stream.total_out;
        stream.avail_out = static_cast<uInt>(out.size() - static_cast<qsizetype>(stream.total_out));
        rc = inflate(&stream, Z_NO_FLUSH);
        if (rc == Z_BUF_ERROR && stream.avail_out > 0)
            rc = Z_DATA_ERROR; // the input ended inside the stream
    }
    const auto produced = static_cast<qsizetype>(stream.total_out);
    inflateEnd(&stream);
    if (rc == Z_STREAM_END) {
        out.resize(produced);
        bytes = std::move(out);
        return Z_OK;
    }
    bytes.clear();
    return rc == Z_NEED_DICT ? Z_DATA_ERROR : rc;
}

namespace {

// The pieces an inflating thread has filled ahead of the reader: a ring of kAhead buffers. The
// thread fills the slot after the last one filled while it is free; the reader takes them in
// order and frees each once `take` is done with it.
class PiecesAhead {
public:
    static constexpr std::size_t kAhead = 8;

    explicit PiecesAhead(QByteArrayView stream) : stream_(stream) {
        for (auto& slot : slots_)
            slot.bytes.resize(static_cast<std::size_t>(kPiece));
        inflating_ = kept::Run([this] { inflateAll(); });
    }
    ~PiecesAhead() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        inflating_.Wait();
    }

    // The next piece; empty once the stream has ended (then `rc` holds how).
    QByteArrayView next(std::int32_t& rc) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return filled_ > taken_ || ended_; });
        if (filled_ == taken_) {
            rc = rc_;
            return {};
        }
        const Slot& slot = slots_[taken_ % kAhead];
        return QByteArrayView(slot.bytes.data(), slot.size);
    }
    // The piece `next` gave may be overwritten from now on.
    void release() {
        {
            const std::lock_guard lock(mutex_);
            ++taken_;
        }
        changed_.notify_all();
    }

private:
    struct Slot {
        std::vector<char> bytes;
        qsizetype size = 0;
    };

    void inflateAll() {
        z_stream zs{};
        int rc = inflateInit(&zs) == Z_OK ? Z_OK : Z_MEM_ERROR;
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream_.data()));
        std::int64_t left = stream_.size();
        while (rc == Z_OK) {
            std::size_t at = 0;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [this] { return filled_ - taken_ < kAhead || stop_; });
                if (stop_)
                    break;
                at = filled_ % kAhead;
            }
            if (zs.avail_in == 0 && left > 0) {
                zs.avail_in = static_cast<uInt>(std::min<std::int64_t>(left, 1 << 30));
                left -= zs.avail_in;
            }
            Slot& slot = slots_[at];
            zs.next_out = reinterpret_cast<Bytef*>(slot.bytes.data());
            zs.avail_out = static_cast<uInt>(kPiece);
            rc = inflate(&zs, Z_NO_FLUSH);
            slot.size = kPiece - static_cast<qsizetype>(zs.avail_out);
            if (rc == Z_BUF_ERROR || rc == Z_NEED_DICT)
                rc = Z_DATA_ERROR; // no progress: the input ended inside the stream
            if ((rc == Z_OK || rc == Z_STREAM_END) && slot.size > 0) {
                {
                    const std::lock_guard lock(mutex_);
                    ++filled_;
                }
                changed_.notify_all();
            }
        }
        inflateEnd(&zs);
        {
            const std::lock_guard lock(mutex_);
            rc_ = rc == Z_STREAM_END ? Z_OK : rc;
            ended_ = true;
        }
        changed_.notify_all();
    }

    QByteArrayView stream_;
    std::array<Slot, kAhead> slots_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t filled_ = 0; // pieces filled, counted from the start
    std::size_t taken_ = 0;  // pieces the reader is done with
    bool ended_ = false;
    bool stop_ = false;
    int rc_ = Z_OK;
    kept::Job inflating_;
};

} // namespace

std::int32_t InflatePieces(QByteArrayView stream, const std::function<bool(QByteArrayView)>& take) {
    // `take` may raise: the ring's end stops and joins the thread.
    PiecesAhead ahead(stream);
    for (;;) {
        std::int32_t rc = Z_OK;
        const QByteArrayView piece = ahead.next(rc);
        if (piece.isEmpty())
            return rc;
        if (!take(piece))
            return Z_MEM_ERROR;
        ahead.release();
    }
}

namespace {

// Inflates the one zlib stream of `file` from its start, handing each piece of output to `take`,
// which returns false to stop; true when the stream ended whole.
template <typename Take>
bool inflateFileStream(QFile& file, Take&& take) {
    if (!file.seek(0))
        return false;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    std::vector<char> in(kPiece);
    std::vector<char> piece(kPiece);
    int rc = Z_OK;
    for (;;) {
        if (stream.avail_in == 0) {
            const qint64 got = file.read(in.data(), kPiece);
            if (got < 0)
                break;
            stream.next_in = reinterpret_cast<Bytef*>(in.data());
            stream.avail_in = static_cast<uInt>(got);
        }
        stream.next_out = reinterpret_cast<Bytef*>(piece.data());
        stream.avail_out = static_cast<uInt>(kPiece);
        rc = inflate(&stream, Z_NO_FLUSH);
        const auto filled = kPiece - static_cast<qsizetype>(stream.avail_out);
        if ((rc == Z_OK || rc == Z_STREAM_END) && filled > 0 && !take(piece.data(), filled)) {
            rc = Z_MEM_ERROR;
            break;
        }
        if (rc != Z_OK)
            break; // the end, damage, or no progress because the file ended early
    }
    inflateEnd(&stream);
    return rc == Z_STREAM_END;
}

} // namespace

std::int32_t InflateFile(QByteArray& out, const QString& path, std::int64_t limit) {
    limit = std::min(limit, kMaxInflated);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    // The length first, through one small piece: a stream past the limit is refused without
    // holding its output, and a good one is then inflated into room of its exact size.
    std::int64_t length = 0;
    if (!inflateFileStream(file, [&length, limit](const char*, qsizetype n) {
            length += n;
            return length <= limit;
        }))
        return 1;
    const qsizetype before = out.size();
    out.reserve(before + static_cast<qsizetype>(length));
    const bool whole = inflateFileStream(file, [&](const char* bytes, qsizetype n) {
        if (out.size() - before + n > length)
            return false; // the file changed between the passes
        out.append(bytes, n);
        return true;
    });
    if (!whole || out.size() - before != length) {
        out.truncate(before);
        return 1;
    }
    return 0;
}

std::int32_t ReadGzipFile(QByteArray& out, const QString& path, std::int64_t limit) {
    limit = std::min(limit, kMaxInflated);
    gzFile gz = gzopen(QFile::encodeName(path).constData(), "rb");
    if (!gz)
        return 0;
    const qsizetype before = out.size();
    char buffer[kStep];
    bool failed = false;
    for (;;) {
        const int got = gzread(gz, buffer, kStep);
        if (got < 0 || out.size() - before + got > limit) {
            failed = true;
            break;
        }
        if (got == 0)
            break;
        out.append(buffer, got);
    }
    gzclose(gz);
    if (failed) {
        out.truncate(before);
        return 0;
    }
    return static_cast<std::int32_t>(out.size() - before);
}

} // namespace mdlZlib
