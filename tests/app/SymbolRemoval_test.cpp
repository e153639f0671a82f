// Removing symbols from the loaded main window over one library that uses every kind of
// reference: layers of the main timeline and of sprites (in layer folders), the layer clipboard,
// a text fitted to a vector, a morph target, button states, frame-by-frame pictures, an edited
// sprite; in both undo modes. After every removal nothing names a removed symbol, the folder
// counts hold, the project saves and reads back, and undo brings the removed layers back.
#include "app/MainTimeline.h"
#include "app/SymbolCommandsWindow.h"
#include "core/StoredPath.h"
#include "core/vb/VbError.h"
#include "import/vector/clsPropertyVector.h"
#include "model/project/ProjectContent.h"
#include "model/project/ProjectReader.h"
#include "model/symbols/SymbolReferences.h"
#include "model/timeline/clsUndoRedo.h"
#include "swf/clsFontAdmin.h"
#include "tests/app/SymbolCommandsFixture.h"
#include "tests/support/ModelProjects.h"
#include "ui/main/SymbolCommandServices.h"
#include "ui/main/TimelineEditor.h"
#include "ui/main/symbols/SymbolCommands.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <map>
#include <unordered_set>

using namespace symbollist_test;
using namespace Qt::StringLiterals;
namespace mp = modelproject;

class RemovalFixture;

namespace {

using Layers = vb::List<std::shared_ptr<clsLayer>>;

// The library, by name.
struct Library {
    std::map<std::string, Symbol> at;
    std::vector<Symbol> all;
    Symbol operator[](const char* name) const { return at.at(name); }
};

std::int32_t folderCount(const clsLayer& layer) {
    if (!layer.SymbolData() || layer.SymbolData()->eType() != SymbolType::LayerFolder ||
        !layer.FastObject())
        return -1;
    const auto* folder = dynamic_cast<const clsLayerFolder*>(layer.FastObject()->Object().get());
    return folder ? folder->LayerCount() : -1;
}

bool inside(const std::shared_ptr<clsLayer>& layer, const std::shared_ptr<clsLayer>& folder) {
    for (auto p = layer->ParentFolder(); p; p = p->ParentFolder())
        if (p == folder)
            return true;
    return false;
}

// The layer folders' blocks: each folder is followed by exactly its LayerCount members.
QString LayerBlocks(const Layers& layers) {
    for (std::int32_t r = 1; r <= layers.Count(); ++r) {
        const std::int32_t n = folderCount(*layers.Item(r));
        if (n < 0)
            continue;
        if (r + n > layers.Count())
            return u"folder at %1 runs past the end"_s.arg(r);
        for (std::int32_t k = r + 1; k <= r + n; ++k)
            if (!inside(layers.Item(k), layers.Item(r)))
                return u"row %1 outside the folder at %2"_s.arg(k).arg(r);
        if (r + n + 1 <= layers.Count() && inside(layers.Item(r + n + 1), layers.Item(r)))
            return u"row %1 still in the folder at %2"_s.arg(r + n + 1).arg(r);
    }
    return {};
}

// "A B" for the symbols the layers show, a folder as "F{...}" (its members inside).
QString Describe(const Layers& layers) {
    QStringList out;
    std::vector<std::int32_t> open;
    for (std::int32_t r = 1; r <= layers.Count(); ++r) {
        const auto& layer = *layers.Item(r);
        const std::int32_t n = folderCount(layer);
        QString text = n >= 0 ? u"F{"_s : layer.SymbolData()->ObjectName();
        if (n == 0)
            text += u'}';
        for (auto& rest : open)
            --rest;
        while (!open.empty() && open.back() == 0) {
            text += u'}';
            open.pop_back();
        }
        if (n > 0)
            open.push_back(n);
        out << text;
    }
    return out.join(u' ').replace(u"{ "_s, u"{"_s);
}

QString Png(const QTemporaryDir& dir, const QString& name) {
    const QString path = dir.filePath(name + u".png"_s);
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::blue);
    EXPECT_TRUE(image.save(path));
    return StoredPath::FromNative(path);
}

QString Svg(const QTemporaryDir& dir, const QString& name, int w, int h) {
    const QString path = dir.filePath(name + u".svg"_s);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(u"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\">"
               "<rect width=\"%1\" height=\"%2\" fill=\"#00f\"/></svg>"_s.arg(w)
                   .arg(h)
                   .toUtf8());
    return StoredPath::FromNative(path);
}

struct Case {
    const char* what;
    const char* first; // the selected range, by the names of its first and last symbols
    const char* last;
    const char* edited; // "" the main timeline, else a sprite's name
    std::int32_t editRow;
    const char* removed; // the symbols gone, in list order
    const char* asked;   // those of them the user did not select, named by the question first
    const char* main;    // the main timeline afterwards
    std::function<void(RemovalFixture&, const Library&)> check;
};

} // namespace

