#include "platform/player/SwfFilters.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace player {
namespace {

// How wide the blur has grown after each pass, as multiples of one pass: the player's later
// passes spread further than a repeated box would.
constexpr std::array<double, 15> kPassScales = {1.0, 2.1, 2.7, 3.1, 3.5, 3.8, 4.0, 4.2,
                                                4.4, 4.6, 5.0, 6.0, 6.0, 7.0, 7.0};
// The player's limits: a blur of at most 255 stage pixels, at most 15 passes, and no convolution
// wider or taller than 15 cells (a larger one is passed over).
constexpr double kMaxBlur = 255;
// Image pixels of a blur of `size` stage pixels.
double BlurSize(double size, double scale) {
    return std::clamp(size, 0.0, kMaxBlur) * scale;
}
constexpr int kMaxConvolution = 15;

int ClampPasses(int passes) {
    return std::clamp(passes, 0, 15);
}

// A picture as four planes of premultiplied channels, 0 to 1.
struct Planes {
    int w = 0, h = 0;
    std::vector<float> c[4]; // red, green, blue, alpha

    explicit Planes(const QImage& image) : w(image.width()), h(image.height()) {
        for (auto& p : c)
            p.resize(std::size_t(w) * std::size_t(h));
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                const std::size_t i = std::size_t(y) * std::size_t(w) + std::size_t(x);
                c[0][i] = qRed(row[x]) / 255.f;
                c[1][i] = qGreen(row[x]) / 255.f;
                c[2][i] = qBlue(row[x]) / 255.f;
                c[3][i] = qAlpha(row[x]) / 255.f;
            }
        }
    }

    void Store(QImage& image) const {
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < w; ++x) {
                const std::size_t i = std::size_t(y) * std::size_t(w) + std::size_t(x);
                const auto level = [](float v) {
                    return int(std::lround(std::clamp(v, 0.f, 1.f) * 255));
                };
                const int a = level(c[3][i]);
                row[x] = qRgba(std::min(a, level(c[0][i])), std::min(a, level(c[1][i])),
                               std::min(a, level(c[2][i])), a);
            }
        }
    }
};

// One box pass along a line of `n` values `stride` apart, the box `width` values across: an odd
// box is centred; an even one reaches half a value further left and weighs its right end as
// the player's sampling between pixels does. Values beyond the line are 0.
void BoxLine(float* v, int n, std::size_t stride, int width, std::vector<double>& sums,
             std::vector<float>& out) {
    sums.resize(std::size_t(n) + 1);
    sums[0] = 0;
    out.resize(std::size_t(n));
    for (int i = 0; i < n; ++i)
        sums[std::size_t(i) + 1] = sums[std::size_t(i)] + v[std::size_t(i) * stride];
    const auto sum = [&](int a, int b) { // a to b inclusive
        a = std::max(a, 0);
        b = std::min(b, n - 1);
        return a > b ? 0.0 : sums[std::size_t(b) + 1] - sums[std::size_t(a)];
    };
    const auto at = [&](int i) {
        return i < 0 || i >= n ? 0.0 : double(v[std::size_t(i) * stride]);
    };
    const int half = width / 2;
    for (int i = 0; i < n; ++i) {
        double total;
        if (width % 2) {
            total = sum(i - half, i + half);
        } else {
            total = 0.5 * at(i - half) + sum(i - half + 1, i + half - 2) +
                    1.125 * at(i + half - 1) + 0.375 * at(i + half);
        }
        out[std::size_t(i)] = float(total / width);
    }
    for (int i = 0; i < n; ++i)
        v[std::size_t(i) * stride] = out[std::size_t(i)];
}

// Blurs planes of `w` x `h` values in place.
void BlurPlanes(std::vector<float>* planes, int count, int w, int h, double bx, double by,
                int passes) {
    const std::vector<int> xs = BlurPassWidths(bx, passes);
    const std::vector<int> ys = BlurPassWidths(by, passes);
    std::vector<double> sums;
    std::vector<float> out;
    for (std::size_t pass = 0; pass < xs.size(); ++pass) {
        for (int k = 0; k < count; ++k) {
            float* p = planes[k].data();
            if (xs[pass] > 1)
                for (int y = 0; y < h; ++y)
                    BoxLine(p + std::size_t(y) * std::size_t(w), w, 1, xs[pass], sums, out);
            if (ys[pass] > 1)
                for (int x = 0; x < w; ++x)
                    BoxLine(p + x, h, std::size_t(w), ys[pass], sums, out);
        }
    }
}

