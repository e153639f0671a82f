// The SVG reader: the tokenizer over the decoded document, entities, the id index, the element
// walk with groups and use, and LoadSVG itself.
#include "core/StoredPath.h"
#include "core/mdlMain.h"
#include "core/mdlUTF8.h"
#include "core/mdlZlib.h"
#include "core/progress.h"
#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "core/vb/cp932.h"
#include "import/vector/SvgIdList.h"
#include "import/vector/SvgText.h"
#include "import/vector/clsVector.h"
#include "import/vector/clsVectorData.h"
#include "import/vector/mdlSvg.h"
#include "swf/clsSWFTShapeRecords.h"
#include "swf/clsSWFTagDefineShape.h"

#include <QFileInfo>

#include <algorithm>
#include <limits>

using svgtext::At;
using svgtext::InStr;
using svgtext::IsBlank;
using svgtext::Len;
using svgtext::Mid;

namespace {

// Raised when the elements drawn through use pass their budget: the use step passes it on, so
// the whole load fails.
class SvgUseBudgetExceeded : public vb::VbError {
public:
    // Uses the out-of-memory code. ParseUseElement swallows every other VbError raised while
    // drawing a target but rethrows this type, so this limit ends the whole load instead of just
    // one use.
    SvgUseBudgetExceeded()
        : vb::VbError(vb::err::OutOfMemory, QStringLiteral("LoadSVG"),
                      QStringLiteral("Too many elements drawn through use")) {}
};

// One more level of nesting for the duration of a recursive step.
class NestingLevel {
public:
    // The limit is checked before the increment, and a constructor that throws runs no destructor,
    // so the counter stays balanced either way. Outside a use, error 28 reaches LoadSVG's catch
    // and fails the load; inside a use, ParseUseElement swallows it and that target draws nothing.
    explicit NestingLevel(std::int32_t& level) : level_(level) {
        if (level_ >= clsVector::kMaxSvgNesting)
            throw vb::VbError(28, QStringLiteral("LoadSVG"), QStringLiteral("Out of stack space"));
        ++level_;
    }
    ~NestingLevel() { --level_; }
    // Not copyable: a copy would run the decrement a second time for a single increment.
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;

private:
    // Refers to the caller's counter (svgNesting_), which must outlive the guard.
    std::int32_t& level_;
};

// Takes off the front of the list what it gained beyond `count`.
void trimFront(SvgMatrixList& list, std::int32_t count) {
    while (list.Count() > count)
        list.Remove(1);
}

// 32-bit arithmetic of the size rule: overflow raises 6, a zero divisor 11.
std::int32_t mul32(std::int64_t a, std::int64_t b) {
    // Callers pass 32-bit values, so the 64-bit product is exact and only its fit in 32 bits needs
    // checking.
    const std::int64_t r = a * b;
    if (r < std::numeric_limits<std::int32_t>::min() ||
        r > std::numeric_limits<std::int32_t>::max())
        vb::raise(vb::err::Overflow, QStringLiteral("LoadSVG"));
    return static_cast<std::int32_t>(r);
}

// Divides in 64 bits and truncates toward zero, as C++ integer division does.
std::int32_t div32(std::int32_t a, std::int32_t b) {
    if (b == 0)
        vb::raise(vb::err::DivisionByZero, QStringLiteral("LoadSVG"));
    return static_cast<std::int32_t>(std::int64_t{a} / b);
}

// These are the end-of-tag tokens that NextSvgAttribute returns in place of a name. "?>" is left
// out because it only closes the XML declaration.
bool isEndToken(const QString& name) {
    return name == u"/>" || name == u">";
}

// A fill attribute: "none", a colour, or a url() whose gradient is looked up when drawn.
void applyFill(const QString& value, SvgContext& context) {
    // FillText is kept for every value so a url() fill can find its gradient later. A url() leaves
    // FillColor as it was, and "none" stores -1.
    context.FillText = value;
    if (value == u"none")
        context.FillColor = -1;
    else if (!value.startsWith(u"url"))
        context.FillColor = mdlSvg::GetSvgColor(value);
}

} // namespace

