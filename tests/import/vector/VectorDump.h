#pragma once

#include "import/vector/clsVectorData.h"
#include "swf/clsSWFTFillBmpClippedTiled.h"
#include "swf/clsSWFTFillLinearRadial.h"
#include "swf/clsSWFTFillSolid.h"
#include "swf/clsSWFTFillStyle.h"
#include "swf/clsSWFTLineStyle.h"
#include "swf/clsSWFTShapeCurveEdge.h"
#include "swf/clsSWFTShapeRecords.h"
#include "swf/clsSWFTShapeStraightEdge.h"
#include "swf/clsSWFTShapeStyleChange.h"

#include <QString>
#include <QStringList>

// Readable forms of what a reader left, one line per record or style, so that a test compares
// one text and a failure shows the whole outline.
namespace vectordump {

// "M x,y" for a move, "F0=i" "F1=i" "L=i" for selections (in that order, space separated, on the
// style change's line), "| x,y" for a straight edge, "~ cx,cy ax,ay" for a curve.
inline QString Records(const clsSWFTShapeRecords& records) {
    QStringList lines;
    for (const auto& record : records.colShapeRecords()) {
        switch (record->RecordType()) {
        case SWFShapeRecord::kStyleChange: {
            const auto& s = static_cast<const clsSWFTShapeStyleChange&>(*record);
            QStringList parts;
            if (s.StateFillStyle0())
                parts << QStringLiteral("F0=%1").arg(s.FillStyle0());
            if (s.StateFillStyle1())
                parts << QStringLiteral("F1=%1").arg(s.FillStyle1());
            if (s.StateLineStyle())
                parts << QStringLiteral("L=%1").arg(s.LineStyle());
            if (s.StateMoveTo())
                parts << QStringLiteral("M %1,%2").arg(s.MoveX()).arg(s.MoveY());
            lines << parts.join(u' ');
            break;
        }
        case SWFShapeRecord::kStraightEdge: {
            const auto& e = static_cast<const clsSWFTShapeStraightEdge&>(*record);
            lines << QStringLiteral("| %1,%2").arg(e.DrawX()).arg(e.DrawY());
            break;
        }
        default: {
            const auto& e = static_cast<const clsSWFTShapeCurveEdge&>(*record);
            lines << QStringLiteral("~ %1,%2 %3,%4")
                         .arg(e.ControlX())
                         .arg(e.ControlY())
                         .arg(e.AnchorX())
                         .arg(e.AnchorY());
        }
        }
    }
    return lines.join(u'\n');
}

inline QString Hex(std::int32_t colour) {
    return QStringLiteral("%1").arg(static_cast<std::uint32_t>(colour), 8, 16, QLatin1Char('0'));
}

// "solid aabbggrr", "linear|radial|focal [ratio:aabbggrr ...]", "bitmap<mode> id" with the
// placement after "@" (centre and angle, or the ready matrix).
inline QString Fill(const SWFFillStyle& style) {
    const auto& fill = static_cast<const clsSWFTFillStyle&>(style);
    const auto placement = [&] {
        if (fill.blMatrix2()) {
            const SWFMatrix m = fill.GradMatrix();
            return QStringLiteral(" @[%1 %2 %3 %4 %5 %6]")
                .arg(m.ScaleX)
                .arg(m.ScaleY)
                .arg(m.RotateSkew0)
                .arg(m.RotateSkew1)
                .arg(m.TranslateX)
                .arg(m.TranslateY);
        }
        return QStringLiteral(" @%1,%2 a%3 s%4,%5")
            .arg(fill.GradCenterX())
            .arg(fill.GradCenterY())
            .arg(fill.GradAngle())
            .arg(fill.GradScaleX())
            .arg(fill.GradScaleY());
    };
    switch (fill.FillMode()) {
    case 0:
        return QStringLiteral("solid ") +
               Hex(static_cast<const clsSWFTFillSolid&>(*fill.StyleObject()).SolidColor());
    case 1:
    case 2: {
        const auto& g = static_cast<const clsSWFTFillLinearRadial&>(*fill.StyleObject());
        QStringList stops;
        for (size_t i = 0; i < g.ColorTbl().size(); ++i)
            stops << QStringLiteral("%1:%2").arg(g.ColorPosTbl()[i]).arg(Hex(g.ColorTbl()[i]));
        return QString::fromLatin1(fill.FillMode() == 1 ? "linear" : "radial") +
               QStringLiteral(" spread%1 interp%2 [")
                   .arg(g.spreadMode())
                   .arg(g.InterpolationMode()) +
               stops.join(u' ') + u']' + placement();
    }
    default: {
        const auto& b = static_cast<const clsSWFTFillBmpClippedTiled&>(*fill.StyleObject());
        return QStringLiteral("bitmap%1 %2")
                   .arg(fill.FillMode())
                   .arg(b.objBitmap() ? b.objBitmap()->ID() : -1) +
               placement();
    }
    }
}

inline QString Fills(const clsVectorData2& shape) {
    QStringList lines;
    for (const auto& fill : *shape.colFillStyles())
        lines << Fill(*fill);
    return lines.join(u'\n');
}

// "width aabbggrr", then for LINESTYLE2 settings " caps s/e join j [miter m] hint h noscale h,v
// noclose n" when any differs from the defaults (the miter limit with a miter join only), and
// " fill <fill>".
inline QString Lines(const clsVectorData2& shape) {
    QStringList lines;
    for (const auto& line : *shape.colLineStyles()) {
        QString text = QStringLiteral("%1 %2").arg(line->Width()).arg(Hex(line->Color()));
        if (line->StartCapStyle() || line->EndCapStyle() || line->JoinStyle() ||
            line->blPixelHintingFlag() || line->blNoHScaleFlag() || line->blNoVScaleFlag() ||
            line->blNoClose())
            text += QStringLiteral(" caps %1/%2 join %3%4 hint %5 noscale %6,%7 noclose %8")
                        .arg(line->StartCapStyle())
                        .arg(line->EndCapStyle())
                        .arg(line->JoinStyle())
                        .arg(line->JoinStyle() == 2
                                 ? QStringLiteral(" miter %1").arg(line->MiterLimitFactor())
                                 : QString())
                        .arg(int(line->blPixelHintingFlag()))
                        .arg(int(line->blNoHScaleFlag()))
                        .arg(int(line->blNoVScaleFlag()))
                        .arg(int(line->blNoClose()));
        if (line->inFillStyle())
            text += QStringLiteral(" fill ") + Fill(*line->inFillStyle());
        lines << text;
    }
    return lines.join(u'\n');
}

} // namespace vectordump
