/*
 * Tests the sound object. An event code chooses play or stop and streaming or not, and loops
 * appear in the timeline text. Times are hundredths of a second that are converted to sample
 * positions for a given rate. Rows hold eight cells, and older rows may lack the last two, the
 * fades. Compare and Copy are checked against every field by changing each one in turn.
 */
#include "model/timeline/clsObjSound.h"
#include "tests/model/timeline/CellRow.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

TEST(clsObjSound, Defaults) {
    clsObjSound s;
    EXPECT_EQ(s.eType(), 5);
    EXPECT_EQ(s.eEvent(), 0);
    EXPECT_EQ(s.Loops(), 1);
    EXPECT_EQ(s.VolumeL(), 100);
    EXPECT_EQ(s.VolumeR(), 100);
    EXPECT_EQ(s.StartTime(), 0);
    // A StopTime of -1 plays to the end.
    EXPECT_EQ(s.StopTime(), -1);
    EXPECT_EQ(s.FadeInTime(), 0);
    EXPECT_EQ(s.FadeOutTime(), 0);
}

TEST(clsObjSound, EventFlagsAndTimeLineText) {
    struct Case {
        std::int32_t event;
        std::int32_t loops;
        bool streaming;
        bool play;
        QString text;
    };
    // Event 0 plays, 1 stops, 2 plays streaming and 3 stops streaming, while other codes do
    // neither and give no text. The loop count is shown only for event 0 and only when it is above
    // 1, so 0 and -5 show nothing.
    const Case cases[] = {
        {0, 1, false, true, QStringLiteral("＞")},
        {0, 3, false, true, QStringLiteral("＞[×3]")},
        {0, 0, false, true, QStringLiteral("＞")},
        {0, -5, false, true, QStringLiteral("＞")},
        {1, 3, false, false, QStringLiteral("□")},
        {2, 3, true, true, QStringLiteral("＞Streaming")},
        {3, 1, true, false, QStringLiteral("□Streaming")},
        {4, 1, false, false, QString()},
        {-1, 1, false, false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "event " << c.event << " loops " << c.loops);
        clsObjSound s;
        s.eEvent(c.event);
        s.Loops(c.loops);
        EXPECT_EQ(s.blStreaming(), c.streaming);
        EXPECT_EQ(s.blPlay(), c.play);
        EXPECT_EQ(s.TimeLineText(), c.text);
    }
}

TEST(clsObjSound, SamplePositions) {
    struct Case {
        const char* name;
        std::int32_t rate;
        std::int32_t start, stop, fadeIn, fadeOut;
        std::int64_t startSample, stopSample, fadeInSample, fadeOutSample;
    };
    // Each position is time times rate divided by 100 in 64 bits, truncated toward zero: 1 at
    // 22050 is 220.5, giving 220, and -1 gives -220. A stop of -1 stays -1, a stop below the start
    // also gives -1, and a stop equal to the start is kept.
    const Case cases[] = {
        {"defaults play to the end", 44100, 0, -1, 0, 0, 0, -1, 0, 0},
        {"stop at 10 s", 44100, 0, 1000, 0, 0, 0, 441000, 0, 0},
        {"start at 1.5 s", 22050, 150, 150, 100, 200, 33075, 33075, 22050, 44100},
        {"stop before start", 22050, 500, 499, 0, 0, 110250, -1, 0, 0},
        {"quotient truncated toward zero", 22050, 1, 3, -1, -3, 220, 661, -220, -661},
        // 44100 × 60000 does not fit 32 bits: 10 minutes.
        {"ten minutes", 44100, 60000, 120000, 60000, 90000, 26460000, 52920000, 26460000, 39690000},
        {"largest values", std::numeric_limits<std::int32_t>::max(),
         std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max(),
         std::numeric_limits<std::int32_t>::min(), 0, 46116860141324206LL, 46116860141324206LL,
         -46116860162799042LL, 0},
    };
    // In the largest case 2147483647 squared is 4611686014132420609, which divided by 100 gives
    // 46116860141324206. The minimum fade-in gives -46116860162799042.56, truncated to
    // -46116860162799042.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clsObjSound s;
        s.StartTime(c.start);
        s.StopTime(c.stop);
        s.FadeInTime(c.fadeIn);
        s.FadeOutTime(c.fadeOut);
        EXPECT_EQ(s.StartSample(c.rate), c.startSample);
        EXPECT_EQ(s.StopSample(c.rate), c.stopSample);
        EXPECT_EQ(s.FadeInSample(c.rate), c.fadeInSample);
        EXPECT_EQ(s.FadeOutSample(c.rate), c.fadeOutSample);
    }
}

