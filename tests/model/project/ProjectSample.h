#pragma once

#include "core/ProjectFileVersion.h"
#include "core/StoredPath.h"
#include "core/clsCSV.h"
#include "model/elements/clsLayerObjElement.h"
#include "model/project/ProjectContent.h"
#include "model/project/ProjectWriter.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertyKoma.h"
#include "model/symbols/clsPropertyMovieEmp.h"
#include "model/symbols/clsPropertySymbolFolder.h"
#include "model/symbols/clsPropertyText.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerFolder.h"
#include "model/timeline/clsLayerObject.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

// A new symbol of `type` with `id`, appended to the project's list with its index.
inline std::shared_ptr<clsSymbolData> AddSymbol(ProjectContent& c, std::int32_t type,
                                                std::int32_t id) {
    auto s = std::make_shared<clsSymbolData>();
    s->eType(type);
    s->ID(id);
    c.colSymbol.Add(s);
    s->Index(c.colSymbol.Count());
    return s;
}

#ifdef QUILLO_FIXTURES_DIR
// The stored (Windows-form) path of a project file of tests/fixtures/projects.
inline QString FixtureProject(const char* file) {
    return StoredPath::FromNative(QStringLiteral(QUILLO_FIXTURES_DIR "/projects/") +
                                  QString::fromUtf8(file));
}
#endif

// Tests that write project files into a temporary folder; the file version the reader sets is
// restored afterwards.
class ProjectFileTest : public ::testing::Test {
protected:
    void TearDown() override { ProjectFileVersion = savedVersion_; }

    QString stored(const QString& name) const { return StoredPath::FromNative(dir.file(name)); }

    bool save(const ProjectContent& c, const QString& name) {
        std::int32_t number = 0;
        QString description;
        return ProjectWriter::SaveProject(c, stored(name), number, description);
    }
    // Writes the rows of `c` as they stand, without the writer's check of the references: a
    // file as a damaged copy or another program may leave it.
    bool saveAsItStands(const ProjectContent& c, const QString& name) {
        clsCSV csv;
        ProjectWriter::WriteTable(csv, c, QString());
        return csv.SaveToFile(dir.file(name));
    }

    ScriptedPrompt prompt;
    TempDir dir;

private:
    std::int32_t savedVersion_ = ProjectFileVersion;
};

// A project of every kind that needs no media file: a folder holding a text (fitted to nothing)
// and an empty video, a frame-by-frame animation of the two, one without frames, and a main
// timeline of background, label, action and a layer folder holding the text. The folder keeps
// the ID -1 a new symbol folder has, the ID of the background layer rows.
inline ProjectContent sampleProject() {
    ProjectContent c;
    c.MainWidth = 320;
    c.MainHeight = 240;
    c.FrameRate = 29.97F;
    c.SWFVersion = 6;
    const auto add = [&c](std::int32_t type, std::int32_t id) { return AddSymbol(c, type, id); };
    const auto folder = add(SymbolType::SymbolFolder, -1);
    auto& folderData = dynamic_cast<clsPropertySymbolFolder&>(*folder->PropertyData());
    folderData.FolderName(QStringLiteral("素材"));
    folderData.LayerCount(2);
    const auto text = add(SymbolType::Text, 2);
    auto& textData = dynamic_cast<clsPropertyText&>(*text->PropertyData());
    textData.FontName(QStringLiteral("_sans"));
    textData.InitialText(QStringLiteral("こんにちは, \"world\""));
    const auto video = add(SymbolType::MovieEmpty, 3);
    dynamic_cast<clsPropertyMovieEmp&>(*video->PropertyData()).Width(64);
    const auto koma = add(SymbolType::Koma, 4);
    auto pictures = std::make_shared<clsPropertyKoma::Pictures>();
    pictures->Add(text);
    pictures->Add(video);
    dynamic_cast<clsPropertyKoma&>(*koma->PropertyData()).colKomas(pictures);
    add(SymbolType::Koma, 5);

    const auto layerOf = [&c](std::shared_ptr<clsSymbolData> symbol) {
        auto layer = std::make_shared<clsLayer>();
        layer->SymbolData(symbol);
        layer->Add(1, nullptr);
        c.colMainLayer->Add(layer);
        return layer;
    };
    const auto builtIn = [](std::int32_t type) {
        auto s = std::make_shared<clsSymbolData>();
        s->eType(type);
        return s;
    };
    layerOf(builtIn(SymbolType::Background))->Object(1)->blFixed(true);
    layerOf(builtIn(SymbolType::FrameLabel));
    layerOf(builtIn(SymbolType::FrameAction));
    const auto folderLayer = layerOf(builtIn(SymbolType::LayerFolder));
    dynamic_cast<clsLayerFolder&>(*folderLayer->Object(1)->Object()).LayerCount(1);
    const auto textLayer = layerOf(text);
    textLayer->LayerName(QStringLiteral("文字"));
    textLayer->Object(1)->endFrame(10);
    auto* element = dynamic_cast<clsLayerObjElement*>(textLayer->Object(1)->Object().get());
    if (element)
        element->SkewX(15.5F);
    return c;
}
