// The selected symbol above the grid: its picture, its description and the play and edit buttons.
#include "core/ShowingModal.h"
#include "core/StoredPath.h"
#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "import/SymbolPreviewFile.h"
#include "import/image/clsDib.h"
#include "import/image/mdlImageFile.h"
#include "import/sound/STools.h"
#include "import/sound/VBMP3.h"
#include "import/vector/clsPropertyVector.h"
#include "import/video/clsMovie.h"
#include "model/project/clsProject.h"
#include "model/symbols/MoviePreview.h"
#include "model/symbols/SpritePreview.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertyBmp.h"
#include "model/symbols/clsPropertyButton.h"
#include "model/symbols/clsPropertyKoma.h"
#include "model/symbols/clsPropertyLinkSymbol.h"
#include "model/symbols/clsPropertyMovie.h"
#include "model/symbols/clsPropertyMovieEmp.h"
#include "model/symbols/clsPropertySound.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsPropertyText.h"
#include "model/symbols/clsSymbolData.h"
#include "platform/player/SwfReader.h"
#include "platform/player/SwfRenderer.h"
#include "ui/main/EditState.h"
#include "ui/main/SymbolListServices.h"
#include "ui/main/symbols/SymbolList.h"
#include "ui/widgets/PainterDibDevice.h"
#include "ui/widgets/PictureBox.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

// Line breaks in the descriptions use CR LF.
const QString kCrLf = QStringLiteral("\r\n");

// The property object of the symbol's kind; 13 (type mismatch) when it has another.
template <class P>
P& propertyOf(const clsSymbolData& s) {
    auto* p = dynamic_cast<P*>(s.PropertyData().get());
    if (!p)
        throw vb::VbError(13, QStringLiteral("SymbolList"), QStringLiteral("型が一致しません。"));
    return *p;
}

// The width and height label that most descriptions use.
QString size(std::int32_t width, std::int32_t height) {
    return QStringLiteral("幅：") + QString::number(width) + QStringLiteral(" 高さ：") +
           QString::number(height);
}

// The whole part of rate * ms / 1000, rounded up from a millionth below.
std::int64_t framesNeeded(double rate, std::int32_t ms) {
    // For example, rate 30 over 1000 ms gives floor(30.999999) = 30, and over 1001 ms gives
    // floor(31.029999) = 31.
    return std::int64_t(std::floor(rate * ms / 1000.0 + 0.999999));
}

// Returns an empty string when the movie object is not a clsMovie.
QString movieDescription(const clsPropertyMovie& movie, float projectRate) {
    const auto* m = dynamic_cast<const clsMovie*>(movie.inMovie().get());
    if (!m)
        return QString();
    // The start frame is a project value; a file replaced by a shorter one may lack it, so the
    // nearest frame there is counts (none: the movie starts at 0 ms).
    std::int32_t t0 = 0;
    if (m->FrameCount() > 0)
        t0 = m->VideoFrameRec(std::clamp(movie.StartFrame() - 1, 0, m->FrameCount() - 1)).Time;
    // The length counted is from the start frame's time to the end of the file.
    const std::int32_t d = m->EndTime() - t0;
    // The formatted time has its colon replaced by "m ", and an "s" is appended below.
    const QString T = VBMP3::FormatTimeText(d, 1000).replace(u':', QStringLiteral("m "));
    const double f = m->FrameRate();
    // Trailing zeros are trimmed from the two-decimal rate: 30.00 becomes 30, 12.50 becomes 12.5,
    // and 29.97 stays as it is.
    QString F1 = QString::number(f, 'f', 2);
    while (F1.endsWith(u'0'))
        F1.chop(1);
    if (F1.endsWith(u'.'))
        F1.chop(1);
    // The first frame count uses the file's rate and the one in parentheses uses the project's
    // rate, both over the same length.
    return size(m->Width(), m->height()) + QStringLiteral(" 再生時間：") + T + u's' + kCrLf +
           QStringLiteral(" 必要フレーム数：") + QString::number(framesNeeded(f, d)) +
           QStringLiteral(" [") + F1 + QStringLiteral("fps]") + QStringLiteral(" (") +
           QString::number(framesNeeded(projectRate, d)) + QStringLiteral(" [") +
           vb::CStr(projectRate) + QStringLiteral("fps])]");
}

