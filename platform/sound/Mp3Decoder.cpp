/*
 * Decodes MPEG audio with libmpg123 in two ways: Probe and Decode read a file held in memory
 * through the MemoryFile callbacks, and OpenMp3Source streams a stretch of a file through
 * FileRangeReader for playback. Every handle comes from openHandle, which initialises the library
 * once, turns gapless trimming off and installs the reader callbacks before opening. Both decoding
 * paths first fix the output to signed 16-bit samples at the first frame's rate, so later format
 * notices change nothing. Mp3PcmSource scans the whole stream at open for an exact length and then
 * seeks back to the start; Decode averages groups of frames to lower the rate.
 */
#include "platform/sound/Mp3Decoder.h"

#include "platform/sound/FileRange.h"
#include "platform/sound/PcmSource.h"

#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

namespace sound {
namespace {

// The in-memory file libmpg123 reads through its handle callbacks.
struct MemoryFile {
    // Not owned: the viewed bytes must outlive the handle reading them.
    const unsigned char* data = nullptr;
    std::int64_t size = 0;
    std::int64_t pos = 0;
};

// Copies from `pos` up to `count` bytes, never past `size`; at the end it gives 0, which libmpg123
// reads as end of file. Example: size 100, pos 90, count 4096 gives 10 bytes and leaves pos at
// 100.
ssize_t readMemory(void* handle, void* buffer, size_t count) {
    auto* file = static_cast<MemoryFile*>(handle);
    const std::int64_t left = file->size - file->pos;
    const auto n = static_cast<std::int64_t>(std::min<std::uint64_t>(count, left > 0 ? left : 0));
    if (n > 0)
        std::memcpy(buffer, file->data + file->pos, static_cast<size_t>(n));
    file->pos += n;
    return static_cast<ssize_t>(n);
}

// SEEK_SET counts from 0, SEEK_CUR from pos, SEEK_END from size; a target outside 0..size gives -1
// and leaves pos as it was. Example: size 100, SEEK_END with offset -10 gives 90.
off_t seekMemory(void* handle, off_t offset, int whence) {
    auto* file = static_cast<MemoryFile*>(handle);
    std::int64_t base = 0;
    if (whence == SEEK_CUR)
        base = file->pos;
    else if (whence == SEEK_END)
        base = file->size;
    const std::int64_t target = base + offset;
    if (target < 0 || target > file->size)
        return -1;
    file->pos = target;
    return static_cast<off_t>(target);
}

// The same over a stretch of a file.
ssize_t readRange(void* handle, void* buffer, size_t count) {
    // Read already stops at the end of the stretch and at the file's current end, so a short count
    // is the end of the data.
    return ssize_t(static_cast<FileRangeReader*>(handle)->Read(static_cast<char*>(buffer),
                                                               std::int64_t(count)));
}

// Positions are relative to the stretch, so SEEK_END counts from its size and not from the file's;
// a refused seek gives -1 with the position unchanged.
off_t seekRange(void* handle, off_t offset, int whence) {
    auto* file = static_cast<FileRangeReader*>(handle);
    std::int64_t base = 0;
    if (whence == SEEK_CUR)
        base = file->Pos();
    else if (whence == SEEK_END)
        base = file->Size();
    return file->Seek(base + offset) ? off_t(file->Pos()) : off_t(-1);
}

using ReadCallback = ssize_t (*)(void*, void*, size_t);
using SeekCallback = off_t (*)(void*, off_t, int);

// call_once runs mpg123_init a single time, even when handles are first opened on several threads.
void initLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

// Closes the stream before freeing the handle; it also runs on every early return of openHandle.
struct HandleDeleter {
    void operator()(mpg123_handle* h) const {
        mpg123_close(h);
        mpg123_delete(h);
    }
};
using Handle = std::unique_ptr<mpg123_handle, HandleDeleter>;

// A handle reading `source` through the callbacks, quiet, without gapless trimming (the movie
// writer counts whole frames), with `flags` added. Null when libmpg123 refuses the data.
Handle openHandle(void* source, ReadCallback read, SeekCallback seek, long flags) {
    initLibrary();
    int err = MPG123_OK;
    Handle h(mpg123_new(nullptr, &err));
    if (!h)
        return nullptr;
    mpg123_param(h.get(), MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0);
    mpg123_param(h.get(), MPG123_ADD_FLAGS, MPG123_QUIET | flags, 0);
    // No cleanup callback: libmpg123 frees nothing of `source`, so the caller keeps it alive while
    // the handle lives.
    if (mpg123_replace_reader_handle(h.get(), read, seek, nullptr) != MPG123_OK)
        return nullptr;
    if (mpg123_open_handle(h.get(), source) != MPG123_OK)
        return nullptr;
    return h;
}

Handle openHandle(MemoryFile& file, long flags) {
    return openHandle(&file, readMemory, seekMemory, flags);
}

// ID3v1 fields are fixed width and need not end in a zero byte: the text stops at the first zero
// or at the field's size, whichever comes first.
QByteArray fixedText(const char* text, size_t size) {
    size_t n = 0;
    while (n < size && text[n] != '\0')
        ++n;
    return QByteArray(text, static_cast<qsizetype>(n));
}

// Null strings and empty ones give an empty text; strnlen keeps the read within `fill` bytes.
QString v2Text(const mpg123_string* s) {
    if (s == nullptr || s->p == nullptr || s->fill == 0)
        return {};
    return QString::fromUtf8(s->p, static_cast<qsizetype>(strnlen(s->p, s->fill)));
}

// Fixes the output to signed 16-bit samples at the first frame's rate and channel count, whatever
// later frames claim; `mono` mixes the channels down. False when no frame can be read.
bool fixFormat(mpg123_handle* h, bool mono, long& rate, int& channels) {
    // mpg123_getformat reads into the stream until the first frame gives its format.
    int encoding = 0;
    if (mpg123_getformat(h, &rate, &channels, &encoding) != MPG123_OK)
        return false;
    // Clearing every format and then allowing only this one combination makes libmpg123 keep it
    // for the rest of the stream.
    mpg123_format_none(h);
    return mpg123_format(h, rate, mono ? MPG123_MONO : channels, MPG123_ENC_SIGNED_16) == MPG123_OK;
}

// Frames decoded at a time while playing: one MPEG-1 frame.
constexpr std::int64_t kChunkFrames = 1152;

class Mp3PcmSource final : public PcmSource {
public:
    // The order matters: the format is fixed from the first frame, then the scan reads the whole
    // stream for an exact length; both move the read position, so the final seek returns to frame
    // 0.
    bool Open(const FileRange& stream) {
        if (!file_.Open(stream))
            return false;
        handle_ = openHandle(&file_, readRange, seekRange, 0);
        if (!handle_)
            return false;
        // Set before any decoding, so that every later mpg123_seek decodes these frames first.
        mpg123_param(handle_.get(), MPG123_PREFRAMES, kSeekPreframes, 0);
        long rate = 0;
        int channels = 0;
        if (!fixFormat(handle_.get(), false, rate, channels) ||
            mpg123_scan(handle_.get()) != MPG123_OK)
            return false;
        const off_t length = mpg123_length(handle_.get());
        if (length <= 0)
            return false;
        format_ = {std::int32_t(rate), channels};
        // The length counts sample frames per channel, the unit that Seek and Read use.
        total_ = length;
        mpg123_frameinfo info{};
        if (mpg123_info(handle_.get(), &info) == MPG123_OK)
            bitRate_ = info.bitrate;
        return mpg123_seek(handle_.get(), 0, SEEK_SET) >= 0;
    }

