#include "core/clsCSV.h"

#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "core/vb/cp932.h"
#include "core/vb/like.h"
#include "core/vb/wrap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace {

const QString kSource = QStringLiteral("clsCSV");

// Files larger than this are refused rather than decoded into memory.
constexpr qint64 kMaxFileSize = qint64(1) << 30;

[[noreturn]] void rangeError() {
    throw vb::VbError(vb::vbObjectError + 1, kSource,
                      QStringLiteral("範囲外の値が入力されました"));
}

// The character of a one-byte code, or 0xFFFF (which no text of the code page holds) when the
// code is a lead byte or undefined.
char16_t codeChar(std::int32_t code) {
    return vb::cp932::CodeChar(static_cast<std::uint16_t>(code));
}

vb::VbError fileError(const QString& fileName, std::int32_t number, const QString& detail) {
    return vb::VbError(number, kSource,
                       vb::standardDescription(number) + QStringLiteral(" (") + fileName +
                           QStringLiteral(": ") + detail + u')');
}

// The run-time error number that best names why `fileName` could not be written.
std::int32_t writeErrorNumber(const QString& fileName) {
    const QFileInfo info(fileName);
    const QFileInfo folder(info.absolutePath());
    if (!folder.exists() || !folder.isDir())
        return vb::err::PathNotFound;
    if (info.isDir())
        return vb::err::PathFileAccess;
    if ((info.exists() && !info.isWritable()) || !folder.isWritable())
        return vb::err::PermissionDenied;
    return vb::err::PathFileAccess;
}

// Creates the folder of a file and its missing ancestors; failures are left to the file creation
// that follows.
void CreateFolderTree(const QString& fileName) {
    const QString folder = QFileInfo(fileName).absolutePath();
    if (!QFileInfo::exists(folder))
        QDir().mkpath(folder);
}

} // namespace

clsCSV::Row::Row(QString packed, std::vector<std::int32_t> ends, std::int64_t width)
    : packed_(std::move(packed)), ends_(std::move(ends)), isPacked_(true), width_(width) {}

QStringView clsCSV::Row::view(std::int64_t x) const {
    if (isPacked_) {
        if (x >= static_cast<std::int64_t>(ends_.size()))
            return {};
        const std::int32_t begin = x == 0 ? 0 : ends_[static_cast<size_t>(x) - 1];
        return QStringView(packed_).mid(begin, ends_[static_cast<size_t>(x)] - begin);
    }
    if (x >= static_cast<std::int64_t>(cells_.size()))
        return {};
    return cells_[static_cast<size_t>(x)];
}

QString clsCSV::Row::value(std::int64_t x) const {
    if (!isPacked_ && x < static_cast<std::int64_t>(cells_.size()))
        return cells_[static_cast<size_t>(x)]; // shared, not copied
    return view(x).toString();
}

void clsCSV::Row::unpack() {
    std::vector<QString> cells;
    cells.reserve(ends_.size());
    for (size_t i = 0; i < ends_.size(); ++i)
        cells.push_back(view(static_cast<std::int64_t>(i)).toString());
    cells_ = std::move(cells);
    packed_ = QString();
    ends_ = {};
    isPacked_ = false;
}

void clsCSV::Row::set(std::int64_t x, QString&& value) {
    if (isPacked_)
        unpack();
    if (x >= static_cast<std::int64_t>(cells_.size())) {
        if (value.isEmpty())
            return;
        cells_.resize(static_cast<size_t>(x) + 1);
    }
    cells_[static_cast<size_t>(x)] = std::move(value);
}

void clsCSV::Row::erase(std::int64_t from, std::int64_t to) {
    if (isPacked_)
        unpack();
    const auto stored = static_cast<std::int64_t>(cells_.size());
    if (from < stored)
        cells_.erase(cells_.begin() + from, cells_.begin() + std::min(to, stored));
    width_ -= to - from;
    if (width_ < 1) {
        cells_.clear();
        width_ = 1;
    }
}

clsCSV::clsCSV() { Clear(); }

void clsCSV::X(std::int32_t value) {
    if (value < 0)
        rangeError();
    x_ = value;
}

void clsCSV::Y(std::int32_t value) {
    if (value < 0)
        rangeError();
    y_ = value;
}

void clsCSV::QuoteCode(std::int32_t value) {
    if (value < 0 || value > 255)
        rangeError();
    quoteCode_ = value;
}

void clsCSV::SeparateCode(std::int32_t value) {
    if (value < 0 || value > 255)
        rangeError();
    separateCode_ = value;
}