// The value of a plane at the pixel whose area holds the point (x, y) of pixel-centre
// coordinates, 0 outside: moved pictures are sampled, not interpolated, as the player does.
float Sample(const std::vector<float>& plane, int w, int h, double x, double y) {
    const int px = int(std::floor(x + 0.5)), py = int(std::floor(y + 0.5));
    return px < 0 || py < 0 || px >= w || py >= h
               ? 0.f
               : plane[std::size_t(py) * std::size_t(w) + std::size_t(px)];
}

// Premultiplied colour of the gradient at `t` (0 to 1), for the gradient filters.
std::array<float, 4> GradientAt(const std::vector<GradientStop>& stops, double t) {
    if (stops.empty())
        return {0, 0, 0, 0};
    const auto premul = [](QRgb c) {
        const float a = qAlpha(c) / 255.f;
        return std::array<float, 4>{qRed(c) / 255.f * a, qGreen(c) / 255.f * a,
                                    qBlue(c) / 255.f * a, a};
    };
    if (t <= stops.front().ratio)
        return premul(stops.front().color);
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].ratio) {
            const double span = stops[i].ratio - stops[i - 1].ratio;
            const float k = span > 0 ? float((t - stops[i - 1].ratio) / span) : 1.f;
            const auto a = premul(stops[i - 1].color), b = premul(stops[i].color);
            return {a[0] + (b[0] - a[0]) * k, a[1] + (b[1] - a[1]) * k, a[2] + (b[2] - a[2]) * k,
                    a[3] + (b[3] - a[3]) * k};
        }
    }
    return premul(stops.back().color);
}

// What shadows, glows and bevels start from: the picture, its alpha blurred, and the offset of
// the distance at the angle in image pixels.
struct ShadowSource {
    Planes src;
    std::vector<float> blurred;
    double dx, dy;

    ShadowSource(const QImage& image, const Filter& f, double scale)
        : src(image), blurred(src.c[3]), dx(std::cos(f.angle) * f.distance * scale),
          dy(std::sin(f.angle) * f.distance * scale) {
        BlurPlanes(&blurred, 1, src.w, src.h, BlurSize(f.blurX, scale), BlurSize(f.blurY, scale),
                   f.passes);
    }
};

// Shadows and glows: the blurred alpha of the picture moved by the distance at the angle, in the
// filter's colour (or, for a gradient glow, the gradient's colour at its strength), put behind
// the picture, inside it, or instead of it.
void Glow(QImage& image, const Filter& f, double scale) {
    ShadowSource source(image, f, scale);
    Planes& src = source.src;
    const int w = src.w, h = src.h;
    const std::vector<float>& blurred = source.blurred;
    const double dx = source.dx, dy = source.dy;
    const bool gradient = f.kind == Filter::GradientGlow;
    const QRgb c = f.colors.empty() ? 0 : f.colors.front().color;
    const std::array<float, 3> rgb = {qRed(c) / 255.f, qGreen(c) / 255.f, qBlue(c) / 255.f};
    const float colorAlpha = qAlpha(c) / 255.f;
    const float strength = float(f.strength);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(w) + std::size_t(x);
            const float blur =
                dx == 0 && dy == 0 ? blurred[i] : Sample(blurred, w, h, x - dx, y - dy);
            const float da = src.c[3][i];
            const float level = std::clamp((f.inner ? 1 - blur : blur) * strength, 0.f, 1.f);
            std::array<float, 4> glow;
            if (gradient) {
                glow = GradientAt(f.colors, level);
            } else {
                const float a = colorAlpha * level;
                glow = {rgb[0] * a, rgb[1] * a, rgb[2] * a, a};
            }
            // The glow is seen where it is not covered (outer) or only over the picture (inner).
            const float cover = f.inner ? da : 1 - da;
            for (int k = 0; k < 4; ++k) {
                const float g = glow[std::size_t(k)] * cover;
                const float s = src.c[k][i];
                float out;
                if (f.knockout)
                    out = g;
                else if (!f.compositeSource)
                    out = f.inner ? glow[std::size_t(k)] * da : glow[std::size_t(k)];
                else
                    out = f.inner ? g + s * (1 - glow[3]) : g + s;
                src.c[k][i] = out;
            }
        }
    src.Store(image);
}