    PcmFormat Format() const override { return format_; }
    std::int32_t BitRate() const override { return bitRate_; }
    std::int64_t TotalFrames() const override { return total_; }

    // Clamps to 0..total_ and clears ended_, so reading resumes after the end was reached.
    // Example: with total_ 1000, Seek(5000) goes to 1000, and the next Read gives 0.
    bool Seek(std::int64_t frame) override {
        frame = std::clamp<std::int64_t>(frame, 0, total_);
        ended_ = false;
        return mpg123_seek(handle_.get(), off_t(frame), SEEK_SET) >= 0;
    }

    std::int64_t Read(std::int16_t* out, std::int64_t frames) override {
        // Bytes per sample frame: stereo gives 4, so `done` frames sit `done * channels` samples
        // into `out`.
        const std::int64_t frameBytes = std::int64_t(format_.channels) * 2;
        std::int64_t done = 0;
        while (done < frames && !ended_) {
            const std::int64_t want = std::min(frames - done, kChunkFrames);
            size_t got = 0;
            const int err = mpg123_read(
                handle_.get(), reinterpret_cast<unsigned char*>(out + done * format_.channels),
                size_t(want * frameBytes), &got);
            // Only whole frames count; a partial frame's bytes are overwritten by the next read.
            done += std::int64_t(got) / frameBytes;
            // The format is fixed at open, so this is only a notice: the loop reads again.
            if (err == MPG123_NEW_FORMAT)
                continue;
            if (err != MPG123_OK)
                ended_ = true; // the end, or a damaged tail: the sound ends there
        }
        return done;
    }

private:
    // A seek decodes this many frames before the target and drops them, so that the bit
    // reservoir and the filter banks hold what a decode from the start would hold there.
    static constexpr long kSeekPreframes = 24;

