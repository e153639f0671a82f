#pragma once

#include "model/timeline/KeyFrameObject.h"

#include <QString>

#include <cstdint>
#include <memory>

class clsCSV;

// The sound event of one key frame of a sound layer (symbol type 5): start or stop, event or
// streamed, with loops, volumes, start and stop positions and fades. Times are in hundredths of
// a second from the sound's start; no range is checked when they are set.
class clsObjSound : public FrameObject<clsObjSound> {
public:
    // eEvent values.
    enum : std::int32_t {
        EventStart = 0,
        EventStop = 1,
        StreamStart = 2,
        StreamStop = 3,
    };

    std::int32_t eType() const override { return 5; }

    std::int32_t eEvent() const { return eEvent_; }
    void eEvent(std::int32_t value) { eEvent_ = value; }
    // True for the streamed events (2, 3).
    bool blStreaming() const { return eEvent_ == StreamStart || eEvent_ == StreamStop; }
    // True for the events that start a sound (0, 2).
    bool blPlay() const { return eEvent_ == EventStart || eEvent_ == StreamStart; }

    std::int32_t Loops() const { return loops_; }
    void Loops(std::int32_t value) { loops_ = value; }

    std::int32_t StartTime() const { return startTime_; }
    void StartTime(std::int32_t value) { startTime_ = value; }
    // A stop before the start (such as the default -1) means the sound's end.
    std::int32_t StopTime() const { return stopTime_; }
    void StopTime(std::int32_t value) { stopTime_ = value; }

    // Volumes in percent.
    std::int32_t VolumeL() const { return volumeL_; }
    void VolumeL(std::int32_t value) { volumeL_ = value; }
    std::int32_t VolumeR() const { return volumeR_; }
    void VolumeR(std::int32_t value) { volumeR_ = value; }

    std::int32_t FadeInTime() const { return fadeInTime_; }
    void FadeInTime(std::int32_t value) { fadeInTime_ = value; }
    std::int32_t FadeOutTime() const { return fadeOutTime_; }
    void FadeOutTime(std::int32_t value) { fadeOutTime_ = value; }

    // Sample positions for a sound of `rate` samples per second: rate × time / 100, truncated
    // toward zero. Computed in 64 bits: at 44100 samples per second a 32-bit product overflows
    // after about 8 minutes. StopSample is -1 when the stop lies before the start.
    std::int64_t StartSample(std::int32_t rate) const { return samplesAt(rate, startTime_); }
    std::int64_t StopSample(std::int32_t rate) const;
    std::int64_t FadeInSample(std::int32_t rate) const { return samplesAt(rate, fadeInTime_); }
    std::int64_t FadeOutSample(std::int32_t rate) const { return samplesAt(rate, fadeOutTime_); }

    // "＞" (with "[×n]" for more than one loop), "□", "＞Streaming" or "□Streaming" by event.
    QString TimeLineText() const;

    // True when event, loops, volumes, start, stop and fades are all equal.
    bool Compare(const clsObjSound& other) const;

    std::shared_ptr<clsObjSound> Copy() const;

    // Cells: eEvent, Loops, VolumeL, VolumeR, StartTime, StopTime, FadeInTime, FadeOutTime. The
    // fades are read only when the FadeInTime cell is not empty (older files end after
    // StopTime). The cursor is left on the last cell read.
    void Load(clsCSV& inCSV) override;
    void Save(clsCSV& inCSV) const override;

private:
    static std::int64_t samplesAt(std::int32_t rate, std::int32_t time) {
        return std::int64_t{rate} * time / 100;
    }

    std::int32_t eEvent_ = EventStart;
    std::int32_t loops_ = 1;
    std::int32_t volumeL_ = 100;
    std::int32_t volumeR_ = 100;
    std::int32_t startTime_ = 0;
    std::int32_t stopTime_ = -1;
    std::int32_t fadeInTime_ = 0;
    std::int32_t fadeOutTime_ = 0;
};
