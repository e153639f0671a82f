/*
 * Reads an FLV file into a movie model. The file is memory-mapped and exposed through the shared
 * mdlSWFTag buffer, then walked tag by tag in ParseFlv. That walk keeps each video tag as a
 * MovieFrame entry and each MP3 audio tag as a MovieAudioBlock, and reads script-data metadata
 * into width, height, frame rate and a text listing. The metadata readers share scriptEnd_ as the
 * end of the current tag and escape through OutsideScriptData when a read would cross it. After
 * the walk, the frame rate and end time are derived from the kept entries. LoadFromFile then
 * resets the shared buffer and closes the mapping, so the accessors and the key-frame and time
 * lookups work only on the copies in frames_ and audio_.
 */
#include "import/video/clsMovie.h"

#include "core/mdlMain.h"
#include "core/progress.h"
#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "core/vb/cp932.h"
#include "model/symbols/clsPropertyMovie.h"
#include "model/symbols/clsPropertySound.h"
#include "swf/SoundStreamCutter.h"
#include "swf/clsSWFTagVideoFrame.h"
#include "swf/mdlSWFTag.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

// Metadata values nest (objects and arrays in arrays); deeper nesting ends the metadata of the
// tag rather than the stack.
constexpr std::int32_t kMaxAmfDepth = 64;

// A metadata read that would leave its tag: ends the reading of that tag's metadata.
struct OutsideScriptData {};

// What the reader keeps is bounded, since each entry and block holds its own copy of its bytes:
// a file of millions of tiny tags would otherwise fill the memory before anything could refuse
// it. A movie of more frame entries than a player plays is refused as it passes the bound.
constexpr std::size_t kMaxFrames = 16000;
// Time stamps count 24 bits of milliseconds and an MP3 frame lasts at least 24 ms: no file
// holds more blocks than this that follow one another in time.
constexpr std::size_t kMaxAudioBlocks = (std::size_t{1} << 24) / 24;

// Reads the shared mdlSWFTag buffer, which holds the mapped file only while ParseFlv runs; callers
// bound pos themselves.
std::uint8_t byteAt(std::int64_t pos) {
    return static_cast<std::uint8_t>(mdlSWFTag::SWFBuffer.at(static_cast<qsizetype>(pos)));
}

// Separates the lines appended to strScriptData_.
QString lineEnd() {
    return QStringLiteral("\r\n");
}

} // namespace

// A metadata value: nothing, a number, a text or a truth value.
struct clsMovie::AmfValue {
    // Empty marks a value type the reader does not take, and it makes the enclosing property,
    // array or object stop reading.
    enum class Kind { Empty, Number, Text, Flag };
    Kind kind = Kind::Empty;
    double number = 0;
    QString text;
    bool flag = false;

    // Each factory sets only the field of its own kind; the other fields keep their defaults.
    static AmfValue Number(double v) { return {Kind::Number, v, {}, false}; }
    static AmfValue Text(QString v) { return {Kind::Text, 0, std::move(v), false}; }
    static AmfValue Flag(bool v) { return {Kind::Flag, 0, {}, v}; }

    bool empty() const { return kind == Kind::Empty; }
    // Texts read as numbers or "True"/"False"; any other text raises error 13.
    bool truth() const {
        switch (kind) {
        case Kind::Number:
            return number != 0;
        case Kind::Text:
            return vb::CBool(text);
        case Kind::Flag:
            return flag;
        // Empty counts as false, which ends the entry loop of an object in ReadAmfValue.
        default:
            return false;
        }
    }
    QString toText() const {
        switch (kind) {
        case Kind::Number:
            return vb::CStr(number);
        case Kind::Text:
            return text;
        case Kind::Flag:
            return vb::CStr(flag);
        default:
            return QString();
        }
    }
    double toNumber() const {
        switch (kind) {
        case Kind::Number:
            return number;
        case Kind::Text:
            return vb::CDbl(text);
        default:
            // A Flag of true gives -1 and a Flag of false gives 0; Empty also lands here with flag
            // false and gives 0.
            return flag ? -1 : 0;
        }
    }
};

// inPropertySound_ is set here, which is what lets ParseAudioHeader and ParseFlv dereference it
// without a check.
clsMovie::clsMovie() : inPropertySound_(std::make_shared<clsPropertySound>()) {}