    FileRangeReader file_;
    Handle handle_;
    PcmFormat format_;
    std::int32_t bitRate_ = 0;
    std::int64_t total_ = 0;
    bool ended_ = false;
};

} // namespace

// Null when the file cannot be opened or libmpg123 finds no audio of any length in the stretch.
std::unique_ptr<PcmSource> OpenMp3Source(const FileRange& stream) {
    auto source = std::make_unique<Mp3PcmSource>();
    if (!source->Open(stream))
        return nullptr;
    return source;
}

// The format is not fixed here, so the channel count and rate are the stream's own as its first
// frame gives them.
std::optional<Mp3Info> Mp3Decoder::Probe(QByteArrayView data) {
    // `file` is declared before `h`, so the handle is destroyed first and never reads the file
    // after it is gone.
    MemoryFile file{reinterpret_cast<const unsigned char*>(data.data()), data.size(), 0};
    Handle h = openHandle(file, 0);
    if (!h)
        return std::nullopt;
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(h.get(), &rate, &channels, &encoding) != MPG123_OK)
        return std::nullopt;
    if (mpg123_scan(h.get()) != MPG123_OK)
        return std::nullopt;

    Mp3Info info;
    info.channels = channels;
    info.sampleRate = static_cast<std::int32_t>(rate);
    mpg123_frameinfo fi{};
    if (mpg123_info(h.get(), &fi) == MPG123_OK)
        info.bitRate = fi.bitrate;
    const off_t samples = mpg123_length(h.get());
    info.totalSamples = samples > 0 ? samples : 0;
    const off_t frames = mpg123_framelength(h.get());
    info.frames = frames > 0 ? frames : 0;
    // A stream with no samples is no MP3 here, whatever tags it carries.
    if (info.totalSamples == 0)
        return std::nullopt;

    mpg123_id3v1* v1 = nullptr;
    mpg123_id3v2* v2 = nullptr;
    if (mpg123_id3(h.get(), &v1, &v2) == MPG123_OK) {
        if (v1 != nullptr) {
            info.tag1.present = true;
            info.tag1.title = fixedText(v1->title, sizeof v1->title);
            info.tag1.artist = fixedText(v1->artist, sizeof v1->artist);
            info.tag1.album = fixedText(v1->album, sizeof v1->album);
            info.tag1.year = fixedText(v1->year, sizeof v1->year);
            info.tag1.comment = fixedText(v1->comment, sizeof v1->comment);
            // 255 is ID3v1's value for no genre; it becomes -1.
            info.tag1.genre = v1->genre == 255 ? -1 : v1->genre;
        }
        if (v2 != nullptr) {
            info.tag2.present = true;
            info.tag2.title = v2Text(v2->title);
            info.tag2.artist = v2Text(v2->artist);
            info.tag2.album = v2Text(v2->album);
            info.tag2.year = v2Text(v2->year);
            info.tag2.comment = v2Text(v2->comment);
            info.tag2.genre = v2Text(v2->genre);
        }
    }
    return info;
}

