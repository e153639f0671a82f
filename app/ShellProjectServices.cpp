/*
 * Loads a project's file-backed symbols for the program and sizes its auto-sized texts. Each load
 * method first checks, with dynamic_cast, that the symbol's property data has the expected kind,
 * then hands the file path to the matching reader. Sizes are computed in twentieths of a pixel and
 * converted to pixels at the end, rounded half to even. The object owns the project's font
 * administrator, which text outlines are added to before any measuring. The SWF version is read
 * and written through mdlSWFTag's global value, so it is shared with all other users of it.
 */
#include "app/ShellProjectServices.h"

#include "core/StoredPath.h"
#include "core/vb/rounding.h"
#include "import/sound/SoundInfo.h"
#include "import/video/clsMovie.h"
#include "model/symbols/clsPropertyMovie.h"
#include "model/symbols/clsPropertySound.h"
#include "import/vector/clsPropertyVector.h"
#include "model/symbols/clsPropertyText.h"
#include "model/symbols/clsSymbolData.h"
#include "swf/clsFontAdmin.h"
#include "swf/clsSWFTagDefineText.h"
#include "swf/mdlSWFTag.h"

#include <algorithm>

namespace {

std::int32_t nearest(double value) {
    // Rounds half to even: 2.5 gives 2, 3.5 gives 4, and 12.5 gives 12.
    return static_cast<std::int32_t>(vb::RoundHalfEven(value));
}

std::shared_ptr<clsFontObject> fontOf(clsFontAdmin& fonts, const clsPropertyText& text) {
    // The font is looked up by a name combining the face with bold and italic, so each style has
    // its own object.
    return fonts.CinFontObject(
        clsFontAdmin::MkFontName(text.FontName(), text.FontBold(), text.FontItalic()));
}

} // namespace

void MeasureTextSymbol(clsFontAdmin& fonts, clsPropertyText& text) {
    QString s = text.InitialText();
    // "\r\n" is collapsed before lone "\n" is replaced. In the reverse order, "\r\n" would become
    // "\r\r" and count as two line breaks.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    s.replace(u'\n', u'\r');
    // Password texts are measured as asterisks, with their line breaks kept.
    if (text.blPassword())
        for (QChar& c : s)
            if (c != u'\r')
                c = u'*';
    const auto font = fontOf(fonts, text);
    // For example, size 12 gives 240/1024 = 0.234375; a glyph with CellIncX 496 then gets an
    // advance of (496+16)·0.234375 = 120.
    const float scale = float(text.FontSize()) * 20.0f / 1024.0f;
    // The advances are kept in the project's shared font object.
    for (const auto& glyph : *font)
        glyph->Advance(nearest(double(scale) * (glyph->CellIncX() + 16)));
    const std::int64_t size = std::int64_t(text.FontSize()) * 20;
    const std::int64_t lineHeight = nearest(double(text.FontLeading()) * 20) + size;
    std::int64_t widest = 0;
    std::int64_t current = 0;
    // Starts at one line; each "\r" adds another line. An empty text is still one line high.
    std::int64_t total = lineHeight;
    for (const char32_t c : s.toUcs4()) {
        if (c == U'\r') {
            total += lineHeight;
            widest = std::max(widest, current);
            current = 0;
        } else {
            current += font->FontData(font->GetFontIndex(c))->Advance();
        }
    }
    widest = std::max(widest, current);
    // Keeps the height at least one font size when leading makes the line height smaller than the
    // size.
    total = std::max(total, size);
    // Integer division truncates. Input texts get 4 extra pixels. For example, with size 12 and
    // leading 2, two lines total 560, giving a height of 28+4 = 32.
    text.Width(std::int32_t(widest / 20 + 4 + (text.blInput() ? 4 : 0)));
    text.height(std::int32_t(total / 20 + 4));
}

