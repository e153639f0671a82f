#include "core/clsCSV.h"

#include "core/HugePages.h"
#include "core/WholeFile.h"
#include "core/clsCSVParser.h"
#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "core/vb/cp932.h"
#include "core/vb/like.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <new>

namespace {

const QString kSource = QStringLiteral("clsCSV");

// Files larger than this are refused rather than decoded into memory.
constexpr qint64 kMaxFileSize = qint64(1) << 30;

[[noreturn]] void rangeError() {
    throw vb::VbError(vb::vbObjectError + 1, kSource, QStringLiteral("範囲外の値が入力されました"));
}

// The character of a one-byte code, or 0xFFFF (which no text of the code page holds) when the
// code is a lead byte or undefined.
char16_t codeChar(std::int32_t code) {
    return vb::cp932::CodeChar(static_cast<std::uint16_t>(code));
}

// Creates the folder of a file and its missing ancestors; failures are left to the file creation
// that follows.
void CreateFolderTree(const QString& fileName) {
    const QString folder = QFileInfo(fileName).absolutePath();
    if (!QFileInfo::exists(folder))
        QDir().mkpath(folder);
}

} // namespace

inline clsCSV::Layout clsCSV::layout() const {
    // The room of a background parse never moves; the header of its table, which the parse
    // writes at every cell, is not read while it runs.
    if (stream_) {
        Layout room = stream_->room;
        room.partRow = stream_->partRow.load(std::memory_order_acquire);
        if (room.partRow != kNoPart) {
            room.partBegin = stream_->gap.to;
            room.partCellEnds = stream_->part.cellEnds.data();
            room.partRowEnds = stream_->part.rowEnds.data();
        }
        return room;
    }
    const Packed& p = packed_;
    return {p.text.constData(), p.cellEnds.data(), p.rowEnds.data(), p.colSize,
            p.widths.empty() ? nullptr : p.widths.data()};
}

inline bool clsCSV::hasRow(std::int32_t y) const {
    if (stream_) {
        if (static_cast<std::uint32_t>(y) < streamRows_)
            return true;
        streamRows_ = stream_->waitRow(y);
        if (static_cast<std::uint32_t>(y) < streamRows_)
            return true;
    }
    return y < Rows();
}

void clsCSV::settle() const {
    // A background parse is started by a change of the table, so the table is no constant.
    auto& self = const_cast<clsCSV&>(*this);
    cache_.y = -1; // the table's room is fitted to it
    const std::shared_ptr<Stream> s = std::move(self.stream_);
    s->waitEnd();
    s->parse.Wait();
    if (s->error) {
        self.Clear();
        std::rethrow_exception(s->error);
    }
    self.packed_ = s.use_count() == 1 ? std::move(s->table) : s->table;
    qsizetype textLength = s->textLength;
    if (s->partRow.load(std::memory_order_relaxed) != kNoPart)
        joinPart(self.packed_, textLength, s->part, s->gap);
    finishParse(self.packed_, textLength);
    self.colS_ = s->cols;
}

void clsCSV::CheckParse() const {
    if (!stream_)
        return;
    stream_->waitEnd();
    if (stream_->error)
        settle();
}

namespace {

// Bytes from which the ends of cells or rows lie in a mapping of their own.
constexpr std::size_t kMapEndsFrom = std::size_t{1} << 20;

std::size_t roundUp(std::size_t bytes, std::size_t unit) {
    return (bytes + unit - 1) / unit * unit;
}

} // namespace

clsCSV::Ends::Ends(const Ends& other) {
    if (other.size_ == 0)
        return;
    resizeRoom(other.size_, true);
    std::memcpy(p_, other.p_, other.size_ * sizeof(std::uint32_t));
    size_ = other.size_;
}

clsCSV::Ends::~Ends() {
    resizeRoom(0);
}

void clsCSV::Ends::reserve(std::size_t n) {
    if (n > capacity_)
        resizeRoom(n);
}

void clsCSV::Ends::shrink_to_fit() {
    if (capacity_ > size_)
        resizeRoom(size_, true);
}

