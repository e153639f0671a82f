// The effect dialog's preview: the movie of the selected key frame with its effect as set.
#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "generate/mdlSWFAuthoring.h"
#include "generate/mdlSWFAuthoringEffect.h"
#include "model/effects/clsEffectElement.h"
#include "model/elements/clsLayerObjElement.h"
#include "model/elements/clsObjSprite.h"
#include "model/elements/clsObjText.h"
#include "model/symbols/PropertyObject.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsPropertyText.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "swf/clsFontAdmin.h"
#include "ui/dialogs/EffectPreview.h"
#include "ui/dialogs/frmEfPrmEdit.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QScrollBar>

namespace EffectPreview {

namespace {

// Watches the installed prompt for its lifetime: whether a box was shown meanwhile.
class BoxWatch final : public prompt::PromptInFront {
public:
    // Each message asked through the prompt while the watch exists sets the flag before the base
    // class shows it. This lets the caller notice a box raised deep inside generation.
    prompt::Answer Ask(const prompt::Message& message) override {
        told_ = true;
        return PromptInFront::Ask(message);
    }
    bool Told() const { return told_; }

private:
    bool told_ = false;
};

// (stage - scale x size) rounded to a whole number, halves to even, then halved toward zero.
float centred(std::int32_t stage, float scale, std::int32_t size) {
    // For example, stage 300, scale 1.25 and size 101 give 300 - 126.25 = 173.75, which rounds to
    // 174 and halves to 87.
    return float(vb::CLng(double(stage) - double(scale) * double(size)) / 2);
}

void centre(clsLayerObjElement& element, const clsSymbolData& symbol, std::int32_t width,
            std::int32_t height) {
    // The offsets here and the angle below are cleared, so the position computed here is all that
    // places the element.
    element.OffsetX(0);
    element.OffsetY(0);
    // Without property data or a pixel size the size stays 0 x 0, so a 400-pixel stage gives 200.
    QSize size(0, 0);
    if (const auto& property = symbol.PropertyData())
        size = property->PixelSize().value_or(QSize(0, 0));
    float x = centred(width, element.ScaleX(), size.width());
    float y = centred(height, element.ScaleY(), size.height());
    // A sprite's base point is added scaled. With baseX 10 and ScaleX 2, x grows by 20.
    if (symbol.eType() == SymbolType::Sprite)
        if (const auto* sprite =
                dynamic_cast<const clsPropertySprite*>(symbol.PropertyData().get())) {
            x += element.ScaleX() * float(sprite->baseX());
            y += element.ScaleY() * float(sprite->baseY());
        }
    element.X(x);
    element.Y(y);
    element.Angle(0);
}

} // namespace

// Returns null when the layer has no symbol or no selected key frame. Otherwise returns a single
// layer holding that key frame from frame 1.
std::shared_ptr<LayerCollection> Timeline(const clsLayer& layer, std::int32_t width,
                                          std::int32_t height, std::int32_t frames, bool center) {
    const auto& symbol = layer.SymbolData();
    const auto selected = layer.SelectObject();
    if (!symbol || !selected)
        return nullptr;
    auto preview = std::make_shared<clsLayer>();
    preview->SymbolData(symbol);
    auto layers = std::make_shared<LayerCollection>();
    layers->Add(preview);

    // The key is placed at frame 1 for `frames` frames before `end` is read, so the frames added
    // below start right after that span.
    const auto key = selected->Copy();
    key->StartFrame(1);
    key->DispCount(frames);
    const std::int32_t end = key->endFrame();
    // Centring also switches the tween off, which keeps the next key frame from being added below.
    if (center) {
        if (const auto element = key->Element())
            centre(*element, *symbol, width, height);
        key->blTween(false);
    }
    preview->Add(1, key);

    // Only an uncentred, tweening key with a following key frame gets that frame, for one frame,
    // as its tween target.
    if (!center && key->blTween() && layer.blNext())
        if (const auto next = layer.NextObject()) {
            auto target = next->Copy();
            target->DispCount(1);
            preview->Add(end + 1, target);
        }
    const clsEffectElement* effect = mdlSWFAuthoring::EffectOf(*key);
    // A count of one means no tween target was added. An in or out effect then gets a closing
    // frame, while a loop does not.
    if (preview->ObjectCount() == 1 && effect &&
        effect->EffectType() != clsEffectElement::EffectLoop) {
        // The movie ends on the element without its effect.
        auto last = key->Copy();
        last->DispCount(1);
        if (clsEffectElement* plain = mdlSWFAuthoring::EffectOf(*last))
            plain->blEffect(false);
        preview->Add(end + 1, last);
    }
    return layers;
}

} // namespace EffectPreview

