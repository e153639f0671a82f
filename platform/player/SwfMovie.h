#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>
#include <QTransform>
#include <QtGlobal>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// A movie read into plain values: the characters by ID and the tags of each timeline that build
// its display list. Nothing here draws or plays; SwfRenderer and SwfPlayer do.
namespace player {

// Twips (1/20 pixel) throughout, as in the file.
struct SwfRect {
    std::int32_t xMin = 0;
    std::int32_t xMax = 0;
    std::int32_t yMin = 0;
    std::int32_t yMax = 0;

    std::int64_t Width() const { return std::int64_t{xMax} - xMin; }
    std::int64_t Height() const { return std::int64_t{yMax} - yMin; }
    friend bool operator==(const SwfRect&, const SwfRect&) = default;
};

// Multiplier terms as factors (256 in the file is 1.0), addition terms in colour units (0-255).
struct ColorTransform {
    double rm = 1, gm = 1, bm = 1, am = 1;
    double ra = 0, ga = 0, ba = 0, aa = 0;

    bool IsIdentity() const {
        return rm == 1 && gm == 1 && bm == 1 && am == 1 && ra == 0 && ga == 0 && ba == 0 && aa == 0;
    }
    // An unpremultiplied colour through this transform, each channel clamped to 0-255.
    QRgb Apply(QRgb c) const;
    // This transform applied after `inner`.
    ColorTransform Then(const ColorTransform& outer) const;
};

enum class Spread : std::uint8_t { Pad = 0, Reflect = 1, Repeat = 2 };

struct GradientStop {
    double ratio = 0; // 0 to 1
    QRgb color = 0;   // unpremultiplied
};

struct FillStyle {
    // 0x00 solid, 0x10 linear, 0x12 radial, 0x13 focal radial, 0x40-0x43 bitmap (repeating,
    // clipped, and the same without smoothing).
    std::uint8_t type = 0;
    QRgb color = 0;
    QTransform matrix; // gradient square or bitmap pixels to shape twips
    Spread spread = Spread::Pad;
    bool linearRgb = false;
    double focal = 0; // -1 to 1
    std::vector<GradientStop> stops;
    std::uint16_t bitmapId = 0;