void clsCSV::Ends::resizeRoom(std::size_t n, bool fit) {
    constexpr std::size_t kHuge = std::size_t{2} << 20;
    constexpr std::size_t kPage = 4096;
    const std::size_t bytes = n * sizeof(std::uint32_t);
    // A room that grows is mapped in whole huge pages, which the system places on their
    // boundary; one fitted keeps only the pages it uses.
    const std::size_t length = bytes < kMapEndsFrom ? 0 : roundUp(bytes, fit ? kPage : kHuge);
    void* room = nullptr;
    if (length > 0 && mapped_ > 0) {
        room = mremap(p_, mapped_, length, MREMAP_MAYMOVE);
        if (room == MAP_FAILED)
            throw std::bad_alloc();
    } else if (length > 0) {
        room = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (room == MAP_FAILED)
            throw std::bad_alloc();
        // Nothing of it is written yet: every huge page of it can be taken whole.
        madvise(room, length, MADV_HUGEPAGE);
    } else if (n > 0 && mapped_ == 0) {
        room = std::realloc(p_, bytes);
        if (!room)
            throw std::bad_alloc();
    } else if (n > 0) {
        room = std::malloc(bytes);
        if (!room)
            throw std::bad_alloc();
    }
    // What the room held moves over where the system has not moved it.
    const bool moved = (length > 0) != (mapped_ > 0);
    if (moved && room && p_)
        std::memcpy(room, p_, std::min(size_, n) * sizeof(std::uint32_t));
    if (moved || n == 0) {
        if (mapped_ > 0)
            munmap(p_, mapped_);
        else if (!room || length > 0)
            std::free(p_);
    }
    MappedRoomBytes.fetch_add(static_cast<std::int64_t>(length) -
                                  static_cast<std::int64_t>(mapped_),
                              std::memory_order_relaxed);
    p_ = static_cast<std::uint32_t*>(room);
    mapped_ = length;
    capacity_ = length > 0 ? length / sizeof(std::uint32_t) : n;
    size_ = std::min(size_, capacity_);
}

clsCSV::Row::Row(QString text, std::vector<std::uint32_t> ends, std::int64_t width)
    : text_(std::move(text)), ends_(std::move(ends)), width_(width) {}

clsCSV::RowView clsCSV::Row::view() const {
    return {text_.constData(), ends_.data(), 0, static_cast<std::int64_t>(ends_.size()), width_, 0};
}

void clsCSV::Row::set(std::int64_t x, QStringView value) {
    const auto stored = static_cast<std::int64_t>(ends_.size());
    if (x >= stored) {
        if (value.isEmpty())
            return;
        ends_.resize(static_cast<size_t>(x), static_cast<std::uint32_t>(text_.size()));
        text_.append(value);
        ends_.push_back(static_cast<std::uint32_t>(text_.size()));
        return;
    }
    const std::uint32_t start = x == 0 ? 0 : ends_[static_cast<size_t>(x) - 1];
    const std::uint32_t length = ends_[static_cast<size_t>(x)] - start;
    text_.replace(start, length, value.data(), value.size());
    const auto delta = static_cast<std::uint32_t>(value.size()) - length; // wraps, as it should
    for (size_t i = static_cast<size_t>(x); i < ends_.size(); ++i)
        ends_[i] += delta;
}

void clsCSV::Row::erase(std::int64_t from, std::int64_t to) {
    const auto stored = static_cast<std::int64_t>(ends_.size());
    if (from < stored) {
        const std::int64_t last = std::min(to, stored);
        const std::uint32_t start = from == 0 ? 0 : ends_[static_cast<size_t>(from) - 1];
        const std::uint32_t length = ends_[static_cast<size_t>(last) - 1] - start;
        text_.remove(start, length);
        ends_.erase(ends_.begin() + from, ends_.begin() + last);
        for (size_t i = static_cast<size_t>(from); i < ends_.size(); ++i)
            ends_[i] -= length;
    }
    width_ -= to - from;
    if (width_ < 1) {
        text_.clear();
        ends_.clear();
        width_ = 1;
    }
}

clsCSV::clsCSV() {
    Clear();
}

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
    cache_.y = -1;
    stream_.reset();
    streamRows_ = 0;
    packed_ = Packed();
    packed_.rowEnds.push_back(0);
    packed_.widths.push_back(1);
    isPacked_ = true;
    rows_ = {};
    colS_ = 1;
    x_ = 0;
    y_ = 0;
}

