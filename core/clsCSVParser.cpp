#include "core/clsCSVParser.h"

#include "core/HugePages.h"
#include "core/vb/VbError.h"
#include "core/vb/cp932.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstring>
#include <functional>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

const QString kSource = QStringLiteral("clsCSV");

// Characters stored past the text's room by a block copy, and overwritten by what follows.
constexpr qsizetype kSpare = 16;

// Bytes of text from which the room a background parse writes is made ready ahead of it, and the
// characters of room so made ready at most.
constexpr qsizetype kPrepareAhead = qsizetype{1} << 20;
constexpr qsizetype kPreparedMost = qsizetype{8} << 20;

// Characters of parsed text from which a dropped table is freed aside. Freeing a smaller one
// takes a few microseconds once the heap keeps blocks of its size in its own room, as it does
// after the first; waking a thread takes tens of them. The largest blocks are mapped each for
// itself, and giving them back takes about 8 microseconds a megabyte.
constexpr qsizetype kFreeAside = qsizetype{8} << 20;

// The room a parse takes for a text of `length` bytes: `perByte` units of `unit` bytes a byte and
// one more, up to the table's limit.
qsizetype roomOf(qsizetype length, std::int64_t perByte, std::int64_t unit) {
    return static_cast<qsizetype>(
        std::min(std::int64_t(length) * perByte + 1, clsCSV::kMaxTableBytes / unit + 1));
}

// clsCSV::SplitFrom.
std::atomic<qsizetype> splitFrom{qsizetype{2} << 20};

// Has the pages of room a parse is about to write made ready on another thread, ahead of it:
// the first write to each would otherwise stop the parse while the system clears the page.
kept::Job prepareAhead([[maybe_unused]] void* room, [[maybe_unused]] std::size_t bytes) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    constexpr std::uintptr_t kPage = 4096;
    const auto at = reinterpret_cast<std::uintptr_t>(room);
    const std::uintptr_t begin = (at + kPage - 1) & ~(kPage - 1);
    const std::uintptr_t end = (at + bytes) & ~(kPage - 1);
    if (end > begin)
        return kept::TryRun([begin, end] {
            // Pages already written are left as they are; a failure leaves the work to the parse.
            madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
        });
#endif
    return {};
}

bool isTrail(std::uint8_t b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

} // namespace

clsCSV::Stream::~Stream() {
    stop.store(true, std::memory_order_relaxed);
    parse.Wait();
}

void clsCSV::Stream::publish(size_t rows, bool pausing) {
    if (stop.load(std::memory_order_relaxed))
        throw Stopped{};
    const auto n = static_cast<std::uint32_t>(rows);
    state.store(n, std::memory_order_seq_cst);
    // A reader asleep for rows to come is woken when they are there, or when the parse waits
    // for more text: the rows it has may be all the reader needs.
    const std::uint32_t asleep = wanted.load(std::memory_order_seq_cst);
    if (n >= asleep || (pausing && asleep != kDone))
        state.notify_all();
}

void clsCSV::Stream::end() {
    state.fetch_or(kDone, std::memory_order_seq_cst);
    state.notify_all();
}

std::uint32_t clsCSV::Stream::waitRow(std::int32_t y) {
    const auto need = static_cast<std::uint32_t>(y) + 1;
    const auto missing = [need](std::uint32_t now) {
        return need > (now & ~kDone) && !(now & kDone);
    };
    std::uint32_t now = state.load(std::memory_order_acquire);
    if (!missing(now))
        return now & ~kDone;
    // The row is mostly a few microseconds away, and a thread that sleeps takes tens of them to
    // be woken: the reader watches for it a while first.
    const auto until = std::chrono::steady_clock::now() + kWatch;
    for (std::uint32_t i = 1;; ++i) {
#if defined(__SSE2__)
        _mm_pause();
#endif
        now = state.load(std::memory_order_acquire);
        if (!missing(now))
            return now & ~kDone;
        if (i % 64 == 0 && std::chrono::steady_clock::now() >= until)
            break;
    }
    while (missing(now)) {
        wanted.store(need + kWakeRows - 1, std::memory_order_seq_cst);
        now = state.load(std::memory_order_seq_cst);
        if (missing(now))
            state.wait(now, std::memory_order_seq_cst);
        wanted.store(kDone, std::memory_order_relaxed);
        now = state.load(std::memory_order_acquire);
    }
    return now & ~kDone;
}