void clsCSV::DefColSize(std::int32_t value) {
    if (value <= 0)
        rangeError();
    defColSize_ = value;
}

void clsCSV::Clear() {
    rows_.assign(1, Row());
    colS_ = 1;
    x_ = 0;
    y_ = 0;
}

void clsCSV::store(QString&& value, std::int32_t x, std::int32_t y) {
    if (static_cast<size_t>(y) >= rows_.size())
        rows_.resize(static_cast<size_t>(y) + 1);
    Row& row = rows_[static_cast<size_t>(y)];
    if (x >= row.size())
        row.widen(std::int64_t(x) + defColSize_);
    if (x + 1 > colS_)
        colS_ = x + 1;
    row.set(x, std::move(value));
}

bool clsCSV::SetValue(const QString& value, std::int32_t x, std::int32_t y) {
    if (x == -1)
        x = x_;
    if (y == -1)
        y = y_;
    if (x < 0 || y < 0)
        return false;
    store(QString(value), x, y);
    return true;
}

QString clsCSV::GetValue(std::int32_t x, std::int32_t y) const {
    if (x == -1)
        x = x_;
    if (y == -1)
        y = y_;
    if (x < 0 || y < 0 || static_cast<size_t>(y) >= rows_.size())
        return QString();
    return rows_[static_cast<size_t>(y)].value(x);
}

QStringView clsCSV::ValueView() const {
    if (static_cast<size_t>(y_) >= rows_.size())
        return {};
    return rows_[static_cast<size_t>(y_)].view(x_);
}

void clsCSV::Clip(const QStringList& cells) {
    for (qsizetype i = cells.size() - 1; i >= 0; --i)
        store(QString(cells[i]), static_cast<std::int32_t>(i), y_);
}

void clsCSV::InsertRows(std::int32_t y, std::int32_t count) {
    if (y < 0 || y >= Rows() || count <= 0)
        return;
    rows_.insert(rows_.begin() + y, static_cast<size_t>(count), Row());
    if (y_ >= y)
        y_ = static_cast<std::int32_t>(
            std::min<std::int64_t>(std::int64_t(y_) + count, std::numeric_limits<std::int32_t>::max()));
}

void clsCSV::DeleteRows(std::int32_t y, std::int32_t count) {
    if (y < 0 || y >= Rows() || count <= 0)
        return;
    if (y == 0 && count >= Rows()) {
        Clear();
        return;
    }
    const std::int32_t n = std::min(count, Rows() - y);
    rows_.erase(rows_.begin() + y, rows_.begin() + y + n);
    if (y_ > Rows() - 1)
        y_ = Rows() - 1;
}

void clsCSV::DeleteColumns(std::int32_t x, std::int32_t count) {
    if (x < 0 || x >= colS_ || count <= 0)
        return;
    if (x == 0 && count >= colS_) {
        Clear();
        return;
    }
    const std::int64_t end = std::int64_t(x) + count;
    for (Row& row : rows_) {
        if (x >= row.size())
            continue;
        // A short row that loses every cell keeps one empty cell, as every row does.
        row.erase(x, std::min<std::int64_t>(end, row.size()));
    }
    colS_ = end >= colS_ ? x : colS_ - count;
    if (x_ >= colS_)
        x_ = colS_ - 1;
}

clsCSV::Rect clsCSV::normalise(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                               std::int32_t y2) const {
    if (x2 == -1)
        x2 = colS_ - 1;
    if (y2 == -1)
        y2 = Rows() - 1;
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    x2 = std::min(x2, colS_ - 1);
    y2 = std::min(y2, Rows() - 1);
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    return {x1, y1, x2, y2};
}

namespace {

// Where the writer puts its text: a QString for Text and GetSelText, code page 932 bytes for the
// file. Both write through a raw pointer into storage that grows geometrically.
template <typename Container, typename Char>
class Sink {
public:
    Container take() {
        buf_.truncate(len_);
        return std::move(buf_);
    }

protected:
    Char* room(qsizetype n) {
        if (len_ + n > buf_.size())
            buf_.resize(std::max(len_ + n, buf_.size() * 2 + 4096));
        return reinterpret_cast<Char*>(buf_.data()) + len_;
    }
    void commit(Char* end) { len_ = end - reinterpret_cast<Char*>(buf_.data()); }

private:
    Container buf_;
    qsizetype len_ = 0;
};

class TextSink : public Sink<QString, char16_t> {
public:
    void put(QChar c) {
        char16_t* p = room(1);
        *p = c.unicode();
        commit(p + 1);
    }
    void put(QStringView text) {
        char16_t* p = room(text.size());
        std::memcpy(p, text.data(), static_cast<size_t>(text.size()) * sizeof(char16_t));
        commit(p + text.size());
    }
    void lineEnd() { put(QStringView(u"\r\n")); }
};

class BytesSink : public Sink<QByteArray, char> {
public:
    void put(QChar c) { put(QStringView(&c, 1)); }
    void put(QStringView text) { commit(vb::cp932::EncodeInto(room(text.size() * 2), text)); }
    void lineEnd() {
        char* p = room(2);
        p[0] = '\r';
        p[1] = '\n';
        commit(p + 2);
    }
};

} // namespace

