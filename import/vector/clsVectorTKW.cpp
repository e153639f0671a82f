// The TKW reader: a drawing kept as a cell table (code page 932 text). Row 0 holds the magic
// "TKW###" (the digits are the version), row 1 the size in pixels (a stage size), row 3 the
// path count; then one block per path: a header row, in version 30 a stop count and its stop
// rows, then the point rows (type, x, y in twips; type 0 an anchor, any other a quadratic control
// point).
#include "core/StageSize.h"
#include "core/clsCSV.h"
#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "import/vector/VectorLoadProgress.h"
#include "import/vector/clsVector.h"
#include "import/vector/clsVectorData.h"
#include "swf/clsSWFTFillLinearRadial.h"
#include "swf/clsSWFTFillSolid.h"
#include "swf/clsSWFTFillStyle.h"
#include "swf/clsSWFTShapeRecords.h"
#include "swf/clsSWFTagDefineShape.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr std::int32_t kNewestVersion = 30;

// The version of a magic cell "TKW" + three digits; -1 for anything else.
std::int32_t versionOf(const QString& cell) {
    if (cell.size() != 6 || !cell.startsWith(QLatin1String("TKW")))
        return -1;
    std::int32_t version = 0;
    for (qsizetype i = 3; i < 6; ++i) {
        const char16_t c = cell.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        version = version * 10 + (c - u'0');
    }
    return version;
}

// Reads cells of one row from the left; every conversion raises on a missing or bad cell.
class RowReader {
public:
    RowReader(const clsCSV& csv, std::int32_t row) : csv_(csv), row_(row) {}
    std::int32_t Long() { return vb::CLng(QStringView(next())); }
    float Single() { return vb::CSng(QStringView(next())); }
    bool Bool() { return vb::CBool(QStringView(next())); }

private:
    QString next() { return csv_.GetValue(cell_++, row_); }
    const clsCSV& csv_;
    std::int32_t row_;
    std::int32_t cell_ = 0;
};

struct PathHeader {
    std::int32_t LastPoint = 0;
    bool Closed = false;
    std::int32_t LineWidth = 0;
    std::int32_t LineFlag = 0;
    std::int32_t LineColor = 0;
    std::int32_t FillKind = 0;
    std::int32_t Color1 = 0;
    std::int32_t CenterX = 0;
    std::int32_t CenterY = 0;
    float Angle = 0;
    float ScaleX = 0;
    float ScaleY = 0;
    std::int32_t Color2 = 0;
    bool Shared = false;
    std::int32_t ShapeID = 0;
};

struct PathPoint {
    bool Control = false;
    std::int32_t x = 0;
    std::int32_t y = 0;
};

PathHeader readHeader(const clsCSV& csv, std::int32_t row, std::int32_t version) {
    RowReader cells(csv, row);
    PathHeader h;
    h.LastPoint = cells.Long();
    h.Closed = cells.Bool();
    h.LineWidth = cells.Long();
    h.LineFlag = cells.Long();
    h.LineColor = cells.Long();
    h.FillKind = cells.Long();
    h.Color1 = cells.Long();
    h.CenterX = cells.Long();
    h.CenterY = cells.Long();
    h.Angle = cells.Single();
    h.ScaleX = cells.Single();
    h.ScaleY = version >= 30 ? cells.Single() : h.ScaleX;
    h.Color2 = cells.Long();
    cells.Bool(); // unused, but it must convert
    cells.Long();
    if (version >= 20) {
        h.Shared = cells.Bool();
        h.ShapeID = cells.Long();
    }
    return h;
}

// A count of rows that must follow `row`: negative, or more than the table still holds, fails
// the load like a missing row would, before anything is sized by it.
void checkRowsLeft(const clsCSV& csv, std::int32_t row, std::int64_t count) {
    if (count < 0 || count > static_cast<std::int64_t>(csv.Rows()) - row)
        vb::raise(vb::err::SubscriptOutOfRange, QStringLiteral("clsVector.LoadTKW"));
}

// Truncates toward zero, as the format's midpoints do; the sum cannot overflow in 64 bits.
std::int32_t half(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>((static_cast<std::int64_t>(a) + b) / 2);
}

