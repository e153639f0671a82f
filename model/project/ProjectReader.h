#pragma once

#include "model/project/ProjectContent.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

namespace progress {
class Progress;
}

class clsCSV;
class SymbolsByID;

// Reading a project file of either form. Nothing is read into the open project: the file goes
// into a fresh ProjectContent, which the caller takes over only when the whole file was read.
namespace ProjectReader {

// The text bytes of a compressed project file ("JXVZ", the 32-bit little-endian length of the
// text, one zlib stream). False for a container that is cut short, whose length field is
// negative or out of proportion to the compressed data, that does not inflate, or that inflates
// to another length.
bool UnpackContainer(const QByteArray& file, QByteArray& text);

// The first four bytes, upper-cased, read "JXVZ".
bool IsContainer(QByteArrayView head);

// Fills `csv` from the file of either form. False when the file cannot be read or uncompressed
// or its first cell is not "JXV"; otherwise sets ProjectFileVersion from the first row and puts
// the cursor on the movie row. A cell of the first row that does not convert raises 13.
bool OpenTable(const QString& path, clsCSV& csv);

// A layer list from the cursor on: its count row, then each layer with the rows of its key
// frames, the symbols resolved from the ID cell (TakeLayerSymbol); folders linked. `bar` shows
// the progress: the main window's status box, as opening a project shows it, unless given.
std::shared_ptr<ProjectContent::LayerCollection> ReadLayers(clsCSV& csv,
                                                            const SymbolsByID& symbols);
std::shared_ptr<ProjectContent::LayerCollection> ReadLayers(clsCSV& csv, const SymbolsByID& symbols,
                                                            progress::Progress& bar);

// What keeps `file`, the bytes of a project file of either form about to be written into
// `folder`, from opening as `held`, the project it was written from: where the reader would stop
// and why ("スプライト「a」のレイヤー「f」（2段目）で読み込めなくなります。" and the reason on a line
// of its own), or the first timeline that would read back with another number of layers (or a
// list with another number of symbols). Empty when it opens so. Nothing is asked or shown, no
// media file is read, and the open project is left as it is.
QString ReadBackFault(const QByteArray& file, const QString& folder, const ProjectContent& held);

// Reads the project at `path` (stored form). Opening (import false) also checks the fonts of
// text symbols and resets the wave-file counter; importing asks when the SWF version differs
// from the current one. Media files are read again through ProjectServices; a missing one is
// asked for. Shows the failure messages itself; declining the SWF-version question of an import
// ends the read as a file that is not readable. True when the whole file was read.
bool LoadProject(const QString& path, bool import, ProjectContent& content);

// Reads the project at `path` for importing into the open one: LoadProject in import mode.
bool ImportProject(const QString& path, ProjectContent& content);

} // namespace ProjectReader