clsMovie::~clsMovie() = default;

std::shared_ptr<clsMovie> clsMovie::Of(const clsPropertyMovie& property) {
    // Null when the property holds no movie or a movie of another type; framesOf turns that null
    // into InvalidArgument.
    return std::dynamic_pointer_cast<clsMovie>(property.inMovie());
}

MovieAudioBlock clsMovie::AudioBlock(std::int32_t index) const {
    // The bound is AudioCount, not audio_.size(), so no block can be read while HasAudio_ is
    // false.
    if (index < 0 || index >= AudioCount())
        vb::raise(vb::err::SubscriptOutOfRange, QStringLiteral("clsMovie.AudioBlock"));
    return audio_[static_cast<std::size_t>(index)];
}

std::int32_t clsMovie::AudioCount() const {
    return HasAudio_ ? static_cast<std::int32_t>(audio_.size()) : 0;
}

MovieFrame clsMovie::VideoFrameRec(std::int32_t index) const {
    if (index < 0 || index >= FrameCount())
        vb::raise(vb::err::SubscriptOutOfRange, QStringLiteral("clsMovie.VideoFrameRec"));
    return frames_[static_cast<std::size_t>(index)];
}

std::shared_ptr<clsSWFTagVideoFrame> clsMovie::VideoFrameTag(std::int32_t index,
                                                             std::int32_t videoID) const {
    if (index < 0 || index >= FrameCount())
        vb::raise(vb::err::SubscriptOutOfRange, QStringLiteral("clsMovie.VideoFrameTag"));
    // Builds a temporary tag from the stored entry's frame number and payload and returns what
    // RefCopy makes of it for videoID. An entry's FrameNum equals its own index.
    const MovieFrame& entry = frames_[static_cast<std::size_t>(index)];
    clsSWFTagVideoFrame reader;
    reader.FrameNum(entry.FrameNum);
    reader.bufVideo(entry.VideoData);
    return reader.RefCopy(videoID);
}

QString clsMovie::CodecName() const {
    // CodecID_ holds the low four bits of the first video tag's first byte; values not listed here
    // give an empty text.
    switch (CodecID_) {
    case 2:
        return QStringLiteral("Sorenson H.263");
    case 3:
        return QStringLiteral("Screen Video");
    case 4:
        return QStringLiteral("On2 VP6");
    case 5:
        return QStringLiteral("On2 VP6 (Alpha)");
    case 6:
        return QStringLiteral("Screen Video V2");
    default:
        return QString();
    }
}

std::int32_t clsMovie::FrameCount() const {
    return static_cast<std::int32_t>(frames_.size());
}

std::int32_t clsMovie::lngFrameRate() const {
    // Rounds half up with a small bias: 29.97 gives floor(30.47001) = 30, 12.5 gives 13 and 12.4
    // gives 12.
    return vb::CLng(std::floor(static_cast<double>(FrameRate_) + 0.50001));
}

std::int32_t clsMovie::GetNextKeyFrame(std::int32_t n) const {
    const std::int32_t count = FrameCount();
    // Looks strictly after n. When n is the last entry or beyond, it returns n + 1; otherwise it
    // returns the first key entry after n, or the entry count when none follows. With 10 entries
    // and key entries 0 and 5: n = 2 gives 5, n = 6 gives 10, n = 9 gives 10 and n = 20 gives 21.
    // Preview2 writes up to the result minus one.
    if (n >= count - 1)
        return n + 1;
    for (std::int32_t i = std::max(n + 1, 0); i < count; ++i) {
        if (frames_[static_cast<std::size_t>(i)].blKeyFrame)
            return i;
    }
    return count;
}

std::int32_t clsMovie::GetPreviousKeyFrame(std::int32_t n) const {
    // k starts at n or at the last entry, whichever is lower, and walks down to the key entry at
    // or before n. A result of -2 means there is no such entry, and -1 means k is the first key
    // entry. With key entries 0, 5 and 8, n = 6 finds k = 5 and returns 0, while n = 3 finds k = 0
    // and returns -1.
    std::int32_t k = std::min(n, FrameCount() - 1);
    while (k >= 0 && !frames_[static_cast<std::size_t>(k)].blKeyFrame)
        --k;
    if (k < 0)
        return -2;
    for (std::int32_t i = k - 1; i >= 0; --i) {
        if (frames_[static_cast<std::size_t>(i)].blKeyFrame)
            return i;
    }
    return -1;
}