// Positions are 1-based, as with InStr and Mid. Returns the first position at or after pos that
// holds neither a blank nor the single character in extra, or Len+1 when the rest is all blank.
// extra is ignored unless it has exactly one character. Example: "  a" from 1 gives 3.
std::int32_t clsVector::SkipBlanks(QStringView text, std::int32_t pos, QStringView extra) {
    if (pos < 1)
        pos = 1;
    for (; pos <= Len(text); ++pos) {
        const char16_t c = At(text, pos);
        if (!IsBlank(c) && !(extra.size() == 1 && c == extra[0].unicode()))
            return pos;
    }
    return Len(text) + 1;
}

// The mirror of SkipBlanks: returns the first blank or the single character of d1 or d2, or Len+1
// when none follows. An empty d1 or d2 matches nothing. The result minus the start position can be
// used as a length.
std::int32_t clsVector::FindDelimiter(QStringView text, std::int32_t pos, QStringView d1,
                                      QStringView d2) {
    if (pos < 1)
        pos = 1;
    for (; pos <= Len(text); ++pos) {
        const char16_t c = At(text, pos);
        if (IsBlank(c) || (d1.size() == 1 && c == d1[0].unicode()) ||
            (d2.size() == 1 && c == d2[0].unicode()))
            return pos;
    }
    return Len(text) + 1;
}

// Returns the next tag name after pos: the text after '<' up to a blank, a '>' or a '/' that is
// not first. So "</g>" yields "/g" and "<rect/>" yields "rect". pos is left on the character that
// ended the name, inside the tag, for the attribute readers. An empty result means no further tag:
// no '<', an unclosed comment, or a name running to the end.
QString clsVector::NextSvgTag(QStringView text, std::int32_t& pos) {
    std::int32_t from = pos;
    for (;;) {
        const std::int32_t open = InStr(from, text, u"<");
        if (open == 0)
            return {};
        if (Mid(text, open + 1, 3) == u"!--") {
            const std::int32_t close = InStr(open + 1, text, u"-->");
            if (close == 0)
                return {};
            // The search resumes at "-->", which holds no '<', so the next '<' after the comment
            // is found.
            pos = close;
            from = close;
            continue;
        }
        const std::int32_t start = open + 1;
        std::int32_t i = start;
        for (; i <= Len(text); ++i) {
            const char16_t c = At(text, i);
            if (IsBlank(c) || c == u'>' || (c == u'/' && i != start))
                break;
        }
        pos = i;
        if (i > Len(text))
            return {};
        return Mid(text, start, i - start).toString();
    }
}

// Called with pos inside a start tag; moves pos past the whole element. A tag closed by "/>" is
// done at once. Otherwise each child tag is skipped recursively until "/name" is met. Returns
// false when the text ends first, which stops the caller's walk.
bool clsVector::SkipSvgElement(QStringView text, std::int32_t& pos, const QString& name) {
    NestingLevel level(svgNesting_);
    const std::int32_t close = InStr(pos, text, u">");
    if (close == 0)
        return false;
    pos = close + 1;
    if (At(text, close - 1) == u'/')
        return true;
    const QString endTag = u'/' + name;
    for (;;) {
        const QString tag = NextSvgTag(text, pos);
        if (tag == endTag) {
            // pos sits on the '>' that ended the end-tag name, so one step moves past it.
            pos += 1;
            return true;
        }
        if (tag.isEmpty() || !SkipSvgElement(text, pos, tag))
            return false;
    }
}

// Reads one name="value" pair starting at pos. The name runs from the first non-blank to a blank,
// '=' or '<', searched from s+1 so it has at least one character. A tag-end token is returned as
// the name, with pos just after it. The value is the text between the next two double quotes, and
// pos ends after the closing one. Example: ` x="5"` gives name x and value 5.
QString clsVector::NextSvgAttribute(QStringView text, std::int32_t& pos, QString& value) {
    value.clear();
    const std::int32_t s = SkipBlanks(text, pos, u"");
    // The text ends before the tag does: an empty name ends every attribute scan.
    if (s > Len(text)) {
        pos = Len(text) + 1;
        return {};
    }
    const std::int32_t e = FindDelimiter(text, s + 1, u"=", u"<");
    const QString name = Mid(text, s, e - s).toString();
    pos = e;
    if (name == u"/>" || name == u"?>" || name == u">")
        return name;
    const std::int32_t open = InStr(pos + 1, text, u"\"");
    const std::int32_t close = open == 0 ? 0 : InStr(open + 1, text, u"\"");
    // With no quoted value before the end, an empty name and pos at the end stop the caller's
    // scan.
    if (close == 0) {
        pos = Len(text) + 1;
        return {};
    }
    value = Mid(text, open + 1, close - open - 1).toString();
    pos = close + 1;
    return name;
}

