#pragma once

#include "core/vb/List.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class clsSWFTagDefineShape;
class clsVectorData;
class clsVectorData2;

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