// Errors from building or writing the movie are reported in a box naming this routine instead of
// leaving the click handler.
void frmEfPrmEdit::cmdEffectPreview_Click() {
    try {
        showPreview();
    } catch (const vb::VbError& e) {
        prompt::ShowError(QStringLiteral("Sub cmdEffectPreview_Click()"), e);
    }
}

void frmEfPrmEdit::showPreview() {
    const std::int32_t width = vb::CLng(txtWidth->text());
    const std::int32_t height = vb::CLng(txtHeight->text());
    const std::int32_t frames = hscFrames->value();
    const auto layer = target_.EditLayer();
    // Without an edit layer, or when Timeline returns null, the click does nothing and shows no
    // message.
    const auto layers =
        layer ? EffectPreview::Timeline(*layer, width, height, frames, chkPrevCenter->isChecked())
              : nullptr;
    if (!layers)
        return;
    const auto& symbol = layer->SymbolData();
    std::shared_ptr<clsFontAdmin> fonts = target_.inFontAdmin();
    // A text symbol gets its own font admin, outlined from the text's properties, in place of the
    // project's.
    if (symbol->eType() == SymbolType::Text)
        if (const auto* text = dynamic_cast<const clsPropertyText*>(symbol->PropertyData().get())) {
            fonts = std::make_shared<clsFontAdmin>();
            fonts->SetOutLine(*text);
        }

    // The name is fixed, so each preview replaces the file of the one before.
    const QString path = QDir(target_.PreviewFolder()).filePath(QStringLiteral("EffectPrev.swf"));
    // The movie of an earlier preview must not stand in for this one.
    QString reason;
    if (QFileInfo::exists(path) && !QFile::remove(path))
        reason = QStringLiteral("以前のプレビューを削除できません。");
    // Generation tells what it could not write (a script that does not compile) in a box of its
    // own: the preview is not shown after one.
    bool told = false;
    if (reason.isEmpty()) {
        try {
            const EffectPreview::BoxWatch watch;
            // SWF sizes are in twips, 20 to the pixel: 550 pixels become 11000. The watch covers
            // only this call.
            mdlSWFAuthoring::MakeSWF(width * 20, height * 20, target_.ProjectFrameRate(),
                                     target_.colSymbol(), layers, fonts, path, nullptr, false,
                                     target_.BackgroundColor(), nullptr, WholeFile::Sync::No);
            told = watch.Told();
        } catch (const vb::VbError& e) {
            reason = e.description();
        }
        // Generation that neither threw nor showed a box but left no file is still reported.
        if (reason.isEmpty() && !told && !QFileInfo(path).isFile())
            reason = QStringLiteral("ファイルが作成されませんでした。");
    }
    // Any reason gives one box with the native path and the reason, and nothing is played.
    if (!reason.isEmpty()) {
        prompt::MsgBox(QStringLiteral("プレビューのムービーを作成できませんでした。\n") +
                           QDir::toNativeSeparators(path) + u'\n' + reason,
                       prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
        return;
    }
    // After a box from generation, the movie is neither played nor reported a second time.
    if (!told)
        target_.ShowPreView(path, width, height, this);
}
