/*
 * Sets up SWF generation without a window: the constructor registers vector symbols, installs
 * generation and hands a Services object to ProjectServices, and the destructor sets those install
 * points back to null and restores the global SWF version. A project enters through Open,
 * OpenFixture or Adopt, each of which sets the current SWF version and builds a fresh font
 * administrator with outlines for the project's text symbols. Generate should run only after one
 * of them, as it passes that administrator to MakeSWF.
 */
#include "tests/support/HeadlessGeneration.h"

#include "core/StoredPath.h"
#include "core/StringBuffer.h"
#include "generate/mdlSWFAuthoring.h"
#include "import/image/SymbolBitmap.h"
#include "import/vector/VectorKind.h"
#include "model/effects/EffectParamHook.h"
#include "model/project/ProjectReader.h"
#include "model/settings/mdlMainSettings.h"
#include "model/symbols/SpritePreview.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertyText.h"
#include "model/symbols/clsSymbolData.h"
#include "swf/ActionScriptBridge.h"
#include "swf/AuthoringBridge.h"
#include "swf/TimelineWriter.h"
#include "swf/clsFontAdmin.h"
#include "swf/mdlSWFTag.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace headless {

// Project services for the tests; the font administrator it keeps is the one Generate passes to
// MakeSWF.
class Generation::Services : public ImageProjectServices {
public:
    void NewFontAdmin(bool blSJis) override {
        fonts = std::make_shared<clsFontAdmin>();
        fonts->blSJis(blSJis);
    }
    // Only symbols whose property is a clsPropertyText get outlines; any other kind is left as it
    // is.
    void SetOutLine(clsSymbolData& symbol) override {
        if (const auto* text = dynamic_cast<const clsPropertyText*>(symbol.PropertyData().get()))
            fonts->SetOutLine(*text);
    }
    // Both accessors read and write the process-wide mdlSWFTag::CurrentSWFVersion, which the
    // destructor restores to its value at construction.
    std::int32_t CurrentSWFVersion() const override { return mdlSWFTag::CurrentSWFVersion; }
    void CurrentSWFVersion(std::int32_t value) override { mdlSWFTag::CurrentSWFVersion = value; }

    // Starts with an administrator, so Fonts() is never null before a project is opened.
    std::shared_ptr<clsFontAdmin> fonts = std::make_shared<clsFontAdmin>();
};

Generation::Generation()
    : services_(std::make_unique<Services>()), savedVersion_(mdlSWFTag::CurrentSWFVersion) {
    // Vector symbols are registered for the whole process, their previews in one folder.
    static QTemporaryDir previews;
    RegisterVectorKind(previews.path());
    mdlSWFAuthoring::InstallGeneration();
    ProjectServices::Install(services_.get());
}

Generation::~Generation() {
    ProjectServices::Install(nullptr);
    TimelineWriterBridge::Install(nullptr);
    AuthoringBridge::Install(nullptr);
    ActionScriptBridge::Install(nullptr);
    EffectParamHook::Install(nullptr);
    SpritePreview::Install(nullptr);
    mdlSWFTag::CurrentSWFVersion = savedVersion_;
}

const std::shared_ptr<clsFontAdmin>& Generation::Fonts() const {
    return services_->fonts;
}

bool Generation::Open(const QString& path, ProjectContent& project) {
    if (!ProjectReader::LoadProject(StoredPath::FromNative(path), false, project))
        return false;
    services_->CurrentSWFVersion(project.SWFVersion);
    // blSJis is set only below SWF version 5: version 4 gives true, version 6 gives false.
    services_->NewFontAdmin(project.SWFVersion < 5);
    for (const auto& symbol : project.colSymbol)
        if (symbol && symbol->eType() == SymbolType::Text)
            services_->SetOutLine(*symbol);
    return true;
}

bool Generation::OpenFixture(const QString& path, const QString& folder, ProjectContent& project) {
    const QDir target(folder);
    const QString copy = target.filePath(QFileInfo(path).fileName());
    // QFile::copy does not overwrite, so a copy left by an earlier run is removed first.
    QFile::remove(copy);
    QFile drawing(target.filePath(QStringLiteral("drawing.svg")));
    // Six is the length of "<svg/>"; a short write makes the whole open fail.
    if (!QFile::copy(path, copy) || !drawing.open(QIODevice::WriteOnly) ||
        drawing.write("<svg/>") != 6)
        return false;
    drawing.close();
    return Open(copy, project);
}

void Generation::Adopt(ProjectContent& project) {
    std::int32_t index = 0;
    // Numbers the symbols from 1 in collection order, skipping null entries: {a, null, b} gives a
    // 1 and b 2.
    for (const auto& symbol : project.colSymbol)
        if (symbol)
            symbol->Index(++index);
    services_->CurrentSWFVersion(project.SWFVersion);
    services_->NewFontAdmin(project.SWFVersion < 5);
    for (const auto& symbol : project.colSymbol)
        if (symbol && symbol->eType() == SymbolType::Text)
            services_->SetOutLine(*symbol);
}

QString Generation::Generate(const ProjectContent& project, const QString& path) {
    StringBuffer anchors;
    // The stage goes in twips, 20 to a pixel: a 550x400 project becomes 11000x8000.
    mdlSWFAuthoring::MakeSWF(project.MainWidth * 20, project.MainHeight * 20, project.FrameRate,
                             project.colSymbol, project.colMainLayer, services_->fonts, path,
                             nullptr, mdlMain::GetFlgSWFCompress(), 0xFFFFFF, &anchors);
    return anchors.Text();
}

} // namespace headless