clsCSV::RowView clsCSV::row(std::int32_t y) const {
    if (!isPacked_)
        return rows_[static_cast<size_t>(y)].view();
    const Layout t = layout();
    const bool second = static_cast<std::uint32_t>(y) >= t.partRow;
    const std::uint32_t* ends = second ? t.partRowEnds : t.rowEnds;
    const std::uint32_t* cells = second ? t.partCellEnds : t.cellEnds;
    const auto r = static_cast<size_t>(second ? static_cast<std::uint32_t>(y) - t.partRow : y);
    const std::uint32_t first = r == 0 ? 0 : ends[r - 1];
    const std::int64_t stored = ends[r] - first;
    // Without held widths, the width SetValue gave the row while the parser stored its cells
    // from the left.
    const std::int64_t d = t.colSize;
    const std::int64_t width = t.widths      ? t.widths[static_cast<size_t>(y)]
                               : stored <= 1 ? 1
                                             : 1 + (stored - 1 + d - 1) / d * d;
    const std::uint32_t begin = first != 0 ? cells[first - 1] : second ? t.partBegin : 0;
    return {t.text, cells + first, begin, stored, width, 1};
}

void clsCSV::unpack() {
    if (!isPacked_)
        return;
    cache_.y = -1;
    std::vector<Row> rows;
    rows.reserve(packed_.rowEnds.size());
    for (std::int32_t y = 0; y < Rows(); ++y) {
        // The row's cells end to end, without the separators between them.
        const RowView v = row(y);
        const std::uint32_t end = v.stored ? v.ends[v.stored - 1] : v.begin;
        QString text;
        text.reserve(static_cast<qsizetype>(end - v.begin));
        std::vector<std::uint32_t> ends(static_cast<size_t>(v.stored));
        for (std::int64_t x = 0; x < v.stored; ++x) {
            text.append(v.cell(x));
            ends[static_cast<size_t>(x)] = static_cast<std::uint32_t>(text.size());
        }
        rows.emplace_back(std::move(text), std::move(ends), v.width);
    }
    rows_ = std::move(rows);
    packed_ = Packed();
    isPacked_ = false;
}

clsCSV::Row& clsCSV::editRow(std::int32_t y) {
    unpack();
    if (static_cast<size_t>(y) >= rows_.size())
        rows_.resize(static_cast<size_t>(y) + 1);
    return rows_[static_cast<size_t>(y)];
}

void clsCSV::storeAtEnd(QStringView value, std::int32_t x, std::int32_t y) {
    cache_.y = -1;
    Packed& p = packed_;
    if (p.widths.empty()) {
        std::vector<std::int64_t> widths(p.rowEnds.size());
        for (std::int32_t r = 0; r < Rows(); ++r)
            widths[static_cast<size_t>(r)] = row(r).width;
        p.widths = std::move(widths);
    }
    while (y >= Rows()) {
        RoomFor(p.widths, p.widths.size() + 1);
        p.rowEnds.push_back(p.rowEnds.empty() ? 0 : p.rowEnds.back());
        p.widths.push_back(1);
    }
    if (x >= p.widths.back())
        p.widths.back() = std::int64_t(x) + defColSize_;
    if (x + 1 > colS_)
        colS_ = x + 1;
    const size_t first = p.rowEnds.size() < 2 ? 0 : p.rowEnds[p.rowEnds.size() - 2];
    const size_t at = first + static_cast<size_t>(x);
    if (at >= p.cellEnds.size()) {
        if (value.isEmpty())
            return;
        const QChar separator(separateCode_ == 44 ? u',' : codeChar(separateCode_));
        if (at == p.cellEnds.size()) {
            // The next cell, as writers write: its separator and text in one step.
            const bool separated = at > first;
            const qsizetype end = p.text.size();
            RoomFor(p.text, static_cast<std::size_t>(end + 1 + value.size()));
            p.text.resize(end + (separated ? 1 : 0) + value.size());
            QChar* out = p.text.data() + end;
            if (separated)
                *out++ = separator;
            std::memcpy(out, value.data(), static_cast<size_t>(value.size()) * sizeof(QChar));
            p.cellEnds.push_back(static_cast<std::uint32_t>(p.text.size()));
            p.rowEnds.back() = static_cast<std::uint32_t>(p.cellEnds.size());
            return;
        }
        // The empty cells before it, then the cell, each after a separator but the row's first.
        const size_t stored = p.cellEnds.size();
        RoomFor(p.text, static_cast<std::size_t>(p.text.size() + value.size()) + at + 1 - stored);
        for (size_t cell = stored; cell <= at; ++cell) {
            if (cell > first)
                p.text.append(separator);
            if (cell == at)
                p.text.append(value);
            p.cellEnds.push_back(static_cast<std::uint32_t>(p.text.size()));
        }
        p.rowEnds.back() = static_cast<std::uint32_t>(p.cellEnds.size());
        return;
    }
    // A cell of the last row written again: only the cells after it move.
    const std::uint32_t start = at == 0 ? 0 : p.cellEnds[at - 1] + (at == first ? 0 : 1);
    const std::uint32_t length = p.cellEnds[at] - start;
    p.text.replace(start, length, value.data(), value.size());
    const auto delta = static_cast<std::uint32_t>(value.size()) - length; // wraps, as it should
    for (size_t i = at; i < p.cellEnds.size(); ++i)
        p.cellEnds[i] += delta;
}