// Steps pos back onto the start of a "/>" or ">" token. The caller then sees '/' there for a
// self-closing tag, and SkipSvgElement still finds the tag's '>'. Returns false for ordinary names
// without moving pos.
bool clsVector::BackToTagEnd(const QString& name, std::int32_t& pos) {
    if (!isEndToken(name))
        return false;
    pos -= static_cast<std::int32_t>(name.size());
    return true;
}

// pos is taken by value, so the caller's position is unchanged. Scans attributes until it finds
// id; a tag end or the end of the text gives an empty id.
QString clsVector::GetElementId(QStringView text, std::int32_t pos) {
    QString value;
    for (;;) {
        const QString name = NextSvgAttribute(text, pos, value);
        if (name == u"id")
            return value;
        if (name.isEmpty() || isEndToken(name))
            return {};
    }
}

// Reads one "name: value" item of a style text. The name ends at a blank or ':'. The value starts
// after the blanks that follow the colon and ends at the first blank or ';'. Example: "fill: red;
// stroke:blue" gives fill and red, with pos just after the ';'. An item with no colon returns its
// name with an empty value.
QString clsVector::NextStyleItem(QStringView text, std::int32_t& pos, QString& value) {
    value.clear();
    const std::int32_t len = Len(text);
    const std::int32_t s = SkipBlanks(text, pos, u"");
    // A start on the last character also counts as the end, so a one-character tail is not read as
    // an item.
    if (s >= len) {
        pos = s;
        return {};
    }
    const QString name = Mid(text, s, FindDelimiter(text, s, u":", u"") - s).toString();
    const std::int32_t colon = InStr(s, text, u":");
    std::int32_t from = s;
    std::int32_t valueEnd = s;
    if (colon != 0) {
        const std::int32_t start = SkipBlanks(text, colon + 1, u"");
        valueEnd = FindDelimiter(text, start, u";", u"");
        value = Mid(text, start, valueEnd - start).toString();
        from = start;
    }
    const std::int32_t semi = InStr(from, text, u";");
    // Without a ';', pos goes to the end of the text, so the next call returns an empty name.
    pos = semi != 0 ? semi + 1 : std::max(len, valueEnd);
    return name;
}

// Takes the id of a url(#id) or #id reference: the text after '#' and any blanks, up to a blank or
// ')'. Example: "url(#g1)" gives g1. A text with no '#' gives an empty id.
QString clsVector::GetUrlID(QStringView text) {
    const std::int32_t hash = InStr(1, text, u"#");
    if (hash == 0)
        return {};
    const std::int32_t start = SkipBlanks(text, hash + 1, u"");
    const std::int32_t end = FindDelimiter(text, start, u")", u"");
    return Mid(text, start, end - start).toString();
}

// Adds each <!ENTITY name "value"> of a DTD internal subset to the id index as text. 8 is the
// length of "<!ENTITY". The name ends at the first blank, and the value is the first double-quoted
// text after it. A declaration without a closing quote ends the scan.
void clsVector::ReadSvgEntities(QStringView subset) {
    std::int32_t from = 1;
    for (;;) {
        const std::int32_t at = InStr(from, subset, u"<!ENTITY");
        if (at == 0)
            return;
        const std::int32_t s = SkipBlanks(subset, at + 8, u"");
        const std::int32_t e = FindDelimiter(subset, s, u"", u"");
        const QString name = Mid(subset, s, e - s).toString();
        // An empty name only comes when the subset ends right after the keyword; the next search
        // then finds nothing.
        if (name.isEmpty()) {
            from = at + 8;
            continue;
        }
        const std::int32_t open = InStr(e, subset, u"\"");
        const std::int32_t close = open == 0 ? 0 : InStr(open + 1, subset, u"\"");
        if (close == 0)
            return;
        colSvgID_->Add(name, Mid(subset, open + 1, close - open - 1).toString());
        from = close + 1;
    }
}