QString soundDescription(const clsPropertySound& sound) {
    QString text = sound.SubFormatName() + QStringLiteral(" 「曲名：") + sound.strTitle() +
                   QStringLiteral("」");
    // Format 15 shows only the format name and the title, with no rate line.
    if (sound.eFormat() == 15)
        return text;
    return text + kCrLf + QStringLiteral(" [") +
           (sound.BitRate() != 0 ? QString::number(sound.BitRate()) + QStringLiteral("bps")
                                 : QStringLiteral("VBR")) +
           u' ' + QString::number(sound.sampleRate()) + QStringLiteral("Hz ") +
           (sound.blStereo() ? QStringLiteral("Stereo") : QStringLiteral("Mono")) + u' ' +
           QString::number(sound.TotalSec()) + QStringLiteral("秒]");
}

// The preview movies have a folder to go to (none until the program set its services up).
bool previewsWritten() {
    return !clsPropertyVector::PreviewFolder().isEmpty();
}

// The symbol the preview shows: a button shows its up state.
std::shared_ptr<clsSymbolData> shownSymbol(const std::shared_ptr<clsSymbolData>& s, bool& button) {
    button = s->eType() == SymbolType::Button;
    if (!button)
        return s;
    // The up state can be null, and the caller then shows nothing.
    return propertyOf<clsPropertyButton>(*s).UpSymbol();
}

} // namespace

// A property of the wrong class throws error 13 from propertyOf. Types with no case here get an
// empty string.
QString SymbolList::Description(const clsSymbolData& s, float frameRate) {
    switch (s.eType()) {
    case SymbolType::Bitmap: {
        const auto& p = propertyOf<clsPropertyBmp>(s);
        return size(p.Width(), p.height());
    }
    case SymbolType::Text: {
        const auto& p = propertyOf<clsPropertyText>(s);
        // Width plus height of 0 (no measured size yet) shows dashes instead of numbers.
        if (p.Width() + p.height() != 0)
            return p.FontName() + QStringLiteral(" (") + size(p.Width(), p.height()) + u')';
        return p.FontName() + QStringLiteral(" (幅：- 高さ：-)");
    }
    case SymbolType::Sound:
        return soundDescription(propertyOf<clsPropertySound>(s));
    case SymbolType::Vector: {
        const auto& p = propertyOf<clsPropertyVector>(s);
        QString text = size(p.Width(), p.height());
        // A non-zero MorphID is appended as the target ID.
        if (p.MorphID() != 0)
            text += QStringLiteral(" [ >> ID:") + QString::number(p.MorphID()) + u']';
        return text;
    }
    case SymbolType::Sprite: {
        const auto& p = propertyOf<clsPropertySprite>(s);
        return size(p.Width(), p.height());
    }
    case SymbolType::Movie:
        return movieDescription(propertyOf<clsPropertyMovie>(s), frameRate);
    case SymbolType::MovieEmpty: {
        const auto& p = propertyOf<clsPropertyMovieEmp>(s);
        return size(p.Width(), p.height());
    }
    case SymbolType::Koma: {
        const auto& p = propertyOf<clsPropertyKoma>(s);
        // A null frame collection counts as 0 frames.
        const std::int32_t count = p.colKomas() ? p.colKomas()->Count() : 0;
        return QStringLiteral("総コマ数：") + QString::number(count) + QStringLiteral(" [") +
               QString::number(p.DispCount()) + QStringLiteral("]") + QStringLiteral(" (") +
               size(p.Width(), p.height()) + u')';
    }
    case SymbolType::LinkSymbol: {
        const auto& p = propertyOf<clsPropertyLinkSymbol>(s);
        // A link to a sound has no size, so it gets an empty string.
        if (p.eSymbolType() == SymbolType::Sound)
            return QString();
        return size(p.Width(), p.height());
    }
    default:
        return QString();
    }
}

