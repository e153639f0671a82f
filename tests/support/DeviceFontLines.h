#pragma once

// A movie's texts in each of the six device fonts, Japanese and Latin letters on one line each,
// and the check that a player's picture of them has ink where our own renderer draws the same
// frame: per line, along the line.
#include "model/project/ProjectContent.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertyText.h"
#include "platform/player/SwfReader.h"
#include "platform/player/SwfRenderer.h"
#include "tests/support/ModelProjects.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace devicefonts {

inline const QString kFonts[] = {QStringLiteral("_sans"),       QStringLiteral("_serif"),
                                 QStringLiteral("_typewriter"), QStringLiteral("_ゴシック"),
                                 QStringLiteral("_等幅"),       QStringLiteral("_明朝")};
inline const QString kText = QStringLiteral("日本語テキスト ABC");
constexpr int kFontSize = 20;  // pixels
constexpr int kLinePitch = 40; // pixels between the texts' tops
constexpr int kStageWidth = 300;
constexpr int kStageHeight = 260;

// The six texts, black, one layer each, placed one below the other at the left of the stage,
// on the main timeline of `project` (which takes the stage size). Each has a box of its own
// size: our renderer draws no field that sizes itself.
inline void AddTexts(ProjectContent& project) {
    project.MainWidth = kStageWidth;
    project.MainHeight = kStageHeight;
    int line = 0;
    for (const QString& font : kFonts) {
        auto symbol = modelproject::NewSymbol(SymbolType::Text, &project);
        symbol->ObjectName(font);
        auto& text = modelproject::PropertyOf<clsPropertyText>(symbol);
        text.FontName(font);
        text.InitialText(kText);
        text.FontSize(kFontSize);
        text.FontColor(0x000000);
        text.blAutoSize(false);
        text.Width(kStageWidth - 20);
        text.height(kLinePitch - 10);
        auto layer = modelproject::AddLayer(*project.colMainLayer, symbol);
        auto& element = modelproject::ElementOf(modelproject::AddKey(layer, 1, 1));
        element.X(10);
        element.Y(static_cast<float>(10 + kLinePitch * line++));
    }
}

// Our own renderer's picture of the movie's first frame, one pixel per stage pixel.
inline QImage OwnPicture(const QString& movie, QSize size) {
    const player::ReadResult read = player::LoadSwfFile(movie);
    if (!read.movie)
        return {};
    player::SwfRenderer renderer(read.movie);
    return renderer.Render(size, 0, {}).convertToFormat(QImage::Format_RGB32);
}

inline bool Ink(const QImage& image, int x, int y) {
    const QRgb c = image.pixel(x, y);
    return std::min({qRed(c), qGreen(c), qBlue(c)}) < 128;
}

// The rows [first, last] of each line of ink in `image`, top to bottom.
inline std::vector<std::pair<int, int>> InkLines(const QImage& image) {
    std::vector<std::pair<int, int>> lines;
    bool inLine = false;
    for (int y = 0; y < image.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < image.width() && !ink; ++x)
            ink = Ink(image, x, y);
        if (ink && !inLine)
            lines.emplace_back(y, y);
        if (ink)
            lines.back().second = y;
        inLine = ink;
    }
    return lines;
}

// Each of our lines (ink rows of `ours`, one per text) has ink in `theirs` along it: of the
// columns where ours has ink in the line's rows, nearly all have ink in theirs within a few
// pixels, in those rows or a few beside them (the players' font metrics and anti-aliasing
// differ; where ours has a Latin face's box for a letter it lacks, theirs has the letter). Away
// from the lines theirs is as blank as ours.
// On failure, or always with QUILLO_E2E_KEEP set, both pictures are kept in the temporary folder,
// named after `name` (none without).
inline ::testing::AssertionResult InkWhereOursIs(const QImage& ours, const QImage& theirs,
                                                 const QString& name) {
    constexpr int kReach = 4; // pixels either way, along and across the line
    constexpr double kShare = 0.9;
    const QString kept = QDir::temp().filePath(name);
    auto keep = [&] {
        ours.save(kept + QStringLiteral("-ours.png"));
        theirs.save(kept + QStringLiteral("-theirs.png"));
    };
    auto fail = [&](const QString& why) {
        if (name.isEmpty())
            return ::testing::AssertionFailure() << why.toStdString();
        keep();
        return ::testing::AssertionFailure()
               << why.toStdString() << " (pictures: " << kept.toStdString() << "-*.png)";
    };
    if (!name.isEmpty() && qEnvironmentVariableIsSet("QUILLO_E2E_KEEP"))
        keep();
    if (ours.size() != theirs.size())
        return fail(QStringLiteral("the pictures' sizes differ"));
    const auto lines = InkLines(ours);
    if (lines.size() != std::size(kFonts))
        return fail(QStringLiteral("our picture has %1 lines of ink").arg(lines.size()));
    // Nor has theirs ink away from every line (their faces may stand a little taller).
    constexpr int kBeside = 6;
    int away = 0;
    int awayInk = 0;
    for (int y = 0; y < theirs.height(); ++y) {
        if (std::any_of(lines.begin(), lines.end(), [&](const auto& line) {
                return y >= line.first - kBeside && y <= line.second + kBeside;
            }))
            continue;
        for (int x = 0; x < theirs.width(); ++x) {
            ++away;
            awayInk += Ink(theirs, x, y);
        }
    }
    if (awayInk > away / 200)
        return fail(
            QStringLiteral("ink in %1 of %2 pixels away from the lines").arg(awayInk).arg(away));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int top = std::max(0, lines[i].first - kReach);
        const int bottom = std::min(ours.height() - 1, lines[i].second + kReach);
        auto columnInk = [&](const QImage& image, int x) {
            for (int y = top; y <= bottom; ++y)
                if (Ink(image, x, y))
                    return true;
            return false;
        };
        std::vector<bool> theirInk(static_cast<std::size_t>(theirs.width()));
        for (int x = 0; x < theirs.width(); ++x)
            theirInk[static_cast<std::size_t>(x)] = columnInk(theirs, x);
        int ourColumns = 0;
        int found = 0;
        for (int x = 0; x < ours.width(); ++x) {
            if (!columnInk(ours, x))
                continue;
            ++ourColumns;
            for (int dx = std::max(0, x - kReach); dx <= std::min(ours.width() - 1, x + kReach);
                 ++dx)
                if (theirInk[static_cast<std::size_t>(dx)]) {
                    ++found;
                    break;
                }
        }
        if (found < kShare * ourColumns)
            return fail(QStringLiteral("%1: ink in %2 of our %3 columns")
                            .arg(kFonts[i])
                            .arg(found)
                            .arg(ourColumns));
    }
    return ::testing::AssertionSuccess();
}

} // namespace devicefonts