std::int32_t clsMovie::CkKeyFrame(std::int32_t n) const {
    // An n past the end gives the last index without checking its flag, and an n below 1 comes
    // back unchanged, negatives included. Otherwise the scan stops at 1 and falls back to entry 0
    // whatever its flag, so the placeholder still serves as a start. With key entries 0 and 5, n =
    // 7 gives 5 and n = 3 gives 0.
    if (n >= FrameCount())
        return FrameCount() - 1;
    if (n < 1)
        return n;
    for (std::int32_t i = n; i >= 1; --i) {
        if (frames_[static_cast<std::size_t>(i)].blKeyFrame)
            return i;
    }
    return 0;
}

void clsMovie::GetKeyFrameTbl(std::vector<std::int32_t>& table) const {
    // Entry 0 always leads the table, even when its flag is false, followed in order by every key
    // entry from 1 on.
    table.assign(1, 0);
    for (std::int32_t i = 1; i < FrameCount(); ++i) {
        if (frames_[static_cast<std::size_t>(i)].blKeyFrame)
            table.push_back(i);
    }
}

namespace {

// The last entry whose time is not after t, whatever the order of the times: the entries before
// the first one whose time is after t (entry 0 at least).
template <typename Entry>
std::int32_t lastNotAfter(const std::vector<Entry>& entries, std::int32_t t) {
    if (entries.empty())
        return 0;
    // A t at or past the last entry's time is answered without the search.
    if (t >= entries.back().Time)
        return static_cast<std::int32_t>(entries.size()) - 1;
    // Binary-searches for the first entry whose time is after t, then steps back one. With times
    // 0, 40 and 80, t = 50 stops at index 2 and gives 1; t = -5 stops at 0, and the max keeps the
    // result at 0.
    const auto after = std::partition_point(entries.begin(), entries.end(),
                                            [t](const Entry& e) { return e.Time <= t; });
    return std::max<std::int32_t>(static_cast<std::int32_t>(after - entries.begin()) - 1, 0);
}

} // namespace

std::int32_t clsMovie::GetAudioIndex(std::int32_t t) const {
    return lastNotAfter(audio_, t);
}

std::int32_t clsMovie::GetFrameNum(std::int32_t t) const {
    return lastNotAfter(frames_, t);
}

bool clsMovie::LoadFromFile(const QString& strFileName) {
    Width_ = 0;
    height_ = 0;
    FrameRate_ = 0;
    strScriptData_.clear();

    const qsizetype dot = strFileName.lastIndexOf(u'.');
    // The extension is the text after the last dot, or the whole name when there is no dot. It is
    // compared case-insensitively, so "clip.FLV" is read.
    const QString extension = dot < 0 ? strFileName : strFileName.mid(dot + 1);
    bool result = false;
    if (extension.toLower() == QStringLiteral("flv")) {
        MovieType_ = 1;
        result = ParseFlv(strFileName);
    } else {
        // Not a file this reader reads: a failure all the same, so callers do not report success.
        MovieType_ = 0;
        LastError_ = 2;
    }
    // A failed read leaves no frames, so FrameCount is 0 and framesOf refuses the movie.
    if (!result)
        frames_.clear();

    // The buffer pointed into the mapping: empty it before unmapping.
    mdlSWFTag::SWFBuffer = QByteArray();
    // The shared read position returns to byte 0, bit 7, the same start the header parsers set
    // before their bit reads.
    mdlSWFTag::BytePos = 0;
    mdlSWFTag::BitPos = 7;
    fileMap_.FileMapClose(view_);
    return result;
}

std::uint32_t clsMovie::ReadBytesBE(std::int64_t& pos, std::int32_t n) const {
    // Every metadata read is checked against scriptEnd_, the end of the current script tag's data.
    // n is at most 4 here, so the big-endian value fits: bytes 01 02 read as 0x0102 = 258.
    if (pos < 0 || pos + n > scriptEnd_)
        throw OutsideScriptData{};
    std::uint32_t value = 0;
    for (std::int32_t i = 0; i < n; ++i)
        value = (value << 8) | byteAt(pos + i);
    pos += n;
    return value;
}

