#pragma once

#include "core/PointTypes.h"
#include "model/symbols/FontColorProperties.h"
#include "swf/SWFFontUser.h"
#include "swf/SWFLineBreaks.h"
#include "swf/SWFPlaceCounted.h"
#include "swf/SWFTag.h"
#include "swf/clsFontObject.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// DefineText (11) or DefineText2 (33) of a static text: the text laid out in lines of glyphs of a
// font of the font cache, one text record per line (more when a line holds more glyphs than a
// record's count field). Written only when placed.
//
// A record's position is a signed 16-bit number of twips, less than the size of a long text: the
// text's matrix moves (and, past 65535 twips of spread, scales) the records' space so that every
// record starts within that range, and the text still lands where the layout put it.
class clsSWFTagDefineText : public SWFTag,
                            public SWFPlaceCounted,
                            public SWFFontUser,
                            public FontColorProperties {
public:
    // 1 DefineText, 2 DefineText2.
    std::int32_t Ver() const { return Ver_; }
    void Ver(std::int32_t value) { Ver_ = value; }
    std::int32_t PlaceCnt() const override { return PlaceCnt_; }
    void PlaceCnt(std::int32_t value) override { PlaceCnt_ = value; }
    std::int32_t TagNum() const override { return Ver_ == 1 ? 11 : Ver_ == 2 ? 33 : -1; }
    std::int32_t ID() const { return ID_; }
    void ID(std::int32_t value) { ID_ = value; }
    std::int32_t FontID() const override { return FontID_; }
    void FontID(std::int32_t value) { FontID_ = value; }
    // Twips.
    std::int32_t FontSize() const { return FontSize_; }
    void FontSize(std::int32_t value) { FontSize_ = value; }
    std::int32_t FontLeading() const { return FontLeading_; }
    void FontLeading(std::int32_t value) { FontLeading_ = value; }
    std::int32_t FontCharSpace() const { return FontCharSpace_; }
    void FontCharSpace(std::int32_t value) { FontCharSpace_ = value; }
    // 0 left, 1 right, 2 centre.
    std::int32_t Alignment() const { return Alignment_; }
    void Alignment(std::int32_t value) { Alignment_ = value; }
    // The widest line of the last layout, twips.
    std::int32_t Width() const { return Width_; }
    void Width(std::int32_t value) { Width_ = value; }
    QString Text() const { return Text_; }
    // CR LF and lone CR become LF.
    void Text(const QString& value);
    const std::shared_ptr<clsFontObject>& FontObject() const { return FontObject_; }
    void FontObject(std::shared_ptr<clsFontObject> value) { FontObject_ = std::move(value); }

    // The distance from the first glyph's centre to the last one's (line breaks ignored), twips;
    // `startOffset` is the first centre's distance from the start of the run.
    std::int32_t GetWidth4FitMode(std::int32_t& startOffset);
    // The centre of glyph n (from 0, line breaks not counted) of the last layout, twips.
    void GetCharCenter(std::int32_t n, PointF& point) const;
    // Lays the text out: the glyph and line tables, Width and the bounds (from (0, 0)). With
    // `recompute` the glyph advances of the font are set for FontSize first. A character the font
    // lacks raises error 9.
    void LayoutText(bool recompute, RECT& bounds);
    void Save() override;
    // The text records of the last layout in the records' space chosen by Save.
    void SetTextRecords(std::int32_t glyphBits, std::int32_t advanceBits);

private:
    struct Glyph {
        std::int32_t x = 0;
        std::int32_t top = 0;
        std::int32_t advance = 0;
        std::int32_t line = 0;
        std::int32_t index = 0; // 1-based position in the font
    };
    struct Line {
        std::int32_t min = 0;
        std::int32_t max = 0;
    };
    // One text record: `count` glyphs from glyph table entry `first`, starting at (x, y) twips of
    // the text's own space.
    struct Run {
        std::int32_t x = 0;
        std::int32_t y = 0;
        size_t first = 0;
        std::int32_t count = 0;
    };
    // Text space = records' space * scale + origin (the text's matrix).
    struct RecordSpace {
        std::int64_t scale = 1;
        std::int64_t originX = 0;
        std::int64_t originY = 0;
    };
    void computeAdvances();
    std::int32_t lineOffset(const Line& line) const;
    std::vector<Run> runs() const;
    RecordSpace recordSpace(const std::vector<Run>& runs) const;
    // A text-space coordinate in the records' space, rounded to the nearest.
    std::int32_t toRecords(std::int64_t value, std::int64_t origin) const;
    // The advance written for a glyph starting at text x `x`: the distance to the next glyph's
    // start in the records' space, so that rounding never accumulates along a run.
    std::int32_t recordAdvance(std::int64_t x, const Glyph& glyph) const;

    std::int32_t Ver_ = 2;
    std::int32_t PlaceCnt_ = 0;
    std::int32_t ID_ = 0;
    std::int32_t FontID_ = 0;
    std::int32_t FontSize_ = 0;
    std::int32_t FontLeading_ = 0;
    std::int32_t FontCharSpace_ = 0;
    std::int32_t Alignment_ = 0;
    std::shared_ptr<clsFontObject> FontObject_;
    QString Text_;
    std::u32string chars_; // Text_ as code points
    RecordSpace space_;
    std::vector<Line> lines_;
    std::vector<Glyph> glyphs_;
    std::int32_t Width_ = 0;
    std::int32_t topOffset_ = 0;
    std::int32_t minAdvance_ = 0;
    std::int32_t maxAdvance_ = 0;
};