void clsCSV::store(QStringView value, std::int32_t x, std::int32_t y) {
    if (isPacked_ && y >= Rows() - 1) {
        storeAtEnd(value, x, y);
        return;
    }
    Row& row = editRow(y);
    if (x >= row.size())
        row.widen(std::int64_t(x) + defColSize_);
    if (x + 1 > colS_)
        colS_ = x + 1;
    row.set(x, value);
}

bool clsCSV::SetValue(const QString& value, std::int32_t x, std::int32_t y) {
    if (x == -1)
        x = x_;
    if (y == -1)
        y = y_;
    if (x < 0 || y < 0)
        return false;
    store(value, x, y);
    return true;
}

QString clsCSV::GetValue(std::int32_t x, std::int32_t y) const {
    if (x == -1)
        x = x_;
    if (y == -1)
        y = y_;
    if (x < 0 || y < 0 || !hasRow(y))
        return QString();
    return (y == cache_.y ? cache_.view : row(y)).cell(x).toString();
}

QStringView clsCSV::valueViewOfRow() const {
    if (!hasRow(y_))
        return {};
    if (!isPacked_)
        return row(y_).cell(x_);
    cache_.view = row(y_);
    cache_.y = y_;
    readAhead();
    return cache_.view.cell(x_);
}

void clsCSV::readAhead() const {
    // A table read row by row in a file's order reads text that a parse has just written,
    // mostly on another processor: it comes from farther than the processor's own cache, and
    // does so line by line among the reader's other work unless asked for ahead. The lines are
    // asked for again with each row, as the parse may have written them since.
    constexpr std::size_t kTextAhead = 1024;
    constexpr std::size_t kEndsAhead = 256;
    constexpr std::size_t kLine = 64;
    const RowView& v = cache_.view;
    // Addresses past the table's room may be asked for: a hint never faults.
    const auto text =
        reinterpret_cast<std::uintptr_t>(v.text + (v.stored > 0 ? v.ends[v.stored - 1] : v.begin));
    const auto ends = reinterpret_cast<std::uintptr_t>(v.ends + v.stored);
    for (std::size_t i = 0; i < kTextAhead; i += kLine)
        __builtin_prefetch(reinterpret_cast<const void*>(text + i));
    for (std::size_t i = 0; i < kEndsAhead; i += kLine)
        __builtin_prefetch(reinterpret_cast<const void*>(ends + i));
}

clsCSV::CellRun::CellRun(std::span<const QString> texts) {
    ends_.reserve(texts.size());
    for (const QString& text : texts) {
        if (!ends_.empty())
            text_ += u',';
        text_ += text;
        ends_.push_back(static_cast<std::uint32_t>(text_.size()));
    }
}

QStringView clsCSV::CellRun::cell(std::size_t i) const {
    const std::uint32_t start = i == 0 ? 0 : ends_[i - 1] + 1;
    return QStringView(text_).sliced(start, ends_[i] - start);
}