double clsMovie::ReadDoubleBE(std::int64_t& pos) const {
    const std::uint64_t high = ReadBytesBE(pos, 4);
    const std::uint64_t low = ReadBytesBE(pos, 4);
    // The high four bytes come first, as in a big-endian IEEE double, and the bits are
    // reinterpreted rather than converted.
    return std::bit_cast<double>((high << 32) | low);
}

QString clsMovie::ReadStringN(std::int64_t& pos, std::int32_t lengthBytes) const {
    const std::int64_t length = ReadBytesBE(pos, lengthBytes);
    // The 2- or 4-byte length prefix is checked before any byte is decoded, so a prefix pointing
    // past the tag ends the metadata rather than reading on. The bytes are then decoded as CP932.
    if (pos + length > scriptEnd_)
        throw OutsideScriptData{};
    const QString text = vb::cp932::Decode(
        QByteArrayView(mdlSWFTag::SWFBuffer.constData() + pos, static_cast<qsizetype>(length)));
    pos += length;
    return text;
}

bool clsMovie::ReadAmfProperty(std::int64_t& pos, std::int32_t depth) {
    const QString name = ReadStringN(pos, 2);
    const AmfValue value = ReadAmfValue(pos, depth);
    // A value of a type the reader does not take returns false, which ends the array or object
    // holding this property.
    if (value.empty())
        return false;
    // Names match at any depth, so a nested "width" overwrites a top-level one. Values later in
    // the file overwrite earlier ones, including the sizes set by ParseVideoHeader.
    if (name == QStringLiteral("width"))
        Width_ = vb::CLng(value.toNumber());
    else if (name == QStringLiteral("height"))
        height_ = vb::CLng(value.toNumber());
    else if (name == QStringLiteral("framerate"))
        FrameRate_ = vb::CSng(value.toNumber());
    strScriptData_ += name + QStringLiteral("： ") + value.toText() + lineEnd();
    return true;
}

clsMovie::AmfValue clsMovie::ReadAmfValue(std::int64_t& pos, std::int32_t depth) {
    // Depth grows by one per nested array, object or property. A chain deeper than 64 therefore
    // ends this tag's metadata through OutsideScriptData instead of recursing further.
    if (depth > kMaxAmfDepth)
        throw OutsideScriptData{};
    // Marker 1 reads one byte as a number, 7 reads a 16-bit number, 2 and 4 read a text with a
    // 16-bit length, and 12 reads a text with a 32-bit length. Any marker not listed gives Empty.
    switch (ReadBytesBE(pos, 1)) {
    case 0:
        return AmfValue::Number(ReadDoubleBE(pos));
    case 1:
        return AmfValue::Number(ReadBytesBE(pos, 1));
    case 2:
    case 4:
        return AmfValue::Text(ReadStringN(pos, 2));
    case 3: {
        // Reads entries through ReadScriptTag until one returns false or the end marker 00 00 09
        // is met; only reaching the marker gives true.
        bool blEnd = false;
        while (ReadScriptTag(pos, blEnd, depth + 1) && !blEnd) {
        }
        return AmfValue::Flag(blEnd);
    }
    case 7:
        return AmfValue::Number(ReadBytesBE(pos, 2));
    case 8: {
        // A 32-bit count, then that many properties; the first property that fails makes the whole
        // array Empty. A count larger than the data stops at the tag end through
        // OutsideScriptData.
        const std::uint32_t count = ReadBytesBE(pos, 4);
        for (std::uint32_t i = 0; i < count; ++i) {
            if (!ReadAmfProperty(pos, depth + 1))
                return AmfValue();
        }
        return AmfValue::Flag(true);
    }
    case 10:
        // Reads properties with no count, checking for the end marker after each one; a failed
        // property makes the whole value Empty.
        for (;;) {
            if (!ReadAmfProperty(pos, depth + 1))
                return AmfValue();
            if (CheckAmfObjectEnd(pos))
                return AmfValue::Flag(true);
        }
    case 11: {
        // Eight bytes are shown as sixteen upper-case hexadecimal digits after "#", and the two
        // bytes after them are skipped. Bytes 00 01 02 03 04 05 06 07 give "#0001020304050607".
        const std::uint32_t a = ReadBytesBE(pos, 4);
        const std::uint32_t b = ReadBytesBE(pos, 4);
        ReadBytesBE(pos, 2);
        return AmfValue::Text(QStringLiteral("#%1%2")
                                  .arg(a, 8, 16, QLatin1Char('0'))
                                  .arg(b, 8, 16, QLatin1Char('0'))
                                  .toUpper());
    }
    case 12:
        return AmfValue::Text(ReadStringN(pos, 4));
    default:
        return AmfValue();
    }
}