// A pre-pass that records a span for each g, symbol, switch, use, path, polyline, polygon, rect or
// line that has an id. The span runs from the element's '<' to where pos stands after it, so use
// can later draw it. Groups recurse, so nested ids are indexed and a group's span covers its end
// tag. Gradients are read only here; the drawing walk skips them. Returns at the end of the text,
// at "/svg", or at the end tag of the enclosing group.
void clsVector::IndexSvgIDs(QStringView text, std::int32_t& pos) {
    NestingLevel level(svgNesting_);
    clsSvgIDInfo info;
    QString id;
    for (;;) {
        const QString tag = NextSvgTag(text, pos);
        // pos is on the character that ended the tag name, so the last '<' at or before 0-based
        // index pos-1 is the tag's own. Adding 1 turns that index into a 1-based position, and the
        // clamp keeps the index inside the text.
        const qsizetype lt = text.lastIndexOf(u'<', std::clamp(pos, 1, std::max(Len(text), 1)) - 1);
        info.SIndex(static_cast<std::int32_t>(lt + 1));
        bool goOn = true;
        if (tag.isEmpty() || tag == u"/svg") {
            goOn = false;
        } else if (tag == u"g" || tag == u"symbol" || tag == u"switch") {
            id = GetElementId(text, pos);
            IndexSvgIDs(text, pos);
        } else if (tag == u"/g" || tag == u"/symbol" || tag == u"/switch") {
            pos += 1;
            goOn = false;
        } else if (tag == u"a" || tag == u"/a" || tag == u"defs" || tag == u"/defs") {
        } else if (tag == u"linearGradient" || tag == u"radialGradient") {
            // A gradient without an id is skipped like any unknown element; the level goes on.
            const bool read = tag == u"linearGradient" ? ParseLinearGradient(text, pos)
                                                       : ParseRadialGradient(text, pos);
            if (!read)
                goOn = SkipSvgElement(text, pos, tag);
        } else if (tag == u"use" || tag == u"path" || tag == u"polyline" || tag == u"polygon" ||
                   tag == u"rect" || tag == u"line") {
            id = GetElementId(text, pos);
            goOn = SkipSvgElement(text, pos, tag);
        } else {
            goOn = SkipSvgElement(text, pos, tag);
        }
        // The span ends where this step left pos: after the element, or after a group's end tag.
        // info is then reset so the next id starts clean.
        if (!id.isEmpty()) {
            info.EIndex(pos);
            colSvgID_->Add(id, info);
            info = clsSvgIDInfo();
            id.clear();
        }
        if (!goOn)
            return;
    }
}

// Shows pos+1 of length, clamped to 0..length. Example: pos 4999 of 10000 gives 500 per mille. The
// window is redrawn only when that number changes, and svgShownPermille_ starts each load at -1 so
// the first call always draws.
void clsVector::ShowSvgProgress(std::int32_t pos, std::int32_t length) {
    if (length <= 0)
        return;
    // Redraw only when the filled share moves by a visible step (0.1 %).
    const std::int64_t done = std::clamp<std::int64_t>(std::int64_t{pos} + 1, 0, length);
    const auto permille = static_cast<std::int32_t>(done * 1000 / length);
    if (permille == svgShownPermille_)
        return;
    svgShownPermille_ = permille;
    progress::Current().Disp(done, length);
}

