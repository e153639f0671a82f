#pragma once

#include "core/PointTypes.h"
#include "core/vb/List.h"
#include "import/vector/SvgContext.h"

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class clsSWFTagDefineShape;
class clsSWFTShapeRecords;
class clsVectorData;
class clsVectorData2;
class SvgIdList;
class clsSvgGradientData;

// The loader of vector images: one object reads one file, chosen by its extension, and leaves
// the image and its size (pixels) for the caller to take over. It also makes the one-rectangle
// image of a button's automatic hit area and of generation's placeholders.
class clsVector {
public:
    // The image of the last successful load or SetRectShape; none before.
    const std::shared_ptr<clsVectorData>& inVector() const { return inVector_; }
    std::int32_t Width() const { return Width_; }
    void Width(std::int32_t value) { Width_ = value; }
    std::int32_t height() const { return height_; }
    void height(std::int32_t value) { height_ = value; }

    // One closed rectangle from (x, y), w x h twips, filled solid with `colour` (RGBA, red in
    // the low byte; 0 is fully transparent); w and h become the size.
    void SetRectShape(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                      std::int32_t colour);
    // Reads a native path: ".tkw" drawings, ".swf" movies, ".svg" and ".svgz" documents (case
    // ignored). False for other extensions, without a message, and when the reader fails.
    bool LoadFromFile(const QString& path);

    // The reader LoadFromFile chooses, and the lower-case text after the path's last "." (the
    // whole path when it has none) that chooses it.
    enum class Reader { None, TKW, SWF, SVG };
    static Reader ReaderFor(const QString& path, QString* extension = nullptr);

    // The definition with character ID `id` in the list, appended when missing.
    static std::shared_ptr<clsSWFTagDefineShape>
    GetShapeByID(vb::List<std::shared_ptr<clsSWFTagDefineShape>>& list, std::int32_t id);

private:
    bool LoadTKW(const QString& path);
    bool LoadSWFVector(const QString& path);
    bool LoadSVG(const QString& path, const QString& extension);

    // ---- SVG reader (clsVectorSvg*.cpp, mdlSvg) ----
public:
    // The tokenizer and conversions of SVG text. Positions are 1-based indexes into UTF-16 text
    // passed by reference; Len + 1 stands for the end of the text.
    static std::int32_t SkipBlanks(QStringView text, std::int32_t pos, QStringView extra);
    static std::int32_t FindDelimiter(QStringView text, std::int32_t pos, QStringView d1,
                                      QStringView d2);
    static QString NextSvgTag(QStringView text, std::int32_t& pos);
    // "" (with pos past the end) when the text ends before the next attribute or inside it.
    static QString NextSvgAttribute(QStringView text, std::int32_t& pos, QString& value);
    // True when `name` (from NextSvgAttribute) is a tag's closing sequence, "/>" or ">"; pos is
    // then moved back onto it, where the element readers expect it.
    static bool BackToTagEnd(const QString& name, std::int32_t& pos);
    static QString GetElementId(QStringView text, std::int32_t pos);
    static void ReadArgumentList(QStringView text, std::int32_t& pos, std::vector<QString>& args);
    static QString NextStyleItem(QStringView text, std::int32_t& pos, QString& value);
    static QString GetUrlID(QStringView text);
    static std::int32_t GetLineCap(QStringView text);
    static std::int32_t GetLineJoin(QStringView text);
    static std::int32_t GetLength(QStringView text, std::int32_t& endPos, bool twips);
    static float GetSvgNumber(QStringView text, std::int32_t& endPos);
    // min-x, min-y, width, height in twips.
    static void ParseViewBox(QStringView text, std::array<std::int32_t, 4>& box);
    // Numbers after pos, each times 20 rounded.
    static void ReadPointList(QStringView text, std::int32_t& pos,
                              std::vector<std::int32_t>& numbers);
    static void ParseTransform(QStringView text, SvgMatrixList& list);
    static void ApplyMatrixList(float& x, float& y, const SvgMatrixList& list);
    static void ApplyTransforms(float& x, float& y, const SvgMatrixList& elementList,
                                const SvgMatrixList& parentList);
    static void TransformPointInt(std::int32_t& x, std::int32_t& y,
                                  const SvgMatrixList& elementList,
                                  const SvgMatrixList& parentList);
    static void GetMatrixScale(const SvgMatrixList& elementList, const SvgMatrixList& parentList,
                               std::array<float, 2>& scale);
    static void ScaleStrokeWidth(std::int32_t width, std::int32_t lengthX, std::int32_t lengthY,
                                 std::int32_t boxWidth, std::int32_t boxHeight,
                                 std::int32_t& result);
    // box: left, top, right, bottom.
    static void AddBoundsPoint(std::array<std::int32_t, 4>& box, POINT& point, std::int32_t x,
                               std::int32_t y);
    // A presentation property (stroke and its settings, the opacities) into the context; false
    // for other names.
    static bool ApplySvgProperty(const QString& name, const QString& value, SvgContext& context);
    // The presentation properties of a style text into the context; a fill property is handed
    // back in `fill` instead. A style that is an entity reference reads the entity's text.
    void ParseSvgStyle(QStringView style, QString& fill, SvgContext& context) const;
    // The shape readers: pos just after the element's name, left on its closing sequence.
    // False when nothing is to be added (and when the text ends inside the tag).
    bool ParseLineElement(QStringView text, std::int32_t& pos, clsSWFTagDefineShape& shape,
                          const SvgContext& ctx);
    bool ParseRectElement(QStringView text, std::int32_t& pos, clsSWFTagDefineShape& shape,
                          const SvgContext& ctx);
    // path, polyline and polygon (`name` decides how the data is read).
    bool ParsePathElement(QStringView text, std::int32_t& pos, clsSWFTagDefineShape& shape,
                          const SvgContext& ctx, const QString& name);
    // The outline of path data in transformed twips; box (untransformed twips, every point and
    // control point) is reset first. A non-zero closeFill closes open subpaths for the fill,
    // without the stroke of lineIndex.
    static std::shared_ptr<clsSWFTShapeRecords>
    ParsePathData(QStringView data, std::array<std::int32_t, 4>& box, std::int32_t closeFill,
                  std::int32_t lineIndex, std::int32_t strokeWidth,
                  const SvgMatrixList& elementList, const SvgMatrixList& parentList);
    // The outline of a polyline's or polygon's points.
    static std::shared_ptr<clsSWFTShapeRecords>
    ParsePointList(QStringView data, std::array<std::int32_t, 4>& box, bool polyline,
                   std::int32_t closeFill, std::int32_t lineIndex, std::int32_t strokeWidth,
                   const SvgMatrixList& elementList, const SvgMatrixList& parentList);
    void AddSubShape(const clsSWFTagDefineShape& shape);

