#include "model/project/ProjectWriter.h"

#include "core/MdlFileOperation.h"
#include "core/ProjectFileVersion.h"
#include "core/StoredPath.h"
#include "core/WholeFile.h"
#include "core/clsCSV.h"
#include "core/mdlMain.h"
#include "core/mdlZlib.h"
#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "model/project/ProjectReader.h"
#include "model/project/ProjectReferences.h"
#include "model/symbols/SymbolReferences.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertyKoma.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace ProjectWriter {

namespace {

using Link = SymbolReferences::Link;

const QString kSource = QStringLiteral("SaveCompressed");

QString flag(bool value) {
    return vb::CStr(value);
}

void put(clsCSV& csv, const QString& value) {
    csv.Value(value);
    csv.Right();
}

void writeHtmlRow(clsCSV& csv, const HtmlSettings& h) {
    for (const QString& cell : {QStringLiteral("HTML"), h.SizeUnit, vb::CStr(h.WIDTH),
                                vb::CStr(h.HEIGHT), h.align, h.salign, flag(h.play), flag(h.loop),
                                flag(h.menu), h.quality, h.wmode, h.scale, flag(h.NamedAnchors)})
        put(csv, cell);
    csv.CrLf();
}

void writeCrossReferences(clsCSV& csv, const ProjectContent::SymbolCollection& symbols) {
    for (const auto& s : symbols) {
        switch (s->eType()) {
        case SymbolType::Text:
            put(csv, vb::CStr(SymbolReferences::LinkedIndex(*s, Link::FitShape)));
            break;
        case SymbolType::Vector:
            put(csv, vb::CStr(SymbolReferences::LinkedIndex(*s, Link::Morph)));
            break;
        case SymbolType::Button:
            for (const Link link : {Link::HitTest, Link::Down, Link::Over, Link::Up})
                put(csv, vb::CStr(SymbolReferences::LinkedIndex(*s, link)));
            break;
        case SymbolType::Koma:
            if (const auto* koma = dynamic_cast<const clsPropertyKoma*>(s->PropertyData().get()))
                for (const auto& picture : *koma)
                    put(csv, vb::CStr(picture ? picture->Index() : 0));
            break;
        default:
            continue;
        }
        csv.CrLf();
    }
}

void writeLayers(clsCSV& csv, const ProjectContent::LayerCollection* layers,
                 const std::function<void()>& rowsDone) {
    csv.Value(vb::CStr(layers ? layers->Count() : 0));
    csv.Down();
    if (!layers)
        return;
    for (const auto& layer : *layers) {
        layer->Save(csv);
        rowsDone();
    }
}

// A compressed file's text goes to the deflating thread in pieces of about this many rows: each
// hand-over between the threads costs some processor time, and fewer, larger pieces cost less of
// it while still letting the three threads overlap.
constexpr std::int32_t kPieceRows = 4096;

// The header of the compressed form: its mark and the text's length, little-endian; the length
// is filled in once known.
QByteArray containerHead(std::uint32_t n) {
    QByteArray head("JXVZ", 4);
    for (int shift = 0; shift < 32; shift += 8)
        head.append(static_cast<char>((n >> shift) & 0xFF));
    return head;
}

[[noreturn]] void raiseCompressionFailed(const QString& native) {
    throw vb::VbError(vb::err::OutOfMemory, kSource,
                      vb::standardDescription(vb::err::OutOfMemory) + QStringLiteral(" (") +
                          native + QStringLiteral(": compression failed)"));
}

// Tables of rows taken and encoded, kept for the rows to come: their room has been written
// before, so the pieces after the first few take no fresh memory.
class SpareTables {
public:
    std::shared_ptr<clsCSV> take() {
        const std::lock_guard lock(mutex_);
        if (spare_.empty())
            return nullptr;
        std::shared_ptr<clsCSV> table = std::move(spare_.back());
        spare_.pop_back();
        return table;
    }
    void giveBack(std::shared_ptr<clsCSV> table) {
        const std::lock_guard lock(mutex_);
        spare_.push_back(std::move(table));
    }

private:
    std::mutex mutex_;
    std::vector<std::shared_ptr<clsCSV>> spare_;
};

// Builds the table and deflates it at once: finished rows are taken from the table in pieces
// and deflated on a second thread while the next ones are built. The file is the container of
// FileBytes of the whole table.
QByteArray compressedFile(const ProjectContent& content, const QString& folder,
                          const QString& native) {
    // Declared before the stream, whose end waits for the makings that give tables back.
    const auto spares = std::make_shared<SpareTables>();
    mdlZlib::DeflateStream stream(containerHead(0));
    clsCSV csv;
    WriteTable(csv, content, folder, [&] {
        if (csv.Rows() < kPieceRows)
            return;
        std::shared_ptr<clsCSV> spare = spares->take();
        auto rows = csv.TakeRowsAbove(spare.get());
        if (!rows)
            return;
        if (!spare)
            spare = std::make_shared<clsCSV>();
        *spare = std::move(*rows);
        // The rows are encoded on a third thread, into the room of a piece deflated before.
        stream.Add([spares, rows = std::move(spare)](QByteArray& bytes) {
            rows->FileBytes(bytes);
            spares->giveBack(rows);
        });
    });
    stream.Add(csv.FileBytes());
    QByteArray file;
    if (stream.Finish(file) != 0)
        raiseCompressionFailed(native);
    const QByteArray head = containerHead(static_cast<std::uint32_t>(stream.TotalIn()));
    std::copy(head.begin(), head.end(), file.begin());
    return file;
}

} // namespace

