#pragma once

#include "E2E.h"

#include <QImage>
#include <QString>

namespace e2e {

// Our own player's picture of a movie beside the browser player's screenshot.
struct PlayerComparison {
    bool compared = false; // false: a movie our player passes parts of (`why`)
    QString why;
    QImage ours;
    int pixels = 0;
    int edgePixels = 0;      // pixels next to a colour boundary in either picture
    int differingEdge = 0;   // of them, those whose colours differ beyond the tolerance
    int differingInside = 0; // pixels inside filled areas whose colours differ
};

// Inside filled areas the two players' colours agree within this many levels per channel.
inline constexpr int kPlayerTolerance = 12;

// Draws the movie's frame `frame` with our player at 1:1 and compares it with `played`.
// Movies with scripts, and movies that animate (more than one frame anywhere) are not compared: the
// screenshot is taken at a moment of the player's choosing. `heldFrame`: the movie holds at this
// frame of its main timeline (its only script stops it there), so that frame is compared.
PlayerComparison CompareWithOwnPlayer(const QString& path, const Played& played,
                                      int heldFrame = -1);

// Our picture beside the browser player's screenshot of the same stage, pixel for pixel (both
// of its size).
PlayerComparison ComparePictures(const QImage& ours, const Played& played);

// The comparison as a test expectation: our reader reads every movie, and every differing pixel
// of a compared movie lies on an edge.
void ExpectSameAsOwnPlayer(const QString& path, const Played& played, int heldFrame = -1);

} // namespace e2e
