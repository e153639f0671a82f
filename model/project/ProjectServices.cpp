/*
 * Default project services and the process-wide points where the program installs its own.
 * File-scope pointers hold the installed services, the settings source and the main window's
 * undo-mode flag, and none of them is owned. Current hands out the installed services, or a
 * default made on first use. Settings calls go to the installed settings when there are any, and
 * otherwise to values kept in the object.
 */
#include "model/project/ProjectServices.h"

namespace {

ProjectServices* installed = nullptr;
ProjectSettings* settings = nullptr;
const bool* undoMode = nullptr;

} // namespace

bool ProjectServices::LoadSymbolBitmap(clsSymbolData&) {
    return true;
}

bool ProjectServices::LoadSymbolVector(clsSymbolData&) {
    return true;
}

std::int32_t ProjectServices::LoadSymbolMovie(clsSymbolData&) {
    return 0;
}

bool ProjectServices::ReadWaveInfo(clsSymbolData&) {
    return true;
}

bool ProjectServices::ReadMidiInfo(clsSymbolData&, const QString&) {
    return true;
}

void ProjectServices::MakeWaveDisplayData(clsSymbolData&) {}

QString ProjectServices::GetBitmapFileFilter() const {
    return {};
}

void ProjectServices::UpdateTextSymbolSize(clsSymbolData&) {}

void ProjectServices::NewFontAdmin(bool) {}

void ProjectServices::SetOutLine(clsSymbolData&) {}

bool ProjectServices::GetFlgHTMLtoProject() const {
    // Without installed settings, htmlToProject_ answers; it is protected, so only a derived
    // service can turn it on.
    return settings ? settings->GetFlgHTMLtoProject() : htmlToProject_;
}

HtmlSettings ProjectServices::GetHTML() const {
    return settings ? settings->GetHTML() : html_;
}

void ProjectServices::SetHTML(const HtmlSettings& value) {
    if (settings)
        settings->SetHTML(value);
    else
        html_ = value;
}

bool ProjectServices::blUndoRedoSprite() const {
    // The flag is read at each call, so a change the window makes to it is seen at once.
    return undoMode && *undoMode;
}

std::int32_t ProjectServices::GetUndoRedoMaxCount() const {
    return settings ? settings->GetUndoRedoMaxCount() : 128;
}

QString ProjectServices::GetVersionString() const {
    return settings ? settings->GetVersionString() : QString();
}

ProjectServices& ProjectServices::Current() {
    static ProjectServices defaults;
    return installed ? *installed : defaults;
}

void ProjectServices::Install(ProjectServices* services) {
    installed = services;
}

void ProjectServices::InstallSettings(ProjectSettings* source) {
    settings = source;
}

void ProjectServices::InstallUndoMode(const bool* blUndoRedoSprite) {
    undoMode = blUndoRedoSprite;
}

void ProjectServices::ReleaseUndoMode(const bool* blUndoRedoSprite) {
    // Releasing an older pointer leaves a newer installation in place.
    if (undoMode == blUndoRedoSprite)
        undoMode = nullptr;
}