// The library of every kind of reference in the loaded window, and what holds after a removal.
class RemovalFixture : public SymbolCommandsTest {
public:
    frmMain& Window() { return window; }

protected:
    // A1 B2 C3 V4 W5 T6 BT1 BT2 K1 K2 S1 S2 S3 FD{T2 D}(collapsed) Adup, IDs in that order
    // from 1, Adup with A's ID.
    Library BuildLibrary() {
        ProjectContent content;
        Library lib;
        const auto add = [&](const char* name, const Symbol& s) {
            s->ObjectName(QString::fromLatin1(name));
            lib.at[name] = s;
            lib.all.push_back(s);
            return s;
        };
        for (const char* name : {"A", "B", "C"})
            add(name, mp::Bitmap(content, 0xFF0000FF, 2, 2))
                ->FilePathName(Png(dir, QString::fromLatin1(name)));
        for (const char* name : {"V", "W"}) {
            auto s = add(name, mp::NewSymbol(SymbolType::Vector, &content));
            s->FilePathName(Svg(dir, QString::fromLatin1(name), 300, 40));
            ProjectServices::Current().LoadSymbolVector(*s);
        }
        mp::PropertyOf<clsPropertyVector>(lib["W"]).MorphSymbol(lib["V"]);
        auto T = add("T", mp::NewSymbol(SymbolType::Text, &content));
        auto& text = mp::PropertyOf<clsPropertyText>(T);
        text.FontName(u"ＭＳ ゴシック"_s);
        text.FontSize(24);
        text.InitialText(u"あい"_s);
        text.blAutoSize(true);
        text.FitShapeSymbol(lib["V"]);
        text.FitShapeScaleX(1);
        text.FitShapeScaleY(1);
        ProjectServices::Current().UpdateTextSymbolSize(*T);
        add("BT1", mp::Button(content, lib["B"]));
        auto BT2 = add("BT2", mp::Button(content, lib["A"]));
        mp::PropertyOf<clsPropertyButton>(BT2).DownSymbol(lib["C"]);
        add("K1", mp::Koma(content, {lib["A"], lib["C"]}, 1));
        add("K2", mp::Koma(content, {lib["B"]}, 1));
        for (const char* name : {"S1", "S2", "S3"})
            add(name, mp::Sprite(content, QString::fromLatin1(name)));
        auto FD = std::make_shared<clsSymbolData>();
        FD->eType(SymbolType::SymbolFolder);
        content.colSymbol.Add(add("FD", FD));
        auto& folder = mp::PropertyOf<clsPropertySymbolFolder>(FD);
        folder.FolderName(u"FD"_s);
        folder.LayerCount(2);
        folder.Expand(false);
        auto T2 = add("T2", mp::NewSymbol(SymbolType::Text, &content));
        mp::PropertyOf<clsPropertyText>(T2).InitialText(u"x"_s);
        mp::PropertyOf<clsPropertyText>(T2).FontName(u"ＭＳ ゴシック"_s);
        add("D", mp::Bitmap(content, 0xFF00FF00, 2, 2))->FilePathName(Png(dir, u"D"_s));
        T2->ParentFolder(FD);
        lib["D"]->ParentFolder(FD);
        auto Adup = add("Adup", mp::Bitmap(content, 0xFF0000FF, 2, 2));
        Adup->FilePathName(lib["A"]->FilePathName());
        std::int32_t id = 1;
        for (const auto& s : lib.all)
            if (s != FD)
                s->ID(s == Adup ? 1 : id++);

        // S1: A F{B K2}; S2: C BT1; S3: B A.
        auto& s1 = mp::LayersOf(lib["S1"]);
        mp::AddLayer(s1, lib["A"]);
        auto f1 = mp::Folder(s1, 2);
        mp::PutInFolder(mp::AddLayer(s1, lib["B"]), f1);
        mp::PutInFolder(mp::AddLayer(s1, lib["K2"]), f1);
        mp::AddLayer(mp::LayersOf(lib["S2"]), lib["C"]);
        mp::AddLayer(mp::LayersOf(lib["S2"]), lib["BT1"]);
        mp::AddLayer(mp::LayersOf(lib["S3"]), lib["B"]);
        mp::AddLayer(mp::LayersOf(lib["S3"]), lib["A"]);
        for (const auto& s : lib.all)
            if (const auto layers = SymbolReferences::Layers(*s))
                for (const auto& layer : *layers)
                    if (layer->ObjectCount() == 0)
                        mp::AddKey(layer, 1, 1);

        auto& col = window.Project().colSymbol();
        col.Clear();
        for (const auto& s : lib.all)
            col.Add(s);
        // Main: F{A S1} A BT1 K2 T S3 D BT2 background.
        auto& main = *window.Project().colMainLayer();
        main.Clear();
        auto f = mp::Folder(main, 2);
        mp::PutInFolder(mp::AddLayer(main, lib["A"]), f);
        mp::PutInFolder(mp::AddLayer(main, lib["S1"]), f);
        for (const char* name : {"A", "BT1", "K2", "T", "S3", "D", "BT2"})
            mp::AddLayer(main, lib[name]);
        mp::AddLayer(main, SymbolType::Background)->SymbolData()->ObjectName(u"bg"_s);
        for (const auto& layer : main)
            if (layer->ObjectCount() == 0)
                mp::AddKey(layer, 1, 1);
        list->RefreshSymbolGrid();
        std::int32_t row = 1;
        std::int32_t key = 0;
        window.SetLayers(-1, row, key);
        // The clipboard holds F{A S1} A.
        TimelineEditor& editor = window.Timeline().Editor();
        editor.SelectLayers(1, 0, 4);
        editor.mnuCopyLayer_Click();
        window.AddUndoRedoData(0, QString());
        return lib;
    }