// Bevels: the blurred alpha compared with itself moved both ways along the angle; where the
// picture lies toward the light the highlight shows, on the far side the shadow.
void Bevel(QImage& image, const Filter& f, double scale) {
    ShadowSource source(image, f, scale);
    Planes& src = source.src;
    const int w = src.w, h = src.h;
    const std::vector<float>& blurred = source.blurred;
    const double dx = source.dx, dy = source.dy;
    const bool gradient = f.kind == Filter::GradientBevel;
    const auto premul = [&](std::size_t k) {
        const QRgb c = k < f.colors.size() ? f.colors[k].color : 0;
        const float a = qAlpha(c) / 255.f;
        return std::array<float, 4>{qRed(c) / 255.f * a, qGreen(c) / 255.f * a,
                                    qBlue(c) / 255.f * a, a};
    };
    const auto highlight = premul(0), shadow = premul(1);
    const float strength = float(f.strength);
    const bool outer = f.onTop || !f.inner;
    const bool inner = f.onTop || f.inner;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(w) + std::size_t(x);
            const float lit = Sample(blurred, w, h, x + dx, y + dy);
            const float dark = Sample(blurred, w, h, x - dx, y - dy);
            std::array<float, 4> glow;
            if (gradient) {
                const float v = std::clamp((lit - dark) * strength, -1.f, 1.f);
                glow = GradientAt(f.colors, (1 - v) / 2);
            } else {
                const float hl = std::clamp((lit - dark) * strength, 0.f, 1.f);
                const float sh = std::clamp((dark - lit) * strength, 0.f, 1.f);
                for (std::size_t k = 0; k < 4; ++k)
                    glow[k] = highlight[k] * hl + shadow[k] * sh;
            }
            const float da = src.c[3][i];
            for (int k = 0; k < 4; ++k) {
                const float g = glow[std::size_t(k)], s = src.c[k][i];
                float out;
                if (inner && outer)
                    out = f.knockout ? g : s - s * glow[3] + g;
                else if (inner)
                    out = f.knockout ? g * da : g * da + s * (1 - glow[3]);
                else
                    out = f.knockout ? g - g * da : s + g - g * da;
                src.c[k][i] = out;
            }
        }
    src.Store(image);
}

// The colour matrix on unpremultiplied colour units (0 to 255), clamped.
void ColorMatrix(QImage& image, const Filter& f) {
    if (f.matrix.size() < 20)
        return;
    const float* m = f.matrix.data();
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = qUnpremultiply(row[x]);
            const float in[4] = {float(qRed(c)), float(qGreen(c)), float(qBlue(c)),
                                 float(qAlpha(c))};
            int out[4];
            for (int k = 0; k < 4; ++k) {
                const float* r = m + k * 5;
                const float v = r[0] * in[0] + r[1] * in[1] + r[2] * in[2] + r[3] * in[3] + r[4];
                out[k] = int(std::lround(std::clamp(v, 0.f, 255.f)));
            }
            row[x] = qPremultiply(qRgba(out[0], out[1], out[2], out[3]));
        }
    }
}

// The convolution on unpremultiplied colour units: each pixel the sum of its neighbours by the
// matrix, divided, plus the bias. Beyond the picture the edge pixels repeat (clamp), or the
// default colour stands.
void Convolution(QImage& image, const Filter& f) {
    if (f.matrixX <= 0 || f.matrixY <= 0 || f.matrixX > kMaxConvolution ||
        f.matrixY > kMaxConvolution || f.matrix.size() < std::size_t(f.matrixX * f.matrixY))
        return;
    const QImage src = image.convertToFormat(QImage::Format_ARGB32);
    const int w = src.width(), h = src.height();
    const float divisor = f.divisor == 0 ? 1.f : f.divisor;
    const int cx = f.matrixX / 2, cy = f.matrixY / 2;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (int j = 0; j < f.matrixY; ++j)
                for (int i = 0; i < f.matrixX; ++i) {
                    const float k = f.matrix[std::size_t(j * f.matrixX + i)];
                    if (k == 0)
                        continue;
                    int sx = x + i - cx, sy = y + j - cy;
                    QRgb c;
                    if (sx >= 0 && sy >= 0 && sx < w && sy < h) {
                        c = src.pixel(sx, sy);
                    } else if (f.clamp) {
                        c = src.pixel(std::clamp(sx, 0, w - 1), std::clamp(sy, 0, h - 1));
                    } else {
                        c = f.defaultColor;
                    }
                    sum[0] += k * qRed(c);
                    sum[1] += k * qGreen(c);
                    sum[2] += k * qBlue(c);
                    sum[3] += k * qAlpha(c);
                }
            int out[4];
            for (int k = 0; k < 4; ++k)
                out[k] = int(std::lround(std::clamp(sum[k] / divisor + f.bias, 0.f, 255.f)));
            if (f.preserveAlpha)
                out[3] = qAlpha(src.pixel(x, y));
            row[x] = qPremultiply(qRgba(out[0], out[1], out[2], out[3]));
        }
    }
}

