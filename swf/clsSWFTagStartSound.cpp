#include "swf/clsSWFTagStartSound.h"

#include "core/vb/rounding.h"
#include "swf/mdlSWFTag.h"

#include <algorithm>
#include <vector>

namespace {

// A 32-bit field of samples: what does not fit is clamped.
std::int32_t ui32(std::int64_t v) {
    return std::int32_t(std::uint32_t(std::clamp<std::int64_t>(v, 0, 0xFFFFFFFFll)));
}

struct Point {
    std::int64_t time;
    std::int32_t level; // percent
};

// The crossing of the line through (0, 0) and (a, h) with the line through (b, h) and (e, 0),
// in 32-bit floats; the midpoint of (0, 0) and (e, h) when the lines are parallel or both
// vertical; where one is vertical, its x and the other's y there.
void crossing(float a, float b, float e, float h, float& x, float& y) {
    const bool vertical1 = a == 0.0f;
    const bool vertical2 = e == b;
    if (vertical1 && vertical2) {
        x = e / 2.0f;
        y = h / 2.0f;
        return;
    }
    if (vertical1) {
        const float m2 = -h / (e - b);
        x = 0.0f;
        y = m2 * (x - b) + h;
        return;
    }
    const float m1 = h / a;
    if (vertical2) {
        x = b;
        y = m1 * x;
        return;
    }
    const float m2 = -h / (e - b);
    if (m1 == m2) {
        x = e / 2.0f;
        y = h / 2.0f;
        return;
    }
    x = (h - m2 * b) / (m1 - m2);
    y = m1 * x;
}

} // namespace

void clsSWFTagStartSound::Save() {
    using namespace mdlSWFTag;
    const std::int32_t body = StartLongTag(TagNum());
    SetBytes(2, SoundID_);
    if (!blPlay_) {
        SetBytes(1, 0x20); // SyncStop
        FinishLongTag(body);
        return;
    }
    const bool noFades = FadeInTime_ == 0 && FadeOutTime_ == EndPoint_;
    const bool fullVolume = VolumeL_ == 32768 && VolumeR_ == 32768;
    const bool hasEnvelope = !(noFades && fullVolume);
    SetBits(4, 0);
    SetBits(1, hasEnvelope ? 1 : 0);
    SetBits(1, Loops_ > 1 ? 1 : 0);
    SetBits(1, OutPoint_ >= 0 ? 1 : 0);
    SetBits(1, InPoint_ != 0 ? 1 : 0);
    AlignByte(true);
    if (InPoint_ != 0)
        SetBytes(4, ui32(InPoint_));
    if (OutPoint_ >= 0)
        SetBytes(4, ui32(OutPoint_));
    if (Loops_ > 1)
        SetBytes(2, Loops_);
    if (!hasEnvelope) {
        FinishLongTag(body);
        return;
    }

    std::vector<Point> points;
    if (noFades) {
        points.push_back({0, 100});
    } else {
        Point p1, p2;
        if (FadeInTime_ < FadeOutTime_) {
            p1 = {FadeInTime_, 100};
            p2 = {FadeOutTime_, 100};
        } else {
            // The fades overlap: the peak is where the fade-in and the fade-out cross.
            constexpr float kHeight = 16000000.0f;
            float x = 0, y = 0;
            crossing(float(FadeInTime_), float(FadeOutTime_), float(EndPoint_), kHeight, x, y);
            const auto ry = std::int64_t(vb::RoundHalfEven(y));
            const std::int32_t level =
                ry >= 16000000 ? 100 : std::int32_t(std::max<std::int64_t>(ry, 0) * 100 / 16000000);
            p1 = p2 = {std::int64_t(vb::RoundHalfEven(x)), level};
        }
        points.push_back({0, 0});
        points.push_back(p1);
        if (p2.time != p1.time)
            points.push_back(p2);
        points.push_back({EndPoint_, 0});
        if (points.back().time == points[points.size() - 2].time)
            points.pop_back();
        if (p1.time == 0)
            points.erase(points.begin());
    }
    SetBytes(1, std::int32_t(points.size()));
    for (const Point& p : points) {
        SetBytes(4, ui32(p.time));
        SetBytes(2, p.level * VolumeL_ / 100);
        SetBytes(2, p.level * VolumeR_ / 100);
    }
    FinishLongTag(body);
}