void UpdateTextSymbolSize(clsFontAdmin& fonts, clsPropertyText& text) {
    // Texts that are not auto-sized, and fonts whose name starts with '_', keep their size.
    if (!text.blAutoSize() || text.FontName().startsWith(u'_'))
        return;
    if (text.blDynamic()) {
        MeasureTextSymbol(fonts, text);
        return;
    }
    if (const auto shape = text.FitShapeSymbol()) {
        const auto* vector = dynamic_cast<const clsPropertyVector*>(shape->PropertyData().get());
        // A fit shape whose data is not a vector leaves the size unchanged.
        if (!vector)
            return;
        text.Width(nearest(double(text.FitShapeScaleX()) * vector->Width()));
        text.height(nearest(double(text.FitShapeScaleY()) * vector->height()));
        return;
    }
    clsSWFTagDefineText layout;
    // Spacing, leading and size are converted to twentieths, the units LayoutText works in.
    layout.FontCharSpace(nearest(double(text.FontCharSpace()) * 20));
    layout.FontLeading(nearest(double(text.FontLeading()) * 20));
    layout.FontSize(text.FontSize() * 20);
    layout.FontObject(fontOf(fonts, text));
    layout.Text(text.InitialText());
    RECT bounds;
    layout.LayoutText(true, bounds);
    // Bounds are converted back to pixels; for example, a width of 250 gives 12.5, which rounds to
    // 12.
    text.Width(nearest((double(bounds.right) - bounds.left) / 20));
    text.height(nearest((double(bounds.bottom) - bounds.top) / 20));
}

ShellProjectServices::ShellProjectServices() {
    // The administrator is created in Shift-JIS mode when the current SWF version is below 5.
    NewFontAdmin(mdlSWFTag::CurrentSWFVersion < 5);
}

bool ShellProjectServices::LoadSymbolVector(clsSymbolData& symbol) {
    auto* vector = dynamic_cast<clsPropertyVector*>(symbol.PropertyData().get());
    return vector && vector->LoadImage(symbol.FilePathName());
}

std::int32_t ShellProjectServices::LoadSymbolMovie(clsSymbolData& symbol) {
    auto* property = dynamic_cast<clsPropertyMovie*>(symbol.PropertyData().get());
    if (!property)
        return -1;
    auto movie = std::make_shared<clsMovie>();
    if (!movie->LoadFromFile(symbol.FilePathName()))
        return movie->LastError() != 0 ? movie->LastError() : -1;
    property->inMovie(std::move(movie));
    return 0;
}

bool ShellProjectServices::ReadWaveInfo(clsSymbolData& symbol) {
    auto* sound = dynamic_cast<clsPropertySound*>(symbol.PropertyData().get());
    // The stored path is converted to the native form before the wave reader opens it.
    return sound && mdlMain::ReadWaveInfo(*sound, StoredPath::ToNative(symbol.FilePathName()));
}

void ShellProjectServices::MakeWaveDisplayData(clsSymbolData& symbol) {
    if (auto* sound = dynamic_cast<clsPropertySound*>(symbol.PropertyData().get()))
        mdlMain::MakeWaveDisplayData(*sound, StoredPath::ToNative(symbol.FilePathName()));
}

bool ShellProjectServices::ReadMidiInfo(clsSymbolData& symbol, const QString& extension) {
    auto* sound = dynamic_cast<clsPropertySound*>(symbol.PropertyData().get());
    return sound &&
           mdlMain::ReadMidiInfo(*sound, StoredPath::ToNative(symbol.FilePathName()), extension);
}

void ShellProjectServices::NewFontAdmin(bool blSJis) {
    // Replaces the administrator; any earlier one lives on only while others still hold it.
    fonts_ = std::make_shared<clsFontAdmin>();
    fonts_->blSJis(blSJis);
}

void ShellProjectServices::SetOutLine(clsSymbolData& symbol) {
    if (const auto* text = dynamic_cast<const clsPropertyText*>(symbol.PropertyData().get()))
        fonts_->SetOutLine(*text);
}

void ShellProjectServices::UpdateTextSymbolSize(clsSymbolData& symbol) {
    auto* text = dynamic_cast<clsPropertyText*>(symbol.PropertyData().get());
    if (!text)
        return;
    // Outlines are added before sizing, so the measure below finds the text's own glyphs.
    fonts_->SetOutLine(*text);
    ::UpdateTextSymbolSize(*fonts_, *text);
}

std::int32_t ShellProjectServices::CurrentSWFVersion() const {
    return mdlSWFTag::CurrentSWFVersion;
}

void ShellProjectServices::CurrentSWFVersion(std::int32_t value) {
    // This changes the process-wide value that every user of mdlSWFTag reads.
    mdlSWFTag::CurrentSWFVersion = value;
}

ShellProjectServices* ShellProjectServices::Installed() {
    // Returns nullptr when the installed services are of another type.
    return dynamic_cast<ShellProjectServices*>(&ProjectServices::Current());
}