    // The grid row showing the symbol.
    std::int32_t RowOf(const Symbol& s) const {
        for (std::int32_t r = 0; r < grid->Rows(); ++r)
            if (grid->TextMatrix(r, 0) == QString::number(s->Index()))
                return r;
        ADD_FAILURE() << "no row for " << s->ObjectName().toStdString();
        return 0;
    }

    bool listed(const Symbol& s) {
        for (const auto& t : col())
            if (t == s)
                return true;
        return false;
    }

    QString Names(const std::vector<Symbol>& symbols) const {
        QStringList names;
        for (const auto& s : symbols)
            names << s->ObjectName();
        return names.join(u' ');
    }

    // No layer of a timeline or the clipboard, no link and no frame names a symbol of the library
    // the list no longer has; layer folder blocks hold; positions and the grid follow the list.
    void ExpectNothingNamesRemoved(const Library& lib) {
        std::unordered_set<const clsSymbolData*> listed;
        for (const auto& s : col())
            listed.insert(s.get());
        std::unordered_set<const clsSymbolData*> library;
        for (const auto& s : lib.all)
            library.insert(s.get());
        // A library symbol the list no longer has (built-in layer kinds are in no list).
        const auto gone = [&](const Symbol& s) {
            return s && library.count(s.get()) && !listed.count(s.get());
        };
        std::vector<const Layers*> timelines{window.Project().colMainLayer().get(),
                                             &window.Timeline().Editor().colLayerClip()};
        for (const auto& s : col())
            if (const auto layers = SymbolReferences::Layers(*s))
                timelines.push_back(layers.get());
        for (const Layers* layers : timelines) {
            for (const auto& layer : *layers)
                EXPECT_FALSE(gone(layer->SymbolData()))
                    << layer->SymbolData()->ObjectName().toStdString();
            EXPECT_EQ(LayerBlocks(*layers), QString());
        }
        for (const auto& s : col()) {
            using Link = SymbolReferences::Link;
            for (const Link link :
                 {Link::Up, Link::Down, Link::Over, Link::HitTest, Link::FitShape, Link::Morph})
                EXPECT_FALSE(gone(SymbolReferences::Linked(*s, link)))
                    << s->ObjectName().toStdString();
            if (const auto* koma = dynamic_cast<const clsPropertyKoma*>(s->PropertyData().get())) {
                for (const auto& picture : *koma)
                    EXPECT_FALSE(gone(picture));
            }
        }
        // Positions and folder blocks of the list.
        for (std::int32_t p = 1; p <= col().Count(); ++p)
            EXPECT_EQ(col().Item(p)->Index(), p);
        for (std::int32_t r = 0; r < grid->Rows(); ++r) {
            const std::int32_t p = grid->TextMatrix(r, 0).toInt();
            EXPECT_TRUE(p >= 1 && p <= col().Count()) << r;
        }
    }

    // How the removal question names a symbol.
    static QString Named(const Symbol& s) {
        return u"："_s + s->Value() + u"（ID "_s + QString::number(s->ID()) + u"）"_s;
    }

    // One Yes/No question named exactly the `asked` ones of the `removed` symbols; none when
    // `asked` is empty.
    void ExpectAsked(const Library& lib, const char* removed, const char* asked) {
        if (!*asked) {
            EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
            return;
        }
        ASSERT_FALSE(prompt.messages.empty());
        const prompt::Message& question = prompt.messages.front();
        EXPECT_EQ(question.buttons, prompt::Buttons::YesNo);
        EXPECT_TRUE(question.text.endsWith(u"削除しますか？"_s)) << question.text.toStdString();
        const QStringList named = QString::fromUtf8(asked).split(u' ');
        for (const QString& name : QString::fromUtf8(removed).split(u' '))
            EXPECT_EQ(question.text.contains(Named(lib[name.toUtf8().constData()])),
                      named.contains(name))
                << name.toStdString() << ": " << question.text.toStdString();
    }