// Writes, row by row, the cells x1..x2 (fewer where a row is shorter), separated, each row followed
// by CR LF. A cell holding the quote is quoted with its quotes doubled; one holding the separator
// or a line break is quoted; any other cell is written as it is.
template <typename Sink>
void clsCSV::writeRows(Sink& sink, const Rect& r) const {
    const QChar quote(codeChar(quoteCode_));
    const QChar separator(codeChar(separateCode_));
    for (std::int32_t y = r.y1; y <= r.y2; ++y) {
        const Row& row = rows_[static_cast<size_t>(y)];
        const std::int64_t last = std::min<std::int64_t>(r.x2, row.size() - 1);
        for (std::int64_t x = r.x1; x <= last; ++x) {
            if (x > r.x1)
                sink.put(separator);
            const QStringView cell = row.view(x);
            if (cell.isEmpty())
                continue;
            bool hasQuote = false;
            bool needsQuotes = false;
            for (QChar c : cell) {
                if (c == quote) {
                    hasQuote = true;
                    break;
                }
                if (c == separator || c == u'\r' || c == u'\n')
                    needsQuotes = true;
            }
            if (hasQuote) {
                sink.put(quote);
                qsizetype runStart = 0;
                for (qsizetype i = 0; i < cell.size(); ++i) {
                    if (cell[i] == quote) {
                        sink.put(cell.mid(runStart, i + 1 - runStart));
                        sink.put(quote);
                        runStart = i + 1;
                    }
                }
                sink.put(cell.mid(runStart));
                sink.put(quote);
            } else if (needsQuotes) {
                sink.put(quote);
                sink.put(cell);
                sink.put(quote);
            } else {
                sink.put(cell);
            }
        }
        sink.lineEnd();
    }
}

QString clsCSV::GetSelText(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                           std::int32_t y2) const {
    TextSink sink;
    writeRows(sink, normalise(x1, y1, x2, y2));
    return sink.take();
}

void clsCSV::Text(const QString& text) {
    // Parsing the code page bytes compares every character by its code, as the file does, and
    // turns what the code page cannot hold into "?".
    ParseBytes(vb::cp932::Encode(text));
}