void WriteTable(clsCSV& csv, const ProjectContent& c, const QString& folder,
                const std::function<void()>& rowsDone) {
    const std::int32_t v = CurrentProjectFileVersion;
    csv.Clip({QStringLiteral("JXV"), vb::CStr((v >> 24) & 0xFF), vb::CStr((v >> 16) & 0xFF),
              vb::CStr((v >> 8) & 0xFF), vb::CStr(v & 0xFF)});
    csv.Down();
    put(csv, vb::CStr(c.MainWidth));
    put(csv, vb::CStr(c.MainHeight));
    put(csv, vb::CStr(c.FrameRate));
    csv.Value(vb::CStr(c.SWFVersion));
    csv.CrLf();
    const ProjectServices& services = ProjectServices::Current();
    if (services.GetFlgHTMLtoProject())
        writeHtmlRow(csv, services.GetHTML());

    csv.Value(vb::CStr(c.colSymbol.Count()));
    csv.Down();
    for (const auto& s : c.colSymbol) {
        s->Save(csv, folder);
        rowsDone();
    }
    writeCrossReferences(csv, c.colSymbol);
    rowsDone();
    for (const auto& s : c.colSymbol)
        if (s->eType() == SymbolType::Sprite)
            writeLayers(csv, SymbolReferences::Layers(*s).get(), rowsDone);
    writeLayers(csv, c.colMainLayer.get(), rowsDone);
}

void WriteTable(clsCSV& csv, const ProjectContent& content, const QString& folder) {
    WriteTable(csv, content, folder, [] {});
}

bool PackContainer(const QByteArray& text, QByteArray& file) {
    QByteArray compressed = text;
    if (mdlZlib::CompressBuffer(compressed) != 0)
        return false;
    file = containerHead(static_cast<std::uint32_t>(text.size()));
    file.append(compressed);
    return true;
}

bool SaveCompressed(const QByteArray& bytes, const QString& path) {
    const QString native = StoredPath::ToNative(path);
    if (native.isEmpty())
        vb::raise(vb::err::PathNotFound, kSource);
    QByteArray file;
    if (!PackContainer(bytes, file))
        raiseCompressionFailed(native);
    WholeFile::Write(native, file, kSource);
    return true;
}

namespace {

// `unreadable` null: a file the program could not open again is refused and nothing is written.
// Otherwise it is written all the same, and `unreadable` says why it cannot be opened.
bool saveProject(const ProjectContent& content, const QString& path, std::int32_t& errNumber,
                 QString& errDescription, QString* unreadable) {
    errNumber = 0;
    errDescription.clear();
    if (unreadable)
        unreadable->clear();
    const auto refuse = [unreadable](const QString& why) {
        if (!unreadable)
            throw vb::VbError(ProjectReferences::kUnwritable, QStringLiteral("SaveProject"), why);
        if (unreadable->isEmpty())
            *unreadable = why;
    };
    try {
        // A reference the file cannot hold would make a file the reader refuses, or one that
        // reads back another symbol: nothing is written, and the file there stays as it was.
        if (const QString why = ProjectReferences::Unwritable(content); !why.isEmpty())
            refuse(why);
        const QString native = StoredPath::ToNative(path);
        if (native.isEmpty())
            vb::raise(vb::err::PathNotFound, kSource);
        const QString readFolder = MdlFileOperation::GetFolderPath(path);
        const QString folder = MdlFileOperation::RemovePathSep(readFolder);
        const bool compressed =
            MdlFileOperation::GetFileExt(path).toLower() == QLatin1String("jxvz");
        QByteArray file;
        if (compressed) {
            file = compressedFile(content, folder, native);
        } else {
            clsCSV csv;
            WriteTable(csv, content, folder);
            file = csv.FileBytes();
        }
        // Whatever the rules above miss, the file is read back as opening it would read it
        // before it takes the old one's place: a save never writes what the program cannot open.
        if (const QString fault = ProjectReader::ReadBackFault(file, readFolder, content);
            !fault.isEmpty())
            refuse(unreadable ? fault : QStringLiteral("保存するファイルは、") + fault);
        // A plain file's missing folders are made, as the table's own writer makes them.
        if (!compressed)
            QDir().mkpath(QFileInfo(native).absolutePath());
        WholeFile::Write(native, file, kSource);
        return true;
    } catch (const vb::VbError& e) {
        errNumber = e.number();
        errDescription = e.description();
        return false;
    }
}

} // namespace

bool SaveProject(const ProjectContent& content, const QString& path, std::int32_t& errNumber,
                 QString& errDescription) {
    return saveProject(content, path, errNumber, errDescription, nullptr);
}

bool SaveRecoveryProject(const ProjectContent& content, const QString& path,
                         std::int32_t& errNumber, QString& errDescription, QString& unreadable) {
    return saveProject(content, path, errNumber, errDescription, &unreadable);
}

} // namespace ProjectWriter