// The drawing walk reads tags from pos and turns each rect, line, path, polyline and polygon into
// a sub-shape, carrying presentation values and matrices in context. Every tag counts in
// svgWalked_. Inside a use (svgUseLevel_ above 0), each tag also counts toward kMaxSvgUseElements,
// summed across all uses of the load, and passing it throws. Returns at the end, at "/svg", or at
// the end tag of the current group.
void clsVector::ParseSvgElements(QStringView text, std::int32_t& pos, SvgContext& context,
                                 bool bar) {
    NestingLevel level(svgNesting_);
    for (;;) {
        const QString tag = NextSvgTag(text, pos);
        ++svgWalked_;
        if (svgUseLevel_ > 0 && ++svgUseWalked_ > kMaxSvgUseElements)
            throw SvgUseBudgetExceeded();
        bool goOn = true;
        if (tag.isEmpty() || tag == u"/svg") {
            goOn = false;
        } else if (tag == u"g" || tag == u"symbol") {
            // Group attributes go into a copy so they stay inside the group. Matrices the group
            // adds to the list are trimmed back to count afterwards, so siblings do not inherit
            // them.
            SvgContext copy = context;
            const std::int32_t count = copy.colMatrix->Count();
            ParseSvgGroup(text, pos, copy, tag);
            // ParseSvgGroup leaves pos on the tag-end token; a '/' there means a self-closing
            // group with no children to walk.
            if (At(text, pos) != u'/')
                ParseSvgElements(text, pos, copy, bar);
            trimFront(*copy.colMatrix, count);
        } else if (tag == u"/g" || tag == u"/symbol") {
            pos += 1;
            goOn = false;
        } else if (tag == u"a" || tag == u"/a" || tag == u"switch" || tag == u"/switch") {
        } else if (tag == u"use") {
            // Draws the referenced element. pos is left on the use's tag end, so SkipSvgElement
            // then steps past the use element itself.
            ParseUseElement(text, pos, context);
            goOn = SkipSvgElement(text, pos, tag);
        } else if (tag == u"rect" || tag == u"line" || tag == u"path" || tag == u"polyline" ||
                   tag == u"polygon") {
            // Each element gets a fresh shape. It is kept only when the element parser reports it
            // was read, and either way the element is skipped from where the parser left pos.
            clsSWFTagDefineShape shape;
            const bool read = tag == u"rect"   ? ParseRectElement(text, pos, shape, context)
                              : tag == u"line" ? ParseLineElement(text, pos, shape, context)
                                               : ParsePathElement(text, pos, shape, context, tag);
            if (read)
                AddSubShape(shape);
            goOn = SkipSvgElement(text, pos, tag);
        } else {
            goOn = SkipSvgElement(text, pos, tag);
        }
        // Only the top-level walk shows progress. A use fragment passes false, since its positions
        // do not count through the whole text.
        if (bar)
            ShowSvgProgress(pos, Len(text));
        if (!goOn)
            return;
    }
}