    // Gradients: read in the id pass (false without an id), and filled into a shape's holder
    // (the new fill's index; 0 when an xlink:href names no gradient). The box is untransformed
    // twips; scale is 1 / ViewScale.
    bool ParseLinearGradient(QStringView text, std::int32_t& pos);
    bool ParseRadialGradient(QStringView text, std::int32_t& pos);
    std::int32_t LinearGradientFill(clsSWFTagDefineShape& shape, clsSvgGradientData& gradient,
                                    std::int32_t alpha, const SvgMatrixList& elementList,
                                    const SvgMatrixList& parentList, std::int32_t left,
                                    std::int32_t top, std::int32_t width, std::int32_t height,
                                    float scale);
    std::int32_t RadialGradientFill(clsSWFTagDefineShape& shape, clsSvgGradientData& gradient,
                                    std::int32_t alpha, const SvgMatrixList& elementList,
                                    const SvgMatrixList& parentList, std::int32_t left,
                                    std::int32_t top, std::int32_t width, std::int32_t height,
                                    float scale);
    static std::int32_t AddGradientFill(clsSWFTagDefineShape& holder, std::int32_t mode,
                                        const std::vector<std::int32_t>& colours,
                                        const std::vector<std::int32_t>& ratios,
                                        std::int32_t spreadMode, std::int32_t centreX,
                                        std::int32_t centreY, std::int32_t angle, float scaleX,
                                        float scaleY, float skewX, float skewY);
    // The gradient a url(#id) fill names, or nullptr (a failed lookup finds nothing).
    std::shared_ptr<clsSvgGradientData> FindSvgGradient(QStringView fillText) const;