std::shared_ptr<clsSWFTFillStyle> gradientFill(const PathHeader& h,
                                               const std::vector<std::int32_t>& positions,
                                               const std::vector<std::int32_t>& colours) {
    std::vector<std::int32_t> tblColor;
    std::vector<std::int32_t> tblPos;
    const size_t stops = positions.size();
    const auto add = [&](std::int32_t colour, std::int32_t pos) {
        tblColor.push_back(colour);
        tblPos.push_back(pos);
    };
    add(h.Color1, 0);
    if (h.FillKind == 3) {
        tblColor.reserve(2 * stops + 3);
        tblPos.reserve(2 * stops + 3);
        for (size_t i = 0; i < stops; ++i)
            add(colours[i], positions[i] / 2);
        add(h.Color2, 128);
        for (size_t i = stops; i-- > 0;)
            add(colours[i], 255 - positions[i] / 2);
        add(h.Color1, 255);
    } else {
        for (size_t i = 0; i < stops; ++i)
            add(colours[i], positions[i]);
        add(h.Color2, 255);
    }
    auto fill = std::make_shared<clsSWFTFillStyle>();
    fill->FillMode(h.FillKind == 4 ? 2 : 1);
    auto& body = static_cast<clsSWFTFillLinearRadial&>(*fill->StyleObject());
    body.CopyColorTbl(tblColor);
    body.CopyColorPosTbl(tblPos);
    fill->GradCenterX(h.CenterX);
    fill->GradCenterY(h.CenterY);
    fill->GradAngle(h.Angle);
    fill->GradScaleX(h.ScaleX);
    fill->GradScaleY(h.ScaleY);
    return fill;
}

// The outline of one path: the start point, anchors joined by lines, a control point between two
// anchors as one curve, and two control points in a row with an implied anchor between them.
void drawPoints(clsSWFTShapeRecords& r, const std::vector<PathPoint>& p, bool closed) {
    const std::int32_t n = static_cast<std::int32_t>(p.size()) - 1;
    const auto& p0 = p[0];
    if (closed && n == 0 && p0.Control) {
        // A lone control point has nothing to bend towards.
        r.MovePenTo(p0.x, p0.y);
        return;
    }
    std::int32_t sx = p0.x;
    std::int32_t sy = p0.y;
    std::int32_t j = 1;
    if (closed && p0.Control) {
        if (!p[1].Control) {
            sx = p[1].x;
            sy = p[1].y;
            j = 2;
        } else {
            sx = half(p0.x, p[1].x);
            sy = half(p0.y, p[1].y);
        }
    }
    r.MovePenTo(sx, sy);
    while (j < n) {
        const auto& a = p[static_cast<size_t>(j)];
        const auto& b = p[static_cast<size_t>(j) + 1];
        if (!a.Control) {
            r.DrawLineTo(a.x, a.y);
            j += 1;
        } else if (!b.Control) {
            r.DrawCurveTo(a.x, a.y, b.x, b.y);
            j += 2;
        } else {
            r.DrawCurveTo(a.x, a.y, half(a.x, b.x), half(a.y, b.y));
            j += 1;
        }
    }
    const auto& last = p[static_cast<size_t>(n)];
    if (j == n) {
        if (!last.Control) {
            r.DrawLineTo(last.x, last.y);
        } else if (p0.Control) {
            r.DrawCurveTo(last.x, last.y, half(last.x, p0.x), half(last.y, p0.y));
            r.DrawCurveTo(p0.x, p0.y, sx, sy);
        } else {
            r.DrawCurveTo(last.x, last.y, sx, sy);
        }
    }
    if (closed && !last.Control) {
        if (!p0.Control)
            r.DrawLineTo(sx, sy);
        else
            r.DrawCurveTo(p0.x, p0.y, sx, sy);
    }
}

} // namespace

