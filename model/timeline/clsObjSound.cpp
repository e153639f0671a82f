/*
 * Turns a sound key frame's times into sample positions and builds its timeline text by event.
 * Load and Save read and write its eight settings as consecutive CSV cells in one fixed order.
 */
#include "model/timeline/clsObjSound.h"

#include "core/clsCSV.h"
#include "core/vb/convert.h"

std::int64_t clsObjSound::StopSample(std::int32_t rate) const {
    // A stop before the start means the sound plays to its end, which is reported as -1. The
    // defaults, start 0 and stop -1, take this branch.
    if (stopTime_ < startTime_)
        return -1;
    return samplesAt(rate, stopTime_);
}

QString clsObjSound::TimeLineText() const {
    switch (eEvent_) {
    case EventStart:
        // Only counts above 1 are shown: 3 loops gives "＞[×3]", while 1, 0 or a negative count
        // gives plain "＞".
        if (loops_ > 1)
            return QStringLiteral("＞[×%1]").arg(loops_);
        return QStringLiteral("＞");
    case EventStop:
        return QStringLiteral("□");
    case StreamStart:
        return QStringLiteral("＞Streaming");
    case StreamStop:
        return QStringLiteral("□Streaming");
    default:
        // Any event number outside 0 to 3 shows nothing.
        return {};
    }
}

bool clsObjSound::Compare(const clsObjSound& other) const {
    return eEvent_ == other.eEvent_ && loops_ == other.loops_ && volumeL_ == other.volumeL_ &&
           volumeR_ == other.volumeR_ && startTime_ == other.startTime_ &&
           stopTime_ == other.stopTime_ && fadeInTime_ == other.fadeInTime_ &&
           fadeOutTime_ == other.fadeOutTime_;
}

std::shared_ptr<clsObjSound> clsObjSound::Copy() const {
    return std::make_shared<clsObjSound>(*this);
}

void clsObjSound::Load(clsCSV& inCSV) {
    eEvent_ = vb::CLng(inCSV.ValueView());
    inCSV.Right();
    loops_ = vb::CLng(inCSV.ValueView());
    inCSV.Right();
    volumeL_ = vb::CLng(inCSV.ValueView());
    inCSV.Right();
    volumeR_ = vb::CLng(inCSV.ValueView());
    inCSV.Right();
    startTime_ = vb::CLng(inCSV.ValueView());
    inCSV.Right();
    stopTime_ = vb::CLng(inCSV.ValueView());
    inCSV.Right();
    // After the Right above, the cursor is on the FadeInTime cell. When that cell is empty, the
    // fades keep their current values and the cursor stays on the empty cell.
    if (inCSV.ValueView().isEmpty())
        return;
    fadeInTime_ = vb::CLng(inCSV.ValueView());
    inCSV.Right();
    fadeOutTime_ = vb::CLng(inCSV.ValueView());
}

void clsObjSound::Save(clsCSV& inCSV) const {
    inCSV.Value(vb::CStr(eEvent_));
    inCSV.Right();
    inCSV.Value(vb::CStr(loops_));
    inCSV.Right();
    inCSV.Value(vb::CStr(volumeL_));
    inCSV.Right();
    inCSV.Value(vb::CStr(volumeR_));
    inCSV.Right();
    inCSV.Value(vb::CStr(startTime_));
    inCSV.Right();
    inCSV.Value(vb::CStr(stopTime_));
    inCSV.Right();
    inCSV.Value(vb::CStr(fadeInTime_));
    inCSV.Right();
    inCSV.Value(vb::CStr(fadeOutTime_));
}