void clsCSV::PutCells(const CellRun& texts) {
    const std::size_t n = texts.size();
    if (n == 0)
        return;
    store(texts.cell(0), x_, y_);
    // Appending to a written last row (the writers' case) takes the rest whole: the run's text
    // with the table's separator, and its cell ends. Trailing empty cells are left unstored, as
    // single writes leave them.
    Packed& p = packed_;
    const std::size_t first = !isPacked_ || p.rowEnds.empty()
                                  ? 0
                                  : (p.rowEnds.size() < 2 ? 0 : p.rowEnds[p.rowEnds.size() - 2]);
    const bool appending = isPacked_ && y_ == Rows() - 1 && !p.widths.empty() &&
                           first + static_cast<std::size_t>(x_) + 1 == p.cellEnds.size() &&
                           std::int64_t(x_) + std::int64_t(n) <= kLastIndex;
    if (!appending) {
        for (std::size_t i = 1; i < n; ++i) {
            Right();
            store(texts.cell(i), x_, y_);
        }
        return;
    }
    std::size_t last = n - 1;
    while (last > 0 && texts.ends_[last] == texts.ends_[last - 1] + 1)
        --last;
    if (last > 0) {
        const std::uint32_t from = texts.ends_[0];
        const std::uint32_t to = texts.ends_[last];
        const auto base = static_cast<std::uint32_t>(p.text.size()) - from;
        const qsizetype at = p.text.size();
        RoomFor(p.text, static_cast<std::size_t>(at) + (to - from));
        p.text.append(QStringView(texts.text_).sliced(from, to - from));
        const QChar separator(codeChar(separateCode_));
        if (separator != u',') {
            QChar* out = p.text.data() + at;
            for (std::size_t i = 0; i < last; ++i)
                out[texts.ends_[i] - from] = separator;
        }
        for (std::size_t i = 1; i <= last; ++i)
            p.cellEnds.push_back(base + texts.ends_[i]);
        p.rowEnds.back() = static_cast<std::uint32_t>(p.cellEnds.size());
    }
    // The row's width and the column count grow as the single writes would have grown them.
    std::int64_t& width = p.widths.back();
    for (std::size_t i = 1; i < n; ++i) {
        const std::int64_t x = std::int64_t(x_) + std::int64_t(i);
        if (x >= width)
            width = x + defColSize_;
    }
    x_ += static_cast<std::int32_t>(n - 1);
    if (x_ + 1 > colS_)
        colS_ = x_ + 1;
    cache_.y = -1;
}

bool clsCSV::CellsEqual(const CellRun& texts) const {
    if (!hasRow(y_))
        return false;
    const RowView r = y_ == cache_.y ? cache_.view : row(y_);
    const auto n = static_cast<std::int64_t>(texts.size());
    const auto eachCell = [&] {
        for (std::int64_t i = 0; i < n; ++i)
            if (r.cell(std::int64_t(x_) + i) != texts.cell(static_cast<size_t>(i)))
                return false;
        return true;
    };
    if (n == 0 || r.gap != 1 || std::int64_t(x_) + n > r.stored)
        return eachCell();
    // The stored cells lie as the texts do: the same ends from the first cell's start, then the
    // same characters. Only where the separators between them differ is each cell compared.
    const std::uint32_t start = x_ == 0 ? r.begin : r.ends[x_ - 1] + 1;
    const std::uint32_t* ends = r.ends + x_;
    std::uint32_t differ = 0;
    for (std::int64_t i = 0; i < n; ++i)
        differ |= (ends[i] - start) ^ texts.ends_[static_cast<size_t>(i)];
    if (differ != 0)
        return false;
    return std::memcmp(r.text + start, texts.text_.constData(),
                       texts.ends_.back() * sizeof(QChar)) == 0 ||
           eachCell();
}

void clsCSV::Clip(const QStringList& cells) {
    if (cells.isEmpty())
        return;
    if (isPacked_ && y_ >= Rows() - 1) {
        // An empty write of the last element widens the row once; then every element in order.
        storeAtEnd(QStringView(), static_cast<std::int32_t>(cells.size() - 1), y_);
        for (qsizetype i = 0; i < cells.size(); ++i)
            storeAtEnd(cells[i], static_cast<std::int32_t>(i), y_);
        return;
    }
    // Writing the last element first widens the row once; the others then lie inside it and
    // are written from the left, which appends.
    const auto last = static_cast<std::int32_t>(cells.size() - 1);
    Row& row = editRow(y_);
    if (last >= row.size())
        row.widen(std::int64_t(last) + defColSize_);
    colS_ = std::max(colS_, last + 1);
    for (std::int32_t i = 0; i <= last; ++i)
        row.set(i, cells[i]);
}

