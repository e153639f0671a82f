/*
 * Builds the link symbol's dialog in the constructor: kind options, a size frame, identifier and
 * URL boxes, the ID box and the buttons. BindOne fills the controls from the bound symbol's link
 * property. PrepareApply checks the two text boxes at OK and stores the chosen kind and the size
 * in members. ApplySymbolProperty then writes those members and the texts to the symbol. Once the
 * property already holds linked data, the kind options are disabled and the stored kind is not
 * rewritten.
 */
#include "ui/dialogs/frmPropertyLinkSymbol.h"

#include "core/prompt.h"
#include "model/symbols/clsPropertyLinkSymbol.h"
#include "model/symbols/clsSymbolData.h"
#include "swf/mdlSWFTag.h"
#include "ui/dialogs/SettingsDialogs.h"
#include "ui/widgets/FitTexts.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/clsFrame.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

using SettingsDialogs::Twips;

// The reference dynamic_cast throws std::bad_cast when the symbol's property object is of another
// class, so every caller assumes a link symbol.
clsPropertyLinkSymbol& link(clsSymbolData& symbol) {
    return dynamic_cast<clsPropertyLinkSymbol&>(*symbol.PropertyData());
}

// The movie the program writes for its own previews: no link may import from it.
const QString ReservedURL = QStringLiteral("_preview.swf");

} // namespace

frmPropertyLinkSymbol::frmPropertyLinkSymbol(QWidget* parent)
    : SymbolPropertyDialog(QStringLiteral("リンクシンボルのプロパティ"), parent) {
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) &
                   ~Qt::WindowMaximizeButtonHint & ~Qt::WindowContextHelpButtonHint);
    // 5400 by 3600 divided by 15 gives a fixed 360 by 240 window.
    setFixedSize(5400 / 15, 3600 / 15);

    // Only a warning: construction goes on and the dialog still opens under an older SWF version.
    if (mdlSWFTag::CurrentSWFVersion < 5)
        prompt::MsgBox(
            QStringLiteral("リンクシンボルはSWF5以降の機能です。\nSWF%1では使用できません。\n"
                           "SWFファイル生成時に参照されません。")
                .arg(mdlSWFTag::CurrentSWFVersion),
            prompt::Buttons::OKOnly, prompt::Icon::Exclamation);

    static const std::array<const char*, 5> captions{"ビットマップ画像", "ベクタ画像", "テキスト",
                                                     "スプライト", "サウンド"};
    auto* group = new QButtonGroup(this);
    // Index i ties captions[i], Types[i] and the group id together; id 4 is the sound option.
    for (std::size_t i = 0; i < optType.size(); ++i) {
        optType[i] = new QRadioButton(QString::fromUtf8(captions[i]), this);
        optType[i]->setGeometry(Twips(120, 120 + 300 * static_cast<int>(i), 1800, 255));
        group->addButton(optType[i], static_cast<int>(i));
    }

    picFraSize = CreateSizeGroup(this, Twips(2100, 60, 3150, 1035), txtWidth, txtHeight);
    // The sound has no size on the canvas: its frame is hidden. Binding selects the stored kind
    // through the same rule.
    connect(group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // Unchecking the previous button also emits idToggled, so only the newly checked id
        // decides the size frame's visibility.
        if (checked)
            picFraSize->setVisible(id != 4);
    });
    // Checking this option fires the lambda and shows the size frame; BindOne may later check the
    // stored kind instead.
    optType[0]->setChecked(true);

    picFraLinkage = SettingsDialogs::FramedBox(this, this, QStringLiteral("リンケージ"),
                                               Twips(120, 1680, 5130, 1035), fraLinkage_);
    const auto textBox = [this](const QString& label, int top) {
        auto* caption = new QLabel(label, picFraLinkage);
        caption->setGeometry(Twips(120, top + 30, 800, 255));
        auto* box = new QLineEdit(picFraLinkage);
        box->setGeometry(Twips(960, top, 4000, 285));
        return box;
    };
    txtSymbolName = textBox(QStringLiteral("識別子："), 270);
    txtURL = textBox(QStringLiteral("URL   ："), 630);
    txtURL->setToolTip(QStringLiteral("読み込み対象となるswfファイルのURLを設定します"));

    CreateIDBox(this, Twips(2220, 1260, 400, 255), Twips(2640, 1230, 900, 285));
    CreateButtons(Twips(2700, 2880, 1215, 495), Twips(4020, 2880, 1215, 495));
    FitTexts::Fit(this);
}

void frmPropertyLinkSymbol::BindOne(clsSymbolData& symbol) {
    const clsPropertyLinkSymbol& property = link(symbol);
    // A new link with no linked data keeps the options enabled, with bitmap checked from the
    // constructor.
    if (property.objPropertyData()) {
        for (QRadioButton* option : optType)
            option->setEnabled(false);
        // A stored kind not found in Types leaves the constructor's bitmap option checked.
        for (std::size_t i = 0; i < Types.size(); ++i)
            if (Types[i] == property.eSymbolType())
                optType[i]->setChecked(true);
        txtSymbolName->setText(property.SymbolName());
        txtURL->setText(property.URL());
    }
    // The size is shown whether or not linked data exists.
    txtWidth->setText(QString::number(property.Width()));
    txtHeight->setText(QString::number(property.height()));
}

// A link symbol is always edited alone.
void frmPropertyLinkSymbol::BindSeveral(const SymbolCollection&) {}

bool frmPropertyLinkSymbol::refuse(const QString& text, QLineEdit* box) {
    prompt::MsgBox(text, prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
    box->setFocus();
    return false;
}

bool frmPropertyLinkSymbol::PrepareApply() {
    if (txtSymbolName->text().isEmpty())
        return refuse(QStringLiteral("シンボル読み込み用の識別子を設定して下さい。"),
                      txtSymbolName);
    if (txtURL->text().isEmpty())
        return refuse(QStringLiteral("シンボル読み込み元のURLを設定して下さい。"), txtURL);
    // Only the entered text is lowercased, so "_Preview.SWF" is refused as well.
    if (txtURL->text().toLower() == ReservedURL)
        return refuse(QStringLiteral("「%1」は予約されています。\n別のURLを設定して下さい。")
                          .arg(txtURL->text()),
                      txtURL);
    // 0 is kept only if no option is checked; the loop takes the kind whose option is checked.
    type_ = 0;
    for (std::size_t i = 0; i < Types.size(); ++i)
        if (optType[i]->isChecked())
            type_ = Types[i];
    width_ = SettingsDialogs::BoxNumber(txtWidth);
    height_ = SettingsDialogs::BoxNumber(txtHeight);
    return true;
}

void frmPropertyLinkSymbol::ApplySymbolProperty(clsSymbolData& symbol) {
    // Same cast as in BindOne, so the property object must be a link property here too.
    clsPropertyLinkSymbol& property = link(symbol);
    // The linked kind is chosen once.
    if (!property.objPropertyData())
        property.eSymbolType(type_);
    property.Width(width_);
    property.height(height_);
    // The name and the URL are written on every OK, after PrepareApply has refused empty ones.
    property.SymbolName(txtSymbolName->text());
    property.URL(txtURL->text());
}
