#pragma once

#include "import/image/clsDib.h"
#include "import/plugins/CollectionSusie.h"

#include <QString>

#include <memory>

// Reading image files for bitmap symbols and their previews, through the built-in decoders or
// the image plug-ins, and the file-type filters of the dialogs that open images.
namespace mdlMain {

// The program's plug-in collection, made by StartSusiePlugins; none before.
extern std::unique_ptr<CollectionSusie> SusiePlugins;
// The patterns of the loaded plug-ins joined with ";"; empty when none is loaded.
extern QString SusieFilterList;

// Start-up: makes SusiePlugins and, when the settings ask for plug-ins and name an existing
// folder, adds that folder's image plug-ins and keeps their patterns in SusieFilterList.
void StartSusiePlugins();
// Shut-down: releases the collection, which unloads every plug-in.
void ReleaseSusiePlugins();

// The image of the file (a stored path), or none when it cannot be read. blDeleteDIB false
// keeps the built-in decoder's image for clsDib::SaveJpg; a plug-in's image never keeps one.
std::unique_ptr<clsDib> LoadImageFile(const QString& path, bool blDeleteDIB);

// Filters of the open dialogs: one description and its pattern list, the plug-ins' patterns
// after the built-in ones.
QString GetImageFileFilter();
QString GetBitmapFileFilter();

} // namespace mdlMain