void clsCSV::InsertRows(std::int32_t y, std::int32_t count) {
    if (y < 0 || y >= Rows() || count <= 0)
        return;
    unpack();
    rows_.insert(rows_.begin() + y, static_cast<size_t>(count), Row());
    if (y_ >= y)
        y_ = static_cast<std::int32_t>(std::min<std::int64_t>(
            std::int64_t(y_) + count, std::numeric_limits<std::int32_t>::max()));
}

void clsCSV::DeleteRows(std::int32_t y, std::int32_t count) {
    if (y < 0 || y >= Rows() || count <= 0)
        return;
    if (y == 0 && count >= Rows()) {
        Clear();
        return;
    }
    const std::int32_t n = std::min(count, Rows() - y);
    unpack();
    rows_.erase(rows_.begin() + y, rows_.begin() + y + n);
    if (y_ > Rows() - 1)
        y_ = Rows() - 1;
}

void clsCSV::DeleteColumns(std::int32_t x, std::int32_t count) {
    if (x < 0 || x >= colS() || count <= 0)
        return;
    if (x == 0 && count >= colS_) {
        Clear();
        return;
    }
    const std::int64_t end = std::int64_t(x) + count;
    unpack();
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
        x2 = colS() - 1;
    if (y2 == -1)
        y2 = Rows() - 1;
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    x2 = std::min(x2, colS() - 1);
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
    Sink() = default;
    // Writes into the room of `room`, whose content it drops.
    explicit Sink(Container room) : buf_(std::move(room)) { buf_.resize(buf_.capacity()); }
    Container take() {
        buf_.truncate(len_);
        return std::move(buf_);
    }

protected:
    Char* room(qsizetype n) {
        if (len_ + n > buf_.size()) {
            buf_.resize(len_);
            RoomFor(buf_, static_cast<std::size_t>(std::max<qsizetype>(len_ + n, 4096)));
            buf_.resize(buf_.capacity());
        }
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
    using Sink::Sink;
    void put(QChar c) {
        if (c.unicode() >= 0x80)
            return put(QStringView(&c, 1));
        char* p = room(1);
        *p = static_cast<char>(c.unicode());
        commit(p + 1);
    }
    // Most cells are short and plain ASCII: those are copied here, the rest encoded.
    void put(QStringView text) {
        char* p = room(text.size() * 2);
        const char16_t* s = text.utf16();
        const qsizetype n = text.size();
        qsizetype i = 0;
        // Whole rows come here too: blocks of 16 characters are checked and narrowed at once.
        for (; i + 16 <= n; i += 16) {
            char16_t any = 0;
            for (int k = 0; k < 16; ++k)
                any |= s[i + k];
            if (any >= 0x80)
                break;
            for (int k = 0; k < 16; ++k)
                p[i + k] = static_cast<char>(s[i + k]);
        }
        for (; i < n && s[i] < 0x80; ++i)
            p[i] = static_cast<char>(s[i]);
        commit(i == text.size() ? p + i : vb::cp932::EncodeInto(p + i, text.mid(i)));
    }
    void lineEnd() {
        char* p = room(2);
        p[0] = '\r';
        p[1] = '\n';
        commit(p + 2);
    }
};

} // namespace

// Writes a row's cells 0..last as they lie in the table, when they need no quotes: its stored
// text at once, the gaps between the cells being separators, then the separators of the empty
// cells after them. False, with nothing written, when a cell needs quotes or holds a separator.
template <typename Sink>
bool clsCSV::writePlainRow(Sink& sink, const RowView& row, std::int64_t last, QChar quote,
                           QChar separator) {
    if (row.gap != 1 || row.stored == 0 || last < row.stored - 1 || quote == separator)
        return false;
    const QStringView text(row.text + row.begin,
                           static_cast<qsizetype>(row.ends[row.stored - 1] - row.begin));
    const char16_t sep = separator.unicode();
    const char16_t q = quote.unicode();
    std::int64_t separators = 0;
    std::uint16_t quoted = 0;
    const char16_t* chars = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Blocks whose counts fit 16-bit lanes, which the compiler checks many characters at a time.
    for (; i + 64 <= n; i += 64) {
        std::uint16_t count = 0;
        std::uint16_t special = 0;
        for (int k = 0; k < 64; ++k) {
            const char16_t c = chars[i + k];
            count += static_cast<std::uint16_t>(c == sep);
            special |= static_cast<std::uint16_t>((c == q) | (c == u'\r') | (c == u'\n'));
        }
        separators += count;
        quoted |= special;
    }
    for (; i < n; ++i) {
        const char16_t c = chars[i];
        separators += c == sep;
        quoted |= static_cast<std::uint16_t>((c == q) | (c == u'\r') | (c == u'\n'));
    }
    if (quoted || separators != row.stored - 1)
        return false;
    for (std::int64_t x = 0; x + 1 < row.stored; ++x)
        if (row.text[row.ends[x]] != separator)
            return false;
    sink.put(text);
    for (std::int64_t x = row.stored; x <= last; ++x)
        sink.put(separator);
    return true;
}

