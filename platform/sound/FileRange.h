#pragma once

#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace sound {

// A stretch of a file: where a sound's data lies in it.
struct FileRange {
    QString path;
    std::int64_t offset = 0;
    std::int64_t size = 0;
};

// Reads a stretch of a file from its own position, as playback goes, so that a long sound is
// never held whole; a read-ahead buffer keeps system calls few when the decoder asks for a frame
// at a time. A file that has shrunk since reads short where it ends now: its sound ends there.
class FileRangeReader {
public:
    // False when the file cannot be opened.
    bool Open(const FileRange& range) {
        range_ = range;
        pos_ = 0;
        bufferFill_ = 0;
        file_.setFileName(range.path);
        return file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    std::int64_t Size() const { return range_.size; }
    std::int64_t Pos() const { return pos_; }

    // Up to `count` bytes from the position; fewer at the end of the stretch or of the file.
    std::int64_t Read(char* out, std::int64_t count) {
        count = std::min(count, range_.size - pos_);
        std::int64_t done = 0;
        while (done < count) {
            const std::int64_t inBuffer = pos_ - bufferStart_;
            if (inBuffer >= 0 && inBuffer < bufferFill_) {
                const std::int64_t n = std::min(count - done, bufferFill_ - inBuffer);
                std::memcpy(out + done, buffer_.data() + inBuffer, size_t(n));
                done += n;
                pos_ += n;
                continue;
            }
            const bool direct = count - done >= kBufferSize;
            if (!file_.seek(range_.offset + pos_))
                break;
            const std::int64_t want =
                direct ? count - done : std::min(kBufferSize, range_.size - pos_);
            buffer_.resize(size_t(kBufferSize));
            const qint64 got = file_.read(direct ? out + done : buffer_.data(), want);
            if (got <= 0)
                break;
            if (direct) {
                done += got;
                pos_ += got;
            } else {
                bufferStart_ = pos_;
                bufferFill_ = got;
            }
        }
        return done;
    }

    // False, with the position unchanged, outside the stretch.
    bool Seek(std::int64_t pos) {
        if (pos < 0 || pos > range_.size)
            return false;
        pos_ = pos;
        return true;
    }

private:
    static constexpr std::int64_t kBufferSize = 64 * 1024;

    QFile file_;
    FileRange range_;
    std::int64_t pos_ = 0;
    std::vector<char> buffer_;
    std::int64_t bufferStart_ = 0; // position of the buffer's first byte
    std::int64_t bufferFill_ = 0;
};

} // namespace sound