// Each selection change first clears the label, hides both buttons and clears the picture, then
// draws again, so nothing of the previous symbol stays. A VbError thrown while drawing is shown as
// an error, not passed on.
void SymbolList::m_fgrdSymbol_SelChange() {
    if (!c_.picSymbol)
        return;
    PictureBox& box = *c_.picSymbol;
    try {
        if (c_.lblSymbolComment)
            c_.lblSymbolComment->clear();
        cmdSoundPlay_Symbol_->hide();
        cmdEditSprite_->hide();
        box.Cls();
        auto& list = colSymbol();
        const std::int32_t p = currentPosition();
        if (p > 0) {
            bool button = false;
            const auto shown = shownSymbol(list.Item(p), button);
            if (shown)
                showSymbol(*shown, button);
        }
        // The picture is refreshed even when no symbol is current, so the cleared box appears.
        box.Refresh();
    } catch (const vb::VbError& e) {
        prompt::ShowError(QStringLiteral("Sub m_fgrdSymbol_SelChange()"), e);
    }
}

// The button flag is true when s is a button's up state rather than the selected symbol itself.
void SymbolList::showSymbol(const clsSymbolData& s, bool button) {
    PictureBox& box = *c_.picSymbol;
    const QString text = Description(s, services_.Project().ProjectFrameRate());
    if (c_.lblSymbolComment) {
        c_.lblSymbolComment->setText(text);
        c_.lblSymbolComment->adjustSize();
    }
    switch (s.eType()) {
    case SymbolType::Bitmap: {
        const auto dib = mdlMain::LoadImageFile(s.FilePathName(), true);
        if (!dib)
            break;
        // The pixel at 0,0 (the box's background) is blended into the image before it is scaled to
        // the box.
        dib->BlendColor(std::int32_t(box.Point(0, 0)));
        const auto painter = box.Painter();
        PainterDibDevice device(*painter);
        dib->AjustDraw(device, 0, 0, box.Image().width(), box.Image().height(), true);
        break;
    }
    case SymbolType::Text:
        DrawSymbolText(box, s.PropertyData()->InitialText());
        break;
    case SymbolType::Sound: {
        const auto& sound = propertyOf<clsPropertySound>(s);
        // The play button shows for every format except 15 with a non-zero subformat, which is the
        // one format-15 case the play handler leaves out.
        if (sound.eFormat() != 15 || sound.eSubFormat() == 0)
            cmdSoundPlay_Symbol_->show();
        break;
    }
    case SymbolType::Vector: {
        if (!previewsWritten())
            break;
        auto& vector = propertyOf<clsPropertyVector>(s);
        std::int32_t xMin = 0, xMax = 0, yMin = 0, yMax = 0;
        // ShowSymbolPreviewSwf loads the file in the preview folder, so PreView is called first.
        vector.PreView(xMin, xMax, yMin, yMax);
        ShowSymbolPreviewSwf(vector.Width(), vector.height());
        break;
    }
    case SymbolType::Sprite: {
        const auto& sprite = propertyOf<clsPropertySprite>(s);
        // Without the preview folder or the sprite preview support, a sprite shows only its
        // description and the edit button.
        if (previewsWritten() && SpritePreview::Installed()) {
            sprite.PreView(colSymbol(), services_.inFontAdmin());
            ShowSymbolPreviewSwf(sprite.Width(), sprite.height());
        }
        // The edit button is offered only for a sprite selected itself, not for one shown as a
        // button's up state.
        if (!button)
            cmdEditSprite_->show();
        break;
    }
    case SymbolType::Movie: {
        const auto& movie = propertyOf<clsPropertyMovie>(s);
        if (!previewsWritten() || !MoviePreview::Installed())
            break;
        movie.PreView(0);
        ShowSymbolPreviewSwf(movie.Width(), movie.height());
        break;
    }
    default:
        break;
    }
}

