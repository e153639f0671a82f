#pragma once

#include "model/project/ProjectContent.h"

#include <QString>

#include <cstdint>
#include <memory>

class clsFontAdmin;

// SWF generation without a window, for tests and benchmarks: the services the program installs
// at start-up, a project opened from a file or built with the model API, and the generate
// command's call of MakeSWF.
namespace headless {

// Installs generation's start-up implementations and project services that keep a font
// administrator and give texts their outlines (bitmaps are read through the image importers).
// Everything is removed again when it goes.
class Generation {
public:
    Generation();
    ~Generation();
    Generation(const Generation&) = delete;
    Generation& operator=(const Generation&) = delete;

    // Opens a project file as the program does (its SWF version becomes the current one, its
    // texts get their outlines). False when it cannot be read.
    bool Open(const QString& path, ProjectContent& project);
    // Opens a project of tests/fixtures/projects from a copy in `folder`, beside the media files
    // the fixtures name (an empty drawing for the vector symbols).
    bool OpenFixture(const QString& path, const QString& folder, ProjectContent& project);
    // Adopts a project built with the model API: numbers its symbols, makes its SWF version the
    // current one and gives its texts their outlines in a new font administrator.
    void Adopt(ProjectContent& project);

    // MakeSWF as the generate command calls it: the stage in twips, the project's rate, the main
    // timeline, compression from the settings, a white background and an anchor list, which is
    // returned.
    QString Generate(const ProjectContent& project, const QString& path);

    const std::shared_ptr<clsFontAdmin>& Fonts() const;

private:
    class Services;
    std::unique_ptr<Services> services_;
    std::int32_t savedVersion_;
};

} // namespace headless
