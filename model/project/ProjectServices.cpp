#include "model/project/ProjectServices.h"

namespace {

ProjectServices* installed = nullptr;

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

ProjectServices& ProjectServices::Current() {
    static ProjectServices defaults;
    return installed ? *installed : defaults;
}

void ProjectServices::Install(ProjectServices* services) {
    installed = services;
}
