#pragma once

#include "core/clsFileMap.h"
#include "import/video/MovieAudioBlock.h"
#include "import/video/MovieFrame.h"
#include "model/symbols/LoadedMovie.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class clsPropertyMovie;
class clsPropertySound;
class clsSWFTagVideoFrame;

// An FLV video file read once into memory: picture size, video codec, one frame-table entry per
// video tag with its VideoFrame payload, the MP3 audio cut into blocks, the derived frame rate and
// end time, a description of the audio track and the text of the file's metadata. A movie symbol's
// property object shares it with its copies.
//
// The file is read through the SWF writer's shared buffer and bit reader, so a load must not run
// while a movie is being written; the buffer is left empty afterwards. Every read stays inside the
// file and every tag inside its declared size.
class clsMovie : public LoadedMovie {
public:
    clsMovie();
    ~clsMovie() override;
    clsMovie(const clsMovie&) = delete;
    clsMovie& operator=(const clsMovie&) = delete;

    // The loaded movie of a movie symbol; none when it has none.
    static std::shared_ptr<clsMovie> Of(const clsPropertyMovie& property);

    // 1 once LoadFromFile was given a path with the extension "flv", else 0.
    std::int32_t MovieType() const override { return MovieType_; }
    // A copy of block `index` (0 to AudioCount - 1); others raise error 9.
    MovieAudioBlock AudioBlock(std::int32_t index) const;
    // MP3 audio blocks were kept.
    bool HasAudio() const { return HasAudio_; }
    std::int32_t AudioCount() const;
    // The audio track: format, rate, sample size, channels and, for MP3, the sample count.
    const std::shared_ptr<clsPropertySound>& inPropertySound() const { return inPropertySound_; }
    // A copy of frame entry `index` (0 to FrameCount - 1), sharing its payload; others raise
    // error 9.
    MovieFrame VideoFrameRec(std::int32_t index) const;
    // The VideoFrame tag of frame entry `index` for stream `videoID`: what RefCopy of the entry's
    // frame gives (its frame number; its payload shared, not copied). Others raise error 9.
    std::shared_ptr<clsSWFTagVideoFrame> VideoFrameTag(std::int32_t index,
                                                       std::int32_t videoID) const;
    std::int32_t CodecID() const override { return CodecID_; }
    // 2 "Sorenson H.263", 3 "Screen Video", 4 "On2 VP6", 5 "On2 VP6 (Alpha)", 6 "Screen Video V2".
    QString CodecName() const;
    std::int32_t FrameCount() const override;
    // Frames per second: entries * 1000 / the last entry's time (1 when that is 0).
    float FrameRate() const override { return FrameRate_; }
    // FrameRate rounded to a whole number.
    std::int32_t lngFrameRate() const;
    std::int32_t Width() const override { return Width_; }
    void Width(std::int32_t value) { Width_ = value; }
    std::int32_t height() const override { return height_; }
    void height(std::int32_t value) { height_ = value; }
    // The last millisecond of the movie, video or MP3 audio.
    std::int32_t EndTime() const { return EndTime_; }
    // One line per metadata entry: "name： value".
    QString strScriptData() const { return strScriptData_; }
    // Result of the failed load: 1 the file cannot be mapped, 2 bad or truncated data (or a file
    // that is not an FLV, or one of more than 16,000 frames), 3 an FLV version other than 1. Not
    // reset by a later load.
    std::int32_t LastError() const { return LastError_; }

    // Frame look-ups (entry indexes).
    // The first key frame after n; FrameCount when there is none.
    std::int32_t GetNextKeyFrame(std::int32_t n) const;
    // The key frame before the one at or before n; -2 when no key frame lies at or before n, -1
    // when that one is the first.
    std::int32_t GetPreviousKeyFrame(std::int32_t n) const;
    // Element 0 stays 0; elements 1.. hold the key frames among entries 1 to the last.
    void GetKeyFrameTbl(std::vector<std::int32_t>& table) const;
    // The last block whose time is not after t (ms); 0 when t is before every block.
    std::int32_t GetAudioIndex(std::int32_t t) const;
    // The last entry whose time is not after t (ms).
    std::int32_t GetFrameNum(std::int32_t t) const;
    // The key frame at or before n, entry 0 being the floor; n below 1 stays, n past the last
    // entry gives the last.
    std::int32_t CkKeyFrame(std::int32_t n) const;

    // Reads the file (stored path); True on success. Every failure sets LastError.
    bool LoadFromFile(const QString& strFileName);

private:
    struct AmfValue;

    std::uint32_t ReadBytesBE(std::int64_t& pos, std::int32_t n) const;
    double ReadDoubleBE(std::int64_t& pos) const;
    QString ReadStringN(std::int64_t& pos, std::int32_t lengthBytes) const;
    bool ReadAmfProperty(std::int64_t& pos, std::int32_t depth);
    AmfValue ReadAmfValue(std::int64_t& pos, std::int32_t depth);
    bool CheckAmfObjectEnd(std::int64_t& pos) const;
    bool ReadScriptTag(std::int64_t& pos, bool& blEnd, std::int32_t depth);
    void ParseAudioHeader(std::int64_t dataStart);
    bool ParseVideoHeader(std::int64_t dataStart, std::int64_t dataEnd);
    bool ParseFlv(const QString& strFileName);

    std::int32_t MovieType_ = 0;
    std::int32_t Width_ = 0;
    std::int32_t height_ = 0;
    float FrameRate_ = 0;
    std::int32_t CodecID_ = 0;
    std::int32_t EndTime_ = 0;
    QString strScriptData_;
    bool HasAudio_ = false;
    std::shared_ptr<clsPropertySound> inPropertySound_;
    std::int32_t LastError_ = 0;
    std::vector<MovieFrame> frames_;
    std::vector<MovieAudioBlock> audio_;
    clsFileMap fileMap_;
    std::span<const std::uint8_t> view_;
    // The end of the metadata being read (the end of its tag's data).
    std::int64_t scriptEnd_ = 0;
};