namespace {

// Builds a sound with every field away from its default, and the negative VolumeR is stored and
// saved as given.
clsObjSound sample() {
    clsObjSound s;
    s.eEvent(2);
    s.Loops(4);
    s.VolumeL(80);
    s.VolumeR(-20);
    s.StartTime(150);
    s.StopTime(900);
    s.FadeInTime(25);
    s.FadeOutTime(50);
    return s;
}

} // namespace

TEST(clsObjSound, CellsWithAndWithoutFades) {
    const clsObjSound s = sample();
    EXPECT_EQ(savedRow(s), QStringLiteral("2,4,80,-20,150,900,25,50\r\n"));

    clsObjSound back;
    // Eight cells leave the last read at index 7.
    EXPECT_EQ(loadRow(back, QStringLiteral("2,4,80,-20,150,900,25,50")), 7);
    EXPECT_TRUE(back.Compare(s));

    // Rows written before the fades existed end after StopTime.
    for (const char* row : {"2,4,80,-20,150,900", "2,4,80,-20,150,900,", "2,4,80,-20,150,900,,7"}) {
        // Six cells, an empty seventh cell, or an empty seventh with a value in the eighth all
        // leave both fades at 0, so the eighth value is then ignored.
        SCOPED_TRACE(row);
        clsObjSound old;
        loadRow(old, QString::fromLatin1(row));
        EXPECT_EQ(old.StopTime(), 900);
        EXPECT_EQ(old.FadeInTime(), 0);
        EXPECT_EQ(old.FadeOutTime(), 0);
    }
}

TEST(clsObjSound, LoadFailsOnMissingOrBadNumbers) {
    struct Case {
        const char* row;
        std::int32_t error;
    };
    // A missing StopTime cell or a non-number gives 13, and so does a fade-in without its fade-out
    // cell or a non-numeric fade-out. 3000000000 does not fit 32 bits and gives 6.
    for (const Case& c :
         {Case{"0,1,100,100,0", 13}, Case{"0,1,100,x,0,-1", 13}, Case{"0,1,100,100,0,-1,5", 13},
          Case{"0,1,100,100,0,-1,5,y", 13}, Case{"0,1,100,100,3000000000,-1", 6}}) {
        SCOPED_TRACE(c.row);
        clsObjSound s;
        EXPECT_EQ(errorOf([&] { loadRow(s, QString::fromLatin1(c.row)); }), c.error);
    }
}

TEST(clsObjSound, CompareAndCopyCoverEveryField) {
    const clsObjSound base = sample();
    const auto copy = base.Copy();
    EXPECT_TRUE(copy->Compare(base));

    // Every setter writes 12345, which no field of sample() holds, so each single change must make
    // Compare fail.
    void (clsObjSound::*setters[])(std::int32_t) = {
        &clsObjSound::eEvent,     &clsObjSound::Loops,       &clsObjSound::VolumeL,
        &clsObjSound::VolumeR,    &clsObjSound::StartTime,   &clsObjSound::StopTime,
        &clsObjSound::FadeInTime, &clsObjSound::FadeOutTime,
    };
    for (auto setter : setters) {
        // The copy is by value, so each pass starts from the unchanged base.
        clsObjSound changed = base;
        (changed.*setter)(12345);
        EXPECT_FALSE(changed.Compare(base));
    }
}
