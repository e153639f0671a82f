/*
 * Decides whether a played stage looks like an independent rendering of the same SVG. RenderSvg
 * runs rsvg-convert as a child process, writes a PNG into a temporary folder and loads it back.
 * LooksLikeReference converts both pictures to RGB32 and visits each pixel once. It adds the plain
 * channel difference to a running sum, and looks at neighbouring pixels only when a pixel is still
 * off by more than kFar.
 */
#include "RasterCompare.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>

namespace e2e {

namespace {

// The mean is the summed channel difference divided by pixels × 3, so 6 allows an average error of
// 6 levels per channel.
constexpr double kMaxMeanDifference = 6.0; // of 255
// On a 200 x 150 stage (30000 pixels), 0.005 allows up to 150 far pixels.
constexpr double kMaxFarShare = 0.005;     // of all pixels
constexpr int kFar = 64;

// Takes the largest of the three channel differences and ignores alpha; for example (255,0,0)
// against (200,10,0) gives 55.
int channelDistance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

} // namespace

bool SvgRendererAvailable(QString* why) {
    if (!QStandardPaths::findExecutable(QStringLiteral("rsvg-convert")).isEmpty())
        return true;
    if (why)
        *why = QStringLiteral("rsvg-convert is missing (Debian librsvg2-bin)");
    return false;
}

QImage RenderSvg(const QString& svgPath, int width, int height) {
    // The temporary folder and its PNG are removed when `dir` goes out of scope, which happens
    // only after the return expression has loaded the image.
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("reference.png"));
    QProcess rsvg;
    rsvg.start(QStringLiteral("rsvg-convert"),
               {QStringLiteral("--dpi-x=90"), QStringLiteral("--dpi-y=90"),
                QStringLiteral("--width=%1").arg(width), QStringLiteral("--height=%1").arg(height),
                QStringLiteral("--background-color=white"), QStringLiteral("--format=png"),
                QStringLiteral("--output=%1").arg(png), svgPath});
    // A timeout after 30 seconds, a crash or a nonzero exit gives a null image, which callers
    // check with isNull.
    if (!rsvg.waitForFinished(30000) || rsvg.exitStatus() != QProcess::NormalExit ||
        rsvg.exitCode() != 0)
        return {};
    return QImage(png).convertToFormat(QImage::Format_RGB32);
}

::testing::AssertionResult LooksLikeReference(const QImage& playedImage,
                                              const QImage& referenceImage) {
    // Pixels of both pictures are read at the same coordinates, so differing sizes are rejected
    // before any reading.
    if (playedImage.size() != referenceImage.size())
        return ::testing::AssertionFailure()
               << "sizes differ: played " << playedImage.width() << "x" << playedImage.height()
               << ", reference " << referenceImage.width() << "x" << referenceImage.height();
    const QImage played = playedImage.convertToFormat(QImage::Format_RGB32);
    const QImage reference = referenceImage.convertToFormat(QImage::Format_RGB32);
    const int w = played.width(), h = played.height();
    double sum = 0;
    std::int64_t far = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QRgb p = played.pixel(x, y);
            const QRgb r = reference.pixel(x, y);
            // The mean uses the difference at the same position, without the neighbour search.
            sum += std::abs(qRed(p) - qRed(r)) + std::abs(qGreen(p) - qGreen(r)) +
                   std::abs(qBlue(p) - qBlue(r));
            int best = channelDistance(p, r);
            // Both loops stop as soon as some pixel within one step of (x, y) comes within kFar,
            // so a close pixel ends the search early.
            for (int dy = -1; dy <= 1 && best > kFar; ++dy)
                for (int dx = -1; dx <= 1 && best > kFar; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    // Neighbours outside the picture are skipped along its borders.
                    if (nx >= 0 && ny >= 0 && nx < w && ny < h)
                        best = std::min(best, channelDistance(p, reference.pixel(nx, ny)));
                }
            if (best > kFar)
                ++far;
        }
    }
    const double pixels = double(w) * h;
    // An empty picture gives a mean and share of 0 and therefore passes.
    const double mean = pixels > 0 ? sum / (pixels * 3) : 0;
    const double share = pixels > 0 ? far / pixels : 0;
    if (mean <= kMaxMeanDifference && share <= kMaxFarShare)
        return ::testing::AssertionSuccess()
               << "mean difference " << mean << ", far pixels " << share * 100 << " %";
    return ::testing::AssertionFailure()
           << "mean channel difference " << mean << " (limit " << kMaxMeanDifference
           << "), pixels off by more than " << kFar << ": " << share * 100 << " % (limit "
           << kMaxFarShare * 100 << " %)";
}

} // namespace e2e
