#pragma once

#include <QString>

// Makes vector symbols (type 6) work in the model: their property class, the morph-target
// hooks the project reader and writer use, and the layers' count of a vector's shapes. Its
// previews go to `previewFolder`. Called once at start-up (and by tests).
void RegisterVectorKind(const QString& previewFolder);