// The parser reads the code page bytes once. Quote, separator, carriage return and line feed
// drive a three-state machine (outside, quoted, quote seen); a two-byte character is never taken
// apart, so its trail byte cannot pass for any of them. A quote opens quoting anywhere in a cell
// and is not kept; inside quotes a doubled quote is one quote and any line end becomes CR LF.
// Cells are gathered as bytes and decoded once each.
void clsCSV::ParseBytes(QByteArrayView data) {
    Clear();
    enum class State { Outside, Quoted, QuoteSeen };
    // Codes that are lead bytes or undefined stand for no character and never match.
    const int quote = codeChar(quoteCode_) != 0xFFFF ? quoteCode_ : -1;
    const int separator = codeChar(separateCode_) != 0xFFFF ? separateCode_ : -1;
    const qsizetype n = data.size();
    const auto total = static_cast<std::int32_t>(std::min<qsizetype>(n, INT32_MAX));
    const auto* src = reinterpret_cast<const std::uint8_t*>(data.data());

    // Which bytes need a look: the four special ones and the lead bytes.
    std::array<std::uint8_t, 256> kind{};
    enum : std::uint8_t { Plain = 0, Lead, Quote, Separator, LineEnd };
    for (int b = 0; b < 256; ++b)
        if (vb::cp932::IsLeadByte(static_cast<std::uint8_t>(b)))
            kind[b] = Lead;
    kind['\r'] = LineEnd;
    kind['\n'] = LineEnd;
    if (separator >= 0)
        kind[separator] = Separator;
    if (quote >= 0)
        kind[quote] = Quote; // a quote that is also the separator acts as the quote

    // The record being read: its cells' texts end to end, where each ends, and its width.
    QString rowText;
    std::vector<std::int32_t> ends;
    std::int64_t width = 1;
    rows_.clear();

    State state = State::Outside;
    std::int32_t j = 0;
    qsizetype runStart = 0; // start of the plain bytes not yet added to the cell

    auto flush = [&](qsizetype end) {
        if (end > runStart)
            vb::cp932::AppendDecoded(rowText, QByteArrayView(src + runStart, end - runStart));
    };
    auto append = [&](int code) { rowText.append(QChar(codeChar(code))); };
    // Ends the cell at column j as SetValue would store it: widening, colS.
    auto endCell = [&] {
        ends.push_back(static_cast<std::int32_t>(rowText.size()));
        if (j >= width)
            width = std::int64_t(j) + defColSize_;
        colS_ = std::max(colS_, j + 1);
    };
    auto endRow = [&] {
        rows_.emplace_back(QString(rowText.constData(), rowText.size()), ends, width);
        rowText.resize(0);
        ends.clear();
        width = 1;
    };
    auto isTrail = [](std::uint8_t b) {
        return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
    };

    for (qsizetype i = 0; i < n; ++i) {
        if (state != State::QuoteSeen) {
            // Plain bytes and whole two-byte characters stay in the pending run.
            while (i < n) {
                const std::uint8_t what = kind[src[i]];
                if (what == Plain)
                    ++i;
                else if (what == Lead)
                    i += (i + 1 < n && isTrail(src[i + 1])) ? 2 : 1;
                else
                    break;
            }
            if (i >= n)
                break;
        }
        const std::uint8_t b = src[i];
        const std::uint8_t what = kind[b];
        if (what == Plain || what == Lead) {
            if (state == State::QuoteSeen) {
                // The quote that was seen is kept, and so is this character.
                append(quote);
                runStart = i;
                state = State::Quoted;
            }
            if (what == Lead && i + 1 < n && isTrail(src[i + 1]))
                ++i;
            continue;
        }
        flush(i);
        runStart = i + 1;
        if (what == Quote) {
            if (state == State::Outside) {
                state = State::Quoted;
            } else if (state == State::Quoted) {
                state = State::QuoteSeen;
            } else {
                append(quote);
                state = State::Quoted;
            }
        } else if (what == Separator) {
            if (state == State::Quoted) {
                append(separator);
            } else {
                endCell();
                ++j;
                state = State::Outside;
            }
        } else {
            // A line end: CR LF counts as one, LF CR as two.
            qsizetype last = i;
            if (b == '\r' && i + 1 < n && src[i + 1] == '\n')
                last = i + 1;
            if (state == State::Quoted) {
                rowText.append(QStringLiteral("\r\n"));
            } else {
                endCell();
                endRow();
                if (ParseProgress)
                    ParseProgress(total, static_cast<std::int32_t>(
                                             std::min<qsizetype>(last + 1, INT32_MAX)));
                j = 0;
                state = State::Outside;
            }
            i = last;
            runStart = i + 1;
        }
    }
    flush(n);
    // At the end of the text an empty last cell is not stored; its row exists only when an
    // earlier cell of it was.
    const bool lastCellStored = ends.empty() ? rowText.size() > 0
                                             : rowText.size() > ends.back();
    if (lastCellStored)
        endCell();
    if (!ends.empty())
        endRow();
    if (rows_.empty())
        rows_.emplace_back();
    if (ParseProgress)
        ParseProgress(total, total);
}

bool clsCSV::SaveToFile(const QString& fileName) const {
    CreateFolderTree(fileName);
    BytesSink sink;
    writeRows(sink, Rect{0, 0, std::numeric_limits<std::int32_t>::max(), Rows() - 1});
    const QByteArray bytes = sink.take();
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw fileError(fileName, writeErrorNumber(fileName), file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString detail = file.errorString();
        file.cancelWriting();
        throw fileError(fileName, vb::err::DiskFull, detail);
    }
    if (!file.commit())
        throw fileError(fileName, writeErrorNumber(fileName), file.errorString());
    return true;
}

