// Static texts and text fields.
#include "platform/fonts/FontList.h"
#include "platform/player/DeviceFont.h"
#include "platform/player/SwfRenderer.h"

#include <QRegularExpression>

#include <deque>
#include <limits>

namespace player {
namespace {

// The inside of a text field's box is 2 pixels in from its bounds on every side.
constexpr double kGutter = 40;

// The text of a field written as HTML: paragraphs and breaks as line ends, tags dropped, the
// five named entities decoded.
QString PlainText(const QString& html) {
    // The breaks are turned into line ends before the tags are removed, because `<br>` and `</p>`
    // are tags too and would otherwise vanish with the rest.
    QString s = html;
    static const QRegularExpression breaks(QStringLiteral("<br\\s*/?>|</p>"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    s.replace(breaks, QStringLiteral("\n"));
    s.remove(tags);
    // A closing `</p>` on the last paragraph would leave a trailing line end and so an empty last
    // line; one is chopped.
    if (s.endsWith(QLatin1Char('\n')))
        s.chop(1);
    s.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    s.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    s.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    s.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    // `&amp;` is decoded last so that an escaped entity stays literal: "&amp;lt;" becomes "&lt;",
    // not "<".
    s.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return s;
}

// One glyph of a laid-out line. `path` is null for a character the embedded font has no glyph for.
// `x` is the pen position in field twips from the line's start.
struct PlacedGlyph {
    const QPainterPath* path;
    double x;
};

// `width` is where the pen stood at the line's end. For a line broken at a space, that is the
// space's position, so the space is not counted.
struct Line {
    std::vector<PlacedGlyph> glyphs;
    double width = 0;
};

} // namespace

// The runs are built once per text and then served from `texts_` by the text's address.
// Consecutive records of one colour share a run. Records whose font id finds no font are skipped
// without ending the current run.
const std::vector<std::pair<QRgb, QPainterPath>>& SwfRenderer::TextRuns(const StaticText& text,
                                                                        const Context& ctx) {
    const auto kept = texts_.find(&text);
    if (kept != texts_.end())
        return kept->second;
    std::vector<std::pair<QRgb, QPainterPath>> runs;
    for (const TextRecord& r : text.records) {
        const Character* fc = ctx.movie->Find(r.fontId);
        if (!fc || fc->kind != Character::FontKind)
            continue;
        const Font& font = *fc->font;
        // Glyph outlines are in the font's em units. For example, a height of 240 twips in a
        // 1024-unit em gives k ≈ 0.234.
        const double k = r.height / font.emSize;
        if (runs.empty() || runs.back().first != r.color) {
            runs.emplace_back(r.color, QPainterPath());
            // With the winding rule, glyphs that overlap inside one run still fill; they do not
            // cancel each other out.
            runs.back().second.setFillRule(Qt::WindingFill);
        }
        double x = r.x;
        for (const GlyphEntry& e : r.glyphs) {
            runs.back().second.addPath(
                QTransform(k, 0, 0, k, x, r.y).map(GlyphPath(font, e.index)));
            // Advances are already in the text's twips, so they are added unscaled by k.
            x += e.advance;
        }
    }
    return texts_.emplace(&text, std::move(runs)).first->second;
}

void SwfRenderer::DrawStaticText(QPainter& p, const StaticText& text, const Context& ctx,
                                 const QTransform& m, const ColorTransform& cx) {
    const QTransform tm = text.matrix * m;
    if (!tm.isInvertible())
        return;
    // The painter's own transform is applied last. It is put back afterwards so that later drawing
    // starts from it again.
    p.setTransform(tm * base_);
    for (const auto& [color, path] : TextRuns(text, ctx))
        p.fillPath(path, QColor::fromRgba(cx.Apply(color)));
    p.setTransform(base_);
}

void SwfRenderer::DrawEditText(QPainter& p, const EditText& t, const Context& ctx,
                               const QTransform& m, const ColorTransform& cx) {
    if (!m.isInvertible())
        return;
    QRectF box(t.bounds.xMin, t.bounds.yMin, double(t.bounds.Width()),
               double(t.bounds.Height()));

    // The font: embedded outlines, or a device font by the font's name.
    const Character* fc = t.fontId ? ctx.movie->Find(t.fontId) : nullptr;
    const Font* font = fc && fc->kind == Character::FontKind ? fc->font.get() : nullptr;
    // Outlines are used only when the field asks for them and the font holds glyphs. Otherwise a
    // device face is used, even when the font is embedded.
    const bool embedded = font && t.useOutlines && !font->glyphs.empty();
    double scale, ascent, lineHeight;
    QString face;
    if (embedded) {
        scale = t.height / font->emSize;
        // Without layout data, ascent is taken as 0.8 of the height and a line as tall as the
        // height.
        ascent = font->hasLayout ? font->ascent * scale : t.height * 0.8;
        lineHeight = font->hasLayout ? (font->ascent + font->descent) * scale : t.height;
    } else {
        // A field whose font the movie does not hold is laid out as the players do: in the font
        // its class names, or else in their default format's.
        face = fonts::DeviceFaceName(font                    ? font->name
                                     : t.fontClass.isEmpty() ? fonts::DefaultFormatFont()
                                                             : t.fontClass);
        const bool bold = font && font->bold, italic = font && font->italic;
        // For example, a height of 240 gives scale = 240/1024 ≈ 0.234 device units to twips.
        scale = t.height / 1024.0; // the height is the em square
        ascent = DeviceAscent(face, bold, italic) * scale;
        lineHeight = DeviceLineHeight(face, bold, italic) * scale;
    }
    // The leading is part of every line step. It is taken off once at the height computation,
    // since nothing follows the last line.
    lineHeight += t.leading;
    std::unordered_map<char16_t, std::uint32_t>* codes = nullptr;
    if (embedded) {
        // The code-to-index map is built once per font. Where two glyphs share a code, emplace
        // keeps the first index.
        codes = &codes_[font];
        if (codes->empty())
            for (std::uint32_t i = 0; i < font->glyphs.size(); ++i)
                codes->emplace(char16_t(font->glyphs[i].code), i);
    }
    // A deque keeps its elements in place as it grows, so the path pointers stored in lines stay
    // valid.
    std::deque<DeviceGlyph> held; // the device glyphs laid out, alive until they are drawn
    // This returns the outline and the advance in field twips. An embedded font without the
    // character gives a null path with advance 0; the glyph takes a slot but draws nothing.
    const auto glyphOf = [&](char32_t ch) -> std::pair<const QPainterPath*, double> {
        if (embedded) {
            const auto it = codes->find(char16_t(ch));
            if (it == codes->end())
                return {nullptr, 0};
            const Glyph& g = font->glyphs[it->second];
            const QPainterPath& path = GlyphPath(*font, it->second);
            // Without layout data, a glyph advances by the right edge of its outline.
            const double advance =
                font->hasLayout ? g.advance * scale : path.boundingRect().right() * scale;
            return {&path, advance};
        }
        const DeviceGlyph& g =
            held.emplace_back(DeviceGlyphOf(face, font && font->bold, font && font->italic, ch));
        return {&g.path, g.advance * scale};
    };

    QString text = t.html ? PlainText(t.text) : t.text;
    // The pair is replaced first so that CR LF becomes one line end, not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // A field that sizes itself keeps its lines whole: it wraps only when told to wrap, within
    // its width, and grows to hold the lines laid out.
    const bool growsWide = t.autoSize && !(t.wordWrap && t.multiline);
    double avail = growsWide ? std::numeric_limits<double>::infinity()
                             : std::max(0.0, double(t.bounds.Width()) - 2 * kGutter -
                                                 t.leftMargin - t.rightMargin);
    std::vector<Line> lines;
    for (const QString& para : text.split(QLatin1Char('\n'))) {
        Line line;
        double x = t.indent;
        // This is the index of the last space in the current line; SIZE_MAX means none yet.
        std::size_t lastSpace = SIZE_MAX;
        for (const char32_t ch : para.toUcs4()) {
            const char32_t shown = t.password ? U'*' : ch;
            const auto [path, advance] = glyphOf(shown);
            // Wrapping needs a non-empty line, so a glyph wider than the room still gets placed,
            // alone on its line.
            if (t.wordWrap && t.multiline && x + advance > avail && !line.glyphs.empty()) {
                Line next;
                // For example, take "ab cd" with the space at index 2 that overflows at 'e'. 'c'
                // and 'd' move to the next line, shifted so 'c' is at 0. The line keeps "ab", with
                // its width at the space's x.
                if (lastSpace != SIZE_MAX && ch != U' ') {
                    // Carry the word after the last space to the next line.
                    const double end = line.glyphs[lastSpace].x;
                    const double start =
                        lastSpace + 1 < line.glyphs.size() ? line.glyphs[lastSpace + 1].x : x;
                    for (std::size_t i = lastSpace + 1; i < line.glyphs.size(); ++i)
                        next.glyphs.push_back({line.glyphs[i].path, line.glyphs[i].x - start});
                    line.glyphs.resize(lastSpace);
                    line.width = end;
                    // The pen carries on in the new line from where the moved word ends.
                    x -= start;
                } else {
                    line.width = x;
                    x = 0;
                }
                lines.push_back(std::move(line));
                line = std::move(next);
                lastSpace = SIZE_MAX;
                // A space that caused the break is dropped rather than starting the new line.
                if (ch == U' ')
                    continue;
            }
            if (ch == U' ')
                lastSpace = line.glyphs.size();
            line.glyphs.push_back({path, x});
            x += advance;
        }
        // Every paragraph adds a line, an empty one included, so blank lines keep their height.
        line.width = x;
        lines.push_back(std::move(line));
        // A single-line field shows only its first paragraph.
        if (!t.multiline)
            break;
    }
    if (t.autoSize) {
        // The box grows from the side its text is aligned to: a left-aligned field to the
        // right, a right-aligned one to the left, a centred one to both sides.
        if (growsWide) {
            double widest = 0;
            for (const Line& line : lines)
                widest = std::max(widest, line.width);
            // Alignment is then measured against the widest line instead of the unbounded room.
            avail = widest;
            const double width = widest + 2 * kGutter + t.leftMargin + t.rightMargin;
            // For example, a box spanning 0 to 1000 that needs width 600 and is right-aligned
            // (align 1) gets left = 400. Centred (align 2), it gets left = 200.
            if (t.align == 1)
                box.setLeft(box.right() - width);
            else if (t.align == 2)
                box.setLeft(box.center().x() - width / 2);
            box.setWidth(width);
        }
        box.setHeight(double(lines.size()) * lineHeight - t.leading + 2 * kGutter);
    }
    // This is the left edge of the text area, where x = 0 of every line lies.
    const double left = box.left() + kGutter + t.leftMargin;

    // The save and restore undo the clip and the pen and brush set for the border.
    p.save();
    p.setTransform(m * base_);
    if (t.border) {
        // A pen width of 0 draws a one-pixel line at any scale. Both colours pass through the
        // colour transform.
        p.setPen(QPen(QColor::fromRgba(cx.Apply(qRgb(0, 0, 0))), 0));
        p.setBrush(QColor::fromRgba(cx.Apply(qRgb(255, 255, 255))));
        p.drawRect(box);
    }
    // Glyphs beyond the box, from lines that do not fit or unwrapped text, are cut off.
    p.setClipRect(box, Qt::IntersectClip);

    const QColor color = QColor::fromRgba(cx.Apply(t.color));
    // The first baseline lies one ascent below the top of the inside.
    double baseline = box.top() + kGutter + ascent;
    for (const Line& line : lines) {
        double shift = 0;
        if (t.align == 1)
            shift = avail - line.width;
        else if (t.align == 2)
            shift = (avail - line.width) / 2;
        for (const PlacedGlyph& g : line.glyphs) {
            if (!g.path || g.path->isEmpty())
                continue;
            // Each glyph is scaled from its outline units to field twips, moved to its place, then
            // taken through the placement and the painter's own transform.
            p.setTransform(QTransform(scale, 0, 0, scale, left + shift + g.x, baseline) * m *
                           base_);
            p.fillPath(*g.path, color);
        }
        baseline += lineHeight;
    }
    p.restore();
}

} // namespace player
