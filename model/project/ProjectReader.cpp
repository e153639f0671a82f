#include "model/project/ProjectReader.h"

#include "core/CommonDialog.h"
#include "core/MdlFileOperation.h"
#include "core/ProjectFileVersion.h"
#include "core/StageSize.h"
#include "core/StoredPath.h"
#include "core/clsCSV.h"
#include "core/mdlMain.h"
#include "core/mdlZlib.h"
#include "core/progress.h"
#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "core/vb/cp932.h"
#include "model/project/ProjectReferences.h"
#include "model/project/mdlMainProject.h"
#include "model/symbols/IDUse.h"
#include "model/symbols/SymbolReferences.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/SymbolsByID.h"
#include "model/symbols/clsPropertyKoma.h"
#include "model/symbols/clsPropertySound.h"
#include "model/symbols/clsPropertyText.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsUndoRedo.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

namespace ProjectReader {

namespace {

using SymbolCollection = ProjectContent::SymbolCollection;
using LayerCollection = ProjectContent::LayerCollection;
using Link = SymbolReferences::Link;

constexpr std::int32_t kTextCrossReferenceVersion = 0x60300;
// Layers or symbols a list's reading makes room for ahead of its rows.
constexpr std::int32_t kItemsAhead = 4096;
constexpr qsizetype kHeaderSize = 8;
// Deflate never shrinks data by more than about 1032 to 1; a length field asking for more than
// that from the data at hand is damaged.
constexpr std::int64_t kMaxInflateRatio = 1032;

// A file whose import the user declined (another SWF version) counts as not readable.
enum class Outcome { Read, NotReadable, MediaFailed };

void showNotReadable() {
    progress::StatusBox().StatusText(QString());
    prompt::MsgBox(
        QStringLiteral("読込できませんでした。ファイルは本ソフト用ではない可能性があります。"),
        prompt::Buttons::OKOnly, prompt::Icon::Exclamation, QStringLiteral("ファイルが不正です"));
}

// The length of the text a compressed project file holds; -1 for a container that is cut short,
// whose length field is negative or out of proportion to the compressed data.
std::int64_t containerLength(QByteArrayView file) {
    if (file.size() < kHeaderSize || !IsContainer(file))
        return -1;
    const auto byte = [&file](int i) {
        return static_cast<std::uint32_t>(static_cast<std::uint8_t>(file[i]));
    };
    const auto length =
        static_cast<std::int32_t>(byte(4) | (byte(5) << 8) | (byte(6) << 16) | (byte(7) << 24));
    const std::int64_t compressed = file.size() - kHeaderSize;
    if (length < 0 || length > mdlZlib::kMaxInflated || length > compressed * kMaxInflateRatio + 64)
        return -1;
    return length;
}

// The text of a project file held in memory, as FileText holds a file's.
class HeldText {
public:
    explicit HeldText(QByteArray bytes) : bytes_(std::move(bytes)) {}
    QByteArrayView Bytes() const { return bytes_; }
    const QByteArray& Whole() const { return bytes_; }

private:
    QByteArray bytes_;
};

void parseWhole(clsCSV& csv, std::shared_ptr<const clsCSV::FileText> text) {
    csv.LoadInBackground(std::move(text));
}

void parseWhole(clsCSV& csv, std::shared_ptr<const HeldText> text) {
    csv.LoadInBackground([text = std::move(text)] { return text->Whole(); });
}

// Fills the table from the text of either form. The text is parsed on a second thread while the
// caller reads the rows parsed so far; a compressed one is parsed as it is inflated, piece by
// piece. A container that cannot be unpacked leaves the table empty; damage found further on
// raises when the rest of the table is waited for.
template <typename Text>
void loadText(std::shared_ptr<const Text> text, clsCSV& csv) {
    if (!IsContainer(text->Bytes())) {
        parseWhole(csv, std::move(text));
        return;
    }
    csv.LoadInBackground([text = std::move(text)](clsCSV::TextFeed& feed) {
        const QByteArrayView file = text->Bytes();
        const std::int64_t length = containerLength(file);
        if (length < 0)
            return;
        feed.Length(static_cast<qsizetype>(length));
        std::int64_t inflated = 0;
        const std::int32_t rc =
            mdlZlib::InflatePieces(file.sliced(kHeaderSize), [&](QByteArrayView piece) {
                if (piece.size() > length - inflated)
                    return false;
                inflated += piece.size();
                feed.Add(piece);
                return true;
            });
        if (rc != 0 || inflated != length)
            throw vb::VbError(vb::err::PathFileAccess, QStringLiteral("ProjectReader"),
                              QStringLiteral("damaged compressed data (zlib %1)").arg(rc));
    });
}

// The file is mapped once.
bool loadTable(const QString& path, clsCSV& csv) {
    std::shared_ptr<const clsCSV::FileText> text;
    try {
        // A path with no name of this system opens nothing either.
        text = std::make_shared<const clsCSV::FileText>(StoredPath::ToNative(path));
    } catch (const vb::VbError&) {
        return false;
    }
    loadText(std::move(text), csv);
    return true;
}

QString fileFilter(std::int32_t type) {
    switch (type) {
    case SymbolType::Bitmap:
        return ProjectServices::Current().GetBitmapFileFilter();
    case SymbolType::Vector:
        return QStringLiteral(
            "ベクタ画像ファイル (*.swf;*.tkw;*.svg;*.svgz)|*.swf;*.tkw;*.svg;*.svgz");
    case SymbolType::Sound:
        return QStringLiteral("サウンドファイル (*.mp3;*.wav;*.rmp;*.mid;*.mld;*.mmf)|"
                              "*.mp3;*.wav;*.rmp;*.mid;*.mld;*.mmf");
    default:
        return QStringLiteral("動画ファイル (*.flv)|*.flv");
    }
}

bool fileExists(const QString& path) {
    const QString native = StoredPath::ToNative(path);
    return !native.isEmpty() && QFileInfo(native).isFile();
}

bool readMedia(clsSymbolData& symbol) {
    ProjectServices& services = ProjectServices::Current();
    switch (symbol.eType()) {
    case SymbolType::Bitmap:
        return services.LoadSymbolBitmap(symbol);
    case SymbolType::Vector:
        return services.LoadSymbolVector(symbol);
    case SymbolType::Movie:
        return services.LoadSymbolMovie(symbol) == 0;
    default:
        break;
    }
    const QString ext = MdlFileOperation::GetFileExt(symbol.FilePathName()).toLower();
    if (ext == QLatin1String("mp3") || ext == QLatin1String("wav") || ext == QLatin1String("rmp")) {
        if (!services.ReadWaveInfo(symbol))
            return false;
        const auto* sound = dynamic_cast<const clsPropertySound*>(symbol.PropertyData().get());
        if (services.blWaveDisp() && sound && sound->blWavRead())
            services.MakeWaveDisplayData(symbol);
        return true;
    }
    if (ext == QLatin1String("mid") || ext == QLatin1String("mld") || ext == QLatin1String("mmf"))
        return services.ReadMidiInfo(symbol, ext);
    return true;
}

// A missing file is asked for; then the media are read again. False fails the symbol.
bool reloadMedia(clsSymbolData& symbol) {
    if (!fileExists(symbol.FilePathName())) {
        prompt::MsgBox(QStringLiteral("ファイルが見つかりません。\n\n") +
                           StoredPath::ToDisplay(symbol.FilePathName()),
                       prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
        CommonDialog dialog;
        dialog.DialogTitle = QStringLiteral("ファイル選択");
        dialog.FileName = symbol.Value();
        const QString chosen =
            mdlMain::ShowFileDialog(dialog, fileFilter(symbol.eType()), true, 0, 0);
        if (chosen.isEmpty())
            return false;
        symbol.FilePathName(chosen);
    }
    if (readMedia(symbol))
        return true;
    prompt::MsgBox(QStringLiteral("ファイルの読み込みに失敗しました。"), prompt::Buttons::OKOnly,
                   prompt::Icon::Critical, QStringLiteral("読み込みエラー"));
    return false;
}

void checkFont(clsSymbolData& symbol, const QString& defaultFont) {
    auto* text = dynamic_cast<clsPropertyText*>(symbol.PropertyData().get());
    if (!text || mdlMain::FontExists(text->FontName()))
        return;
    prompt::MsgBox(QStringLiteral("「") + text->FontName() +
                       QStringLiteral("」が見つかりません。\n「") + defaultFont +
                       QStringLiteral("」へ変更します。"),
                   prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
    text->FontName(defaultFont);
}

HtmlSettings readHtmlRow(clsCSV& csv) {
    const auto take = [&csv] {
        csv.Right();
        return csv.Value();
    };
    HtmlSettings h;
    h.SizeUnit = take();
    h.WIDTH = vb::CLng(take());
    h.HEIGHT = vb::CLng(take());
    h.align = take();
    h.salign = take();
    h.play = vb::CBool(take());
    h.loop = vb::CBool(take());
    h.menu = vb::CBool(take());
    h.quality = take();
    h.wmode = take();
    h.scale = take();
    h.NamedAnchors = vb::CBool(take());
    csv.CrLf();
    return h;
}

const std::shared_ptr<clsSymbolData>& symbolAt(const SymbolCollection& symbols, QStringView cell) {
    return symbols(vb::CLng(cell));
}

// `measure` measures each text again for its fitted shape, as opening a project does.
void readCrossReferences(clsCSV& csv, const SymbolCollection& symbols, bool measure) {
    ProjectServices& services = ProjectServices::Current();
    for (const auto& s : symbols) {
        switch (s->eType()) {
        case SymbolType::Text:
            if (ProjectFileVersion < kTextCrossReferenceVersion)
                continue;
            if (csv.ValueView() != QLatin1String("0"))
                SymbolReferences::Linked(*s, Link::FitShape, symbolAt(symbols, csv.ValueView()));
            if (measure)
                services.UpdateTextSymbolSize(*s);
            break;
        case SymbolType::Vector:
            if (csv.ValueView() != QLatin1String("0"))
                SymbolReferences::Linked(*s, Link::Morph, symbolAt(symbols, csv.ValueView()));
            break;
        case SymbolType::Button:
            for (const Link link : {Link::HitTest, Link::Down, Link::Over, Link::Up}) {
                if (csv.ValueView() != QLatin1String("0"))
                    SymbolReferences::Linked(*s, link, symbolAt(symbols, csv.ValueView()));
                csv.Right();
            }
            break;
        case SymbolType::Koma: {
            auto pictures = std::make_shared<clsPropertyKoma::Pictures>();
            for (; !csv.ValueView().isEmpty(); csv.Right())
                pictures->Add(symbolAt(symbols, csv.ValueView()));
            if (auto* koma = dynamic_cast<clsPropertyKoma*>(s->PropertyData().get())) {
                koma->colKomas(std::move(pictures));
                koma->SetSize();
            }
            break;
        }
        default:
            continue;
        }
        csv.CrLf();
    }
}

// Gives a free ID to every symbol whose ID an earlier symbol of the list has, and to every one
// with an ID of 0 or less, which a layer row cannot name (it reads as a built-in kind): a layer
// row names the first symbol of a positive ID, which keeps it. Run once the layers are bound, so
// that they keep showing what they were read as. Symbols without an ID of their own (folders, a
// kind this version does not read) keep theirs. True when any changed.
bool freeDuplicateIDs(const SymbolCollection& symbols) {
    IDUse ids(symbols);
    std::unordered_set<std::int32_t> named;
    bool changed = false;
    for (const auto& s : symbols) {
        const std::int32_t id = s->ID();
        if (!CarriesOwnID(*s) || (id > 0 && named.insert(id).second))
            continue;
        // No symbol has the free ID, so it names none further down the list either.
        const std::int32_t free = ids.FreeID();
        ids.Change(id, free);
        s->ID(free);
        named.insert(free);
        changed = true;
    }
    return changed;
}

// Where a read stands: the timeline whose layers it reads (empty for the symbol list and the
// references between symbols) and the layer, so that a file that fails can be said to fail there.
struct Place {
    QString timeline;
    QString layer;
};

// A sprite as the caption above its layer table names it: a copy keeps the original's name, its
// ID tells the two apart.
QString spriteTitle(const clsSymbolData& sprite) {
    return QStringLiteral("スプライト「") + sprite.Value() + QStringLiteral(" (ID：") +
           QString::number(sprite.ID()) + QStringLiteral(")」");
}

QString layerTitle(const clsLayer& layer, std::int32_t row) {
    return QStringLiteral("レイヤー「") + layer.LayerNameView() + QStringLiteral("」（") +
           QString::number(row) + QStringLiteral("段目）");
}

// The row of the first layer folder whose members, by its count, run past the layers that follow
// it inside the folder around it; 0 when every block lies inside its folder's.
std::int32_t overrunFolder(const LayerCollection& layers) {
    std::vector<std::int64_t> ends{layers.Count()};
    for (std::int32_t row = 1; row <= layers.Count(); ++row) {
        while (ends.size() > 1 && row > ends.back())
            ends.pop_back();
        const auto count = mdlMain::LayerFolderCount(*layers.Item(row));
        if (!count)
            continue;
        if (*count < 0 || std::int64_t{row} + *count > ends.back())
            return row;
        ends.push_back(std::int64_t{row} + *count);
    }
    return 0;
}

std::shared_ptr<LayerCollection> readLayers(clsCSV& csv, const SymbolsByID& symbols,
                                            progress::Progress& window, Place* place) {
    auto layers = std::make_shared<LayerCollection>();
    const std::int32_t count = vb::CLng(csv.ValueView());
    csv.CrLf();
    // The count is outside input: room is kept ahead for a bounded number of layers.
    layers->Reserve(std::min(count, kItemsAhead));
    window.StatusText(QString());
    for (std::int32_t i = 1; i <= count; ++i) {
        auto layer = std::make_shared<clsLayer>();
        if (place)
            place->layer = QString::number(i) + QStringLiteral("段目のレイヤー");
        layer->SymbolData(TakeLayerSymbol(csv, symbols));
        layer->Load(csv);
        if (place)
            place->layer = layerTitle(*layer, i);
        layers->Add(std::move(layer));
        window.Disp(i, count);
    }
    try {
        mdlMain::LinkAllLayerFolders(*layers);
    } catch (const vb::VbError& e) {
        const std::int32_t row = overrunFolder(*layers);
        if (!place || row == 0)
            throw;
        const auto& folder = *layers->Item(row);
        place->layer = layerTitle(folder, row);
        throw vb::VbError(e.number(), e.source(),
                          QStringLiteral("フォルダの格納レイヤー数（") +
                              QString::number(mdlMain::LayerFolderCount(folder).value_or(0)) +
                              QStringLiteral("）が、フォルダに続くレイヤーの数を超えています。"));
    }
    if (place)
        place->layer.clear();
    return layers;
}

} // namespace

std::shared_ptr<LayerCollection> ReadLayers(clsCSV& csv, const SymbolsByID& symbols) {
    return readLayers(csv, symbols, progress::StatusBox(), nullptr);
}

std::shared_ptr<LayerCollection> ReadLayers(clsCSV& csv, const SymbolsByID& symbols,
                                            progress::Progress& window) {
    return readLayers(csv, symbols, window, nullptr);
}

namespace {

// The stage's width or height at the cursor. A size the project properties cannot set makes the
// file unreadable: generation, the canvas and the settings written at exit take it as it is.
std::int32_t readStageSize(const clsCSV& csv) {
    const std::int32_t pixels = vb::CLng(csv.ValueView());
    if (!StageSize::Accepts(pixels))
        vb::raise(vb::err::Overflow, QStringLiteral("ProjectReader"));
    return pixels;
}

// How a file is read. `check` reads only the file's own rows, for a save that reads back what it
// is about to write: nothing is asked or shown, no media file or font is looked at, no history is
// made; `place` then follows the read.
struct Reading {
    bool import = false;
    bool check = false;
    Place place;
    progress::Progress& window() const {
        return check ? progress::Silent() : progress::StatusBox();
    }
};

Outcome readTable(clsCSV& csv, Reading& r, const QString& folder, ProjectContent& c) {
    ProjectServices& services = ProjectServices::Current();
    auto& window = r.window();
    Place* place = r.check ? &r.place : nullptr;
    c.MainWidth = readStageSize(csv);
    csv.Right();
    c.MainHeight = readStageSize(csv);
    csv.Right();
    if (r.import) {
        csv.Right();
        c.SWFVersion = vb::CLng(csv.ValueView());
        if (c.SWFVersion != services.CurrentSWFVersion() &&
            prompt::MsgBox(QStringLiteral("SWFのバージョンが違います。\n読み込みますか？"),
                           prompt::Buttons::YesNo) == prompt::Answer::No)
            return Outcome::NotReadable;
    } else {
        c.FrameRate = vb::CSng(csv.ValueView());
        csv.Right();
        c.SWFVersion = vb::CLng(csv.ValueView());
    }
    csv.CrLf();

    if (csv.Value().toLower() == QLatin1String("html"))
        c.HTML = readHtmlRow(csv);

    const std::int32_t count = vb::CLng(csv.ValueView());
    csv.CrLf();
    const QString defaultFont = r.check ? QString()
                                : mdlMain::FontExists(mdlMain::GetDefaultFont())
                                    ? mdlMain::GetDefaultFont()
                                    : mdlMain::FallbackFont();

    window.StatusText(QString());
    // The count is outside input: room is kept ahead for a bounded number of symbols.
    c.colSymbol.Reserve(std::min(count, kItemsAhead));
    for (std::int32_t i = 1; i <= count; ++i) {
        auto s = std::make_shared<clsSymbolData>();
        s->Index(i);
        if (place)
            place->layer = QString::number(i) + QStringLiteral("番目のシンボル");
        s->Load(csv, folder);
        switch (r.check ? 0 : s->eType()) {
        case SymbolType::Text:
            if (!r.import) {
                checkFont(*s, defaultFont);
                if (ProjectFileVersion < kTextCrossReferenceVersion)
                    services.UpdateTextSymbolSize(*s);
            }
            break;
        case SymbolType::Bitmap:
        case SymbolType::Sound:
        case SymbolType::Vector:
        case SymbolType::Movie:
            if (!reloadMedia(*s))
                return Outcome::MediaFailed;
            break;
        default:
            break;
        }
        c.colSymbol.Add(std::move(s));
        window.Disp(i, count);
    }

    if (place)
        place->layer = QStringLiteral("シンボルフォルダ");
    mdlMain::LinkAllSymbolFolders(c.colSymbol);
    if (place)
        place->layer = QStringLiteral("シンボル間の参照");
    readCrossReferences(csv, c.colSymbol, !r.check);
    if (place)
        place->layer.clear();

    const SymbolsByID byID(c.colSymbol);
    for (const auto& s : c.colSymbol) {
        if (s->eType() != SymbolType::Sprite)
            continue;
        if (place)
            place->timeline = spriteTitle(*s);
        auto layers = readLayers(csv, byID, window, place);
        if (!r.check && services.blUndoRedoSprite()) {
            auto history = std::make_shared<clsUndoRedo>();
            history->MaxHistory(services.GetUndoRedoMaxCount());
            history->Owner(s);
            clsUndoRedoData state;
            state.ColEditLayer(layers);
            state.inSprite(s);
            history->Init(&state);
            SymbolReferences::History(*s, std::move(history));
        }
        SymbolReferences::Layers(*s, std::move(layers));
    }
    if (place)
        place->timeline = QStringLiteral("メインタイムライン");
    c.colMainLayer = readLayers(csv, byID, window, place);
    if (place)
        place->timeline.clear();
    // The library of a file must hold no loop: generation and the loop checks of the editors
    // walk the references without end otherwise.
    return ProjectReferences::HasLoop(c.colSymbol) ? Outcome::NotReadable : Outcome::Read;
}

} // namespace

bool OpenTable(const QString& path, clsCSV& csv) {
    if (!loadTable(path, csv) || csv.GetValue(0, 0) != QLatin1String("JXV"))
        return false;
    const QString fifth = csv.GetValue(4, 0);
    ProjectFileVersion =
        PackProjectFileVersion(vb::CLng(csv.GetValue(1, 0)), vb::CLng(csv.GetValue(2, 0)),
                               vb::CLng(csv.GetValue(3, 0)), fifth.isEmpty() ? 0 : vb::CLng(fifth));
    csv.SetPosition(0, 1);
    return true;
}

bool IsContainer(QByteArrayView head) {
    return head.size() >= 4 && vb::cp932::Decode(head.first(4)).toUpper() == QLatin1String("JXVZ");
}

bool UnpackContainer(const QByteArray& file, QByteArray& text) {
    const std::int64_t length = containerLength(file);
    if (length < 0)
        return false;
    QByteArray bytes = file.mid(kHeaderSize);
    if (mdlZlib::UncompressBuffer(bytes, static_cast<std::int32_t>(length)) != 0 ||
        bytes.size() != length)
        return false;
    text = std::move(bytes);
    return true;
}

namespace {

// Removes the waveform files numbered from `first` up to but not including `end`.
void removeWaveFiles(std::int32_t first, std::int32_t end) {
    for (std::int32_t n = first; n < end; ++n)
        (void)QFile::remove(mdlMain::WaveFilePath(n));
}

// An opened project numbers its waveform files from 1: the files read, numbered from `first` on,
// take the places of the replaced project's files, which go. A sound whose file could not be
// moved gets none; its waveform is made again when it is drawn.
void renumberWaveFiles(const SymbolCollection& symbols, std::int32_t first) {
    const std::int32_t end = mdlMain::WavFileCounter;
    const std::int32_t shift = first - 1;
    if (shift <= 0)
        return;
    removeWaveFiles(1, first);
    std::vector<bool> moved(std::size_t(std::max(end - first, 0)), false);
    for (std::int32_t n = first; n < end; ++n)
        moved[std::size_t(n - first)] =
            QFile::rename(mdlMain::WaveFilePath(n), mdlMain::WaveFilePath(n - shift));
    for (const auto& s : symbols) {
        auto* sound = dynamic_cast<clsPropertySound*>(s->PropertyData().get());
        const std::int32_t n = sound ? sound->WavFileNum() : 0;
        if (n >= first && n < end)
            sound->WavFileNum(moved[std::size_t(n - first)] ? n - shift : 0);
    }
    for (std::int32_t n = first; n < end; ++n)
        if (!moved[std::size_t(n - first)])
            (void)QFile::remove(mdlMain::WaveFilePath(n));
    mdlMain::WavFileCounter = end - shift;
}

Outcome load(const QString& path, bool import, ProjectContent& content) {
    progress::StatusBox().StatusText(QString());
    const QString folder = MdlFileOperation::GetFolderPath(path);
    clsCSV csv;
    csv.DefColSize(128);
    // The read numbers its waveform files on past the open project's, which keeps its own until
    // the read has succeeded.
    const std::int32_t savedCounter = mdlMain::WavFileCounter;
    ProjectContent c;
    Outcome outcome = Outcome::NotReadable;
    try {
        if (OpenTable(path, csv)) {
            Reading reading;
            reading.import = import;
            outcome = readTable(csv, reading, folder, c);
            // Damage past the rows read still fails the file.
            if (outcome == Outcome::Read)
                csv.CheckParse();
        }
    } catch (const vb::VbError&) {
        outcome = Outcome::NotReadable;
    }
    if (outcome != Outcome::Read) {
        // What was read is dropped: new property objects release the references between the
        // symbols, which a damaged file may have made into a loop.
        for (const auto& s : c.colSymbol)
            s->eType(s->eType());
        removeWaveFiles(savedCounter, mdlMain::WavFileCounter);
        mdlMain::WavFileCounter = savedCounter;
        if (outcome == Outcome::MediaFailed)
            prompt::MsgBox(QStringLiteral("プロジェクトを開けませんでした。"),
                           prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
        else
            showNotReadable();
        return outcome;
    }
    progress::StatusBox().StatusText(QString());
    // As ID editing repairs a clash; the project counts as unchanged, as after the reader's other
    // repairs. An import gives the symbols IDs of the open project's by its own rules.
    if (!import && freeDuplicateIDs(c.colSymbol))
        prompt::MsgBox(QStringLiteral("重複しているIDを、\n空いているIDへ変更します。"),
                       prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
    if (!import)
        renumberWaveFiles(c.colSymbol, savedCounter);
    content = std::move(c);
    return Outcome::Read;
}

// "スプライト「a」のレイヤー「b」（2段目）で", the part of the file alone, or nothing.
QString where(const Place& place) {
    QString text = place.timeline;
    if (!place.timeline.isEmpty() && !place.layer.isEmpty())
        text += u'の';
    text += place.layer;
    return text.isEmpty() ? QString() : text + QStringLiteral("で");
}

// The first place where what was read differs in its numbers from what is held: the symbols, and
// each timeline's layers. Empty when they agree.
QString countsDiffer(const ProjectContent& read, const ProjectContent& held) {
    const auto differ = [](const QString& what, std::int32_t r, std::int32_t h) {
        return r == h ? QString()
                      : what + QStringLiteral("の数が、%1ではなく%2で読み込まれます。").arg(h).arg(r);
    };
    if (QString why = differ(QStringLiteral("シンボル一覧のシンボル"), read.colSymbol.Count(),
                             held.colSymbol.Count());
        !why.isEmpty())
        return why;
    const auto count = [](const std::shared_ptr<LayerCollection>& layers) {
        return layers ? layers->Count() : 0;
    };
    for (std::int32_t i = 1; i <= held.colSymbol.Count(); ++i) {
        const auto& h = held.colSymbol.Item(i);
        if (h->eType() != SymbolType::Sprite)
            continue;
        if (QString why = differ(spriteTitle(*h) + QStringLiteral("のレイヤー"),
                                 count(SymbolReferences::Layers(*read.colSymbol.Item(i))),
                                 count(SymbolReferences::Layers(*h)));
            !why.isEmpty())
            return why;
    }
    return differ(QStringLiteral("メインタイムラインのレイヤー"), count(read.colMainLayer),
                  count(held.colMainLayer));
}

} // namespace

QString ReadBackFault(const QByteArray& file, const QString& folder, const ProjectContent& held) {
    // The read sets the version of the file being read, which the open project's own reading
    // has set before.
    const std::int32_t version = ProjectFileVersion;
    clsCSV csv;
    csv.DefColSize(128);
    ProjectContent c;
    Reading reading;
    reading.check = true;
    QString fault;
    try {
        loadText(std::make_shared<const HeldText>(file), csv);
        if (csv.GetValue(0, 0) != QLatin1String("JXV")) {
            fault = QStringLiteral("先頭の行を読み込めなくなります。");
        } else {
            const QString fifth = csv.GetValue(4, 0);
            ProjectFileVersion = PackProjectFileVersion(
                vb::CLng(csv.GetValue(1, 0)), vb::CLng(csv.GetValue(2, 0)),
                vb::CLng(csv.GetValue(3, 0)), fifth.isEmpty() ? 0 : vb::CLng(fifth));
            csv.SetPosition(0, 1);
            if (readTable(csv, reading, folder, c) != Outcome::Read)
                fault = QStringLiteral("読み込めなくなります。\nシンボルが自分自身を含んでいます。");
            else
                csv.CheckParse();
        }
    } catch (const vb::VbError& e) {
        fault = where(reading.place) + QStringLiteral("読み込めなくなります。\n") + e.description();
    }
    ProjectFileVersion = version;
    if (fault.isEmpty())
        fault = countsDiffer(c, held);
    // The references between the symbols read may make a loop: new property objects let go of
    // them.
    for (const auto& s : c.colSymbol)
        s->eType(s->eType());
    return fault;
}

bool LoadProject(const QString& path, bool import, ProjectContent& content) {
    return load(path, import, content) == Outcome::Read;
}

bool ImportProject(const QString& path, ProjectContent& content) {
    return LoadProject(path, true, content);
}

} // namespace ProjectReader
