#pragma once

// FLV files written into the run's movie folder, movie symbols that show them, and the colour a
// picture's flat luma level is drawn in.
#include "E2E.h"
#include "core/StoredPath.h"
#include "import/video/clsMovie.h"
#include "model/symbols/clsPropertyMovie.h"
#include "tests/support/ModelProjects.h"

#include <QColor>
#include <QFile>

#include <gtest/gtest.h>

namespace e2e {

// Writes `bytes` to MoviePath(name) and gives a new movie symbol of `project` holding the file as
// the program loads it: the symbol keeps the movie whether or not the file reads as video.
inline modelproject::Symbol FlvSymbol(ProjectContent& project, const QString& name,
                                      const QByteArray& bytes) {
    const QString path = MoviePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    auto movie = std::make_shared<clsMovie>();
    (void)movie->LoadFromFile(StoredPath::FromNative(path));
    auto symbol = modelproject::NewSymbol(SymbolType::Movie, &project);
    symbol->FilePathName(StoredPath::FromNative(path));
    modelproject::PropertyOf<clsPropertyMovie>(symbol).inMovie(movie);
    return symbol;
}

// The grey a luma level is drawn in, whichever of the two usual ranges the decoder converts with
// (16..235 or 0..255): half-way between the two, for probes with a tolerance of 12.
inline QRgb Grey(int luma) {
    const int v = static_cast<int>((1.164 * (luma - 16) + luma) / 2.0 + 0.5);
    return qRgb(v, v, v);
}

} // namespace e2e