bool clsMovie::CheckAmfObjectEnd(std::int64_t& pos) const {
    // Matches 00 00 09 only when all three bytes lie before scriptEnd_, and moves pos past them
    // only on a match, so a failed check consumes nothing.
    if (pos + 3 > scriptEnd_ || byteAt(pos) != 0 || byteAt(pos + 1) != 0 || byteAt(pos + 2) != 9)
        return false;
    pos += 3;
    return true;
}

bool clsMovie::ReadScriptTag(std::int64_t& pos, bool& blEnd, std::int32_t depth) {
    // Each entry here starts with the marker byte 2. Anything else, or pos at the tag end, returns
    // false without moving pos.
    if (pos >= scriptEnd_ || byteAt(pos) != 2)
        return false;
    ++pos;
    if (CheckAmfObjectEnd(pos)) {
        blEnd = true;
        return true;
    }
    // The name goes into strScriptData_ on a line of its own before its value is read. The value's
    // truth decides whether the caller keeps reading, so a number 0 or a false flag stops it just
    // as Empty does.
    strScriptData_ += ReadStringN(pos, 2) + lineEnd();
    return ReadAmfValue(pos, depth).truth();
}

void clsMovie::ParseAudioHeader(std::int64_t dataStart) {
    // Moves the shared bit reader to the tag's first data byte. The reads below take its four
    // format bits, two rate bits, then one bit each for sample size and channels.
    mdlSWFTag::BytePos = static_cast<std::int32_t>(dataStart);
    mdlSWFTag::BitPos = 7;
    clsPropertySound& sound = *inPropertySound_;
    // Formats 0, 1, 2, 5 and 6 map to eFormat 3, 1, 2, 6 and 6. Any other format returns before
    // the rate is read and leaves the sound settings as they were; eFormat 2 is the one ParseFlv
    // keeps blocks for.
    switch (mdlSWFTag::GetBits(4)) {
    case 0:
        sound.eFormat(3);
        break;
    case 1:
        sound.eFormat(1);
        break;
    case 2:
        sound.eFormat(2);
        break;
    case 5:
    case 6:
        sound.eFormat(6);
        break;
    default:
        return;
    }
    static constexpr std::int32_t kRates[] = {5512, 11025, 22050, 44100};
    // Two bits index 0..3, so the index always falls within the four rates.
    sound.sampleRate(kRates[mdlSWFTag::GetBits(2)]);
    sound.bl16Bits(mdlSWFTag::GetBits(1) != 0);
    sound.blStereo(mdlSWFTag::GetBits(1) != 0);
}