bool Mp3Decoder::Decode(QByteArrayView data, const DecodeOptions& options, Pcm16& out,
                        const Progress& progress) {
    out = Pcm16{};
    // Only 2 and 4 lower the rate; any other value decodes at the stream's own rate.
    const std::int32_t divisor =
        options.rateDivisor == 2 || options.rateDivisor == 4 ? options.rateDivisor : 1;
    MemoryFile file{reinterpret_cast<const unsigned char*>(data.data()), data.size(), 0};
    // MPG123_MONO_MIX makes libmpg123 mix the channels into one, which fixFormat's mono output
    // then takes.
    Handle h = openHandle(file, options.mono ? MPG123_MONO_MIX : 0);
    if (!h)
        return false;
    long rate = 0;
    int channels = 0;
    if (!fixFormat(h.get(), options.mono, rate, channels))
        return false;
    const std::int32_t outChannels = options.mono ? 1 : channels;
    // Its result is not checked: when no length comes of it, the progress total falls back to the
    // frames done so far.
    mpg123_scan(h.get()); // an exact length for the progress total
    const off_t expected = mpg123_length(h.get());

    // Integer division: 44100 Hz with divisor 4 gives 11025, and with divisor 2 gives 22050.
    out.sampleRate = static_cast<std::int32_t>(rate / divisor);
    out.channels = outChannels;
    // Groups of `divisor` sample frames are averaged into one; the sums carry over between
    // decoded chunks.
    std::vector<std::int32_t> sums(static_cast<size_t>(outChannels), 0);
    std::int32_t inGroup = 0;
    std::int64_t done = 0;
    for (;;) {
        off_t frameNum = 0;
        unsigned char* audio = nullptr;
        size_t bytes = 0;
        const int err = mpg123_decode_frame(h.get(), &frameNum, &audio, &bytes);
        if (err == MPG123_NEW_FORMAT)
            continue;
        if (err == MPG123_DONE)
            break;
        if (err != MPG123_OK)
            break; // a damaged tail: keep what was decoded
        const size_t count = bytes / sizeof(std::int16_t);
        const std::int16_t* pcm = reinterpret_cast<const std::int16_t*>(audio);
        // Steps one sample frame at a time; samples short of a whole frame at the chunk's end are
        // skipped.
        for (size_t i = 0; i + static_cast<size_t>(outChannels) <= count;
             i += static_cast<size_t>(outChannels)) {
            for (std::int32_t c = 0; c < outChannels; ++c)
                sums[static_cast<size_t>(c)] += pcm[i + static_cast<size_t>(c)];
            // Each `divisor` input frames make one output frame, per channel the truncated mean.
            // Example: divisor 2, samples 100 and 101 give 100. Frames left in an unfinished group
            // when decoding stops are not written.
            if (++inGroup == divisor) {
                for (auto& s : sums) {
                    out.samples.push_back(static_cast<std::int16_t>(s / divisor));
                    s = 0;
                }
                inGroup = 0;
            }
        }
        // Counted in input frames, at the stream's own rate, the same unit as `expected`.
        done += static_cast<std::int64_t>(count / static_cast<size_t>(outChannels));
        // A progress callback that gives false stops decoding, and Decode gives false.
        if (progress && !progress(done, expected > 0 ? expected : done))
            return false;
    }
    // True once any frame was decoded, even when a damaged tail ended decoding early.
    return done > 0;
}

} // namespace sound