void clsCSV::Stream::waitEnd() {
    std::uint32_t now = state.load(std::memory_order_acquire);
    while (!(now & kDone)) {
        state.wait(now, std::memory_order_acquire);
        now = state.load(std::memory_order_acquire);
    }
}

clsCSV::Parser::Parser(Packed& table, std::int32_t quoteCode, std::int32_t separateCode,
                       Stream* stream)
    : p_(table), stream_(stream) {
    // Codes that are lead bytes or undefined stand for no character and never match.
    const auto defined = [](std::int32_t code) {
        return vb::cp932::CodeChar(static_cast<std::uint16_t>(code)) != vb::cp932::kNoCode;
    };
    quote_ = defined(quoteCode) ? quoteCode : -1;
    separator_ = defined(separateCode) ? separateCode : -1;
    for (int b = 0x80; b < 256; ++b)
        kind_[b] = vb::cp932::IsLeadByte(static_cast<std::uint8_t>(b)) ? Lead : High;
    kind_['\r'] = LineEnd;
    kind_['\n'] = LineEnd;
    if (separator_ >= 0)
        kind_[separator_] = Separator;
    if (quote_ >= 0)
        kind_[quote_] = Quote; // a quote that is also the separator acts as the quote
}

clsCSV::Parser::Parser(Packed& table, const Parser& first, qsizetype at)
    : p_(table), stream_(nullptr), kind_(first.kind_), quote_(first.quote_),
      separator_(first.separator_), textBegin_(first.textBegin_), textEnd_(first.textBegin_ + at),
      textLimit_(first.textLimit_), textStart_(static_cast<std::uint32_t>(at)) {
    p_.colSize = first.p_.colSize;
}

clsCSV::Parser::~Parser() {
    prepared_.Wait();
}

void clsCSV::Parser::Reserve(qsizetype length) {
    // Every byte gives at most one character, but a line end inside quotes two; every byte ends
    // at most one cell and one row. Room for all of it is taken at once, up to the limit, past
    // which the parse stops anyway; what is not written to is never touched, and the room is
    // fitted to the table at the end.
    const qsizetype textRoom = roomOf(length, 2, 2);
    p_.text.reserve(static_cast<qsizetype>(
        HugeRoomElements(static_cast<std::size_t>(textRoom + kSpare), sizeof(QChar))));
    p_.text.resize(p_.text.capacity());
    AdviseHugePages(p_.text.constData(), static_cast<std::size_t>(p_.text.capacity()) * 2);
    // While the parse waits for the pieces of a large text, its room is made ready: the text
    // takes about one character a byte. A whole text is parsed at once, and the parse would only
    // race the thread for the pages, as it would past the room's first part.
    if (stream_ && stream_->inPieces && length >= kPrepareAhead)
        prepared_ =
            prepareAhead(p_.text.data(),
                         static_cast<std::size_t>(std::min({length, textRoom, kPreparedMost})) * 2);
    reserveEnds(length);
    textBegin_ = reinterpret_cast<char16_t*>(p_.text.data());
    textEnd_ = textBegin_;
    textLimit_ = textBegin_ + textRoom;
    if (stream_)
        stream_->room = {p_.text.constData(), p_.cellEnds.data(), p_.rowEnds.data(), p_.colSize,
                         nullptr};
}

void clsCSV::Parser::reserveEnds(qsizetype length) {
    // Every byte ends at most one cell and one row.
    const auto room = static_cast<size_t>(roomOf(length, 1, 4));
    p_.cellEnds.reserve(room);
    p_.rowEnds.reserve(room);
}

