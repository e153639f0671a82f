#pragma once

// A movie's texts in each of the six device fonts, Japanese and Latin letters on one line each,
// and the check that a player's picture of them has ink where our own renderer draws the same
// frame and nowhere else: per line, pixel by pixel within a small reach.
#include "model/project/ProjectContent.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertyText.h"
#include "platform/player/SwfReader.h"
#include "platform/player/SwfRenderer.h"
#include "tests/support/ModelProjects.h"

#include <QDir>
#include <QImage>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

namespace devicefonts {

inline const QString kFonts[] = {QStringLiteral("_sans"),       QStringLiteral("_serif"),
                                 QStringLiteral("_typewriter"), QStringLiteral("_ゴシック"),
                                 QStringLiteral("_等幅"),       QStringLiteral("_明朝")};
inline QStringList DeviceFontNames() {
    return {std::begin(kFonts), std::end(kFonts)};
}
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

// The ink of `image` widened by `reach` pixels every way: whether a pixel lies within a square of
// that reach around some ink, row by row.
inline std::vector<bool> InkNear(const QImage& image, int reach) {
    const int w = image.width();
    const int h = image.height();
    std::vector<bool> along(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (Ink(image, x, y))
                for (int dx = std::max(0, x - reach); dx <= std::min(w - 1, x + reach); ++dx)
                    along[static_cast<std::size_t>(y * w + dx)] = true;
    std::vector<bool> near(along.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (along[static_cast<std::size_t>(y * w + x)])
                for (int dy = std::max(0, y - reach); dy <= std::min(h - 1, y + reach); ++dy)
                    near[static_cast<std::size_t>(dy * w + x)] = true;
    return near;
}

// The two pictures draw the same letters along each of our lines (ink rows of `ours`, one per
// text, named in `texts` from the top): nearly every pixel of ink in one lies within a few pixels
// of ink in the other, both ways (the players' rasterisers and anti-aliasing differ; a letter drawn
// as an empty box, or not at all, or in a face of other widths, is not near). Away from the lines
// theirs is as blank as ours. On failure, or always with QUILLO_E2E_KEEP set, both pictures are
// kept in the temporary folder, named after `name` (none without).
inline ::testing::AssertionResult InkAlike(const QImage& ours, const QImage& theirs,
                                           const QString& name,
                                           const QStringList& texts = DeviceFontNames()) {
    constexpr int kReach = 3; // pixels every way
    constexpr double kShare = 0.95;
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
    if (lines.size() != std::size_t(texts.size()))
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
    const std::vector<bool> nearOurs = InkNear(ours, kReach);
    const std::vector<bool> nearTheirs = InkNear(theirs, kReach);
    QStringList apart;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int top = std::max(0, lines[i].first - kBeside);
        const int bottom = std::min(ours.height() - 1, lines[i].second + kBeside);
        // Of the ink of `image` in the line's rows, the pixels near the other's ink.
        auto near = [&](const QImage& image, const std::vector<bool>& other) {
            std::pair<int, int> found{0, 0};
            for (int y = top; y <= bottom; ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (Ink(image, x, y)) {
                        ++found.second;
                        found.first += other[static_cast<std::size_t>(y * image.width() + x)];
                    }
            return found;
        };
        const auto [oursFound, oursAll] = near(ours, nearTheirs);
        const auto [theirsFound, theirsAll] = near(theirs, nearOurs);
        if (oursFound < kShare * oursAll || theirsFound < kShare * theirsAll)
            apart.append(QStringLiteral("%1: %2 of our %3 pixels of ink near theirs, %4 of their "
                                        "%5 near ours")
                             .arg(texts[qsizetype(i)])
                             .arg(oursFound)
                             .arg(oursAll)
                             .arg(theirsFound)
                             .arg(theirsAll));
    }
    if (!apart.isEmpty())
        return fail(apart.join(QStringLiteral("; ")));
    return ::testing::AssertionSuccess();
}

} // namespace devicefonts
