/*
 * Implements the FLV movie property object: settings go through three CSV cells, and previews are
 * delegated to the installed MoviePreview.
 */
#include "model/symbols/clsPropertyMovie.h"

#include "core/clsCSV.h"
#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "model/symbols/MoviePreview.h"
#include "model/symbols/SymbolType.h"

QString clsPropertyMovie::TypeText() const {
    return SymbolType::TypeTextOf(SymbolType::Movie);
}

namespace {

MoviePreview& previewWriter(const char* source) {
    MoviePreview* writer = MoviePreview::Installed();
    // Error 91 names the calling method as its source.
    if (!writer)
        throw vb::VbError(91, QString::fromLatin1(source),
                          QStringLiteral("Object variable or With block variable not set"));
    return *writer;
}

} // namespace

void clsPropertyMovie::PreView(std::int32_t frame) const {
    previewWriter("clsPropertyMovie.PreView").PreView(*this, frame);
}

void clsPropertyMovie::Preview2(std::int32_t frame) const {
    previewWriter("clsPropertyMovie.Preview2").Preview2(*this, frame);
}

void clsPropertyMovie::CopyTo(PropertyObject& target) const {
    // Plain assignment, so the target's inMovie points at the same loaded movie.
    dynamic_cast<clsPropertyMovie&>(target) = *this;
}

void clsPropertyMovie::Load(clsCSV& inCSV) {
    // inMovie is untouched by loading and stays as attached.
    StartFrame_ = vb::CLng(inCSV.ValueView());
    inCSV.Right();
    blSound_ = vb::CBool(inCSV.ValueView());
    inCSV.Right();
    blSmoothing_ = vb::CBool(inCSV.ValueView());
}

void clsPropertyMovie::Save(clsCSV& inCSV) {
    inCSV.Value(vb::CStr(StartFrame_));
    inCSV.Right();
    inCSV.Value(vb::CStr(blSound_));
    inCSV.Right();
    inCSV.Value(vb::CStr(blSmoothing_));
}
