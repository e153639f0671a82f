#pragma once

#include "platform/player/DisplayList.h"
#include "platform/player/ShapeGeometry.h"
#include "platform/player/SwfMovie.h"
#include "platform/player/SwfVideo.h"

#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRect>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

namespace player {

struct RenderOptions {
    double scale = 1;      // image pixels per stage pixel
    QPointF offset;        // the stage point (pixels) at the image's top-left corner
    QRect clip;            // the part of the image drawn; empty: all of it
    bool antialias = true; // quality 1; quality 0 draws aliased edges and unsmoothed bitmaps
    // The colour the image is filled with first: the movie's background when not given.
    std::optional<QRgb> background;
    bool fillBackground = true;
    // The share of a frame's work budget (see FrameWork) this drawing may take, 0 to 1: a caller
    // that draws many movies only to check them asks for less.
    double workShare = 1;
};

// Draws frames of one movie with QPainter. One stage pixel is 20 twips. Shapes are assembled
// once and kept, so drawing the same movie again only fills the kept paths.
class SwfRenderer {
public:
    explicit SwfRenderer(std::shared_ptr<const SwfMovie> movie);

    const SwfMovie& Movie() const { return *movie_; }

    // Frame `frame` (0-based) into `target` (premultiplied ARGB32). `age` is how many frames the
    // movie has run, which sprites placed since the start have run too; by default the frame.
    void Render(QImage& target, std::uint32_t frame, const RenderOptions& options);
    void Render(QImage& target, std::uint32_t frame, std::uint64_t age,
                const RenderOptions& options);

    // The same through a painter already open on a device of `size` pixels (a picture that
    // records the drawing, a widget). Images are drawn on one thread (DrawOnOneThread).
    void Render(QPainter& painter, QSize size, std::uint32_t frame, std::uint64_t age,
                const RenderOptions& options);

    // A new image of `size` pixels with the frame.
    QImage Render(QSize size, std::uint32_t frame, const RenderOptions& options);

    // The background of the movie at `frame`: its SetBackgroundColor, else white.
    QRgb Background(std::uint32_t frame) const;

    // What a frame takes: characters drawn or outlined, characters measured, layer pixels made
    // and filter passes applied. Sprites that place each other several times at every level
    // would otherwise make a frame's work grow exponentially with the nesting; each frame has a
    // budget of each.
    struct FrameWork {
        std::int64_t visits = 0;
        std::int64_t measures = 0;
        std::int64_t layerPixels = 0;
        double filterPasses = 0;
    };
    // What the last frame drawn took.
    const FrameWork& Work() const { return work_; }

private:
    struct Context {
        const SwfMovie* movie;
        int nesting;
    };

    void DrawFrame(QPainter& p, QSize size, std::uint32_t frame, std::uint64_t age,
                   const RenderOptions& options);
    void DrawList(QPainter& p, const std::vector<DisplayObject>& list, const Context& ctx,
                  const QTransform& m, const ColorTransform& cx, std::uint64_t ownerAge,
                  std::uint32_t frame);
    void DrawCharacter(QPainter& p, const Character& c, const Context& ctx, const QTransform& m,
                       const ColorTransform& cx, std::uint16_t ratio, std::uint64_t age);
    // An object with filters, a blend mode or a cached bitmap: drawn alone into a layer at whole
    // pixels, filtered, coloured by `cx`, then blended onto what lies below.
    void DrawLayered(QPainter& p, const Character& c, const Context& ctx, const QTransform& m,
                     const ColorTransform& cx, const DisplayObject& o, std::uint64_t age);
    // What a character covers in image pixels (before the painter's own transform): a bound
    // that holds every pixel it draws, filters of nested objects included.
    QRectF Bounds(const Character& c, const Context& ctx, const QTransform& m, std::uint16_t ratio,
                  std::uint64_t age);
    QRectF ListBounds(const std::vector<DisplayObject>& list, const Context& ctx,
                      const QTransform& m, std::uint64_t ownerAge, std::uint32_t frame);
    void DrawShape(QPainter& p, const Shape& shape, const ShapeGeometry& g, const Context& ctx,
                   const QTransform& m, const ColorTransform& cx);
    void DrawScaledSprite(QPainter& p, const Sprite& sprite, const SwfRect& grid,
                          const Context& ctx, const QTransform& m, const ColorTransform& cx,
                          std::uint64_t age);
    void DrawStaticText(QPainter& p, const StaticText& text, const Context& ctx,
                        const QTransform& m, const ColorTransform& cx);
    void DrawEditText(QPainter& p, const EditText& text, const Context& ctx, const QTransform& m,
                      const ColorTransform& cx);
    // The picture of video frame `frame`, filling the stream's size from the origin.
    void DrawVideo(QPainter& p, const std::shared_ptr<const VideoStream>& video,
                   const QTransform& m, const ColorTransform& cx, std::uint16_t frame);
    // A clipped bitmap fill: the bitmap placed by `matrix` (bitmap pixels to the shape's twips),
    // its edge pixels stretched beyond it.
    void FillClippedBitmap(QPainter& p, const QPainterPath& path, const QImage& image,
                           const QTransform& matrix);
    // The outline of a mask in device pixels.
    void AddMaskOutline(QPainterPath& out, const Character& c, const Context& ctx,
                        const QTransform& m, std::uint16_t ratio, std::uint64_t age);

    QBrush MakeBrush(const FillStyle& f, const Context& ctx, const ColorTransform& cx);
    QPen MakePen(const LineStyle& l, const Context& ctx, const QTransform& m,
                 const ColorTransform& cx);
    const ShapeGeometry& Geometry(const Shape& shape);
    const QPainterPath& GlyphPath(const Font& font, std::uint32_t index);
    // A static text's glyphs as one outline per colour run, in the text's own twips.
    const std::vector<std::pair<QRgb, QPainterPath>>& TextRuns(const StaticText& text,
                                                               const Context& ctx);
    const QImage* BitmapImage(const Context& ctx, std::uint16_t id, const ColorTransform& cx);

    std::shared_ptr<const SwfMovie> movie_;
    bool antialias_ = true;
    double stageScale_ = 1;
    QTransform base_; // the painter's own transform when drawing began
    int groups_ = 0;  // layers being drawn into, around the object being drawn
    FrameWork work_;  // of the frame being drawn, so far
    double workShare_ = 1; // RenderOptions::workShare of the frame being drawn
    // Counts a character drawn or outlined, or measured; false once the frame has taken as many
    // as it may.
    bool visit();
    bool measure();
    std::unordered_map<const Shape*, ShapeGeometry> geometry_;
    std::unordered_map<const void*, std::vector<std::optional<QPainterPath>>> glyphs_;
    std::unordered_map<const Font*, std::unordered_map<char16_t, std::uint32_t>> codes_;
    std::unordered_map<const StaticText*, std::vector<std::pair<QRgb, QPainterPath>>> texts_;
    // Morph shapes at a ratio, kept for the last ratio drawn of each.
    std::unordered_map<const MorphShape*, std::pair<std::uint16_t, std::unique_ptr<Shape>>> morphs_;
    QImage tinted_; // a bitmap through a colour transform, for the one fill being drawn
    std::unordered_map<const VideoStream*, std::unique_ptr<VideoDecoder>> videos_;
};

} // namespace player