bool clsVector::LoadTKW(const QString& path) {
    VectorLoadProgress window(path);

    try {
        clsCSV csv;
        if (!csv.LoadFromFile(path))
            return false;
        const std::int32_t version = versionOf(csv.GetValue(0, 0));
        if (version < 0)
            return false;
        if (version > kNewestVersion) {
            prompt::MsgBox(QStringLiteral("非対応のバージョンです。"), prompt::Buttons::OKOnly,
                           prompt::Icon::Exclamation);
            return false;
        }
        {
            // The drawing becomes a symbol shown at its size: a stage size, as the project
            // properties allow one.
            RowReader size(csv, 1);
            const std::int32_t width = size.Long();
            const std::int32_t height = size.Long();
            if (!StageSize::Accepts(width) || !StageSize::Accepts(height))
                return false;
            Width_ = width;
            height_ = height;
        }
        PathCount_ = RowReader(csv, 3).Long();
        inVector_ = std::make_shared<clsVectorData>();

        vb::List<std::shared_ptr<clsSWFTagDefineShape>> shapes;
        std::int32_t row = 4;
        for (std::int32_t i = 0; i < PathCount_; ++i) {
            window.Disp(i, PathCount_);
            // Every path needs at least its header row.
            checkRowsLeft(csv, row, 1);
            PathHeader h = readHeader(csv, row++, version);
            std::vector<std::int32_t> stopPos;
            std::vector<std::int32_t> stopColor;
            if (version >= 30) {
                const std::int32_t stops = RowReader(csv, row++).Long();
                checkRowsLeft(csv, row, stops);
                stopPos.reserve(static_cast<size_t>(stops));
                stopColor.reserve(static_cast<size_t>(stops));
                for (std::int32_t s = 0; s < stops; ++s) {
                    RowReader cells(csv, row++);
                    stopPos.push_back(cells.Long());
                    stopColor.push_back(cells.Long());
                }
            }
            if (!h.Closed)
                h.LineFlag = 1;

            const std::shared_ptr<clsSWFTagDefineShape> shape =
                h.Shared ? GetShapeByID(shapes, h.ShapeID) : [&] {
                    auto own = std::make_shared<clsSWFTagDefineShape>();
                    shapes.Add(own);
                    return own;
                }();
            clsSWFTShapeRecords& records = *shape->ShapeRecords();

            // Kinds outside 0 to 4 name no fill the format knows.
            const bool filled = h.Closed && h.FillKind >= 1 && h.FillKind <= 4;
            if (filled) {
                if (records.colShapeRecords().IsEmpty()) {
                    std::shared_ptr<clsSWFTFillStyle> fill;
                    if (h.FillKind == 1) {
                        fill = std::make_shared<clsSWFTFillStyle>();
                        fill->FillMode(0);
                        static_cast<clsSWFTFillSolid&>(*fill->StyleObject()).SolidColor(h.Color1);
                    } else {
                        fill = gradientFill(h, stopPos, stopColor);
                    }
                    records.SetFill0(shape->AddNewFillStyle(fill));
                }
            } else if (records.FillStyle0() != 0) {
                records.SetFill0(0);
            }

            if (h.LineFlag != 0) {
                records.SetLine(shape->AddNewLineStyle(h.LineWidth, h.LineColor));
                records.LineWidth(h.LineWidth / 2);
            } else if (records.LineStyle() != 0) {
                records.SetLine(0);
                records.LineWidth(0);
            }

            if (h.LastPoint < 0)
                vb::raise(vb::err::SubscriptOutOfRange, QStringLiteral("clsVector.LoadTKW"));
            checkRowsLeft(csv, row, static_cast<std::int64_t>(h.LastPoint) + 1);
            std::vector<PathPoint> points(static_cast<size_t>(h.LastPoint) + 1);
            for (auto& point : points) {
                RowReader cells(csv, row++);
                point.Control = cells.Long() != 0;
                point.x = cells.Long();
                point.y = cells.Long();
            }
            if (!h.Closed) {
                points.front().Control = false;
                points.back().Control = false;
            }
            drawPoints(records, points, h.Closed);
        }
        window.Disp(1, 1);

        for (const auto& shape : shapes) {
            auto data = std::make_shared<clsVectorData2>();
            data->colFillStyles(shape->colFillStyles());
            data->colLineStyles(shape->colLineStyles());
            data->inSWFTShapeRecords(shape->ShapeRecords());
            inVector_->colShapeData()->Add(std::move(data));
        }
        return true;
    } catch (const vb::VbError&) {
        return false;
    }
}