bool clsMovie::ParseVideoHeader(std::int64_t dataStart, std::int64_t dataEnd) {
    // The codec sits in the low four bits of the first byte. bits counts what follows that byte,
    // and each case checks it before reading.
    CodecID_ = byteAt(dataStart) & 0x0F;
    mdlSWFTag::BytePos = static_cast<std::int32_t>(dataStart + 1);
    mdlSWFTag::BitPos = 7;
    const std::int64_t bits = (dataEnd - dataStart - 1) * 8;
    switch (CodecID_) {
    case 2: {
        // Start code 17, version 5, temporal reference 8, picture size 3 bits.
        if (bits < 33)
            return false;
        // Skips the 30 bits of start code, version and temporal reference.
        mdlSWFTag::GetBits(30);
        const std::int32_t size = mdlSWFTag::GetBits(3);
        // Size 0 stores 8-bit width and height and size 1 stores 16-bit ones, so the check below
        // asks for 49 or 65 bits. Sizes 2..6 use the table at index size - 2 (size 3 gives 176 by
        // 144), and size 7 leaves Width_ and height_ as they were.
        const std::int32_t fieldBits = size == 0 ? 8 : size == 1 ? 16 : 0;
        if (bits < 33 + 2 * fieldBits)
            return false;
        static constexpr std::int32_t kSizes[][2] = {
            {352, 288}, {176, 144}, {128, 96}, {320, 240}, {160, 120}};
        if (fieldBits > 0) {
            Width_ = mdlSWFTag::GetBits(fieldBits);
            height_ = mdlSWFTag::GetBits(fieldBits);
        } else if (size <= 6) {
            Width_ = kSizes[size - 2][0];
            height_ = kSizes[size - 2][1];
        }
        return true;
    }
    case 3:
    case 6:
        // 4 bits skipped, a 12-bit width, 4 bits skipped and a 12-bit height, 32 bits in all.
        if (bits < 32)
            return false;
        mdlSWFTag::GetBits(4);
        Width_ = mdlSWFTag::GetBits(12);
        mdlSWFTag::GetBits(4);
        height_ = mdlSWFTag::GetBits(12);
        return true;
    // Other codecs read no size here; they succeed and keep any size the metadata gave.
    default:
        return true;
    }
}

