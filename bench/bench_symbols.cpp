// The symbol list: rebuilding and painting the grid, sorting and gathering folders, on a library of
// every kind with long text names and nested, partly collapsed folders; removing a folder of
// symbols that the main timeline shows. Text names are cut with the panel's own measure, whose
// advance of each character is taken once per run (in the untimed first listing).
#include "bench/Measure.h"
#include "model/project/clsProject.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertyLinkSymbol.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsPropertySymbolFolder.h"
#include "model/symbols/clsPropertyText.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsUndoRedo.h"
#include "ui/main/EditState.h"
#include "ui/main/SymbolCommandServices.h"
#include "ui/main/SymbolListServices.h"
#include "ui/main/symbols/SymbolCommands.h"
#include "ui/main/symbols/SymbolList.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/clsFlexGrid.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>

#include <memory>
#include <string>

namespace {

// Stands in for the list's window: Project and blShowModal hand back the two fields below, and
// every other hook either does nothing or returns null or false.
class Services : public SymbolListServices {
public:
    clsProject& Project() override { return project; }
    void SetLayers(std::int32_t, std::int32_t&, std::int32_t&) override {}
    void AddUndoRedoData(std::int32_t, const QString&) override {}
    bool blUndoRedoSprite() const override { return false; }
    void DispLayers() override {}
    prompt::ModalFlag& blShowModal() override { return modal; }
    SymbolPropertyDialogs* PropertyDialogs() override { return nullptr; }
    std::shared_ptr<clsFontAdmin> inFontAdmin() override { return nullptr; }
    ToolTipWindow* hToolTip() override { return nullptr; }
    void ShowSoundPlay(const SoundPlay&) override {}

    clsProject project;
    prompt::ModalFlag modal;
};

// Ten kinds, indexed by made % 10 in fill and by i % 10 in Remove, so a run of ten symbols takes
// each entry at most once.
const std::int32_t kKinds[] = {SymbolType::Bitmap, SymbolType::Sound, SymbolType::Vector,
                               SymbolType::Sprite, SymbolType::Movie, SymbolType::MovieEmpty,
                               SymbolType::Button, SymbolType::Koma,  SymbolType::LinkSymbol,
                               SymbolType::Text};

// `n` symbols: blocks of three nested folders (every fourth top folder collapsed) holding ten
// symbols a level, 300 folders per 5,000 symbols, the rest loose; a fifth of them texts with
// long texts.
void fill(vb::List<std::shared_ptr<clsSymbolData>>& list, std::int32_t n) {
    // Counts folders as well as symbols. It drives each symbol's kind, ID and name, and it ends
    // the loose-symbol loop once the list holds n entries.
    std::int32_t made = 0;
    const auto symbol = [&](const std::shared_ptr<clsSymbolData>& parent) {
        auto s = std::make_shared<clsSymbolData>();
        const std::int32_t k = made % 10;
        // Every other kind as often, texts twice as often: a fifth.
        s->eType(k == 9 || k == 4 ? SymbolType::Text : kKinds[std::size_t(k)]);
        // Scatters IDs over 1..n so an ID sort has work to do. For n = 5000 and made = 1, 7919 %
        // 5000 + 1 gives 2920. At n = 80000, made * 7919 stays below 2^31.
        s->ID((made * 7919) % n + 1);
        // The property object depends on the eType set just above, so the casts must come after
        // it. Only texts get a long text, and only sprites get a name.
        if (auto* text = dynamic_cast<clsPropertyText*>(s->PropertyData().get()))
            text->InitialText(QStringLiteral("とても長いテキストの表示名です。") +
                              QString::number(made) + QStringLiteral("番目の行、さらに続きます。"));
        if (auto* sprite = dynamic_cast<clsPropertySprite*>(s->PropertyData().get()))
            sprite->SpriteName(QStringLiteral("スプライト") + QString::number(made));
        // Loose symbols get a null parent.
        s->ParentFolder(parent);
        list.Add(s);
        ++made;
    };
    // members is the folder's LayerCount. It counts every descendant, folders included: inner has
    // 10, middle has 10 + 1 + 10 = 21, and top has 10 + 1 + 21 = 32, matching the calls below.
    const auto folder = [&](const std::shared_ptr<clsSymbolData>& parent, std::int32_t members,
                            bool expand) {
        auto f = std::make_shared<clsSymbolData>();
        f->eType(SymbolType::SymbolFolder);
        auto* p = dynamic_cast<clsPropertySymbolFolder*>(f->PropertyData().get());
        p->FolderName(QStringLiteral("フォルダ") + QString::number(made));
        p->LayerCount(members);
        p->Expand(expand);
        f->ParentFolder(parent);
        list.Add(f);
        ++made;
        return f;
    };
    // Each block adds 33 entries. For n = 5000 that is 100 blocks, giving 300 folders and 3300
    // entries, which leaves 1700 loose symbols. For n = 0 nothing is made.
    const std::int32_t blocks = n * 100 / 5000;
    for (std::int32_t b = 0; b < blocks; ++b) {
        // Top folders of blocks 0, 4, 8, … start collapsed, and inner folders of blocks 0, 3, 6, …
        // also start collapsed.
        const auto top = folder(nullptr, 32, b % 4 != 0);
        for (int i = 0; i < 10; ++i)
            symbol(top);
        const auto middle = folder(top, 21, true);
        for (int i = 0; i < 10; ++i)
            symbol(middle);
        const auto inner = folder(middle, 10, b % 3 != 0);
        for (int i = 0; i < 10; ++i)
            symbol(inner);
    }
    while (made < n)
        symbol(nullptr);
}

// list is declared after grid and services, so it is destroyed before the objects it was given.
// The scroll bar is a child of box, which deletes it.
struct Pane {
    PictureBox box;
    QScrollBar* vsc = new QScrollBar(Qt::Vertical, &box);
    clsFlexGrid grid;
    Services services;
    std::unique_ptr<SymbolList> list;
    // The painting target for paint, the size of the box.
    QImage screen{300, 600, QImage::Format_RGB32};

