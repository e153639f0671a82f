/*
 * Fixture for the effect parameter dialog. RecordingTarget plays the main window: it hands the
 * dialog a layer, the symbols, a 320 x 240 canvas and a preview folder, and keeps every preview
 * request as a Shown. EfPrmEditTest installs the authoring parser into EffectParamHook for its
 * lifetime and puts the previous parser back when it ends. WriteTemplate saves a template project
 * under the program folder's effect/<folder>/. open builds a fresh dialog on an element and waits
 * until it is active, and type replaces a box's text and commits it with Return.
 */
#pragma once

// The effect dialog over template files written into a program folder of the test's own, with
// a target that records the previews it is asked to show.
#include "core/StoredPath.h"
#include "generate/mdlSWFAuthoringEffect.h"
#include "model/effects/EffectParamHook.h"
#include "model/effects/clsEffectElement.h"
#include "model/project/ProjectWriter.h"
#include "tests/generate/EffectTemplateSamples.h"
#include "tests/support/FileBytes.h"
#include "tests/support/MovieTags.h"
#include "tests/support/OwnFolders.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/ui/widgets/TestApp.h"
#include "ui/dialogs/frmEfPrmEdit.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace efprmedit {

// One preview request. The bytes and the read movie are taken when the request is made, so a later
// write to the same path does not change what a test sees.
struct Shown {
    QString path;
    std::int32_t width = 0;
    std::int32_t height = 0;
    QByteArray bytes; // the file as the preview window would load it
    movietags::Movie movie;
};

struct RecordingTarget : EfPrmEditTarget {
    std::shared_ptr<clsLayer> layer;
    SymbolCollection symbols;
    std::int32_t width = 320;
    std::int32_t height = 240;
    QString folder;
    std::vector<Shown> shown;
    // The value of each blShowModal call, in call order.
    std::vector<bool> modal;

    std::shared_ptr<clsLayer> EditLayer() const override { return layer; }
    const SymbolCollection& colSymbol() const override { return symbols; }
    std::shared_ptr<clsFontAdmin> inFontAdmin() const override { return nullptr; }
    std::int32_t CanvasWidth() const override { return width; }
    std::int32_t CanvasHeight() const override { return height; }
    float ProjectFrameRate() const override { return 12; }
    std::int32_t BackgroundColor() const override { return 0x336699; }
    QString PreviewFolder() const override { return folder; }
    void ShowPreView(const QString& path, std::int32_t w, std::int32_t h, QWidget*) override {
        shown.push_back({path, w, h, ReadFileBytes(path), movietags::Read(path)});
    }
    void blShowModal(bool value) override { modal.push_back(value); }
};

class EfPrmEditTest : public ::testing::Test, protected WithApplication {
public:
    EfPrmEditTest() {
        previousParser_ = EffectParamHook::Install(&mdlSWFAuthoring::ParseEffectParams);
        target.folder = preview.path();
    }
    // The dialog is destroyed in the body, while the authoring parser is still installed. Left to
    // member destruction, it would go only after the previous parser was back.
    ~EfPrmEditTest() override {
        dialog.reset();
        EffectParamHook::Install(std::move(previousParser_));
    }

    // A template of `folder` (in, out, loop) as the template recipe writes one: a sprite, the
    // author and comment labels and the declarations of its parameters.
    void WriteTemplate(const char* folder, const QString& fileName, const QString& params,
                       const QString& author = QStringLiteral("Quillo"),
                       const QString& comment = QStringLiteral("説明")) {
        TemplateBuilder b;
        const auto letter = b.Sprite(1, QStringLiteral("letter"));
        b.Label(QStringLiteral("author"), author);
        b.Label(QStringLiteral("comment"), comment);
        b.Action(QStringLiteral("param"), params);
        TemplateBuilder::Key(*b.Layer(letter, QStringLiteral("effect")), 1, 5, 0, 0);
        // For example, folder "in" with file name f lands at effect/in/f inside the program
        // folder. The parent folders are made first.
        const QString path = folders.program.file(QStringLiteral("effect/") +
                                                  QLatin1String(folder) + u'/' + fileName);
        QDir().mkpath(QFileInfo(path).path());
        std::int32_t number = 0;
        QString description;
        // ASSERT in a void helper returns from the helper only. The calling test goes on, with the
        // failure and the writer's description recorded.
        ASSERT_TRUE(ProjectWriter::SaveProject(b.content, StoredPath::FromNative(path), number,
                                               description))
            << description.toStdString();
    }
    void WriteTemplate(const char* folder, const QString& fileName, const char* params,
                       const QString& author = QStringLiteral("Quillo"),
                       const QString& comment = QStringLiteral("説明")) {
        WriteTemplate(folder, fileName, QString::fromUtf8(params), author, comment);
    }
    static void WriteFile(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(WriteFileBytes(path, bytes));
    }

    // The dialog bound to `e`, shown and active so that its boxes take the focus.
    frmEfPrmEdit& open(clsEffectElement& e) {
        // Any earlier dialog is destroyed before the new one is made, so at most one is open.
        // EXPECT is used rather than ASSERT because the method returns a reference.
        dialog.reset();
        dialog = std::make_unique<frmEfPrmEdit>(target);
        dialog->inObjText(e);
        dialog->show();
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return *dialog;
    }
    frmEfPrmEdit& open() { return open(element); }

    // Types `text` over the box's text and presses Enter.
    static void type(QLineEdit* box, const QString& text) {
        box->setFocus();
        // Selecting all first makes the typed text replace the box's content instead of adding to
        // it.
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    OwnFolders folders;
    TempDir preview;
    ScriptedPrompt prompt;
    RecordingTarget target;
    clsEffectElement element;
    std::unique_ptr<frmEfPrmEdit> dialog;

private:
    EffectParamHook::Parser previousParser_;
};

} // namespace efprmedit