void clsCSV::Parser::tooLarge() {
    throw vb::VbError::standard(vb::err::OutOfMemory, kSource);
}

void clsCSV::Parser::put(char16_t c) {
    // The room holds twice the text's bytes: full only past the table's limit.
    if (textEnd_ >= textLimit_)
        tooLarge();
    *textEnd_++ = c;
}

bool clsCSV::Parser::roomFor(std::int64_t cells) const {
    // The cells' ends, the rows' ends, and the text: within the limit, the room taken at first
    // is never outgrown, so the readers' pointers into it stay good.
    const std::int64_t used =
        (textSize() + cells) * 2 +
        (std::int64_t(p_.cellEnds.size() + p_.rowEnds.size()) + 1 + cells) * 4;
    return used <= kMaxTableBytes;
}

void clsCSV::Parser::endCell() {
    if (!roomFor(0))
        tooLarge();
    p_.cellEnds.push_back(static_cast<std::uint32_t>(textSize()));
}

void clsCSV::Parser::endRow() {
    // A row whose one cell is empty stores nothing.
    auto& cells = p_.cellEnds;
    cols_ = std::max(cols_, static_cast<std::int32_t>(cells.size() - rowFirstCell_));
    if (cells.size() == rowFirstCell_ + 1 &&
        (rowFirstCell_ == 0 ? textStart_ : cells[rowFirstCell_ - 1]) == cells.back())
        cells.pop_back();
    p_.rowEnds.push_back(static_cast<std::uint32_t>(cells.size()));
    rowFirstCell_ = cells.size();
    // Rows are handed over some at a time: the count the readers wait on is not written at
    // every row.
    if (stream_ && p_.rowEnds.size() - published_ >= kPublishRows)
        publish();
}

void clsCSV::Parser::publish(bool pausing) {
    published_ = p_.rowEnds.size() + partRows_;
    stream_->publish(published_, pausing);
}

template <bool EndCells>
qsizetype clsCSV::Parser::copyPlain(const std::uint8_t* src, qsizetype i, qsizetype n) {
#if defined(__SSE2__)
    // Sixteen bytes are widened and stored whole; the text then ends before the first byte that
    // is no plain ASCII: a quote, a line end, a high byte, and, unless cells are ended here, a
    // separator. Where they are, each separator before that byte ends a cell and stays in the
    // text. A code that matches nothing is looked for as 0x80, which the high-bit test finds
    // anyway.
    const __m128i quote = _mm_set1_epi8(static_cast<char>(quote_ >= 0 ? quote_ : 0x80));
    const __m128i separator = _mm_set1_epi8(static_cast<char>(separator_ >= 0 ? separator_ : 0x80));
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    while (n - i >= 16 && textLimit_ - textEnd_ >= 16 && (!EndCells || roomFor(16))) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i separators = _mm_cmpeq_epi8(v, separator);
        __m128i special = _mm_or_si128(_mm_cmpeq_epi8(v, quote),
                                       _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
        if (!EndCells)
            special = _mm_or_si128(special, separators);
        const auto stop = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(special, v)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(textEnd_), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(textEnd_ + 8), _mm_unpackhi_epi8(v, zero));
        const int plain = stop ? std::countr_zero(stop) : 16;
        if (EndCells) {
            auto ends = static_cast<unsigned>(_mm_movemask_epi8(separators)) & ((1u << plain) - 1);
            const auto base = static_cast<std::uint32_t>(textEnd_ - textBegin_);
            while (ends) {
                p_.cellEnds.push_back(base + static_cast<std::uint32_t>(std::countr_zero(ends)));
                ++j_;
                ends &= ends - 1;
            }
        }
        textEnd_ += plain;
        i += plain;
        if (stop)
            return i;
    }
#endif
    while (i < n && textEnd_ < textLimit_ && kind_[src[i]] == Plain)
        *textEnd_++ = src[i++];
    return i;
}

qsizetype clsCSV::Parser::Parse(const std::uint8_t* src, qsizetype n, bool last) {
    const qsizetype taken = parse(src, n, last);
    if (stream_ && p_.rowEnds.size() > published_)
        publish(true);
    return taken;
}