    explicit Pane(std::int32_t n) {
        box.resize(300, 600);
        grid.AddColItem(QStringLiteral("INDEX"), 0, 0);
        grid.AddColItem(QStringLiteral("ID"), 32, 2);
        grid.AddColItem(QStringLiteral("種別"), 51, 2);
        grid.AddColItem(QStringLiteral("<ICON>"), 0, 0);
        grid.AddColItem(QStringLiteral("<ROOT>"), 0, 0);
        grid.AddColItem(QStringLiteral("<SHFT>"), 0, 0);
        grid.AddColItem(QStringLiteral("名称"), -1, 0);
        grid.VScrollBar(vsc);
        grid.PictureBox(&box);
        QImage icon(13, 13, QImage::Format_RGB32);
        icon.fill(Qt::darkYellow);
        // Fifteen copies of one 13 × 13 picture, so every icon index draws the same image.
        grid.IconTbl(std::vector<QImage>(15, icon));
        // The list gets empty controls, its own EditState and the services by reference, then the
        // grid. The library is filled only after that.
        list = std::make_unique<SymbolList>(SymbolList::Controls{}, std::make_shared<EditState>(),
                                            services);
        list->Grid(&grid);
        fill(services.project.colSymbol(), n);
    }
    // Renders the box into the offscreen image, so painting is timed along with the rebuild.
    void paint() {
        QPainter painter(&screen);
        box.render(&painter);
    }
    // The floor: the box's picture filled once.
    void floor() { box.Image().fill(Qt::white); }
};

// One untimed warm-up run, then a run measured for peak memory, then the timed loop pairing the
// operation with the floor.
template <typename Op>
void run(benchmark::State& state, Pane& pane, Op&& op, const std::string& row) {
    op(); // the first run makes the fonts and caches
    const std::int64_t peak = measure::PeakMemoryOf([&] { op(); });
    measure::Paired pair;
    for (auto _ : state)
        state.SetIterationTime(pair.Add(op, [&] { pane.floor(); }).wall);
    pair.Report(state, "x_fill");
    state.counters["peak_MB"] = double(peak) / (1024.0 * 1024.0);
    // The note's scale is symbols / 5000: 1, 4 or 16 for the three registered sizes.
    measure::Note::Of().Put(row, state.range(0) / 5000, pair, double(peak));
}

void Refresh(benchmark::State& state) {
    Pane pane(std::int32_t(state.range(0)));
    run(
        state, pane,
        [&] {
            pane.list->RefreshSymbolGrid();
            pane.paint();
        },
        "RefreshSymbolGrid and one paint, by symbols/5000 (target 16 ms at 1; reference: filling "
        "the box)");
}

void Sort(benchmark::State& state) {
    Pane pane(std::int32_t(state.range(0)));
    // The grid is listed once before the first sort, outside the timing.
    pane.list->RefreshSymbolGrid();
    std::int32_t turn = 0;
    // Selects which handler runs and its label: 0 is ID, 1 is kind and 2 is folder gathering.
    const auto which = state.range(1);
    const char* names[] = {"ID sort", "kind sort", "folder gathering"};
    run(
        state, pane,
        [&] {
            // Ascending and descending in turns, so each run has work to do.
            const std::int32_t item = turn++ % 2;
            if (which == 0)
                pane.list->mnuSortSymbolID_Click(item);
            else if (which == 1)
                pane.list->mnuSortSymbolType_Click(item);
            else
                pane.list->mnuSortSymbolFolder_Click(item);
        },
        std::string(names[which]) +
            " with the rebuild, by symbols/5000 (target 50 ms at 1; reference: filling the box)");
}

// The window's side of the removal: the main timeline edited, one history, no canvas.
class CommandServices : public SymbolCommandServices {
public:
    explicit CommandServices(clsProject& project) : project_(project) {}
    // Removal edits the project's main layers, with no separate edit layer and the project's main
    // history.
    std::shared_ptr<LayerCollection> ColEditLayer() override { return project_.colMainLayer(); }
    std::shared_ptr<clsLayer> EditLayer() override { return nullptr; }
    std::shared_ptr<clsUndoRedo> m_cUndoRedo() override { return project_.inMainUndoRedo(); }
    void AddUndoRedoData2(std::shared_ptr<clsUndoRedo>& history,
                          const std::shared_ptr<LayerCollection>& layers,
                          const std::shared_ptr<clsSymbolData>& sprite,
                          std::int32_t stage) override {
        clsUndoRedoData state;
        state.ColEditLayer(layers);
        state.inSprite(sprite);
        // history is taken by reference, so the history created here on null is the one the caller
        // keeps.
        if (!history)
            history = std::make_shared<clsUndoRedo>();
        clsProject::AddUndoRedoData(*history, stage, QString(), state);
    }
    void RemoveSymbolsFromLayerClip(const std::function<bool(const clsSymbolData&)>&) override {}
    void SelectLayers(std::int32_t, std::int32_t, std::int32_t) override {}
    void ShowEditFrame() override {}
    void SetCanvasSize(std::int32_t, std::int32_t) override {}
    void ShowEditSWFBitmap(std::int32_t) override {}
    void lblEditName(const QString&) override {}

private:
    clsProject& project_;
};

// Removing a folder of n/5 symbols, the first in the list, from a library of n symbols whose main
// timeline has n/25 layers, each showing one of the folder's symbols; the reference is the
// rebuild of the grid that ends the removal, timed on the list before it.
void Remove(benchmark::State& state) {
    const auto n = std::int32_t(state.range(0));
    // With 0, fill adds nothing; setup builds the library itself before each use.
    Pane pane(0);
    auto commands =
        std::make_shared<SymbolCommands>(*pane.list, std::make_shared<EditState>(), pane.services,
                                         std::make_unique<CommandServices>(pane.services.project));
    // Rebuilds everything the removal changes: the library, the main layers, the history's first
    // state and the grid with its selection.
    const auto setup = [&] {
        auto& list = pane.services.project.colSymbol();
        list.Clear();
        auto folder = std::make_shared<clsSymbolData>();
        folder->eType(SymbolType::SymbolFolder);
        // The folder's member count is set through the base property object, with no cast.
        folder->PropertyData()->LayerCount(n / 5);
        list.Add(folder);
        // The folder's members: every kind but folders, in turns.
        for (std::int32_t i = 0; i < n / 5; ++i) {
            auto s = std::make_shared<clsSymbolData>();
            s->eType(kKinds[std::size_t(i % 10)]);
            s->ID(i + 1);
            s->ParentFolder(folder);
            list.Add(s);
        }
        vb::List<std::shared_ptr<clsSymbolData>> rest;
        // For n = 5000 this fills 3999 more, so 1 + 1000 + 3999 gives n entries. These IDs span
        // 1..3999 and overlap the members' 1..1000.
        fill(rest, n - 1 - n / 5);
        for (const auto& s : rest)
            list.Add(s);
        auto main = std::make_shared<SymbolCommands::LayerCollection>();
        for (std::int32_t k = 0; k < n / 25; ++k) {
            auto layer = std::make_shared<clsLayer>();
            // Every fifth entry after the folder. For n = 5000 that is 200 layers, the last on
            // Item(997), always inside the folder's 1000 members.
            layer->SymbolData(list.Item(2 + k * 5));
            layer->Add(1, nullptr);
            main->Add(layer);
        }
        pane.services.project.colMainLayer(main);
        // The history starts with the main layers as stage 0, before any removal is recorded.
        clsUndoRedoData start;
        start.ColEditLayer(main);
        clsProject::AddUndoRedoData(*pane.services.project.inMainUndoRedo(), 0, QString(), start);
        pane.list->RefreshSymbolGrid();
        // Row and RowSel set the grid's current selection to row 0 before the removal runs.
        pane.grid.Row(0);
        pane.grid.RowSel(0);
    };
    const auto remove = [&] { commands->mnuRemoveSymbolItem_Click(); };
    const auto reference = [&] { pane.list->RefreshSymbolGrid(); };
    setup();
    // Peak memory of one removal, taken on the library just built.
    const std::int64_t peak = measure::PeakMemoryOf(remove);
    measure::Paired pair;
    for (auto _ : state) {
        // The removal is timed first. A second setup then restores the full library, so the
        // reference rebuilds the list as it was before the removal.
        setup();
        measure::Times op = measure::TimesOf(remove);
        setup();
        pair.AddReference(measure::TimesOf(reference));
        pair.AddOperation(op);
        state.SetIterationTime(op.wall);
        // This runs after the second setup, so it checks the setup's count, not the removal's.
        if (pane.services.project.colSymbol().Count() != n)
            state.SkipWithError("setup");
    }
    pair.Report(state, "x_refresh");
    state.counters["peak_MB"] = double(peak) / (1024.0 * 1024.0);
    measure::Note::Of().Put("removing a folder of symbols/5 shown by symbols/25 main layers, by "
                            "symbols/5000 (reference: RefreshSymbolGrid of the list before)",
                            n / 5000, pair, double(peak));
}

} // namespace

BENCHMARK(Remove)->Arg(5000)->Arg(20000)->Arg(80000)->ArgName("symbols")->UseManualTime()->Unit(
    benchmark::kMillisecond);
BENCHMARK(Refresh)->Arg(5000)->Arg(20000)->Arg(80000)->ArgName("symbols")->UseManualTime()->Unit(
    benchmark::kMillisecond);
// Nine cases: three library sizes, each with all three sorts.
BENCHMARK(Sort)
    ->ArgsProduct({{5000, 20000, 80000}, {0, 1, 2}})
    ->ArgNames({"symbols", "kind"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Falls back to the offscreen platform only when none is set, and keeps one that is already
    // given.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // Installed before any benchmark runs, so every name is measured with the panel's widths.
    clsSymbolData::SetTextMeasure(&SymbolList::PanelTextWidths);
    return measure::RunWithNote(argc, argv);
}