    bool IsBitmap() const { return type >= 0x40 && type <= 0x43; }
    bool Repeats() const { return type == 0x40 || type == 0x42; }
    bool Smoothed() const { return type == 0x40 || type == 0x41; }
};

enum class CapStyle : std::uint8_t { Round = 0, None = 1, Square = 2 };
enum class JoinStyle : std::uint8_t { Round = 0, Bevel = 1, Miter = 2 };

struct LineStyle {
    std::uint16_t width = 0; // twips
    QRgb color = 0;
    CapStyle startCap = CapStyle::Round;
    CapStyle endCap = CapStyle::Round;
    JoinStyle join = JoinStyle::Round;
    double miterLimit = 3;
    bool noHScale = false;
    bool noVScale = false;
    bool pixelHinting = false;
    bool noClose = false;
    std::optional<FillStyle> fill; // a filled line
};

// One record of a shape's outline. Style indices are into the shape's whole style arrays,
// 1-based, 0 for none: a new style array appends to them and starts a new group.
struct ShapeRecord {
    enum Kind : std::uint8_t { Style, Line, Curve, NewGroup };
    Kind kind = Style;
    bool moveTo = false;
    bool setFill0 = false, setFill1 = false, setLine = false;
    std::int32_t fill0 = 0, fill1 = 0, line = 0;
    std::int32_t x = 0, y = 0;   // Style: the point moved to; Line, Curve: the end point (absolute)
    std::int32_t cx = 0, cy = 0; // Curve: the control point (absolute)
};

struct Shape {
    SwfRect bounds;
    std::vector<FillStyle> fills;
    std::vector<LineStyle> lines;
    std::vector<ShapeRecord> records;
};

// DefineMorphShape 1 and 2: start and end styles pair up one to one, and so do the edges.
struct MorphShape {
    SwfRect startBounds, endBounds;
    std::vector<FillStyle> startFills, endFills;
    std::vector<LineStyle> startLines, endLines;
    std::vector<ShapeRecord> startRecords, endRecords;
};

struct Bitmap {
    QImage image; // premultiplied ARGB32
};

struct Glyph {
    std::vector<ShapeRecord> records; // fill style 1 on either side
    std::uint16_t code = 0;
    double advance = 0; // font units
};

struct Font {
    QString name;
    bool bold = false, italic = false;
    double emSize = 1024; // glyph units per em: 1024, 20480 for DefineFont3
    double ascent = 0, descent = 0, leading = 0;
    bool hasLayout = false;
    std::vector<Glyph> glyphs;
};

struct GlyphEntry {
    std::uint32_t index = 0;
    std::int32_t advance = 0; // twips
};

struct TextRecord {
    std::uint16_t fontId = 0;
    QRgb color = 0;
    std::int32_t x = 0, y = 0; // twips, the start of the first glyph on the baseline
    std::uint16_t height = 0;  // twips
    std::vector<GlyphEntry> glyphs;
};

struct StaticText {
    SwfRect bounds;
    QTransform matrix;
    std::vector<TextRecord> records;
};

struct EditText {
    SwfRect bounds;
    bool wordWrap = false, multiline = false, password = false, html = false;
    bool useOutlines = false, border = false, noSelect = false, readOnly = false;
    bool autoSize = false;
    std::uint16_t fontId = 0; // 0: the text is drawn with a device font
    QString fontClass;
    std::uint16_t height = 240;
    QRgb color = qRgba(0, 0, 0, 255);
    std::uint8_t align = 0; // 0 left, 1 right, 2 centre, 3 justify
    std::uint16_t leftMargin = 0, rightMargin = 0, indent = 0;
    std::int16_t leading = 0;
    QString variable;
    QString text;
};

// One filter of a placement's filter list (PlaceObject3), as the file gives it.
struct Filter {
    enum Kind : std::uint8_t {
        DropShadow = 0,
        Blur = 1,
        Glow = 2,
        Bevel = 3,
        GradientGlow = 4,
        Convolution = 5,
        ColorMatrix = 6,
        GradientBevel = 7
    };
    Kind kind = Blur;
    // Drop shadow and glow: their one colour; bevel: the highlight, then the shadow; gradient
    // glow and bevel: the gradient. Unpremultiplied.
    std::vector<GradientStop> colors;
    double blurX = 0, blurY = 0; // stage pixels
    double angle = 0;            // radians
    double distance = 0;         // stage pixels
    double strength = 1;         // 8.8 in the file
    bool inner = false, knockout = false, compositeSource = true, onTop = false;
    int passes = 1;
    // Convolution: `matrixX` columns by `matrixY` rows, row by row; colour matrix: 20 cells, four
    // rows (red, green, blue, alpha) of five (the factors of red, green, blue and alpha and an
    // offset in colour units).
    int matrixX = 0, matrixY = 0;
    std::vector<float> matrix;
    float divisor = 1, bias = 0; // bias in colour units
    QRgb defaultColor = 0;       // unpremultiplied, outside the picture when not clamping
    bool clamp = true, preserveAlpha = false;
};

// Blend modes by their number in the file; 0 reads as normal.
enum class BlendMode : std::uint8_t {
    Normal = 1,
    Layer = 2,
    Multiply = 3,
    Screen = 4,
    Lighten = 5,
    Darken = 6,
    Difference = 7,
    Add = 8,
    Subtract = 9,
    Invert = 10,
    Alpha = 11,
    Erase = 12,
    Overlay = 13,
    HardLight = 14
};

// One tag of a timeline that changes its display list or its labels.
struct PlaceOp {
    enum Kind : std::uint8_t { Place, Remove, Background };
    Kind kind = Place;
    std::uint16_t depth = 0;
    bool move = false;
    std::optional<std::uint16_t> character;
    std::optional<QTransform> matrix;
    std::optional<ColorTransform> cxform;
    std::optional<std::uint16_t> ratio;
    std::optional<QString> name;
    std::optional<std::uint16_t> clipDepth;
    std::optional<std::vector<Filter>> filters;
    std::optional<BlendMode> blend;
    std::optional<bool> cacheAsBitmap;
    QRgb background = 0;
};

// An FSCommand a frame's actions send: the command and its arguments.
struct FSCommandCall {
    QString command;
    QString args;
};

struct Frame {
    std::vector<PlaceOp> ops;
    QString label;
    // The FSCommands with constant arguments that the frame's straight-line actions send, in
    // order (main timeline only): actions with jumps or functions are not run.
    std::vector<FSCommandCall> fsCommands;
};

struct Timeline {
    std::vector<Frame> frames; // at least one
};

struct SwfMovie;

struct ButtonRecord {
    std::uint16_t character = 0;
    std::uint16_t depth = 0;
    QTransform matrix;
    ColorTransform cxform;
    std::vector<Filter> filters;
    BlendMode blend = BlendMode::Normal;
    bool up = false;
};

struct Button {
    std::vector<ButtonRecord> records;
};

struct Sprite {
    Timeline timeline;
};

// DefineVideoStream and the VideoFrame payloads that follow it, by frame number.
struct VideoStream {
    std::uint16_t frameCount = 0;
    std::uint16_t width = 0, height = 0; // pixels
    std::uint8_t deblocking = 0;         // 0: as each packet says; 1: off; 2 to 7: on at a level
    bool smoothing = false;
    // 2 Sorenson H.263, 3 Screen Video, 4 VP6, 5 VP6 with alpha, 6 Screen Video 2.
    std::uint8_t codec = 0;
    std::map<std::uint16_t, QByteArray> frames;
};

struct ScalingGrid {
    SwfRect grid;
};

struct Character {
    enum Kind : std::uint8_t {
        None,
        ShapeKind,
        MorphKind,
        BitmapKind,
        FontKind,
        TextKind,
        EditTextKind,
        SpriteKind,
        ButtonKind,
        ImportKind,
        VideoKind
    };
    Kind kind = None;
    std::shared_ptr<const Shape> shape;
    std::shared_ptr<const MorphShape> morph;
    std::shared_ptr<const Bitmap> bitmap;
    std::shared_ptr<const Font> font;
    std::shared_ptr<const StaticText> text;
    std::shared_ptr<const EditText> editText;
    std::shared_ptr<const Sprite> sprite;
    std::shared_ptr<const Button> button;
    std::shared_ptr<const VideoStream> video;
    std::optional<SwfRect> scalingGrid;
    // An imported character: the movie file it comes from and the name it is exported under.
    QString importUrl;
    QString importName;
    // The movie whose IDs this character's own references use; null for the movie holding it.
    std::shared_ptr<const SwfMovie> source;
};

struct SwfMovie {
    int version = 0; // 4 to 8 (a higher version reads as 8)
    bool compressed = false;
    SwfRect frameSize;
    double frameRate = 12;
    std::uint16_t frameCount = 0; // as the header says
    Timeline timeline;
    std::map<std::uint16_t, Character> characters;
    std::map<QString, std::uint16_t> exports; // ExportAssets: name -> ID
    // What the movie holds that is read and passed over, not drawn: "actions". A picture
    // of such a movie may differ from a full player's.
    std::vector<QString> passedOver;

    void PassOver(const QString& what) {
        if (std::find(passedOver.begin(), passedOver.end(), what) == passedOver.end())
            passedOver.push_back(what);
    }

    const Character* Find(std::uint16_t id) const {
        const auto it = characters.find(id);
        return it == characters.end() ? nullptr : &it->second;
    }
};

} // namespace player