qsizetype clsCSV::Parser::parse(const std::uint8_t* src, qsizetype n, bool last) {
    qsizetype i = 0;
    while (i < n) {
        if (state_ != State::QuoteSeen) {
            i = state_ == State::Outside ? copyPlain<true>(src, i, n) : copyPlain<false>(src, i, n);
            if (i >= n)
                break;
        }
        const std::uint8_t b = src[i];
        const Kind what = kind_[b];
        if (what <= Lead) {
            if (state_ == State::QuoteSeen) {
                // The quote that was seen is kept, and so is this character.
                put(static_cast<char16_t>(quote_));
                state_ = State::Quoted;
                continue;
            }
            if (what == Plain) {
                put(b); // the text's room is full: raises
                continue;
            }
            qsizetype length = 1;
            if (what == Lead) {
                if (i + 1 < n)
                    length = isTrail(src[i + 1]) ? 2 : 1;
                else if (!last)
                    return i; // its trail byte may begin the next piece
            }
            if (textLimit_ - textEnd_ < length)
                tooLarge();
            textEnd_ = vb::cp932::DecodeInto(
                textEnd_, QByteArrayView(reinterpret_cast<const char*>(src + i), length));
            i += length;
            continue;
        }
        if (what == Quote) {
            if (state_ == State::Outside) {
                state_ = State::Quoted;
            } else if (state_ == State::Quoted) {
                state_ = State::QuoteSeen;
            } else {
                put(static_cast<char16_t>(quote_));
                state_ = State::Quoted;
            }
            ++i;
            continue;
        }
        if (what == Separator) {
            if (state_ == State::Quoted) {
                put(static_cast<char16_t>(separator_));
            } else {
                endCell();
                ++j_;
                state_ = State::Outside;
                put(static_cast<char16_t>(separator_)); // kept between the cells
            }
            ++i;
            continue;
        }
        // A line end: CR LF counts as one, LF CR as two.
        qsizetype lastByte = i;
        if (b == '\r') {
            if (i + 1 < n)
                lastByte = src[i + 1] == '\n' ? i + 1 : i;
            else if (!last)
                return i; // a line feed may begin the next piece
        }
        if (state_ == State::Quoted) {
            put(u'\r');
            put(u'\n');
        } else {
            endCell();
            endRow();
            if (progress)
                progress(total, static_cast<std::int32_t>(
                                    std::min<qsizetype>(offset_ + lastByte + 1, INT32_MAX)));
            j_ = 0;
            state_ = State::Outside;
        }
        i = lastByte + 1;
    }
    offset_ += n;
    return n;
}

qsizetype clsCSV::Parser::ParseWhole(const std::uint8_t* src, qsizetype n) {
    // The second half begins after a line feed. Whether that ends a row, not a line inside a
    // quoted cell, is known once the first half is parsed; until then the second half is parsed
    // as if it did, and where it did not, it is parsed again in turn. A text that could outgrow
    // the table's limit is parsed in one piece, so that the limit stops it where it would anyway.
    const void* feed = stream_ && n >= splitFrom.load(std::memory_order_relaxed) &&
                               n <= kMaxTableBytes / 12 && textLimit_ - textBegin_ >= 2 * n + 1
                           ? std::memchr(src + n / 2, '\n', static_cast<size_t>(n - n / 2))
                           : nullptr;
    const qsizetype split = feed ? static_cast<const std::uint8_t*>(feed) - src + 1 : n;
    if (split >= n)
        return Parse(src, n, false);
    // The first half's text takes at most two characters a byte; the second's begins after it,
    // so that the two are written where they will be read, with no copy.
    const qsizetype at = 2 * split + 1;
    Packed rest;
    Parser second(rest, *this, at);
    bool parsed = false;
    const kept::Job aside = kept::TryRun([&] {
        try {
            second.reserveEnds(n - split);
            second.Parse(src + split, n - split, true);
            std::int32_t cols = 1;
            qsizetype length = 0;
            second.Finish(cols, length, false);
            parsed = true;
        } catch (...) {
            // Parsed again in turn, where its error is raised as it would be.
        }
    });
    if (!aside)
        return Parse(src, n, false);
    // The second half is waited for however this one ends: it writes into this parse's room.
    struct Waiting {
        const kept::Job& job;
        ~Waiting() { job.Wait(); }
    } waiting{aside};
    char16_t* const limit = textLimit_;
    textLimit_ = textBegin_ + at;
    const qsizetype taken = Parse(src, split, false);
    aside.Wait();
    textLimit_ = limit;
    if (!parsed || taken != split || state_ != State::Outside)
        return taken < split ? taken : split + Parse(src + split, n - split, false);
    // The second half's rows follow this one's, their ends where it left them and its text
    // after the gap; the readers learn where before they learn of the rows.
    stream_->gap = {static_cast<std::uint32_t>(textSize()), second.textStart_};
    stream_->part = std::move(rest);
    partRows_ = stream_->part.rowEnds.size();
    joined_ = true;
    textEnd_ = second.textEnd_;
    cols_ = std::max(cols_, second.cols_);
    stream_->partRow.store(static_cast<std::uint32_t>(p_.rowEnds.size()),
                           std::memory_order_release);
    publish();
    return n;
}