int BlurReach(double size, int passes) {
    passes = ClampPasses(passes);
    if (passes == 0)
        return 0;
    return int(std::ceil(std::max(size, 0.0) * kPassScales[std::size_t(passes - 1)]));
}

} // namespace

std::vector<int> BlurPassWidths(double size, int passes) {
    std::vector<int> widths;
    double previous = 0;
    for (int i = 0; i < ClampPasses(passes); ++i) {
        const double step = kPassScales[std::size_t(i)] - previous;
        previous = kPassScales[std::size_t(i)];
        widths.push_back(int(std::lround(std::max(size, 0.0) * step)));
    }
    return widths;
}

QMargins FilterGrowth(const Filter& f, double scale) {
    switch (f.kind) {
    case Filter::Blur: {
        const int x = BlurReach(BlurSize(f.blurX, scale), f.passes);
        const int y = BlurReach(BlurSize(f.blurY, scale), f.passes);
        return QMargins(x, y, x, y);
    }
    case Filter::DropShadow:
    case Filter::Glow:
    case Filter::Bevel:
    case Filter::GradientGlow:
    case Filter::GradientBevel: {
        if (f.inner && !f.onTop)
            return QMargins();
        const double dx = std::cos(f.angle) * f.distance * scale;
        const double dy = std::sin(f.angle) * f.distance * scale;
        const int x = BlurReach(BlurSize(f.blurX, scale), f.passes);
        const int y = BlurReach(BlurSize(f.blurY, scale), f.passes);
        const int ox = int(std::ceil(std::abs(dx))), oy = int(std::ceil(std::abs(dy)));
        // A shadow moves one way; a bevel lights one side and darkens the other.
        if (f.kind == Filter::Bevel || f.kind == Filter::GradientBevel)
            return QMargins(x + ox, y + oy, x + ox, y + oy);
        return QMargins(x + (dx < 0 ? ox : 0), y + (dy < 0 ? oy : 0), x + (dx > 0 ? ox : 0),
                        y + (dy > 0 ? oy : 0));
    }
    default:
        return QMargins();
    }
}

double FilterWork(const std::vector<Filter>& filters) {
    double work = 0;
    for (const Filter& f : filters) {
        switch (f.kind) {
        case Filter::ColorMatrix:
            work += 1;
            break;
        case Filter::Convolution:
            work += 1 + double(f.matrixX) * f.matrixY;
            break;
        default: // a blur pass each way, the planes taken apart and put together
            work += 4 + 2 * ClampPasses(f.passes);
            break;
        }
    }
    return work;
}

QMargins FilterGrowth(const std::vector<Filter>& filters, double scale) {
    QMargins total;
    for (const Filter& f : filters)
        total += FilterGrowth(f, scale);
    return total;
}

void ApplyFilter(QImage& image, const Filter& filter, double scale) {
    if (image.isNull())
        return;
    switch (filter.kind) {
    case Filter::Blur: {
        Planes p(image);
        BlurPlanes(p.c, 4, p.w, p.h, BlurSize(filter.blurX, scale), BlurSize(filter.blurY, scale),
                   filter.passes);
        p.Store(image);
        return;
    }
    case Filter::DropShadow:
    case Filter::Glow:
    case Filter::GradientGlow:
        Glow(image, filter, scale);
        return;
    case Filter::Bevel:
    case Filter::GradientBevel:
        Bevel(image, filter, scale);
        return;
    case Filter::ColorMatrix:
        ColorMatrix(image, filter);
        return;
    case Filter::Convolution:
        Convolution(image, filter);
        return;
    }
}

} // namespace player