bool clsCSV::LoadFromFile(const QString& fileName) {
    const QFileInfo info(fileName);
    // A name that begins with "." is no hidden file to skip: saving writes such names too.
    if (!info.exists() || !info.isFile())
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        const std::int32_t number =
            info.isReadable() ? vb::err::PathFileAccess : vb::err::PermissionDenied;
        throw fileError(fileName, number, file.errorString());
    }
    const qint64 size = file.size();
    if (size == 0) {
        file.close();
        vb::raise(vb::err::SubscriptOutOfRange, kSource);
    }
    if (size > kMaxFileSize) {
        file.close();
        throw fileError(fileName, vb::err::OutOfMemory, QStringLiteral("too large"));
    }
    if (uchar* mapped = file.map(0, size)) {
        ParseBytes(
            QByteArrayView(reinterpret_cast<const char*>(mapped), static_cast<qsizetype>(size)));
        file.unmap(mapped);
    } else {
        const QByteArray bytes = file.readAll();
        if (bytes.size() != size) {
            const QString detail = file.errorString();
            file.close();
            throw fileError(fileName, vb::err::PathFileAccess, detail);
        }
        ParseBytes(bytes);
    }
    file.close();
    return true;
}

std::int32_t clsCSV::SeekColumn(const QString& pattern, std::int32_t x, std::int32_t y,
                                bool backward) const {
    if (x == -1)
        x = x_;
    if (y == -1)
        y = y_;
    if (x < 0 || x >= colS_ || y < 0 || y >= Rows())
        return -1;
    const std::int32_t step = backward ? -1 : 1;
    for (std::int32_t row = y; row >= 0 && row < Rows(); row += step) {
        const Row& cells = rows_[static_cast<size_t>(row)];
        if (x < cells.size() && vb::Like(cells.view(x), pattern))
            return row;
    }
    return -1;
}

double clsCSV::Sum(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) const {
    const Rect r = normalise(x1, y1, x2, y2);
    double sum = 0;
    for (std::int32_t y = r.y1; y <= r.y2; ++y) {
        const Row& row = rows_[static_cast<size_t>(y)];
        const std::int64_t last = std::min<std::int64_t>(r.x2, row.size() - 1);
        for (std::int64_t x = r.x1; x <= last; ++x)
            if (const auto v = vb::ParseNumber(row.view(x)))
                sum += *v;
    }
    return sum;
}

double clsCSV::Ave(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) const {
    const Rect r = normalise(x1, y1, x2, y2);
    double sum = 0;
    std::int64_t count = 0;
    for (std::int32_t y = r.y1; y <= r.y2; ++y) {
        const Row& row = rows_[static_cast<size_t>(y)];
        const std::int64_t last = std::min<std::int64_t>(r.x2, row.size() - 1);
        for (std::int64_t x = r.x1; x <= last; ++x)
            if (const auto v = vb::ParseNumber(row.view(x))) {
                sum += *v;
                ++count;
            }
    }
    return count ? sum / static_cast<double>(count) : 0.0;
}

std::int32_t clsCSV::Count(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                           const QString& pattern) const {
    const Rect r = normalise(x1, y1, x2, y2);
    std::int32_t count = 0;
    for (std::int32_t y = r.y1; y <= r.y2; ++y) {
        const Row& row = rows_[static_cast<size_t>(y)];
        const std::int64_t last = std::min<std::int64_t>(r.x2, row.size() - 1);
        for (std::int64_t x = r.x1; x <= last; ++x)
            if (vb::Like(row.view(x), pattern))
                ++count;
        // Missing cells at the end of a short row are empty cells too.
        if (pattern.isEmpty() && r.x2 > last)
            count += static_cast<std::int32_t>(r.x2 - std::max<std::int64_t>(last, r.x1 - 1));
    }
    return count;
}

void clsCSV::Up() {
    if (y_ > 0)
        --y_;
}

void clsCSV::Down() { Y(vb::AddWrap(y_, 1)); }

void clsCSV::Right() { X(vb::AddWrap(x_, 1)); }

void clsCSV::Left() {
    if (x_ > 0)
        --x_;
}

void clsCSV::CrLf() {
    x_ = 0;
    Down();
}

void clsCSV::SetPosition(std::int32_t x, std::int32_t y) {
    X(x);
    Y(y);
}

void clsCSV::MovePosition(std::int32_t stepX, std::int32_t stepY) {
    auto moved = [](std::int32_t value, std::int32_t step) {
        const std::int64_t sum = std::int64_t(value) + step;
        if (sum > std::numeric_limits<std::int32_t>::max())
            return std::numeric_limits<std::int32_t>::max();
        return sum < 0 ? 0 : static_cast<std::int32_t>(sum);
    };
    x_ = moved(x_, stepX);
    y_ = moved(y_, stepY);
}
