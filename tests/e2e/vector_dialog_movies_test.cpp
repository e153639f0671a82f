// The vector image dialog's morph preview as independent tools read it: yaswfp parses the movie
// as one morph over the MorphFrames frames, and the browser player plays it.
#include "E2E.h"
#include "core/StoredPath.h"
#include "import/vector/clsPropertyVector.h"
#include "model/settings/mdlMainSettings.h"
#include "model/symbols/PropertyFactory.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsSymbolData.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TempDir.h"
#include "ui/dialogs/frmPropertyVector.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Keeps the preview window's movie.
class KeepingTarget : public SymbolDialogTarget {
public:
    explicit KeepingTarget(QString folder) : folder_(std::move(folder)) {}
    QString PreviewFolder() const override { return folder_; }
    std::int32_t CanvasBackgroundColor() const override { return 0xFFFFFF; }
    void blShowModal(bool) override {}
    // Removes any earlier copy first, because QFile::copy does not overwrite an existing file; the
    // copy keeps the movie for the checks after the dialog returns.
    void PreView(QWidget*, const QString& path, QSize) override {
        kept = e2e::MoviePath(QStringLiteral("morph_preview.swf"));
        QFile::remove(kept);
        QFile::copy(path, kept);
    }
    QString kept;

private:
    QString folder_;
};

} // namespace

TEST(VectorDialogMovies, TheMorphPreviewIsOneMorphOverTheMorphFrames) {
    E2E_REQUIRE_TOOLS();
    // Vector symbols made in this scope get a clsPropertyVector as property data, which the
    // dynamic_cast below relies on.
    PropertyFactory::ScopedKind vectors{SymbolType::Vector,
                                        [] { return std::make_shared<clsPropertyVector>(); }};
    ScriptedPrompt prompt;
    TempDir dir;
    // Each SVG is 100 x 50 px with a 40-px-wide red rectangle at `x`: the start at 0 and the end
    // at 60, so both still fit the width (60 + 40 = 100).
    const auto write = [&dir](const char* name, int x) {
        const QString path = dir.file(QString::fromLatin1(name));
        EXPECT_TRUE(fixtures::WriteFile(
            path, QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" "
                                 "height=\"50\"><rect x=\"%1\" width=\"40\" height=\"50\" "
                                 "fill=\"#ff0000\"/></svg>")
                      .arg(x)
                      .toUtf8()));
        return path;
    };
    SymbolPropertyDialog::SymbolCollection symbols;
    for (const auto& [name, x] : {std::pair{"start.svg", 0}, std::pair{"end.svg", 60}}) {
        auto symbol = std::make_shared<clsSymbolData>();
        symbol->eType(SymbolType::Vector);
        symbol->FilePathName(StoredPath::FromNative(write(name, x)));
        ASSERT_TRUE(dynamic_cast<clsPropertyVector&>(*symbol->PropertyData())
                        .LoadImage(symbol->FilePathName()));
        symbols.Add(symbol);
        // Index and ID follow the count after Add, so start.svg gets 1 and end.svg gets 2.
        symbol->Index(symbols.Count());
        symbol->ID(symbols.Count());
    }
    KeepingTarget target(dir.path());
    frmPropertyVector dialog;
    dialog.Target(&target);
    dialog.MorphFPS(24);
    dialog.Index(1);
    dialog.colSymbol(symbols);
    // The dialog edits the start symbol, the one at index 1 of the collection.
    dialog.SymbolData(symbols.Item(1));
    dialog.chkMorph->click();
    dialog.cboMorphID->setCurrentIndex(0);
    // The morph check must pass before the preview; the label must show the dialog's success text
    // exactly.
    dialog.cmdMorphCheck->click();
    ASSERT_EQ(dialog.lblMorphCheck->text(), QStringLiteral("モーフィング可能"));
    dialog.cmdMorphPreview->click();
    // An empty path means the dialog never called PreView on the target.
    ASSERT_FALSE(target.kept.isEmpty());

    const e2e::Parsed parsed = e2e::Parse(target.kept);
    ASSERT_TRUE(parsed.ok) << parsed.error.toStdString();
    // The movie must span exactly the configured number of morph frames, one frame per step.
    EXPECT_EQ(parsed.frames, mdlMain::GetMorphFrames());
    EXPECT_EQ(parsed.tags.count(QStringLiteral("DefineMorphShape")), 1);
    // The stage is measured in twips, at 20 per pixel: 100 x 50 px gives 2000 x 1000.
    EXPECT_EQ(parsed.stage, QSize(2000, 1000));
    const e2e::Played played = e2e::Play(target.kept);
    EXPECT_TRUE(played.ok) << played.error.toStdString();
    EXPECT_TRUE(played.errors.isEmpty()) << played.errors.join('\n').toStdString();
}
