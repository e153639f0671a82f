/*
 * Maps a colour through a transform, channel by channel, and folds two transforms into one
 * equivalent transform.
 */
#include "platform/player/SwfMovie.h"

#include <algorithm>
#include <cmath>

namespace player {
namespace {

// Rounds down, then clamps: 200 times 1.5 gives 300, which is stored as 255.
int Channel(int c, double mult, double add) {
    return std::clamp(int(std::floor(c * mult + add)), 0, 255);
}

} // namespace

QRgb ColorTransform::Apply(QRgb c) const {
    if (IsIdentity())
        return c;
    return qRgba(Channel(qRed(c), rm, ra), Channel(qGreen(c), gm, ga), Channel(qBlue(c), bm, ba),
                 Channel(qAlpha(c), am, aa));
}

// Composes as outer(this(x)). For example, rm 0.5 and ra 10, then rm 2 and ra 5, gives rm 1 and ra
// 25, since 2(0.5x + 10) + 5 = x + 25.
ColorTransform ColorTransform::Then(const ColorTransform& outer) const {
    ColorTransform c;
    c.rm = rm * outer.rm;
    c.gm = gm * outer.gm;
    c.bm = bm * outer.bm;
    c.am = am * outer.am;
    c.ra = ra * outer.rm + outer.ra;
    c.ga = ga * outer.gm + outer.ga;
    c.ba = ba * outer.bm + outer.ba;
    c.aa = aa * outer.am + outer.aa;
    return c;
}

} // namespace player