void clsCSV::Parser::Finish(std::int32_t& cols, qsizetype& textLength, bool whole) {
    if (joined_) {
        // The second half, parsed aside, has ended the text.
        cols = cols_;
        textLength = static_cast<qsizetype>(textSize());
        return;
    }
    // At the end of the text an empty last cell is not stored, nor the separator before it; its
    // row exists only when an earlier cell of it was.
    const std::uint32_t stored = p_.cellEnds.empty() ? textStart_ : p_.cellEnds.back();
    if (textSize() > std::int64_t(stored) + (j_ > 0 ? 1 : 0))
        endCell();
    else
        textEnd_ = textBegin_ + stored;
    if (p_.cellEnds.size() > rowFirstCell_)
        endRow();
    if (p_.rowEnds.empty() && whole)
        p_.rowEnds.push_back(0);
    if (stream_ && p_.rowEnds.size() > published_)
        publish();
    cols = cols_;
    textLength = static_cast<qsizetype>(textSize());
}

void clsCSV::joinPart(Packed& p, qsizetype& textLength, const Packed& part, Gap gap) {
    const std::uint32_t shift = gap.to - gap.from;
    QChar* text = p.text.data();
    std::memmove(text + gap.from, text + gap.to,
                 static_cast<size_t>(textLength - gap.to) * sizeof(QChar));
    textLength -= shift;
    const auto cellBase = static_cast<std::uint32_t>(p.cellEnds.size());
    p.cellEnds.reserve(p.cellEnds.size() + part.cellEnds.size());
    for (const std::uint32_t end : part.cellEnds)
        p.cellEnds.push_back(end - shift);
    p.rowEnds.reserve(p.rowEnds.size() + part.rowEnds.size());
    for (const std::uint32_t end : part.rowEnds)
        p.rowEnds.push_back(end + cellBase);
}

void clsCSV::finishParse(Packed& p, qsizetype textLength) {
    p.text.truncate(textLength);
    // The room taken at first counted every byte as up to two characters, a cell and a row;
    // give back what is far more than was used. Each block is fitted where it lies, not copied.
    if (p.text.capacity() > p.text.size() + p.text.size() / 4 + 1024)
        p.text.squeeze();
    for (auto* ends : {&p.cellEnds, &p.rowEnds})
        if (ends->capacity() > ends->size() + ends->size() / 4 + 256)
            ends->shrink_to_fit();
}

