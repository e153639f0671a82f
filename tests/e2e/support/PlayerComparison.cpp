/*
 * Compares the browser player's screenshot of a movie with the picture the program's own player
 * renders of it, pixel by pixel. CompareWithOwnPlayer first decides whether the movie can be
 * compared: it must be read, must hold nothing the reader passed over (actions excepted when a
 * frame is held) and, without a held frame, must not animate. ComparePictures counts the pixels
 * that differ by more than kPlayerTolerance. It sorts them into edge pixels, where the two
 * renderers may smooth differently, and inside pixels. ExpectSameAsOwnPlayer prints the counts and
 * fails only on inside differences.
 */
#include "PlayerComparison.h"

#include "platform/player/SwfReader.h"
#include "platform/player/SwfRenderer.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdio>

namespace e2e {
namespace {

// The largest difference of the three channels; for example, (10, 20, 30) against (14, 12, 30)
// gives 8.
int Distance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// A pixel whose 8 neighbours include one of a different colour.
bool OnEdge(const QImage& image, int x, int y) {
    // Neighbours outside the image are skipped, and the pixel itself compares at distance 0, so
    // border pixels are judged only on the neighbours they have.
    const QRgb c = image.pixel(x, y);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= image.width() || ny >= image.height())
                continue;
            if (Distance(image.pixel(nx, ny), c) > kPlayerTolerance)
                return true;
        }
    return false;
}

// A movie counts as animated when its main timeline or any sprite's timeline has more than one
// frame, since one screenshot could then catch any frame.
bool Animates(const player::SwfMovie& movie) {
    if (movie.timeline.frames.size() > 1)
        return true;
    for (const auto& [id, c] : movie.characters)
        if (c.kind == player::Character::SpriteKind && c.sprite->timeline.frames.size() > 1)
            return true;
    return false;
}

} // namespace

PlayerComparison CompareWithOwnPlayer(const QString& path, const Played& played, int heldFrame) {
    PlayerComparison result;
    const player::ReadResult read = player::LoadSwfFile(path);
    if (!read.movie) {
        result.why = QStringLiteral("not read: ") + read.error;
        return result;
    }
    std::vector<QString> passedOver = read.movie->passedOver;
    // With a held frame, passed-over actions are allowed, because the picture is compared at that
    // fixed frame. The message below still lists the reader's full list.
    if (heldFrame >= 0)
        std::erase(passedOver, QStringLiteral("actions"));
    if (!passedOver.empty()) {
        result.why = QStringLiteral("holds ") +
                     QStringList(read.movie->passedOver.begin(), read.movie->passedOver.end())
                         .join(QStringLiteral(", "));
        return result;
    }
    if (heldFrame < 0 && Animates(*read.movie)) {
        result.why = QStringLiteral("animates");
        return result;
    }
    player::SwfRenderer renderer(read.movie);
    // The stage's corner is its frame rectangle's, which need not lie at (0, 0).
    player::RenderOptions options;
    // Frame rectangle coordinates are in twips, 20 per pixel, so an xMin of 400 gives an offset of
    // 20 pixels.
    options.offset = QPointF(read.movie->frameSize.xMin / 20.0, read.movie->frameSize.yMin / 20.0);
    return ComparePictures(
        renderer.Render(played.screenshot.size(), std::uint32_t(std::max(0, heldFrame)), options),
        played);
}

PlayerComparison ComparePictures(const QImage& ours, const Played& played) {
    PlayerComparison result;
    // Both pictures are converted to RGB32 so their pixels compare in the same format.
    const QImage theirs = played.screenshot.convertToFormat(QImage::Format_RGB32);
    result.ours = ours.convertToFormat(QImage::Format_RGB32);
    if (result.ours.size() != theirs.size()) {
        result.why = QStringLiteral("sizes differ");
        return result;
    }
    result.compared = true;
    for (int y = 0; y < theirs.height(); ++y)
        for (int x = 0; x < theirs.width(); ++x) {
            ++result.pixels;
            // A pixel is an edge when either picture has a colour change around it. Each differing
            // pixel is counted once, as either edge or inside.
            const bool edge = OnEdge(theirs, x, y) || OnEdge(result.ours, x, y);
            const bool differs =
                Distance(theirs.pixel(x, y), result.ours.pixel(x, y)) > kPlayerTolerance;
            result.edgePixels += edge;
            if (differs && edge)
                ++result.differingEdge;
            else if (differs)
                ++result.differingInside;
        }
    return result;
}

void ExpectSameAsOwnPlayer(const QString& path, const Played& played, int heldFrame) {
    // A movie that did not play has nothing to compare.
    if (!played.ok)
        return;
    const PlayerComparison c = CompareWithOwnPlayer(path, played, heldFrame);
    const QString name = QFileInfo(path).fileName();
    // Only a movie the own player cannot read fails here; other reasons for not comparing are just
    // printed.
    EXPECT_FALSE(c.why.startsWith(QStringLiteral("not read")))
        << name.toStdString() << ": " << c.why.toStdString();
    if (!c.compared) {
        std::printf("own player: %s not compared (%s)\n", qPrintable(name), qPrintable(c.why));
        return;
    }
    std::printf("own player: %s: %d of %d pixels on edges, %d of them differ (%.2f%% of the "
                "picture), %d inside\n",
                qPrintable(name), c.edgePixels, c.pixels, c.differingEdge,
                100.0 * c.differingEdge / std::max(1, c.pixels), c.differingInside);
    // Our picture is saved only with QUILLO_E2E_KEEP, when the run folder stays after the run.
    if (c.differingInside > 0 && qEnvironmentVariableIsSet("QUILLO_E2E_KEEP"))
        c.ours.save(MoviePath(QFileInfo(path).completeBaseName() + QStringLiteral("-ours.png")));
    EXPECT_EQ(c.differingInside, 0) << name.toStdString()
                                    << ": pixels inside filled areas differ from the browser "
                                       "player's";
}

} // namespace e2e