// Reads the background pixel before Cls, then draws one frame of the preview file, centred in the
// box.
void SymbolList::ShowSymbolPreviewSwf(std::int32_t width, std::int32_t height) {
    PictureBox& box = *c_.picSymbol;
    const std::int64_t back = box.Point(0, 0);
    box.Cls();
    const int bw = box.Image().width();
    const int bh = box.Image().height();
    // The picture is made at the size it is shown: never larger than the box, whatever size a
    // file claims.
    if (width <= 0 || height <= 0 || bw <= 0 || bh <= 0) {
        box.Refresh();
        return;
    }
    // Scales down only. For example, a 400 x 200 symbol in a 200 x 150 box gives min(1, 0.5, 0.75)
    // = 0.5, so 200 x 100 at (0, 25), while a smaller symbol stays at 1.
    const double scale = std::min({1.0, double(bw) / width, double(bh) / height});
    const int w = std::clamp(int(std::lround(width * scale)), 1, bw);
    const int h = std::clamp(int(std::lround(height * scale)), 1, bh);
    const player::ReadResult read =
        player::LoadSwfFile(SymbolPreviewFile(clsPropertyVector::PreviewFolder()));
    if (read.movie) {
        player::SwfRenderer renderer(read.movie);
        player::RenderOptions options;
        options.scale = scale;
        // The frame rectangle is in twips, 20 to a pixel, so dividing by 20 moves its corner to
        // the origin in pixels.
        options.offset =
            QPointF(read.movie->frameSize.xMin / 20.0, read.movie->frameSize.yMin / 20.0);
        options.antialias = true;
        // Red in the low byte.
        const auto c = std::uint32_t(back < 0 ? 0 : back);
        // A negative pixel value gives black.
        options.background = qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
        const QImage frame = renderer.Render(QSize(w, h), 0, options);
        const auto painter = box.Painter();
        painter->drawImage((bw - w) / 2, (bh - h) / 2, frame);
    }
    box.Refresh();
}

void SymbolList::DrawSymbolText(PictureBox& box, const QString& text) {
    // The line step is the height of "A" times 21/20, rounded and then integer-divided. For
    // example, height 16 gives 336 / 20 = 16, and height 20 gives 21.
    const int step = int(std::lround(box.TextExtent(QStringLiteral("A")).height() * 21.0)) / 20;
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    lines.replace(u'\n', u'\r');
    int y = 1;
    for (const QString& line : lines.split(u'\r')) {
        box.TextOut(1, y, line, box.ForeColor());
        y += step;
    }
}

// Formats below 2 and 4 through 14 only get a message; 2 and 3 play through VBMP3; 15 with
// subformat 0 plays through STools; any other format does nothing.
void SymbolList::cmdSoundPlay_Symbol_Click() {
    const prompt::ShowingModal showing(services_.blShowModal());
    try {
        const std::int32_t p = currentPosition();
        if (p > 0) {
            const clsSymbolData& s = *colSymbol().Item(p);
            const auto& sound = propertyOf<clsPropertySound>(s);
            const std::int32_t format = sound.eFormat();
            const QString path = StoredPath::ToNative(s.FilePathName());
            SymbolListServices::SoundPlay play;
            play.eFormat = format;
            play.StopSample = sound.SamplesCount();
            if (format < 2 || (format >= 4 && format <= 14)) {
                prompt::MsgBox(QStringLiteral("PCでは再生できない形式です。"),
                               prompt::Buttons::OKOnly, prompt::Icon::Information);
            } else if (format == 2 || format == 3) {
                VBMP3::InputInfo info;
                if (VBMP3::vbmp3_open(path, info)) {
                    VBMP3::vbmp3_setSoftVolume(100, 100);
                    play.sampleRate = sound.sampleRate();
                    // CeilDiv derives StopTime from the sample count and the sample rate.
                    play.StopTime = VBMP3::CeilDiv(sound.SamplesCount(), sound.sampleRate(), 100);
                    // The file is closed whether the play window returns or throws.
                    try {
                        services_.ShowSoundPlay(play);
                    } catch (...) {
                        VBMP3::vbmp3_close();
                        throw;
                    }
                    VBMP3::vbmp3_close();
                }
            } else if (format == 15 && sound.eSubFormat() == 0) {
                STools::MTReadFile(path);
                STools::MTSetVolume(100);
                STools::MTSetLoop(0);
                services_.ShowSoundPlay(play);
            }
        }
    } catch (const vb::VbError& e) {
        prompt::ShowError(QStringLiteral("Sub cmdSoundPlay_Symbol_Click()"), e);
    }
}

// Does nothing with no selection, with the sprite already being edited, or with a non-sprite.
// SetLayers switches editing to the sprite at p, and when one history is shared an undo entry of
// kind 2 is added.
void SymbolList::cmdEditSprite_Click() {
    const std::int32_t p = currentPosition();
    if (p == 0 || p == edit_->nEditSprite || colSymbol().Item(p)->eType() != SymbolType::Sprite)
        return;
    std::int32_t row = 1;
    std::int32_t key = 0;
    services_.SetLayers(p, row, key);
    if (!services_.blUndoRedoSprite())
        services_.AddUndoRedoData(2, QString());
}