// Reads the attributes of an svg, g or symbol start tag into context, leaves pos on its tag-end
// token, and returns its id. Attributes apply in order, so a later fill or style wins over an
// earlier one. For svg it also sets Width_ and height_. A viewBox on svg or symbol pushes a
// fit-and-centre matrix, and any transform is parsed afterwards.
QString clsVector::ParseSvgGroup(QStringView text, std::int32_t& pos, SvgContext& context,
                                 const QString& tagName) {
    QString id, transform, widthText, heightText, value, fill;
    std::array<std::int32_t, 4> box{};
    bool hasBox = false;
    for (;;) {
        const QString name = NextSvgAttribute(text, pos, value);
        if (name.isEmpty())
            break;
        if (BackToTagEnd(name, pos))
            break;
        if (name == u"fill") {
            applyFill(value, context);
        } else if (ApplySvgProperty(name, value, context)) {
        } else if (name == u"style") {
            ParseSvgStyle(value, fill, context);
            if (!fill.isEmpty())
                context.FillColor = fill == u"none" ? -1 : mdlSvg::GetSvgColor(fill);
        } else if (name == u"transform") {
            transform = value;
        } else if (name == u"viewBox") {
            // A viewBox on g is ignored.
            if (tagName != u"g") {
                ParseViewBox(value, box);
                hasBox = true;
            }
        } else if (name == u"id") {
            id = value;
        } else if (name == u"width") {
            widthText = value;
        } else if (name == u"height") {
            heightText = value;
        }
    }

    // W and H are the view box width and height; both stay 0 when there is no viewBox.
    const std::int32_t W = box[2];
    const std::int32_t H = box[3];
    // A missing side takes the view box side, a length is read as given, and a percentage scales
    // the view box side. With one side in percent, that side uses the view box ratio. Example:
    // viewBox 0 0 200 100 with height read as 400 and width in percent gives W*h/H = 800, which
    // the percentage then scales. With one side in percent and no viewBox, div32 raises and the
    // load fails.
    if (tagName == u"svg") {
        std::int32_t endPos = 0;
        const auto pct = [&](const QString& t) { return double{GetSvgNumber(t, endPos)}; };
        const auto len = [&](const QString& t) { return GetLength(t, endPos, true); };
        const bool pctW = widthText.contains(u'%');
        const bool pctH = heightText.contains(u'%');
        std::int32_t w = 0, h = 0;
        if (pctW && pctH) {
            w = vb::CLng(pct(widthText) * W);
            h = vb::CLng(pct(heightText) * H);
        } else if (pctW) {
            h = heightText.isEmpty() ? H : len(heightText);
            w = vb::CLng(pct(widthText) * div32(mul32(W, h), H));
        } else {
            w = widthText.isEmpty() ? W : len(widthText);
            if (pctH)
                h = vb::CLng(pct(heightText) * div32(mul32(H, w), W));
            else
                h = heightText.isEmpty() ? H : len(heightText);
        }
        // Rounded down to a multiple of 20; LoadSVG divides by 20 at the end.
        Width_ = w / 20 * 20;
        height_ = h / 20 * 20;
    }

    if (hasBox) {
        // The view box fills the current size uniformly and centred.
        if (W == 0 || H == 0)
            vb::raise(vb::err::DivisionByZero, QStringLiteral("ParseSvgGroup"));
        // s is the smaller ratio, so the whole box fits. The leftover space is split evenly, and
        // the box origin is moved to 0. Example: a size of 400 by 200 with viewBox 0 0 100 100
        // gives s = 2, a shift in x of (400-200)/2 = 100, and a shift in y of 0. For a symbol, the
        // current size is whatever the use set.
        const float sx = static_cast<float>(double{static_cast<double>(Width_)} / W);
        const float sy = static_cast<float>(double{static_cast<double>(height_)} / H);
        const float s = sx > sy ? sy : sx;
        clsSvgMatrixData m;
        m.ScaleX(s);
        m.ScaleY(s);
        // ViewScale keeps the product of every view box scale applied on the way down.
        context.ViewScale *= s;
        const double sd = s;
        m.sftX(vb::CLng(double(vb::CLng(Width_ - sd * W) / 2) - sd * box[0]));
        m.sftY(vb::CLng(double(vb::CLng(height_ - sd * H) / 2) - sd * box[1]));
        PushFront(*context.colMatrix, m);
    }
    if (!transform.isEmpty())
        ParseTransform(transform, *context.colMatrix);
    return id;
}

