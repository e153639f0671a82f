// The movie builder's factories of fonts and texts.
#include "core/TwipsField.h"
#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "core/vb/rounding.h"
#include "model/symbols/clsPropertyText.h"
#include "swf/clsFontAdmin.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagCSMTextSettings.h"
#include "swf/clsSWFTagDefineEditText.h"
#include "swf/clsSWFTagDefineFont.h"
#include "swf/clsSWFTagDefineText.h"

namespace {

// The cache key of a text's font, made from its name, boldness and italics.
QString fontKey(const clsPropertyText& text) {
    return clsFontAdmin::MkFontName(text.FontName(), text.FontBold(), text.FontItalic());
}

// Pixels to twips, rounded half to even: 1.5 gives 30, and 0.125 gives 2.5, which rounds to 2.
std::int32_t twips(float pixels) {
    return vb::CLng(vb::RoundHalfEven(static_cast<double>(pixels) * 20.0));
}

} // namespace

// The font cache, which must be a clsFontAdmin; otherwise InvalidArgument is thrown under the
// caller's source name.
clsFontAdmin& clsSWFAdmin::textFonts(const QString& source) const {
    auto* fonts = dynamic_cast<clsFontAdmin*>(FontAdmin_.get());
    if (!fonts)
        throw vb::VbError(vb::err::InvalidArgument, source,
                          QStringLiteral("The movie has no font cache."));
    return *fonts;
}

// Looks up the text's font in the cache and throws if the index lies past the fonts reserved at
// the start.
std::int32_t clsSWFAdmin::textFontID(const clsPropertyText& text, const QString& source) const {
    const clsFontAdmin& fonts = textFonts(source);
    const QString key = fontKey(text);
    const std::int32_t id = fonts.GetIndex(key);
    // IDs 1..FontCount were reserved when the movie started; the next one belongs to another
    // definition.
    if (id > fonts.FontCount())
        throw vb::VbError(vb::err::InvalidArgument, source,
                          QStringLiteral("The font %1 is not in the font cache.").arg(key));
    return id;
}

std::shared_ptr<clsSWFTagDefineFont> clsSWFAdmin::GetNewFont(std::int32_t version,
                                                             const clsPropertyText& text,
                                                             std::shared_ptr<clsFontObject> font) {
    // Takes the next definition ID, sets leading 0 and a fixed character space of 16, and appends
    // the tag to the shared list.
    auto tag = std::make_shared<clsSWFTagDefineFont>();
    tag->ID(++DefineID_);
    tag->Ver(version);
    tag->FontName(text.FontName());
    tag->Italic(text.FontItalic());
    tag->Bold(text.FontBold());
    tag->FontObject(std::move(font));
    tag->FontLeading(0);
    tag->FontCharSpace(16);
    colDefineObj_->Add(tag);
    return tag;
}

std::shared_ptr<clsSWFTagDefineText> clsSWFAdmin::GetNewText(std::int32_t version,
                                                             const clsPropertyText& text) {
    const QString source = QStringLiteral("GetNewText");
    // The font is found before an ID is taken, so a missing font throws without using up an ID.
    const std::int32_t fontID = textFontID(text, source);
    auto tag = std::make_shared<clsSWFTagDefineText>();
    tag->ID(++DefineID_);
    tag->Ver(version);
    tag->FontID(fontID);
    // Font size is multiplied by 20 in whole numbers, while leading and character space go through
    // the rounded twips conversion.
    tag->FontSize(text.FontSize() * 20);
    tag->FontLeading(twips(text.FontLeading()));
    tag->FontCharSpace(twips(text.FontCharSpace()));
    tag->FontColor(text.FontColor());
    tag->Alignment(text.Alignment());
    tag->FontObject(textFonts(source).FontObject(fontID));
    tag->Text(text.InitialText());
    colDefineObj_->Add(tag);
    return tag;
}

// Builds the settings tag for an existing text definition; it takes no ID of its own. Its text
// pointer is null when textID's definition is not a SWFPlaceCounted. Thickness and sharpness are
// scaled by 2 and 4.
std::shared_ptr<clsSWFTagCSMTextSettings>
clsSWFAdmin::GetNewCSMTextSettings(std::int32_t textID, const clsPropertyText& text) {
    auto tag = std::make_shared<clsSWFTagCSMTextSettings>();
    tag->TextID(textID);
    tag->Text(std::dynamic_pointer_cast<const SWFPlaceCounted>(DefineObj(textID)));
    tag->UseFlashType(text.blFlashType() ? 1 : 0);
    tag->GridFit(0);
    tag->Thickness(static_cast<float>(text.Thickness()) * 2.0f);
    tag->Sharpness(static_cast<float>(text.Sharpness()) * 4.0f);
    return tag;
}

std::shared_ptr<clsSWFTagDefineEditText> clsSWFAdmin::GetNewEditText(const clsPropertyText& text) {
    const std::int32_t fontID = textFontID(text, QStringLiteral("GetNewEditText"));
    auto tag = std::make_shared<clsSWFTagDefineEditText>();
    tag->ID(++DefineID_);
    // An auto-sized field gets no width or height from the text.
    if (!text.blAutoSize()) {
        // In 64 bits: a box wider than a movie holds (files hold any) stops at the field's end.
        tag->Width(TwipsField::Clamp(std::int64_t{text.Width()} * 20));
        tag->height(TwipsField::Clamp(std::int64_t{text.height()} * 20));
    }
    tag->blWordWrap(text.blWordWrap());
    tag->blMultiLine(text.blMultiLine());
    tag->blPassword(text.blPassword());
    // The property flags are inverted here: input text is not read-only, and selectable text is
    // not no-select.
    tag->blReadOnly(!text.blInput());
    tag->MaxLength(0);
    tag->blAutoSize(text.blAutoSize());
    tag->blNoSelect(!text.blSelect());
    tag->blBorder(text.blBorder());
    tag->blHtml(text.blHtml());
    // A font name starting with an underscore turns outlines off.
    tag->blUseOutLines(!text.FontName().startsWith(QLatin1Char('_')));
    tag->FontID(fontID);
    tag->FontSize(text.FontSize() * 20);
    tag->FontColor(text.FontColor());
    tag->Alignment(text.Alignment());
    tag->FontLeading(twips(text.FontLeading()));
    tag->VariableName(text.VariableName());
    tag->InitialText(text.InitialText());
    colDefineObj_->Add(tag);
    return tag;
}