void clsCSV::LoadFromBytes(QByteArrayView data) {
    Clear();
    Packed p;
    p.colSize = defColSize_;
    std::int32_t cols = 1;
    qsizetype textLength = 0;
    const auto total = static_cast<std::int32_t>(std::min<qsizetype>(data.size(), INT32_MAX));
    {
        Parser parser(p, quoteCode_, separateCode_, nullptr);
        parser.progress = ParseProgress;
        parser.total = total;
        parser.Reserve(data.size());
        parser.Parse(reinterpret_cast<const std::uint8_t*>(data.data()), data.size(), true);
        parser.Finish(cols, textLength);
    }
    finishParse(p, textLength);
    packed_ = std::move(p);
    colS_ = cols;
    if (ParseProgress)
        ParseProgress(total, total);
}

void clsCSV::Parser::Feed::Length(qsizetype bytes) {
    if (length_ >= 0)
        return;
    length_ = std::max<qsizetype>(bytes, 0);
    parser_.Reserve(length_);
}

void clsCSV::Parser::Feed::Add(QByteArrayView piece) {
    Length(0);
    if (piece.size() > length_ - given_)
        vb::raise(vb::err::SubscriptOutOfRange, kSource); // more than the length given
    const bool whole = given_ == 0 && piece.size() == length_;
    given_ += piece.size();
    const auto* src = reinterpret_cast<const std::uint8_t*>(piece.data());
    qsizetype n = piece.size();
    if (whole) {
        const qsizetype taken = parser_.ParseWhole(src, n);
        if (taken < n)
            held_ = src[taken];
        return;
    }
    if (held_ && n > 0) {
        const std::uint8_t pair[2] = {*held_, src[0]};
        held_.reset();
        // The held byte is taken now; the first of the piece perhaps too.
        const qsizetype taken = parser_.Parse(pair, 2, false);
        src += taken - 1;
        n -= taken - 1;
    }
    const qsizetype taken = parser_.Parse(src, n, false);
    if (taken < n)
        held_ = src[taken];
}

void clsCSV::Parser::Feed::End() {
    Length(0);
    if (held_)
        parser_.Parse(&*held_, 1, true);
}

qsizetype clsCSV::SplitFrom() {
    return splitFrom.load(std::memory_order_relaxed);
}

void clsCSV::SplitFrom(qsizetype bytes) {
    splitFrom.store(std::max<qsizetype>(bytes, 1), std::memory_order_relaxed);
}

void clsCSV::LoadInBackground(std::function<void(TextFeed&)> source) {
    loadInBackground(std::move(source), true);
}

void clsCSV::loadInBackground(std::function<void(TextFeed&)> source, bool inPieces) {
    Clear();
    // A large table whose parse has ended is freed on another thread when its last copy goes:
    // giving its room back to the system takes longer than reading thousands of its rows, and
    // the reader is done with it. Any other is freed at once, its parse stopped first.
    const auto drop = [](Stream* stream) {
        if ((stream->state.load(std::memory_order_acquire) & Stream::kDone) &&
            stream->textLength >= kFreeAside && kept::TryRun([stream] { delete stream; }))
            return;
        delete stream;
    };
    auto s = std::shared_ptr<Stream>(new Stream, drop);
    s->table.colSize = defColSize_;
    s->inPieces = inPieces;
    s->parse = kept::Run(
        [s = s.get(), source = std::move(source), quote = quoteCode_, separator = separateCode_] {
            try {
                Parser parser(s->table, quote, separator, s);
                Parser::Feed feed(parser);
                source(feed);
                feed.End();
                parser.Finish(s->cols, s->textLength);
            } catch (const Stopped&) {
            } catch (...) {
                s->error = std::current_exception();
            }
            s->end();
        });
    stream_ = std::move(s);
}

void clsCSV::LoadInBackground(std::shared_ptr<const FileText> file) {
    loadInBackground(
        [file = std::move(file)](TextFeed& feed) {
            feed.Length(file->Bytes().size());
            feed.Add(file->Bytes());
        },
        false);
}

void clsCSV::LoadInBackground(std::function<QByteArray()> source) {
    loadInBackground(
        [source = std::move(source)](TextFeed& feed) {
            const QByteArray bytes = source();
            feed.Length(bytes.size());
            feed.Add(bytes);
        },
        false);
}