    // An SVG text longer than this many bytes (64 MiB; drawings rarely reach tens of MB) is not
    // read; a compressed one is refused as soon as it inflates past it.
    static constexpr std::int64_t kMaxSvgText = std::int64_t{64} << 20;
    // Nesting deeper than this (groups, skipped elements, use within use) ends the load.
    static constexpr std::int32_t kMaxSvgNesting = 256;
    // Elements walked through use elements in one load; past it the load fails.
    static constexpr std::int64_t kMaxSvgUseElements = 100000;
    // The elements the last SVG load walked, those drawn through use included: its work.
    std::int64_t SvgElementsWalked() const { return svgWalked_; }

private:
    bool SkipSvgElement(QStringView text, std::int32_t& pos, const QString& name);
    void ReadSvgEntities(QStringView subset);
    void IndexSvgIDs(QStringView text, std::int32_t& pos);
    bool ParseSvgGradient(QStringView text, std::int32_t& pos, bool radial);
    // The stops taken over through xlink:href; false when the named gradient is unknown.
    bool ResolveGradientLink(clsSvgGradientData& gradient) const;
    // The colour and ratio tables of a gradient whose link resolves; false when it does not.
    bool GradientTables(clsSvgGradientData& gradient, std::int32_t alpha,
                        std::vector<std::int32_t>& colours, std::vector<std::int32_t>& ratios) const;
    // A gradient point in its own units into twips, then through its own transform and the
    // shape's lists.
    PointF GradientPoint(const clsSvgGradientData& g, PointF p, PointF offset,
                         const SvgMatrixList& elementList, const SvgMatrixList& parentList,
                         std::int32_t left, std::int32_t top, std::int32_t width,
                         std::int32_t height, float scale) const;
    void ParseSvgElements(QStringView text, std::int32_t& pos, SvgContext& context, bool bar);
    QString ParseSvgGroup(QStringView text, std::int32_t& pos, SvgContext& context,
                          const QString& tagName);
    bool ParseUseElement(QStringView text, std::int32_t& pos, SvgContext& context);
    void ShowSvgProgress(std::int32_t pos, std::int32_t length);

    QString SvgText_;
    std::shared_ptr<SvgIdList> colSvgID_;
    std::int32_t svgNesting_ = 0;
    std::int32_t svgUseLevel_ = 0;
    std::int64_t svgUseWalked_ = 0;
    std::int64_t svgWalked_ = 0;
    std::int32_t svgShownPermille_ = -1;
    std::vector<std::int32_t> svgUsesOpen_; // starts of the use targets being drawn
    // ---- end of the SVG reader ----

    std::shared_ptr<clsVectorData> inVector_;
    std::int32_t Width_ = 0;
    std::int32_t height_ = 0;

    // --- The TKW reader (clsVectorTKW.cpp) and the SWF movie reader (clsVectorSWF.cpp) ---
public:
    // The number of paths of the TKW drawing being read (the progress bar's range).
    std::int32_t PathCount() const { return PathCount_; }

    // Appends a solid fill of `colour` (RGBA, red in the low byte) to the holder's list and gives
    // its 1-based index; AddClearFill the same with colour 0 (fully transparent).
    static std::int32_t AddSolidFill(clsSWFTagDefineShape& holder, std::int32_t colour);
    static std::int32_t AddClearFill(clsSWFTagDefineShape& holder);

private:
    // A DefineShape tag of the movie's first frame: where its body lies and where frame 1 put it.
    struct SWFShapeEntry {
        std::int32_t TagCode = 0; // 2, 22, 32 or 83
        std::int32_t CharacterID = 0;
        std::int32_t Depth = 0; // 0: not placed in frame 1
        std::int32_t BodyPos = 0; // just after the CharacterId
        std::int32_t BodyEnd = 0; // the tag's end: no record of the shape reaches past it
        std::int32_t TranslateX = 0; // twips
        std::int32_t TranslateY = 0;
    };
    // The sub-shapes being read from one DefineShape: the holder of the styles in force, the
    // index bit widths, and where the next finished sub-shape goes in the image.
    struct SWFShapeReading {
        const SWFShapeEntry* entry = nullptr;
        std::shared_ptr<clsSWFTagDefineShape> holder;
        std::shared_ptr<clsVectorData2> shape;
        std::int32_t NumFillBits = 0;
        std::int32_t NumLineBits = 0;
        std::int32_t InsertPos = 1; // 1-based in colShapeData
    };

    bool ReadSWFShapes(const QString& path);
    void ReadShapeRecords(SWFShapeReading& reading, std::vector<std::int32_t>& depths);
    void ReadFillStyles(clsSWFTagDefineShape& holder, const SWFShapeEntry& entry);
    void ReadLineStyles(clsSWFTagDefineShape& holder, const SWFShapeEntry& entry);
    void GetFillStyle(clsSWFTagDefineShape& holder, const SWFShapeEntry& entry);
    void ReadLineStyles2(clsSWFTagDefineShape& holder, const SWFShapeEntry& entry,
                         std::int32_t count);

    std::int32_t PathCount_ = 0;
};