// Writes, row by row, the cells x1..x2 (fewer where a row is shorter), separated, each row followed
// by CR LF. A cell holding the quote is quoted with its quotes doubled; one holding the separator
// or a line break is quoted; any other cell is written as it is.
template <typename Sink>
void clsCSV::writeRows(Sink& sink, const Rect& r) const {
    const QChar quote(codeChar(quoteCode_));
    const QChar separator(codeChar(separateCode_));
    for (std::int32_t y = r.y1; y <= r.y2; ++y) {
        const RowView row = this->row(y);
        const std::int64_t last = std::min<std::int64_t>(r.x2, row.width - 1);
        if (r.x1 == 0 && writePlainRow(sink, row, last, quote, separator)) {
            sink.lineEnd();
            continue;
        }
        for (std::int64_t x = r.x1; x <= last; ++x) {
            if (x > r.x1)
                sink.put(separator);
            const QStringView cell = row.cell(x);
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
    LoadFromBytes(vb::cp932::Encode(text));
}

QByteArray clsCSV::FileBytes() const {
    QByteArray bytes;
    FileBytes(bytes);
    return bytes;
}

void clsCSV::FileBytes(QByteArray& bytes) const {
    BytesSink sink(std::move(bytes));
    writeRows(sink, Rect{0, 0, std::numeric_limits<std::int32_t>::max(), Rows() - 1});
    bytes = sink.take();
}

std::optional<clsCSV> clsCSV::TakeRowsAbove(clsCSV* spare) {
    const std::int32_t rows = Rows();
    if (y_ < rows || rows == 0)
        return std::nullopt;
    cache_.y = -1;
    std::optional<clsCSV> taken(std::in_place);
    taken->quoteCode_ = quoteCode_;
    taken->separateCode_ = separateCode_;
    taken->defColSize_ = defColSize_;
    taken->colS_ = colS_;
    taken->isPacked_ = isPacked_;
    taken->packed_ = std::move(packed_);
    taken->rows_ = std::move(rows_);
    // No rows at all: the next write creates its row and the empty rows before it, as it would
    // below the rows taken.
    if (spare && spare->isPacked_ && !spare->stream_) {
        // Its room has been written before: the rows to come take no fresh pages.
        packed_ = std::move(spare->packed_);
        packed_.text.truncate(0);
        packed_.cellEnds.clear();
        packed_.rowEnds.clear();
        packed_.widths.clear();
        spare->Clear();
    } else {
        packed_ = Packed();
        // The next rows are likely about as many: room for as much at once, not grown step by
        // step.
        const Packed& last = taken->packed_;
        ReserveRoom(packed_.text, static_cast<std::size_t>(last.text.size()));
        ReserveRoom(packed_.cellEnds, last.cellEnds.size());
        ReserveRoom(packed_.rowEnds, last.rowEnds.size());
        ReserveRoom(packed_.widths, last.widths.size());
    }
    packed_.colSize = defColSize_;
    isPacked_ = true;
    rows_ = {};
    y_ -= rows;
    return taken;
}

bool clsCSV::SaveToFile(const QString& fileName) const {
    CreateFolderTree(fileName);
    WholeFile::Write(fileName, FileBytes(), kSource);
    return true;
}

namespace {

// Opens a file to be parsed, raising what LoadFromFile raises; its size.
qint64 openForLoad(QFile& file) {
    const QString fileName = file.fileName();
    if (!file.open(QIODevice::ReadOnly)) {
        const std::int32_t number =
            QFileInfo(fileName).isReadable() ? vb::err::PathFileAccess : vb::err::PermissionDenied;
        throw WholeFile::Error(kSource, fileName, number, file.errorString());
    }
    const qint64 size = file.size();
    if (size == 0) {
        file.close();
        vb::raise(vb::err::SubscriptOutOfRange, kSource);
    }
    if (size > kMaxFileSize) {
        file.close();
        throw WholeFile::Error(kSource, fileName, vb::err::OutOfMemory,
                               QStringLiteral("too large"));
    }
    return size;
}

QByteArray readAllOf(QFile& file, qint64 size) {
    QByteArray bytes = file.readAll();
    if (bytes.size() != size) {
        const QString detail = file.errorString();
        file.close();
        throw WholeFile::Error(kSource, file.fileName(), vb::err::PathFileAccess, detail);
    }
    return bytes;
}

// The bytes of an open file of `size` bytes: where the system maps it (the map goes with the
// file), else read whole into `read`.
QByteArrayView bytesOf(QFile& file, qint64 size, QByteArray& read) {
    if (const uchar* mapped = file.map(0, size))
        return QByteArrayView(reinterpret_cast<const char*>(mapped), static_cast<qsizetype>(size));
    read = readAllOf(file, size);
    return read;
}

// A name that begins with "." is no hidden file to skip: saving writes such names too.
bool isFile(const QFileInfo& info) {
    return info.exists() && info.isFile();
}

} // namespace

bool clsCSV::LoadFromFile(const QString& fileName) {
    const QFileInfo info(fileName);
    if (!isFile(info))
        return false;
    QFile file(fileName);
    QByteArray read;
    LoadFromBytes(bytesOf(file, openForLoad(file), read));
    file.close();
    return true;
}

bool clsCSV::LoadFromFileInBackground(const QString& fileName) {
    const QFileInfo info(fileName);
    if (!isFile(info))
        return false;
    loadInBackground(
        [fileName](TextFeed& feed) {
            const FileText file(fileName);
            feed.Length(file.Bytes().size());
            feed.Add(file.Bytes());
        },
        false);
    return true;
}

// The file is parsed where the system maps it, as LoadFromFile does: reading it whole first would
// copy it into fresh memory that the parse must have cleared page by page.
clsCSV::FileText::FileText(const QString& fileName) : file_(std::make_unique<QFile>(fileName)) {
    bytes_ = bytesOf(*file_, openForLoad(*file_), read_);
}

clsCSV::FileText::~FileText() = default;

std::int32_t clsCSV::SeekColumn(const QString& pattern, std::int32_t x, std::int32_t y,
                                bool backward) const {
    if (x == -1)
        x = x_;
    if (y == -1)
        y = y_;
    if (x < 0 || x >= colS() || y < 0 || y >= Rows())
        return -1;
    const std::int32_t step = backward ? -1 : 1;
    for (std::int32_t row = y; row >= 0 && row < Rows(); row += step) {
        const RowView cells = this->row(row);
        if (x < cells.width && vb::Like(cells.cell(x), pattern))
            return row;
    }
    return -1;
}

double clsCSV::Sum(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) const {
    const Rect r = normalise(x1, y1, x2, y2);
    double sum = 0;
    for (std::int32_t y = r.y1; y <= r.y2; ++y) {
        const RowView row = this->row(y);
        const std::int64_t last = std::min<std::int64_t>(r.x2, row.width - 1);
        for (std::int64_t x = r.x1; x <= last; ++x)
            if (const auto v = vb::ParseNumber(row.cell(x)))
                sum += *v;
    }
    return sum;
}

double clsCSV::Ave(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) const {
    const Rect r = normalise(x1, y1, x2, y2);
    double sum = 0;
    std::int64_t count = 0;
    for (std::int32_t y = r.y1; y <= r.y2; ++y) {
        const RowView row = this->row(y);
        const std::int64_t last = std::min<std::int64_t>(r.x2, row.width - 1);
        for (std::int64_t x = r.x1; x <= last; ++x)
            if (const auto v = vb::ParseNumber(row.cell(x))) {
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
        const RowView row = this->row(y);
        const std::int64_t last = std::min<std::int64_t>(r.x2, row.width - 1);
        for (std::int64_t x = r.x1; x <= last; ++x)
            if (vb::Like(row.cell(x), pattern))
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

void clsCSV::Left() {
    if (x_ > 0)
        --x_;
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
