#pragma once

#include "core/vb/List.h"

#include <QString>

#include <cstdint>
#include <memory>

class clsSWFTagDefineShape;
class clsVectorData;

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
};