// Draws the span indexed for the href target through a local context. The Restore guard trims the
// matrix list back to its entry count and restores Width_ and height_ on every exit, thrown or
// not. So a use's width, height, transform and x/y shift affect only its own target.
bool clsVector::ParseUseElement(QStringView text, std::int32_t& pos, SvgContext& context) {
    SvgContext local = context;
    const std::int32_t savedWidth = Width_;
    const std::int32_t savedHeight = height_;
    const std::int32_t count = context.colMatrix->Count();
    struct Restore {
        clsVector& self;
        SvgMatrixList& list;
        std::int32_t count, width, height;
        ~Restore() {
            trimFront(list, count);
            self.Width_ = width;
            self.height_ = height;
        }
    } restore{*this, *context.colMatrix, count, savedWidth, savedHeight};

    std::int32_t dx = 0, dy = 0, endPos = 0;
    QString id, value;
    for (;;) {
        const QString name = NextSvgAttribute(text, pos, value);
        // A use cut off by the end of the text draws nothing.
        if (name.isEmpty())
            return false;
        if (BackToTagEnd(name, pos))
            break;
        if (name == u"fill") {
            applyFill(value, local);
        } else if (ApplySvgProperty(name, value, local)) {
        } else if (name == u"x") {
            dx = GetLength(value, endPos, true);
        } else if (name == u"y") {
            dy = GetLength(value, endPos, true);
        } else if (name == u"width") {
            Width_ = GetLength(value, endPos, true);
        } else if (name == u"height") {
            height_ = GetLength(value, endPos, true);
        } else if (name == u"xlink:href") {
            // The href is taken as "#id", and its first character is dropped.
            id = value.mid(1);
        } else if (name == u"transform") {
            ParseTransform(value, *context.colMatrix);
        }
    }
    if (id.isEmpty())
        return false;
    // x and y become one shift. It is pushed only after all attributes are read, and only when
    // either is non-zero.
    if (dx != 0 || dy != 0) {
        clsSvgMatrixData m;
        m.sftX(dx);
        m.sftY(dy);
        PushFront(*context.colMatrix, m);
    }
    const SvgIdList::Entry* entry = colSvgID_->Find(id);
    // An entry that holds no span, such as an entity's text, draws nothing.
    const clsSvgIDInfo* info = entry ? std::get_if<clsSvgIDInfo>(entry) : nullptr;
    if (!info)
        return false;
    // A target that is already being drawn (it holds this use, directly or through other
    // uses) draws nothing, like a missing one.
    const std::int32_t start = info->SIndex();
    // svgUsesOpen_ holds the start of every target being drawn, innermost last. Drawing one of
    // these again would never end.
    if (std::find(svgUsesOpen_.begin(), svgUsesOpen_.end(), start) != svgUsesOpen_.end())
        return false;
    // Index positions are positions in SvgText_, so the fragment is cut from the whole text even
    // when this use sits inside another use's fragment. The fragment is then walked from its
    // position 1.
    const QStringView fragment = Mid(SvgText_, start, info->EIndex() - start);
    svgUsesOpen_.push_back(start);
    ++svgUseLevel_;
    bool drawn = false;
    try {
        std::int32_t fpos = 1;
        ParseSvgElements(fragment, fpos, local, false);
        drawn = true;
    } catch (const SvgUseBudgetExceeded&) {
        --svgUseLevel_;
        svgUsesOpen_.pop_back();
        throw;
    } catch (const vb::VbError&) {
    }
    --svgUseLevel_;
    svgUsesOpen_.pop_back();
    return drawn;
}

