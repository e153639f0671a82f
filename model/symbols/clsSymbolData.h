#pragma once

#include "model/symbols/PropertyObject.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class clsCSV;

// One symbol of the project's library: its identity, kind, source file, export settings, the
// definition IDs that SWF generation caches on it during one run, its place in the symbol-folder
// tree and the property object of its kind. The built-in layer kinds (background, frame label,
// frame action, layer folder) are symbols too, without property object and with fixed IDs.
class clsSymbolData {
public:
    clsSymbolData() = default;
    clsSymbolData(const clsSymbolData&) = delete;
    clsSymbolData& operator=(const clsSymbolData&) = delete;

    // 1-based position in the project's symbol list, kept up to date by the list.
    std::int32_t Index() const { return Index_; }
    void Index(std::int32_t value) { Index_ = value; }

    // The number by which layers refer to the symbol; -1, -2, -3, -4 for the built-in kinds.
    std::int32_t ID() const { return ID_; }
    void ID(std::int32_t value) { ID_ = value; }

    // The definition slot chosen by DefineNum: 0, 1, or 2 for every other value.
    std::int32_t DefineID() const;
    void DefineID(std::int32_t value);

    bool blExport() const { return blExport_; }
    void blExport(bool value) { blExport_ = value; }
    // The export flag generation uses: a static text fitted to a shape is never exported.
    bool blExportEx() const;
    // An exported symbol is defined in frame 1.
    bool blExportTop() const { return blExportTop_; }
    void blExportTop(bool value) { blExportTop_ = value; }

    // The stored export name, else the display name.
    QString ExportName() const;
    QString ImportName() const { return ExportName(); }
    // The stored export name itself.
    QString ObjectName() const { return ObjectName_; }
    void ObjectName(const QString& value) { ObjectName_ = value; }

    std::int32_t DefineNum() const { return DefineNum_; }
    void DefineNum(std::int32_t value) { DefineNum_ = value; }

    // The property object; replacing it by an object of another class (or by none) is refused
    // with the message "シンボルのタイプが違います。".
    const std::shared_ptr<PropertyObject>& PropertyData() const { return PropertyData_; }
    void PropertyData(std::shared_ptr<PropertyObject> value);

    // Full path (stored form) of the source file of a bitmap, sound, vector or FLV movie.
    QString FilePathName() const { return FilePathName_; }
    void FilePathName(const QString& value) { FilePathName_ = value; }

    // The symbol folder that holds this symbol; none at top level.
    std::shared_ptr<clsSymbolData> ParentFolder() const { return ParentFolder_.lock(); }
    void ParentFolder(const std::shared_ptr<clsSymbolData>& value) { ParentFolder_ = value; }
    std::int32_t FolderDepth() const;
    // On a folder symbol: adds Count to its member count and to every enclosing folder's.
    void AddInFolder(std::int32_t Count);

    // The name lists show.
    QString Value() const;
    // The type as lists treat it: a link answers its linked kind, an open folder 14.
    std::int32_t eTypeEx() const;
    // Row colour of the built-in kinds in the layer table (RGB, red in the low byte).
    std::int32_t BackColor() const;

    // Setting the type (even to the same code) creates a new property object of the kind, or
    // drops it and gives a built-in kind its fixed ID.
    std::int32_t eType() const { return eType_; }
    void eType(std::int32_t value);

    // The type text of lists and sorting ("L:" + the linked kind's for a link).
    QString TypeTextEx() const;
    // The type text that project files store.
    QString TypeText() const;
    // Option signs appended to the type text in lists ("*", "~", "#", "$").
    QString OptionText() const;

    // Forgets the definitions of the previous movie.
    void InitDefineID();

    // A new symbol of the same type, file and property values; nothing else is copied.
    std::shared_ptr<clsSymbolData> Copy() const;

    // One symbol row of a project file; strPath is the project folder with its trailing "\".
    void Load(clsCSV& inCSV, const QString& strPath);
    void Save(clsCSV& inCSV, const QString& strPath) const;

    // Widths of a text's beginnings in the units of the key-frame panel the main window lists
    // text symbols in (twips): element n - 1 is the width of the first n characters. The
    // display name of a text symbol is cut to fit. Without a measure nothing is cut.
    using TextMeasure = std::function<std::vector<double>(const QString&)>;
    static void SetTextMeasure(TextMeasure measure);

private:
    QString FileTitle() const;
    QString TextPreview() const;

    std::int32_t Index_ = 0;
    std::int32_t ID_ = -1;
    QString FilePathName_;
    std::int32_t eType_ = 0;
    QString ObjectName_;
    bool blExport_ = false;
    bool blExportTop_ = true;
    std::shared_ptr<PropertyObject> PropertyData_;
    std::weak_ptr<clsSymbolData> ParentFolder_;
    std::array<std::int32_t, 3> DefineIDs_{};
    std::int32_t DefineNum_ = 0;
};