    // Saved and read back, every layer still names its symbol: the reader refuses a layer
    // whose symbol the file does not hold.
    void ExpectSavesAndReadsBack() {
        const QString path = StoredPath::FromNative(dir.filePath(u"saved.jxv"_s));
        ASSERT_TRUE(window.Project().SaveProject(path)) << prompt.Texts().join(u'|').toStdString();
        ProjectContent read;
        ASSERT_TRUE(ProjectReader::LoadProject(path, false, read))
            << prompt.Texts().join(u'|').toStdString();
        EXPECT_EQ(read.colSymbol.Count(), col().Count());
        const auto& main = *window.Project().colMainLayer();
        ASSERT_EQ(read.colMainLayer->Count(), main.Count());
        for (std::int32_t r = 1; r <= main.Count(); ++r) {
            if (main.Item(r)->SymbolData()->ID() > 0) {
                EXPECT_EQ(read.colMainLayer->Item(r)->SymbolData()->Value(),
                          main.Item(r)->SymbolData()->Value())
                    << r;
            }
        }
    }

    QTemporaryDir dir;
};

class SymbolRemovalTest : public RemovalFixture,
                          public ::testing::WithParamInterface<std::tuple<Case, bool>> {};

namespace {

// A case's name: its description's letters and digits, and the undo mode.
template <typename C>
std::string CaseName(const ::testing::TestParamInfo<std::tuple<C, bool>>& info) {
    QString name = QString::fromUtf8(std::get<0>(info.param).what);
    name.replace(QRegularExpression(u"[^A-Za-z0-9]"_s), QString());
    return name.toStdString() + (std::get<1>(info.param) ? "_PerTimeline" : "_OneHistory");
}

const Case kCases[] = {
    {"a bitmap in both timelines, the clipboard, a button's up state and a koma", "A", "A", "", 4,
     "A BT2", "BT2", "F{S1} BT1 K2 T S3 D bg",
     [](RemovalFixture& t, const Library& lib) {
         EXPECT_EQ(Describe(mp::LayersOf(lib["S1"])), u"F{B K2}"_s);
         EXPECT_EQ(Describe(mp::LayersOf(lib["S3"])), u"B"_s);
         EXPECT_EQ(Describe(t.Window().Timeline().Editor().colLayerClip()), u"F{S1}"_s);
         EXPECT_EQ(mp::PropertyOf<clsPropertyKoma>(lib["K1"]).colKomas()->Count(), 1);
         // The edited row moved up past the removed row above it; the layer now there is
         // edited.
         EXPECT_EQ(t.Window().Edit()->nSelLayer, 3);
         EXPECT_EQ(t.Window().EditLayer()->SymbolData(), lib["BT1"]);
         // The removed button keeps its up state for undo.
         EXPECT_EQ(mp::PropertyOf<clsPropertyButton>(lib["BT2"]).UpSymbol(), lib["A"]);
     }},
    {"a button's up state and an animation's only picture", "B", "B", "", 1, "B BT1 K2",
     "BT1 K2", "F{A S1} A T S3 D BT2 bg",
     [](RemovalFixture&, const Library& lib) {
         EXPECT_EQ(Describe(mp::LayersOf(lib["S1"])), u"A F{}"_s);
         EXPECT_EQ(Describe(mp::LayersOf(lib["S2"])), u"C"_s);
         EXPECT_EQ(Describe(mp::LayersOf(lib["S3"])), u"A"_s);
     }},
    {"a down state and one of two pictures", "C", "C", "", 1, "C", "",
     "F{A S1} A BT1 K2 T S3 D BT2 bg",
     [](RemovalFixture&, const Library& lib) {
         EXPECT_EQ(mp::PropertyOf<clsPropertyButton>(lib["BT2"]).DownSymbol(), nullptr);
         EXPECT_EQ(mp::PropertyOf<clsPropertyButton>(lib["BT2"]).UpSymbol(), lib["A"]);
         const auto& frames = *mp::PropertyOf<clsPropertyKoma>(lib["K1"]).colKomas();
         ASSERT_EQ(frames.Count(), 1);
         EXPECT_EQ(frames.Item(1), lib["A"]);
     }},
    {"a shape a text follows and a morph target", "V", "V", "", 1, "V", "",
     "F{A S1} A BT1 K2 T S3 D BT2 bg",
     [](RemovalFixture&, const Library& lib) {
         const auto& text = mp::PropertyOf<clsPropertyText>(lib["T"]);
         EXPECT_EQ(text.FitShapeSymbol(), nullptr);
         EXPECT_NE(text.Width(), 300) << "measured again as a plain text";
         EXPECT_GT(text.Width(), 0);
         EXPECT_EQ(mp::PropertyOf<clsPropertyVector>(lib["W"]).MorphSymbol(), nullptr);
     }},
    {"the edited sprite", "S2", "S2", "S2", 1, "S2", "", "F{A S1} A BT1 K2 T S3 D BT2 bg",
     [](RemovalFixture& t, const Library&) {
         EXPECT_EQ(t.Window().Edit()->nEditSprite, -1);
         EXPECT_EQ(t.Window().ColEditLayer(), t.Window().Project().colMainLayer());
         EXPECT_EQ(t.Window().Edit()->nSelLayer, 1);
     }},
    // Positions move under the edited sprite while the range goes: the sprite after it is
    // still a timeline of its own.
    {"symbols above the edited sprite", "A", "B", "S2", 1, "A B BT1 BT2 K2", "BT1 BT2 K2", "F{S1} T S3 D bg",
     [](RemovalFixture& t, const Library& lib) {
         EXPECT_EQ(Describe(mp::LayersOf(lib["S3"])), u""_s);
         EXPECT_EQ(t.Window().ColEditLayer(),
                   mp::PropertyOf<clsPropertySprite>(lib["S2"]).colLayer());
         EXPECT_EQ(Describe(*t.Window().ColEditLayer()), u"C"_s);
     }},
    {"a collapsed folder", "FD", "FD", "", 1, "FD T2 D", "", "F{A S1} A BT1 K2 T S3 BT2 bg", {}},
    {"a range ending in a collapsed folder",
     "S3",
     "FD",
     "",
     1,
     "S3 FD T2 D",
     "",
     "F{A S1} A BT1 K2 T BT2 bg",
     {}},
    {"a text", "T", "T", "", 1, "T", "", "F{A S1} A BT1 K2 S3 D BT2 bg", {}},
    // Layers name their symbol by object: the unused one of two with one ID goes alone.
    {"the unused one of two symbols with one ID", "Adup", "Adup", "", 1, "Adup", "",
     "F{A S1} A BT1 K2 T S3 D BT2 bg",
     [](RemovalFixture& t, const Library&) {
         EXPECT_EQ(Describe(t.Window().Timeline().Editor().colLayerClip()), u"F{A S1} A"_s);
     }},
};

} // namespace