// Reads an SVG or SVGZ file into inVector_ and sets Width_ and height_; returns true only when at
// least one shape was drawn. The steps run in order: read the bytes, detect UTF-8 from the XML
// declaration, decode, read DOCTYPE entities, find the root, read its size, index ids, walk the
// elements, then settle the size.
bool clsVector::LoadSVG(const QString& path, const QString& extension) {
    QByteArray bytes;
    if (extension == u"svgz") {
        QByteArray head(2, '\0');
        if (!mdlMain::ReadFileToArray(head, path))
            return false;
        // 0x78 starts a zlib stream, and any other start is read as gzip. InflateFile reports
        // failure with a non-zero result and ReadGzipFile with zero. Both are given kMaxSvgText as
        // a limit.
        if (static_cast<std::uint8_t>(head[0]) == 0x78) {
            if (mdlZlib::InflateFile(bytes, path, kMaxSvgText) != 0)
                return false;
        } else if (mdlZlib::ReadGzipFile(bytes, path, kMaxSvgText) == 0) {
            return false;
        }
    } else {
        // The size is checked before reading, and a read error becomes false like a failed read.
        if (QFileInfo(path).size() > kMaxSvgText)
            return false;
        try {
            if (!mdlMain::LoadFileToArray(bytes, path))
                return false;
        } catch (const vb::VbError&) {
            return false;
        }
    }
    // Positions are 32-bit: a text they cannot count is not read.
    if (bytes.size() >= std::numeric_limits<std::int32_t>::max() / 2)
        return false;
    // The declaration is ASCII, so decoding the first 1024 bytes as cp932 is enough to read its
    // encoding.
    const QString header =
        vb::cp932::Decode(QByteArrayView(bytes).first(std::min<qsizetype>(bytes.size(), 1024)));

    progress::Progress& window = progress::Current();
    window.StatusText(QStringLiteral("ベクタファイル読込中...[") +
                      mdlMain::GetFileName(StoredPath::FromNative(path)) + u']');
    window.ShowEx();
    // Clears the per-load state and hides the window on every exit, whether by return or throw.
    // inVector_ is left for the caller.
    struct HideOnExit {
        clsVector& self;
        progress::Progress& window;
        ~HideOnExit() {
            self.SvgText_.clear();
            self.SvgText_.squeeze();
            self.colSvgID_.reset();
            self.svgUsesOpen_.clear();
            self.svgNesting_ = 0;
            self.svgUseLevel_ = 0;
            window.HideEx();
        }
    } hideOnExit{*this, window};
    svgUseWalked_ = 0;
    svgWalked_ = 0;
    svgShownPermille_ = -1;

    try {
        bool utf8 = false;
        std::int32_t saved = 0;
        // Only the header is searched. saved becomes the position after which DOCTYPE and the root
        // are looked for; it is 0 when there is no declaration.
        const std::int32_t declaration = InStr(1, header, u"<?xml");
        if (declaration != 0) {
            std::int32_t pos = declaration;
            QString value;
            for (;;) {
                const QString name = NextSvgAttribute(header, pos, value);
                // A declaration that does not end within the header leaves the search where it
                // began.
                if (name.isEmpty()) {
                    pos = declaration;
                    break;
                }
                // The search for the root starts on the declaration's last character, so a root
                // right after "?>" is found.
                if (name == u"?>") {
                    pos -= 1;
                    break;
                }
                if (name == u"encoding" && value.toLower() == u"utf-8")
                    utf8 = true;
            }
            saved = pos;
        }
        // Only an encoding of utf-8, in any letter case, selects UTF-8. Every other case,
        // including no declaration, decodes as cp932.
        SvgText_ = utf8 ? mdlUTF8::Utf8ToString(bytes) : vb::cp932::Decode(bytes);
        bytes = QByteArray();
        inVector_ = std::make_shared<clsVectorData>();
        colSvgID_ = std::make_shared<SvgIdList>();
        const QStringView text(SvgText_);

        // An internal subset counts only when its '[' comes before the DOCTYPE's first '>'. Its
        // entities are read up to the first ']', and the root is searched for after it; otherwise
        // the search starts after that '>'. A DOCTYPE with no '>' is ignored.
        const std::int32_t doctype = InStr(saved + 1, text, u"<!DOCTYPE");
        if (doctype != 0) {
            const std::int32_t close = InStr(doctype, text, u">");
            if (close != 0) {
                const std::int32_t open = InStr(doctype, text, u"[");
                const std::int32_t end = open != 0 && open < close ? InStr(open, text, u"]") : 0;
                if (end != 0) {
                    ReadSvgEntities(Mid(text, open + 1, end - open));
                    saved = end;
                } else {
                    saved = close;
                }
            }
        }
        // pos starts just after "<svg", among the root's attributes.
        const std::int32_t root = InStr(saved + 1, text, u"<svg");
        if (root == 0) {
            inVector_.reset();
            return false;
        }
        SvgContext context;
        std::int32_t pos = root + 4;
        ParseSvgGroup(text, pos, context, QStringLiteral("svg"));
        // The index pass works on a copy of pos so the walk starts at the same place. It runs
        // first so a use can reach targets that come later in the text.
        std::int32_t indexPos = pos;
        IndexSvgIDs(text, indexPos);
        ParseSvgElements(text, pos, context, true);

        // A side that is still 0 takes the largest right or bottom edge over all shapes.
        const auto& shapes = *inVector_->colShapeData();
        const bool result = !shapes.IsEmpty();
        if (result && (Width_ == 0 || height_ == 0)) {
            std::int32_t right = 0, bottom = 0;
            for (const auto& shape : shapes) {
                right = std::max(right, shape->inSWFTShapeRecords()->XMax());
                bottom = std::max(bottom, shape->inSWFTShapeRecords()->YMax());
            }
            if (Width_ == 0)
                Width_ = right;
            if (height_ == 0)
                height_ = bottom;
        }
        // Divided by 20 rounding up, in 64 bits so a value near the int32 limit cannot overflow.
        // Example: 401 gives 21.
        Width_ = static_cast<std::int32_t>((std::int64_t{Width_} + 19) / 20);
        height_ = static_cast<std::int32_t>((std::int64_t{height_} + 19) / 20);
        return result;
    } catch (const vb::VbError&) {
        inVector_.reset();
        return false;
    }
}
