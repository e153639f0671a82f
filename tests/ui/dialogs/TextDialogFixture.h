#pragma once

// Text symbols, a vector path and a preview folder for the text dialog's tests.
#include "core/mdlMain.h"
#include "import/vector/VectorKind.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertyText.h"
#include "swf/mdlSWFTag.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempDir.h"
#include "tests/support/VectorSquares.h"
#include "tests/ui/dialogs/DialogTarget.h"
#include "tests/ui/dialogs/SymbolDialogRun.h"
#include "tests/ui/widgets/TestApp.h"
#include "ui/dialogs/SymbolPropertyDialog.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace textdialog {

// An installed font with outlines (the stand-in of a Windows face name).
inline QString InstalledFont() {
    return QStringLiteral("ＭＳ ゴシック");
}

class TextDialogTest : public ::testing::Test, protected WithApplication {
protected:
    void SetUp() override {
        // Vector symbols (the paths) are registered once for the process.
        static QTemporaryDir previews;
        static const bool registered = (RegisterVectorKind(previews.path()), true);
        (void)registered;
        if (mdlMain::FontNameList.isEmpty())
            mdlMain::BuildFontList();
        ASSERT_TRUE(mdlMain::FontNameList.contains(InstalledFont()));
        target.folder = dir.path();
        // Positions 1 text A, 2 vector (the path), 3 text B, 4 vector, 5 text C.
        A = text(QStringLiteral("Ab"));
        path = modelproject::Squares(project, 1, 2000);
        B = text(QStringLiteral("Ab"));
        modelproject::Squares(project, 2, 200);
        C = text(QStringLiteral("Ab"));
    }
    void TearDown() override { mdlSWFTag::CurrentSWFVersion = version; }

    // A static text in the installed font, 20 pixels, black, auto-sized.
    std::shared_ptr<clsSymbolData> text(const QString& initial) {
        auto symbol = modelproject::NewSymbol(SymbolType::Text, &project);
        auto& p = symboldialogs::PropertyOf<clsPropertyText>(symbol);
        p.InitialText(initial);
        p.FontName(InstalledFont());
        p.FontSize(20);
        p.blAutoSize(true);
        p.FitShapeScaleX(1);
        p.FitShapeScaleY(1);
        p.blFitAngle(true);
        return symbol;
    }
    static clsPropertyText& P(const std::shared_ptr<clsSymbolData>& symbol) {
        return symboldialogs::PropertyOf<clsPropertyText>(symbol);
    }

    std::int32_t version = mdlSWFTag::CurrentSWFVersion;
    ScriptedPrompt prompt;
    TempDir dir;
    symboldialogs::FolderTarget target;
    ProjectContent project;
    std::shared_ptr<clsSymbolData> A, B, C, path;
};

} // namespace textdialog