class SymbolRemoval : public SymbolRemovalTest {};

TEST_P(SymbolRemoval, LeavesNoReferenceAndCanBeUndone) {
    const auto& [c, perSprite] = GetParam();
    window.blUndoRedoSprite = perSprite;
    const Library lib = BuildLibrary();
    // Edit the timeline of the case.
    std::int32_t row = c.editRow;
    std::int32_t key = 0;
    if (*c.edited) {
        window.ChangeSprite(lib[c.edited]->Index());
        window.SetLayers(lib[c.edited]->Index(), row, key);
    } else {
        window.SetLayers(-1, row, key);
    }
    // Every timeline's layers before, and the histories' sizes.
    std::map<const clsSymbolData*, QString> before;
    before[nullptr] = Describe(*window.Project().colMainLayer());
    for (const auto& s : lib.all)
        if (s->eType() == SymbolType::Sprite)
            before[s.get()] = Describe(mp::LayersOf(s));
    const auto fontsBefore = ShellProjectServices::Installed()->inFontAdmin();
    window.Project().ResetUndoHistoryCount();

    Select(RowOf(lib[c.first]), RowOf(lib[c.last]));
    if (*c.asked)
        prompt.QueueAnswer(prompt::Answer::Yes);
    Run("mnuRemoveSymbolItem");
    ExpectAsked(lib, c.removed, c.asked);

    // What went, what stayed.
    std::unordered_set<const clsSymbolData*> listed;
    for (const auto& s : col())
        listed.insert(s.get());
    std::vector<Symbol> removed;
    for (const auto& s : lib.all)
        if (!listed.count(s.get()))
            removed.push_back(s);
    EXPECT_EQ(Names(removed), QString::fromUtf8(c.removed));
    EXPECT_EQ(Describe(*window.Project().colMainLayer()), QString::fromUtf8(c.main));
    if (c.check)
        c.check(*this, lib);
    ExpectNothingNamesRemoved(lib);
    if (const auto fd = lib["FD"]; listed.count(fd.get())) {
        EXPECT_EQ(fd->PropertyData()->LayerCount(), 2);
        EXPECT_EQ(col().Item(fd->Index() + 1), lib["T2"]);
    }
    // The font administrator is rebuilt after a text was removed directly.
    EXPECT_EQ(ShellProjectServices::Installed()->inFontAdmin() != fontsBefore,
              std::string(c.what) == "a text");
    EXPECT_TRUE(window.Project().IsProjectModified());

    ASSERT_NO_FATAL_FAILURE(ExpectSavesAndReadsBack());

    // The shell's undo brings every timeline back with its symbols: in one history all steps
    // back; with one history per timeline, each timeline's own.
    const auto undoAll = [this] {
        for (int i = 0; i < 32 && window.mnuUndoRedo(0)->isEnabled(); ++i)
            window.mnuUndoRedo(0)->trigger();
    };
    if (!perSprite) {
        undoAll();
    } else {
        row = 1;
        key = 0;
        window.SetLayers(-1, row, key);
        undoAll();
        for (const auto& s : lib.all) {
            if (s->eType() != SymbolType::Sprite || s->Index() < 1 || col().Count() < s->Index() ||
                col().Item(s->Index()) != s)
                continue;
            window.SetLayers(s->Index(), row, key);
            undoAll();
        }
    }
    std::unordered_set<const clsSymbolData*> back;
    for (const auto& s : col())
        back.insert(s.get());
    EXPECT_EQ(Describe(*window.Project().colMainLayer()), before[nullptr]);
    for (const auto& s : lib.all) {
        if (s->eType() != SymbolType::Sprite || !back.count(s.get()))
            continue;
        EXPECT_EQ(Describe(mp::LayersOf(s)), before[s.get()]) << s->ObjectName().toStdString();
    }
    for (const auto& layer : *window.Project().colMainLayer()) {
        if (layer->SymbolData()->ID() > 0) {
            EXPECT_TRUE(back.count(layer->SymbolData().get()))
                << layer->SymbolData()->ObjectName().toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothUndoModes, SymbolRemoval,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()),
                         CaseName<Case>);

// With one history, a change of the main timeline while a sprite is edited is recorded with
// the main timeline's state before as the pending one: one undo brings the text back.
TEST_F(SymbolRemovalTest, OneHistoryRecordsTheMainTimelineWhileASpriteIsEdited) {
    window.blUndoRedoSprite = false;
    const Library lib = BuildLibrary();
    const QString main = Describe(*window.Project().colMainLayer());
    window.ChangeSprite(lib["S2"]->Index());
    const auto history = window.m_cUndoRedo();
    const std::int32_t count = history->Count();
    // The Delete key of the grid runs the command.
    Select(RowOf(lib["T"]), RowOf(lib["T"]));
    Key(Qt::Key_Delete);
    EXPECT_FALSE(listed(lib["T"]));
    EXPECT_EQ(history->Count(), count + 2);
    EXPECT_EQ(window.ColEditLayer(), mp::PropertyOf<clsPropertySprite>(lib["S2"]).colLayer());
    window.mnuUndoRedo(0)->trigger();
    EXPECT_EQ(Describe(*window.Project().colMainLayer()), main);
    EXPECT_EQ(window.ColEditLayer(), window.Project().colMainLayer());
    EXPECT_EQ(col().Item(col().Count()), lib["T"]) << "back at the end of the list";
}

// Rows chosen with the mouse, then a click on one of them: Delete takes that symbol alone with its
// layers, in one undo step that brings them back.
TEST_F(SymbolRemovalTest, DeleteAfterAClickInTheSelectionTakesTheClickedSymbolOnly) {
    window.blUndoRedoSprite = true;
    const Library lib = BuildLibrary();
    auto& main = *window.Project().colMainLayer();
    const QString before = Describe(main);
    ASSERT_EQ(before, u"F{A S1} A BT1 K2 T S3 D BT2 bg"_s);
    Click(200, RowY(RowOf(lib["S1"])));
    Mouse(QEvent::MouseButtonPress, 200, RowY(RowOf(lib["S3"])), Qt::LeftButton, Qt::ShiftModifier);
    Mouse(QEvent::MouseButtonRelease, 200, RowY(RowOf(lib["S3"])), Qt::LeftButton,
          Qt::ShiftModifier);
    ASSERT_EQ(std::min(grid->Row(), grid->RowSel()), RowOf(lib["S1"]));
    ASSERT_EQ(std::max(grid->Row(), grid->RowSel()), RowOf(lib["S3"]));
    Click(200, RowY(RowOf(lib["S3"])));
    EXPECT_EQ(grid->Row(), RowOf(lib["S3"]));
    EXPECT_EQ(grid->RowSel(), RowOf(lib["S3"]));
    const auto history = window.m_cUndoRedo();
    const std::int32_t count = history->Count();
    Key(Qt::Key_Delete);
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
    EXPECT_FALSE(listed(lib["S3"]));
    EXPECT_TRUE(listed(lib["S1"]));
    EXPECT_TRUE(listed(lib["S2"]));
    EXPECT_EQ(col().Count(), std::int32_t(lib.all.size()) - 1);
    EXPECT_EQ(Describe(main), u"F{A S1} A BT1 K2 T D BT2 bg"_s);
    ExpectNothingNamesRemoved(lib);
    EXPECT_EQ(history->Count(), count + 1);
    window.mnuUndoRedo(0)->trigger();
    EXPECT_EQ(Describe(*window.Project().colMainLayer()), before);
}

// One step per changed timeline, however many of the removed symbols it showed: one undo brings
// back every layer the command took from the edited main timeline.
TEST_F(SymbolRemovalTest, RecordsEachChangedTimelineOnce) {
    window.blUndoRedoSprite = true;
    const Library lib = BuildLibrary();
    const QString main = Describe(*window.Project().colMainLayer());
    const auto history = window.m_cUndoRedo();
    const std::int32_t count = history->Count();
    // S1 shows A, B and K2, all of which go; a sprite never edited starts its history then.
    const auto s1 = SymbolReferences::History(*lib["S1"]);
    const std::int32_t s1Count = s1 ? s1->Count() : 1;
    Select(RowOf(lib["A"]), RowOf(lib["B"]));
    prompt.QueueAnswer(prompt::Answer::Yes);
    Run("mnuRemoveSymbolItem");
    ExpectAsked(lib, "A B BT1 BT2 K2", "BT1 BT2 K2");
    ASSERT_EQ(Describe(*window.Project().colMainLayer()), u"F{S1} T S3 D bg"_s);
    EXPECT_EQ(history->Count(), count + 1);
    ASSERT_NE(SymbolReferences::History(*lib["S1"]), nullptr);
    EXPECT_EQ(SymbolReferences::History(*lib["S1"])->Count(), s1Count + 1);
    window.mnuUndoRedo(0)->trigger();
    EXPECT_EQ(Describe(*window.Project().colMainLayer()), main);
}

// A removal that would take a button on no layer with the up state the user selected asks
// first, since undo could not bring that button back: No removes nothing, Yes removes the
// selection and the button, clears the other references and keeps the rest.
TEST_F(SymbolRemovalTest, AsksBeforeTakingAButtonOnNoLayer) {
    for (const bool perSprite : {false, true}) {
        window.blUndoRedoSprite = perSprite;
        Library lib = BuildLibrary();
        // BT3 shows C when up, and no layer shows BT3.
        ProjectContent content;
        auto BT3 = mp::Button(content, lib["C"]);
        BT3->ObjectName(u"BT3"_s);
        BT3->ID(40);
        col().Add(BT3);
        lib.at["BT3"] = BT3;
        lib.all.push_back(BT3);
        list->RefreshSymbolGrid();
        window.Project().ResetUndoHistoryCount();
        const QString names = Names(lib.all);
        const QString main = Describe(*window.Project().colMainLayer());
        const QString s2 = Describe(mp::LayersOf(lib["S2"]));
        const std::int32_t steps = window.m_cUndoRedo()->Count();

        Select(RowOf(lib["C"]), RowOf(lib["C"]));
        prompt.QueueAnswer(prompt::Answer::No);
        Run("mnuRemoveSymbolItem");
        ASSERT_NO_FATAL_FAILURE(ExpectAsked(lib, "C BT3", "BT3"));
        EXPECT_EQ(prompt.messages.front().defaultButton, 2) << "No unless the user says Yes";
        std::vector<Symbol> kept;
        for (const auto& s : lib.all)
            if (listed(s))
                kept.push_back(s);
        EXPECT_EQ(Names(kept), names) << "No removes nothing";
        EXPECT_EQ(Describe(*window.Project().colMainLayer()), main);
        EXPECT_EQ(Describe(mp::LayersOf(lib["S2"])), s2);
        EXPECT_EQ(mp::PropertyOf<clsPropertyButton>(lib["BT2"]).DownSymbol(), lib["C"]);
        EXPECT_EQ(mp::PropertyOf<clsPropertyKoma>(lib["K1"]).colKomas()->Count(), 2);
        EXPECT_EQ(window.m_cUndoRedo()->Count(), steps);
        EXPECT_FALSE(window.Project().IsProjectModified());

        prompt.messages.clear();
        Select(RowOf(lib["C"]), RowOf(lib["C"]));
        prompt.QueueAnswer(prompt::Answer::Yes);
        Run("mnuRemoveSymbolItem");
        ExpectAsked(lib, "C BT3", "BT3");
        EXPECT_FALSE(listed(lib["C"]));
        EXPECT_FALSE(listed(lib["BT3"]));
        EXPECT_TRUE(listed(lib["BT2"])) << "its down state only goes";
        EXPECT_EQ(mp::PropertyOf<clsPropertyButton>(lib["BT2"]).DownSymbol(), nullptr);
        EXPECT_EQ(mp::PropertyOf<clsPropertyKoma>(lib["K1"]).colKomas()->Count(), 1);
        EXPECT_EQ(Describe(mp::LayersOf(lib["S2"])), u"BT1"_s);
        ExpectNothingNamesRemoved(lib);
        prompt.messages.clear();
    }
}

namespace {

// The window's side of the commands, with the n-th record of a timeline other than the edited
// one failing as a history that cannot take a snapshot does.
class FailingRecord : public SymbolCommandServices {
public:
    FailingRecord(std::unique_ptr<SymbolCommandServices> window, int failing)
        : window_(std::move(window)), failing_(failing) {}

    std::shared_ptr<LayerCollection> ColEditLayer() override { return window_->ColEditLayer(); }
    std::shared_ptr<clsLayer> EditLayer() override { return window_->EditLayer(); }
    std::shared_ptr<clsUndoRedo> m_cUndoRedo() override { return window_->m_cUndoRedo(); }
    void AddUndoRedoData2(std::shared_ptr<clsUndoRedo>& history,
                          const std::shared_ptr<LayerCollection>& layers,
                          const std::shared_ptr<clsSymbolData>& sprite,
                          std::int32_t stage) override {
        if (++records_ == failing_)
            throw vb::VbError::standard(vb::err::OutOfMemory, u"clsUndoRedo"_s);
        window_->AddUndoRedoData2(history, layers, sprite, stage);
    }
    void
    RemoveSymbolsFromLayerClip(const std::function<bool(const clsSymbolData&)>& removed) override {
        window_->RemoveSymbolsFromLayerClip(removed);
    }
    void SelectLayers(std::int32_t row, std::int32_t key, std::int32_t count) override {
        window_->SelectLayers(row, key, count);
    }
    void ShowEditFrame() override { window_->ShowEditFrame(); }
    void SetCanvasSize(std::int32_t width, std::int32_t height) override {
        window_->SetCanvasSize(width, height);
    }
    void ShowEditSWFBitmap(std::int32_t frame) override { window_->ShowEditSWFBitmap(frame); }
    void lblEditName(const QString& caption) override { window_->lblEditName(caption); }

private:
    std::unique_ptr<SymbolCommandServices> window_;
    int failing_;
    int records_ = 0;
};

struct FailureCase {
    const char* what;
    const char* first;
    const char* last;
    const char* edited; // "" the main timeline, else a sprite's name
    int failing;        // the record that fails
    const char* removed;
    const char* asked;
    const char* main;
};

const FailureCase kFailures[] = {
    // C is shown only by S2, whose record is the first: nothing is recorded at all.
    {"nothing recorded", "C", "C", "", 1, "C", "", "F{A S1} A BT1 K2 T S3 D BT2 bg"},
    // The edited main timeline is recorded, S1 half-way, S2 and S3 not.
    {"a record after the first", "A", "B", "", 2, "A B BT1 BT2 K2", "BT1 BT2 K2", "F{S1} T S3 D bg"},
    // While a sprite is edited, the main timeline's record fails in one history.
    {"the main timeline unrecorded", "A", "A", "S2", 1, "A BT2", "BT2", "F{S1} BT1 K2 T S3 D bg"},
};

} // namespace

class SymbolRemovalFailure : public RemovalFixture,
                             public ::testing::WithParamInterface<std::tuple<FailureCase, bool>> {};

// A record failing half-way: the error box tells it; the symbols are gone from the list and
// nothing names them, the grid follows the list, the project saves and reads back and counts as
// modified.
TEST_P(SymbolRemovalFailure, LeavesAConsistentProjectAndShowsTheError) {
    const auto& [c, perSprite] = GetParam();
    window.blUndoRedoSprite = perSprite;
    const Library lib = BuildLibrary();
    window.Project().ResetUndoHistoryCount();
    if (*c.edited)
        window.ChangeSprite(lib[c.edited]->Index());
    ASSERT_FALSE(window.Project().IsProjectModified());
    SymbolCommands commands(
        *list, window.Edit(), window.SymbolServices(),
        std::make_unique<FailingRecord>(MakeSymbolCommandServices(window), c.failing));
    Select(RowOf(lib[c.first]), RowOf(lib[c.last]));
    if (*c.asked)
        prompt.QueueAnswer(prompt::Answer::Yes);
    commands.mnuRemoveSymbolItem_Click();

    // The question, when there is one, then the error box.
    const std::size_t boxes = *c.asked ? 2u : 1u;
    ASSERT_EQ(prompt.messages.size(), boxes) << prompt.Texts().join(u'|').toStdString();
    EXPECT_TRUE(prompt.Texts().back().contains(u"mnuRemoveSymbolItem_Click"_s));
    EXPECT_TRUE(prompt.Texts().back().contains(vb::standardDescription(vb::err::OutOfMemory)));
    prompt.messages.pop_back();
    ExpectAsked(lib, c.removed, c.asked);
    std::vector<Symbol> removed;
    for (const auto& s : lib.all)
        if (!listed(s))
            removed.push_back(s);
    EXPECT_EQ(Names(removed), QString::fromUtf8(c.removed));
    EXPECT_EQ(Describe(*window.Project().colMainLayer()), QString::fromUtf8(c.main));
    ExpectNothingNamesRemoved(lib);
    // Every row shows its symbol's new position; the collapsed folder hides its two members.
    QStringList rows;
    const std::int32_t fd = lib["FD"]->Index();
    for (std::int32_t p = 1; p <= col().Count(); ++p)
        if (p <= fd || p > fd + 2)
            rows << QString::number(p);
    EXPECT_EQ(Column(0), rows.join(u'|'));
    EXPECT_TRUE(window.Project().IsProjectModified());
    prompt.messages.clear();
    ASSERT_NO_FATAL_FAILURE(ExpectSavesAndReadsBack());
}

INSTANTIATE_TEST_SUITE_P(BothUndoModes, SymbolRemovalFailure,
                         ::testing::Combine(::testing::ValuesIn(kFailures), ::testing::Bool()),
                         CaseName<FailureCase>);