bool clsMovie::ParseFlv(const QString& strFileName) {
    mdlSWFTag::SWFBuffer = QByteArray();
    if (!fileMap_.FileMapOpen(view_, strFileName)) {
        // LastError_ 1 marks a mapping that could not be opened; 2 marks a format error and 3 an
        // unsupported version, both set below.
        LastError_ = 1;
        return false;
    }
    // The buffer reads the mapping in place; nothing writes to it.
    mdlSWFTag::LoadForReading(QByteArray::fromRawData(reinterpret_cast<const char*>(view_.data()),
                                                      static_cast<qsizetype>(view_.size())));

    progress::Progress& window = progress::Current();
    window.StatusText(QStringLiteral("動画ファイル読込中...[") + mdlMain::GetFileName(strFileName) +
                      u']');
    window.ShowEx();
    // Hides the progress window on every return and also when an exception leaves the function.
    struct HideOnExit {
        progress::Progress& window;
        ~HideOnExit() { window.HideEx(); }
    } hideOnExit{window};

    const std::int64_t size = mdlSWFTag::SWFBuffer.size();
    const std::int64_t last = size - 1;
    scriptEnd_ = 0;
    // stage records how far the read got and appears only in the error message built in the catch
    // below.
    std::int32_t stage = 1;
    std::int64_t pos = 0;
    std::int32_t tagType = 0;
    std::int64_t tagSize = 0;
    std::int32_t tagTime = 0;
    // Unlike ReadBytesBE it has no bound of its own; every call site checks the range against size
    // first.
    const auto be = [](std::int64_t at, std::int32_t n) {
        std::uint32_t value = 0;
        for (std::int32_t i = 0; i < n; ++i)
            value = (value << 8) | byteAt(at + i);
        return value;
    };

    try {
        // The file header is 13 bytes: "FLV", a version byte, one more byte, a 4-byte header size
        // that must be 9, then a previous-tag size of 0.
        if (size < 13 || byteAt(0) != 'F' || byteAt(1) != 'L' || byteAt(2) != 'V') {
            LastError_ = 2;
            return false;
        }
        if (byteAt(3) != 1) {
            LastError_ = 3;
            return false;
        }
        stage = 2;
        if (be(5, 4) != 9 || be(9, 4) != 0) {
            LastError_ = 2;
            return false;
        }
        stage = 3;

        clsPropertySound& sound = *inPropertySound_;
        HasAudio_ = false;
        frames_.clear();
        audio_.clear();
        std::int32_t audioTags = 0;
        bool firstAudio = true;
        bool firstVideo = true;
        std::int64_t lastPercent = 0;
        pos = 13;
        // Every break below leaves pos unchanged and so still below last, which the check after
        // the loop turns into failure; the loop ends cleanly only when pos reaches last.
        while (pos < last) {
            // The header, the data and the previous-tag size must all lie in the file.
            if (pos + 11 > size)
                break;
            // The tag header is 11 bytes: the type, a 3-byte data size and a 3-byte time stamp,
            // then four bytes this reader skips. A tag at 13 with 100 data bytes has its data at
            // 24..123, its previous-tag size at 124..127 and the next tag at 128.
            tagType = byteAt(pos);
            const std::int64_t dataSize = be(pos + 1, 3);
            tagSize = dataSize + 11;
            tagTime = static_cast<std::int32_t>(be(pos + 4, 3));
            const std::int64_t dataStart = pos + 11;
            const std::int64_t dataEnd = dataStart + dataSize;
            // Only audio (8), video (9) and script data (18) are taken; any other type, or a tag
            // running past the file, stops the walk.
            if ((tagType != 8 && tagType != 9 && tagType != 18) || dataEnd + 4 > size)
                break;

            if (tagType == 8) {
                if (dataSize < 1)
                    break;
                // The first audio tag alone sets the sound format, rate, size and channels for the
                // whole file.
                if (firstAudio) {
                    firstAudio = false;
                    ParseAudioHeader(dataStart);
                }
                // Only MP3 tags become blocks; other audio tags are still counted in audioTags.
                if (sound.eFormat() == 2) {
                    // The first byte, then at least an MPEG audio frame header.
                    if (dataSize < 5)
                        break;
                    // Passing the bound raises through vb::raise, which the catch below turns into
                    // a failed read.
                    if (audio_.size() >= kMaxAudioBlocks)
                        vb::raise(vb::err::Overflow, QStringLiteral("clsMovie.ParseFlv"));
                    MovieAudioBlock block;
                    block.Time = tagTime;
                    block.Data = QByteArray(mdlSWFTag::SWFBuffer.constData() + dataStart + 1,
                                            static_cast<qsizetype>(dataSize - 1));
                    // A tag may carry several MPEG audio frames: the block lasts all of them.
                    block.SampleCount = 0;
                    for (const soundstream::Unit& frame : soundstream::Mp3Frames(block.Data))
                        block.SampleCount += frame.samples;
                    audio_.push_back(std::move(block));
                }
                ++audioTags;
            } else if (tagType == 9) {
                if (dataSize < 1)
                    break;
                // The first video tag also supplies the codec and picture size, and a header too
                // short for its codec stops the walk.
                if (firstVideo) {
                    firstVideo = false;
                    if (!ParseVideoHeader(dataStart, dataEnd))
                        break;
                    frames_.reserve(256);
                    // The placeholder keeps entry 0 at time 0, so time lookups before the first
                    // tag still land on an entry.
                    if (tagTime != 0)
                        frames_.push_back(MovieFrame{}); // the placeholder entry 0
                }
                // On2 VP6 puts an adjustment byte before the picture.
                const std::int64_t skip = CodecID_ == 4 || CodecID_ == 5 ? 2 : 1;
                if (dataSize < skip)
                    break;
                if (frames_.size() >= kMaxFrames)
                    vb::raise(vb::err::Overflow, QStringLiteral("clsMovie.ParseFlv"));
                MovieFrame frame;
                // Frame type 1 in the high four bits marks a key frame.
                frame.blKeyFrame = (byteAt(dataStart) >> 4) == 1;
                frame.Time = tagTime;
                // FrameNum is the entry's own index, the placeholder included.
                frame.FrameNum = static_cast<std::int32_t>(frames_.size());
                frame.VideoData = QByteArray(mdlSWFTag::SWFBuffer.constData() + dataStart + skip,
                                             static_cast<qsizetype>(dataSize - skip));
                frames_.push_back(std::move(frame));
            } else {
                // Metadata never moves the walk, and is read only within its tag.
                scriptEnd_ = dataEnd;
                std::int64_t at = dataStart;
                bool blEnd = false;
                try {
                    ReadScriptTag(at, blEnd, 0);
                } catch (const OutsideScriptData&) {
                }
            }

            // The 4 bytes after the data must repeat the header plus data size, 111 for the tag
            // above; script tags skip this check.
            if (static_cast<std::int64_t>(be(dataEnd, 4)) != tagSize && tagType != 18)
                break;
            pos = dataEnd + 4;
            // Progress goes to the window only when the whole percent grows, which keeps window
            // updates to about one per percent.
            const auto percent = static_cast<std::int64_t>(static_cast<double>(pos) /
                                                           static_cast<double>(last) * 100);
            if (percent > lastPercent) {
                lastPercent = percent;
                window.Disp(percent, 100);
            }
        }
        frames_.shrink_to_fit();
        audio_.shrink_to_fit();
        // Reached only through a break, and everything read is dropped.
        if (pos < last) {
            frames_.clear();
            audio_.clear();
            LastError_ = 2;
            return false;
        }

        stage = 4;
        // A file with no video tag raises SubscriptOutOfRange, which the catch reports as a failed
        // read.
        if (frames_.empty())
            vb::raise(vb::err::SubscriptOutOfRange, QStringLiteral("clsMovie.ParseFlv"));
        const std::int64_t n = static_cast<std::int64_t>(frames_.size());
        const std::int64_t t = frames_.back().Time;
        // Entries per second over the last time stamp, replacing any metadata frame rate: 300
        // entries with a last time of 9960 ms give 300000 / 9960, about 30.12. A last time of 0
        // gives 1.
        FrameRate_ = t == 0 ? 1.0F : static_cast<float>(static_cast<double>(n) * 1000.0 / t);
        stage = 5;
        // The last entry's time plus one average frame length, less 1 ms: with integer division,
        // 9960 + 9960 / 300 - 1 = 9960 + 33 - 1 = 9992.
        const auto videoEnd = static_cast<std::int32_t>(t + t / n - 1);
        tagTime = videoEnd;
        // Audio is kept only for MP3 with at least one block and a known rate. Otherwise the
        // blocks are dropped and EndTime_ is the video end alone.
        if (sound.eFormat() == 2 && audioTags > 0 && !audio_.empty() && sound.sampleRate() > 0) {
            stage = 6;
            const MovieAudioBlock& lastBlock = audio_.back();
            // The last block's start plus its length in ms, less 1: 1152 samples at 44100 Hz give
            // 1152000 / 44100 = 26, so a block at 9980 ends at 10005.
            const auto audioEnd = static_cast<std::int32_t>(
                static_cast<std::int64_t>(lastBlock.SampleCount) * 1000 / sound.sampleRate() +
                lastBlock.Time - 1);
            EndTime_ = std::max(audioEnd, videoEnd);
            HasAudio_ = true;
        } else {
            stage = 7;
            audio_.clear();
            EndTime_ = videoEnd;
            HasAudio_ = false;
        }
        // Sums the samples of all kept blocks, which is 0 when audio was dropped, capped at
        // INT32_MAX for the 32-bit setting.
        std::int64_t samples = 0;
        for (const MovieAudioBlock& block : audio_)
            samples += block.SampleCount;
        sound.SamplesCount(static_cast<std::int32_t>(std::min<std::int64_t>(samples, INT32_MAX)));
        return true;
    } catch (const vb::VbError& e) {
        // Only vb::raise errors reach here. The message lists the stage, the position against
        // last, the tag type twice, the tag size, the frame rate, tagTime (the video end once
        // stage 5 has passed) and EndTime_.
        const QString number = QString::number(tagType);
        const QString text =
            QStringLiteral("FLV読み込み中にエラーが発生しました。\nNumber：") +
            QString::number(e.number()) + QStringLiteral("\nDescription：") + e.description() +
            QStringLiteral("\n\nStage：") + QString::number(stage) +
            QStringLiteral("\nParameters：") + QString::number(pos) + u'/' + QString::number(last) +
            QStringLiteral("：（") + number + QStringLiteral(", ") + number + QStringLiteral(", ") +
            QString::number(tagSize) + QStringLiteral("）：（") + vb::CStr(FrameRate_) +
            QStringLiteral(", ") + QString::number(tagTime) + QStringLiteral(", ") +
            QString::number(EndTime_) + QStringLiteral("）");
        prompt::Ask(prompt::Message{text, QString(), prompt::Buttons::OKOnly,
                                    prompt::Icon::Exclamation, 1});
        // A failed read here leaves no entries, as the earlier failures do.
        frames_.clear();
        audio_.clear();
        LastError_ = 2;
        return false;
    }
}
