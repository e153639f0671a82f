/*
 * Shows and edits the name and size of one empty movie clip or of several. BindOne fills the boxes
 * from one clip, while BindSeveral fills each box only where every clip agrees and leaves it empty
 * otherwise. At OK, PrepareApply reads the typed sizes first, then ApplySymbolProperty writes them
 * into each bound clip.
 */
#include "ui/dialogs/frmPropertyEmpMovie.h"

#include "model/symbols/clsPropertyMovieEmp.h"
#include "model/symbols/clsSymbolData.h"
#include "ui/dialogs/SettingsDialogs.h"
#include "ui/widgets/FitTexts.h"

#include <QLabel>
#include <QLineEdit>

namespace {

using SettingsDialogs::Twips;

// The dynamic_cast on a reference throws std::bad_cast if the symbol's property data is not an
// empty movie clip.
clsPropertyMovieEmp& clip(clsSymbolData& symbol) {
    return dynamic_cast<clsPropertyMovieEmp&>(*symbol.PropertyData());
}

} // namespace

frmPropertyEmpMovie::frmPropertyEmpMovie(QWidget* parent)
    : SymbolPropertyDialog(QStringLiteral("空動画のプロパティ"), parent) {
    // A sizable window at the system's default place, unlike the other symbol dialogs.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Sizes are given in twips and divided by 15 for pixels: 3600 / 15 = 240 wide, 2640 / 15 = 176
    // high.
    resize(3600 / 15, 2640 / 15);

    auto* nameLabel = new QLabel(QStringLiteral("空動画名："), this);
    nameLabel->setGeometry(Twips(120, 180, 1000, 255));
    txtMovieName = new QLineEdit(this);
    txtMovieName->setGeometry(Twips(1140, 150, 2280, 285));

    picFraSize = CreateSizeGroup(this, Twips(120, 540, 2100, 1035), txtWidth, txtHeight);

    CreateIDBox(this, Twips(2400, 900, 400, 255), Twips(2820, 870, 600, 285));
    CreateButtons(Twips(480, 1800, 1215, 495), Twips(1830, 1800, 1215, 495));
    FitTexts::Fit(this);
}

void frmPropertyEmpMovie::BindOne(clsSymbolData& symbol) {
    const clsPropertyMovieEmp& property = clip(symbol);
    txtMovieName->setText(property.MovieName());
    txtWidth->setText(QString::number(property.Width()));
    txtHeight->setText(QString::number(property.height()));
}

void frmPropertyEmpMovie::BindSeveral(const SymbolCollection& symbols) {
    // The collection counts from 1, so Item(1) is the first clip, against which every other clip
    // is compared.
    const clsPropertyMovieEmp& first = clip(*symbols.Item(1));
    sharedName_ = first.MovieName();
    bool sameWidth = true;
    bool sameHeight = true;
    for (const auto& symbol : symbols) {
        const clsPropertyMovieEmp& property = clip(*symbol);
        // An empty name on any clip also clears the shared name, so names "a", "a" show "a", but
        // "", "a" or "a", "b" show nothing.
        if (property.MovieName().isEmpty() || property.MovieName() != sharedName_)
            sharedName_.clear();
        sameWidth = sameWidth && property.Width() == first.Width();
        sameHeight = sameHeight && property.height() == first.height();
    }
    txtMovieName->setText(sharedName_);
    txtWidth->setText(sameWidth ? QString::number(first.Width()) : QString());
    txtHeight->setText(sameHeight ? QString::number(first.height()) : QString());
}

bool frmPropertyEmpMovie::PrepareApply() {
    width_ = SettingsDialogs::BoxNumber(txtWidth);
    height_ = SettingsDialogs::BoxNumber(txtHeight);
    return true;
}

void frmPropertyEmpMovie::ApplySymbolProperty(clsSymbolData& symbol) {
    clsPropertyMovieEmp& property = clip(symbol);
    // Several clips keep their own names unless a name was shown or typed.
    if (!sharedName_.isEmpty() || !txtMovieName->text().isEmpty() || !Several())
        property.MovieName(txtMovieName->text());
    // An empty size box leaves each clip's own width, and likewise the height below.
    if (!txtWidth->text().isEmpty())
        property.Width(width_);
    if (!txtHeight->text().isEmpty())
        property.height(height_);
}
