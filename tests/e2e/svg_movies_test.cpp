// Hand-written SVG documents imported, written through the vector preview and played, each
// compared with the document rendered by an independent SVG renderer. Where a document holds
// what the importer leaves out or reads otherwise, <name>.reference.svg is that document as the
// importer reads it, and the renderer draws that instead.
#include "E2E.h"
#include "RasterCompare.h"
#include "import/SymbolPreviewFile.h"
#include "import/vector/VectorKind.h"
#include "import/vector/clsPropertyVector.h"
#include "import/vector/clsVector.h"
#include "swf/mdlSWFTag.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// QUILLO_E2E_DIR is a string literal that is joined to "/svg" at compile time.
const QString kDocuments = QStringLiteral(QUILLO_E2E_DIR "/svg");

struct Imported {
    QString svg;
    QString reference; // what the renderer draws
    QString movie;
    int width = 0, height = 0;
};

// Every document is imported and written first, and the movies are then played in one PlayAll
// batch.
TEST(SvgMovies, ImportedDocumentsLookAsTheRendererDrawsThem) {
    E2E_REQUIRE_TOOLS();
    QString why;
    // A missing renderer fails the test when tools are required; otherwise the test is skipped.
    if (!e2e::SvgRendererAvailable(&why)) {
        if (e2e::ToolsRequired())
            FAIL() << why.toStdString();
        GTEST_SKIP() << why.toStdString();
    }
    TempDir previews;
    RegisterVectorKind(previews.path());
    // The previews are written at SWF 8, and the previous program-wide version is restored before
    // playing.
    const std::int32_t savedVersion = mdlSWFTag::CurrentSWFVersion;
    mdlSWFTag::CurrentSWFVersion = 8;

    std::vector<Imported> documents;
    QStringList movies;
    const QStringList names =
        QDir(kDocuments).entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name);
    // Requiring at least six documents makes an empty or misplaced folder fail instead of passing
    // with nothing checked.
    ASSERT_GE(names.size(), 6);
    for (const QString& name : names) {
        if (name.endsWith(QStringLiteral(".reference.svg")))
            continue;
        Imported d;
        d.svg = QDir(kDocuments).filePath(name);
        // For "fills.svg", completeBaseName gives "fills", so the rewritten document looked for is
        // "fills.reference.svg".
        const QString rewritten = QDir(kDocuments).filePath(QFileInfo(name).completeBaseName() +
                                                           QStringLiteral(".reference.svg"));
        d.reference = QFile::exists(rewritten) ? rewritten : d.svg;
        clsVector loader;
        ASSERT_TRUE(loader.LoadFromFile(d.svg)) << name.toStdString();
        d.width = loader.Width();
        d.height = loader.height();
        clsPropertyVector p;
        p.inVector(loader.inVector());
        p.Width(d.width);
        p.height(d.height);
        std::int32_t xMin = 0, xMax = 0, yMin = 0, yMax = 0;
        // PreView writes the movie to the symbol preview file in the registered folder, and that
        // file is copied out before the next document overwrites it.
        p.PreView(xMin, xMax, yMin, yMax);
        d.movie = e2e::MoviePath(QStringLiteral("svg-") + QFileInfo(name).completeBaseName() +
                                 QStringLiteral(".swf"));
        // QFile::copy does not overwrite, so a movie from an earlier run is removed first.
        QFile::remove(d.movie);
        ASSERT_TRUE(QFile::copy(SymbolPreviewFile(previews.path()), d.movie));
        documents.push_back(d);
        movies << d.movie;
    }
    mdlSWFTag::CurrentSWFVersion = savedVersion;

    // `played[i]` belongs to `documents[i]` because both lists were filled in the same order.
    const auto played = e2e::PlayAll(movies);
    for (size_t i = 0; i < documents.size(); ++i) {
        const auto& d = documents[i];
        SCOPED_TRACE(d.svg.toStdString());
        ASSERT_TRUE(played[i].ok) << played[i].error.toStdString();
        // The rendering uses the size the loader read, so it can match the played stage's size.
        const QImage reference = e2e::RenderSvg(d.reference, d.width, d.height);
        ASSERT_FALSE(reference.isNull());
        EXPECT_TRUE(e2e::LooksLikeReference(played[i].screenshot, reference));
        // Setting QUILLO_E2E_KEEP saves both pictures beside the movie for inspection.
        if (qEnvironmentVariableIsSet("QUILLO_E2E_KEEP")) {
            played[i].screenshot.save(d.movie + QStringLiteral(".played.png"));
            reference.save(d.movie + QStringLiteral(".reference.png"));
        }
    }
}

} // namespace

namespace {

// The limits reject a picture that misses one of the shapes, or one moved by two pixels.
TEST(SvgMovies, ComparisonRejectsWrongPictures) {
    if (!e2e::SvgRendererAvailable(nullptr)) {
        if (e2e::ToolsRequired())
            FAIL() << "rsvg-convert is missing";
        GTEST_SKIP();
    }
    // fills.svg is rendered at 200 x 150 pixels.
    const QImage reference = e2e::RenderSvg(kDocuments + QStringLiteral("/fills.svg"), 200, 150);
    ASSERT_EQ(reference.size(), QSize(200, 150));
    EXPECT_TRUE(e2e::LooksLikeReference(reference, reference));
    QImage missing = reference.copy();
    // This blanks a 50 x 40 rectangle, 2000 of the 30000 pixels.
    for (int y = 10; y < 50; ++y)
        for (int x = 70; x < 120; ++x)
            missing.setPixel(x, y, qRgb(255, 255, 255));
    EXPECT_FALSE(e2e::LooksLikeReference(missing, reference));
    // The two-pixel shift is beyond the one-pixel search, and the right and bottom edges that fall
    // outside the source are filled with zeros.
    const QImage moved = reference.copy(2, 2, 200, 150);
    EXPECT_FALSE(e2e::LooksLikeReference(moved, reference));
    // A half-size picture fails at the size check.
    EXPECT_FALSE(e2e::LooksLikeReference(reference.scaled(100, 75), reference));
}

} // namespace
