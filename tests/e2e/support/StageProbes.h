#pragma once

#include "E2E.h"
#include "PlayerComparison.h"
#include "swf/SWFMatrix.h"
#include "swf/SWFPlacement.h"
#include "swf/SWFTag.h"
#include "swf/clsSWFAdmin.h"
#include "swf/mdlSWFTag.h"
#include "swf/mdlSWFTagRecords.h"

#include <QColor>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

// Pixel probes of a played movie's stage, and a raw placement for movies whose tests do not
// exercise the movie builder's own placement tag.
namespace e2e {

// A PlaceObject2 of one character with a matrix and, when ratio >= 0, a ratio (morph progress, or
// the frame of a video stream).
class RawPlace : public SWFTag, public SWFPlacement {
public:
    RawPlace(std::int32_t id, std::int32_t depth, SWFMatrix matrix, std::int32_t ratio = -1)
        : id_(id), depth_(depth), matrix_(matrix), ratio_(ratio) {}
    std::int32_t TagNum() const override { return 26; }
    std::int32_t PlaceID() const override { return id_; }
    std::int32_t PlaceCnt() const override { return 1; }
    void Save() override {
        const std::int32_t body = mdlSWFTag::StartLongTag(TagNum());
        mdlSWFTag::SetBytes(1, 0x06 | (ratio_ >= 0 ? 0x10 : 0)); // character, matrix, ratio
        mdlSWFTag::SetBytes(2, depth_);
        mdlSWFTag::SetBytes(2, id_);
        mdlSWFTag::SetMatrixRecord(matrix_);
        if (ratio_ >= 0)
            mdlSWFTag::SetBytes(2, ratio_);
        mdlSWFTag::FinishLongTag(body);
    }

private:
    std::int32_t id_, depth_;
    SWFMatrix matrix_;
    std::int32_t ratio_;
};

// A translation in twips, with a uniform 16.16 scale.
inline SWFMatrix At(std::int32_t xTwips, std::int32_t yTwips, std::int32_t scale = 0x10000) {
    return SWFMatrix{scale, scale, 0, 0, xTwips, yTwips};
}

// A one-frame movie of SWF `version` on a white stage of 200 x 150 pixels; the program-wide SWF
// version is the movie's while the object lives.
class StageMovie {
public:
    explicit StageMovie(std::int32_t version) : saved_(mdlSWFTag::CurrentSWFVersion) {
        mdlSWFTag::CurrentSWFVersion = version;
        swf.SetDimension(0, 4000, 0, 3000, 0);
        swf.Ver(version);
        swf.InitSWF();
        swf.FrameCount(1);
        swf.BackGroundColor(0xFFFFFF);
    }
    ~StageMovie() { mdlSWFTag::CurrentSWFVersion = saved_; }
    StageMovie(const StageMovie&) = delete;
    StageMovie& operator=(const StageMovie&) = delete;

    clsSWFAdmin swf;

private:
    std::int32_t saved_;
};

struct Probe {
    int x, y;
    QRgb color;
    int tolerance = 8;
};

inline bool Near(QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The movie played and drew a stage of `size` with every probe's colour.
inline void ExpectProbes(const QString& path, const Played& played,
                         const std::vector<Probe>& probes, QSize size = QSize(200, 150)) {
    SCOPED_TRACE(path.toStdString());
    ASSERT_TRUE(played.ok) << played.error.toStdString();
    ASSERT_EQ(played.screenshot.size(), size);
    for (const Probe& p : probes) {
        const QRgb got = played.Pixel(p.x, p.y);
        EXPECT_TRUE(Near(got, p.color, p.tolerance))
            << "at " << p.x << "," << p.y << ": " << QColor(got).name().toStdString()
            << " expected " << QColor(p.color).name().toStdString();
    }
    ExpectSameAsOwnPlayer(path, played);
}

} // namespace e2e
