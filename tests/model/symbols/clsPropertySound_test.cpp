/*
 * Checks the sound property's defaults and how format and subformat codes turn into display names.
 * It checks the single saved cell, which holds the waveform-read flag, and the ways that cell is
 * parsed. It also checks that CopyTo writes every value into an object made by PropertyFactory.
 * Codes without a name give an empty string.
 */
#include "model/symbols/PropertyFactory.h"
#include "model/symbols/clsPropertySound.h"
#include "tests/model/symbols/PropertyRow.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(clsPropertySound, DefaultsAndNames) {
    clsPropertySound s;
    EXPECT_EQ(s.eType(), 5);
    EXPECT_EQ(s.TypeText(), QStringLiteral("ｻｳﾝﾄﾞ"));
    EXPECT_TRUE(s.bl16Bits());
    EXPECT_FALSE(s.blStereo());
    EXPECT_TRUE(s.blWavRead());
    EXPECT_EQ(s.FormatName(), QStringLiteral("Raw"));
    EXPECT_EQ(s.SubFormatName(), QStringLiteral("SMF"));

    // Codes outside the named ones, such as 4 and -1, give an empty name. Code 6 and code 15 each
    // have their own name.
    const std::pair<std::int32_t, const char*> formats[] = {
        {1, "ADPCM"}, {2, "MP3"}, {3, "Uncompressed"}, {4, ""}, {6, "Nellymoser"},
        {15, "Midi"}, {-1, ""}};
    for (const auto& [code, name] : formats) {
        s.eFormat(code);
        EXPECT_EQ(s.FormatName(), QString::fromUtf8(name)) << code;
    }
    const std::pair<std::int32_t, const char*> subFormats[] = {
        {1, "MFi"},      {2, "SMAF"}, {3, "MP3"},   {4, "Riff WAVE"},
        {5, "Riff MP3"}, {6, "PCM"},  {7, "ADPCM"}, {8, ""}};
    for (const auto& [code, name] : subFormats) {
        s.eSubFormat(code);
        EXPECT_EQ(s.SubFormatName(), QString::fromUtf8(name)) << code;
    }
}

TEST(clsPropertySound, OneCellWithAnEmptyCellKeepingTheWaveform) {
    clsPropertySound s;
    // Only blWavRead is written. Format, rates, counts and titles are not part of the row.
    EXPECT_EQ(savedCells(s).cells, QStringList{QStringLiteral("True")});
    s.blWavRead(false);
    const SavedCells saved = savedCells(s);
    EXPECT_EQ(saved.cells, QStringList{QStringLiteral("False")});
    EXPECT_EQ(saved.lastColumn, 0);

    struct Case {
        const char* cell;
        bool expected;
    };
    // An empty cell reads as True, lowercase true is accepted, and 0 reads as False. A word such
    // as yes gives 13.
    for (const Case& c :
         {Case{"", true}, Case{"False", false}, Case{"true", true}, Case{"0", false}}) {
        clsPropertySound loaded;
        EXPECT_EQ(loadCells(loaded, {QString::fromUtf8(c.cell)}), 0);
        EXPECT_EQ(loaded.blWavRead(), c.expected) << c.cell;
    }
    clsPropertySound bad;
    EXPECT_EQ(errorOf([&] { loadCells(bad, {QStringLiteral("yes")}); }), 13);
}

TEST(clsPropertySound, CopyToWritesEveryValue) {
    clsPropertySound s;
    s.eFormat(2);
    s.eSubFormat(5);
    s.sampleRate(44100);
    s.BitRate(128);
    s.bl16Bits(false);
    s.blStereo(true);
    s.SamplesCount(123456);
    s.Frames(99);
    s.TotalSec(7);
    s.strTitle(QStringLiteral("題名"));
    s.strInfo(QStringLiteral("info"));
    s.blWavRead(false);
    s.WavFileNum(4);
    // The factory builds a distinct object for code 5 to copy into. Every field is set away from
    // its default, so a field that CopyTo skips shows up as a failure.
    auto copy = PropertyFactory::Create(5);
    s.CopyTo(*copy);
    const auto& c = dynamic_cast<clsPropertySound&>(*copy);
    EXPECT_EQ(c.eFormat(), 2);
    EXPECT_EQ(c.eSubFormat(), 5);
    EXPECT_EQ(c.sampleRate(), 44100);
    EXPECT_EQ(c.BitRate(), 128);
    EXPECT_FALSE(c.bl16Bits());
    EXPECT_TRUE(c.blStereo());
    EXPECT_EQ(c.SamplesCount(), 123456);
    EXPECT_EQ(c.Frames(), 99);
    EXPECT_EQ(c.TotalSec(), 7);
    EXPECT_EQ(c.strTitle(), QStringLiteral("題名"));
    EXPECT_EQ(c.strInfo(), QStringLiteral("info"));
    EXPECT_FALSE(c.blWavRead());
    EXPECT_EQ(c.WavFileNum(), 4);
}
