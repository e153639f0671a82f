/*
 * Implements an entry of the symbol list: its ID, file path, kind, export flags and the property
 * object that holds the kind's settings, along with the texts and colours the list shows for it.
 * Setting eType replaces the property object with a fresh one from PropertyFactory or, for kinds
 * without one, clears it and sets a fixed negative ID. Text symbols' display names are cut to fit
 * the key-frame panel by a width function installed with SetTextMeasure. Load and Save handle one
 * CSV row per symbol, turning the file path between project-relative and absolute form.
 */
#include "model/symbols/clsSymbolData.h"

#include "core/MdlFileOperation.h"
#include "core/StoredPath.h"
#include "core/clsCSV.h"
#include "core/mdlMain.h"
#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "core/vb/cp932Encodable.h"
#include "core/vb/rounding.h"
#include "core/vb/wrap.h"
#include "model/FolderDepth.h"
#include "model/symbols/PropertyFactory.h"
#include "model/symbols/SymbolType.h"

#include <algorithm>
#include <typeinfo>

namespace {

// The installed width function; TextPreview treats its result as the running width after each
// character of its argument, in twips.
clsSymbolData::TextMeasure textMeasure;
// Changes with every measure set, so that names cut with another one are cut again.
std::uint32_t textMeasureNumber = 1;
// The width of "..." in the measure numbered ellipsisMeasure.
double ellipsisWidth = 0;
std::uint32_t ellipsisMeasure = 0;

// The longest display name of a text symbol, in twips of the key-frame panel.
constexpr double kPreviewWidth = 4845;

} // namespace

void clsSymbolData::SetTextMeasure(TextMeasure measure) {
    // Bumping the number makes TextPreview measure "..." again with the new function at its next
    // cut.
    textMeasure = std::move(measure);
    ++textMeasureNumber;
}

std::int32_t clsSymbolData::DefineID() const {
    // DefineNum_ picks one of three slots: 0 and 1 map to themselves, any other value, negative
    // ones included, to slot 2.
    return DefineIDs_[DefineNum_ == 0 ? 0 : DefineNum_ == 1 ? 1 : 2];
}

void clsSymbolData::DefineID(std::int32_t value) {
    DefineIDs_[DefineNum_ == 0 ? 0 : DefineNum_ == 1 ? 1 : 2] = value;
}

bool clsSymbolData::blExportEx() const {
    // A text fitted to a shape that is not dynamic is never exported, whatever blExport says; a
    // dynamic text or one without a shape follows blExport.
    if (eType_ == SymbolType::Text && PropertyData_)
        return blExport_ && (PropertyData_->blDynamic() || !PropertyData_->FitShapeSymbol());
    return blExport_;
}

QString clsSymbolData::ExportName() const {
    return ObjectName_.isEmpty() ? Value() : ObjectName_;
}

void clsSymbolData::PropertyData(std::shared_ptr<PropertyObject> value) {
    // Two objects must have the same dynamic class; null passes only over null, so an object can't
    // be installed where none is held, nor cleared once one is.
    const bool sameClass = PropertyData_ && value ? typeid(*PropertyData_) == typeid(*value)
                                                  : !PropertyData_ && !value;
    if (!sameClass) {
        // On a mismatch a critical message box is shown and the old object stays in place.
        prompt::MsgBox(QStringLiteral("シンボルのタイプが違います。"), prompt::Buttons::OKOnly,
                       prompt::Icon::Critical);
        return;
    }
    PropertyData_ = std::move(value);
}

std::int32_t clsSymbolData::FolderDepth() const {
    std::int32_t depth = 0;
    // The count never exceeds MaxFolderDepth, which also ends the walk if the parent links form a
    // loop.
    for (auto parent = ParentFolder(); parent && depth < MaxFolderDepth;
         parent = parent->ParentFolder())
        ++depth;
    return depth;
}

void clsSymbolData::AddInFolder(std::int32_t Count) {
    // LayerCount is changed on the symbol's own property object first, then on each ancestor's, up
    // to MaxFolderDepth of them: a Count of -2 on a symbol two folders deep lowers both folders'
    // counts by 2.
    if (PropertyData_)
        PropertyData_->LayerCount(vb::AddWrap(PropertyData_->LayerCount(), Count));
    std::int32_t depth = 0;
    for (auto parent = ParentFolder(); parent && depth < MaxFolderDepth;
         parent = parent->ParentFolder(), ++depth) {
        if (parent->PropertyData_)
            parent->PropertyData_->LayerCount(
                vb::AddWrap(parent->PropertyData_->LayerCount(), Count));
    }
}

QString clsSymbolData::Value() const {
    // Fixed kinds show fixed labels, file-based kinds the file name from FileTitle, a text its
    // bracketed preview, and any other kind its property object's DisplayName.
    switch (eType_) {
    case SymbolType::Background:
        return QStringLiteral("背景");
    case SymbolType::FrameLabel:
        return QStringLiteral("フレームラベル");
    case SymbolType::FrameAction:
        return QStringLiteral("フレームアクション");
    case SymbolType::LayerFolder:
        return QStringLiteral("フォルダ");
    case SymbolType::Bitmap:
    case SymbolType::Sound:
    case SymbolType::Vector:
    case SymbolType::Movie:
        return FileTitle();
    case SymbolType::Text:
        return TextPreview();
    default:
        return PropertyData_ ? PropertyData_->DisplayName() : QString();
    }
}

QString clsSymbolData::TextPreview() const {
    if (!PropertyData_)
        return QString();
    // At most 50 characters follow the opening bracket; CR LF is replaced before lone CR and LF so
    // a pair gives one ↓ rather than ←↓.
    QString preview = u'[' + PropertyData_->InitialText().left(50);
    preview.replace(QStringLiteral("\r\n"), QStringLiteral("↓"));
    preview.replace(u'\r', QStringLiteral("←"));
    preview.replace(u'\n', QStringLiteral("↓"));
    // The variable name goes before the bracket, not inside it.
    if (PropertyData_->blDynamic() && !PropertyData_->VariableName().isEmpty())
        preview.prepend(PropertyData_->VariableName());
    // Without an installed measure no widths come back and the preview is never cut.
    const std::vector<double> widths = textMeasure ? textMeasure(preview) : std::vector<double>();
    if (!widths.empty() && widths.back() > kPreviewWidth) {
        if (ellipsisMeasure != textMeasureNumber) {
            const std::vector<double> dots = textMeasure(QStringLiteral("..."));
            ellipsisWidth = dots.empty() ? 0 : dots.back();
            ellipsisMeasure = textMeasureNumber;
        }
        // The longest shorter beginning that fits (none: empty); widths only grow.
        const double limit = vb::RoundHalfEven(kPreviewWidth - ellipsisWidth);
        const auto fits =
            std::upper_bound(widths.begin(), widths.end() - 1, limit) - widths.begin();
        preview = preview.left(fits) + QStringLiteral("...");
    }
    // The closing bracket is added after any cut, so it is always present.
    return preview + u']';
}

std::int32_t clsSymbolData::eTypeEx() const {
    // A link reports the kind its property object gives; a symbol folder reports the open or
    // closed code by its Expand state.
    if (PropertyData_ && eType_ == SymbolType::LinkSymbol)
        return PropertyData_->eTypeEx();
    if (PropertyData_ && eType_ == SymbolType::SymbolFolder)
        return PropertyData_->Expand() ? SymbolType::SymbolFolderOpen : SymbolType::SymbolFolder;
    return eType_;
}

std::int32_t clsSymbolData::BackColor() const {
    // Frame labels, frame actions and layer folders get their own colour values; every other kind
    // gets 0xFFFFFF.
    switch (eType_) {
    case SymbolType::FrameLabel:
        return 0xFFF0E6;
    case SymbolType::FrameAction:
        return 0xFFEEFF;
    case SymbolType::LayerFolder:
        return 0xDCFFFF;
    default:
        return 0xFFFFFF;
    }
}

void clsSymbolData::eType(std::int32_t value) {
    eType_ = value;
    // Kinds with a property object get a fresh default one and keep their ID; the rest lose any
    // object and get a fixed ID: -2 frame label, -3 frame action, -4 layer folder, -1 otherwise.
    if (SymbolType::HasPropertyObject(value)) {
        PropertyData_ = PropertyFactory::Create(value);
        return;
    }
    PropertyData_.reset();
    switch (value) {
    case SymbolType::FrameLabel:
        ID_ = -2;
        break;
    case SymbolType::FrameAction:
        ID_ = -3;
        break;
    case SymbolType::LayerFolder:
        ID_ = -4;
        break;
    default:
        ID_ = -1;
        break;
    }
}

QString clsSymbolData::TypeTextEx() const {
    if (!PropertyData_)
        return TypeText();
    // A link shows "L:" before its property object's extended text; a symbol folder shows the
    // layer folder's type text.
    if (eType_ == SymbolType::LinkSymbol)
        return QStringLiteral("L:") + PropertyData_->TypeTextEx();
    if (eType_ == SymbolType::SymbolFolder)
        return SymbolType::TypeTextOf(SymbolType::LayerFolder);
    return PropertyData_->TypeText();
}

QString clsSymbolData::TypeText() const {
    // A kind whose class is not registered answers the text of its code all the same.
    return PropertyData_ ? PropertyData_->TypeText() : SymbolType::TypeTextOf(eType_);
}

QString clsSymbolData::OptionText() const {
    std::shared_ptr<PropertyObject> p = PropertyData_;
    // For a link the signs come from the object reached through objPropertyData.
    if (p && eType_ == SymbolType::LinkSymbol)
        p = p->objPropertyData();
    if (!p)
        return QString();
    QString signs;
    // Text: "*" dynamic, else "~" fitted to a shape, then "$" for advanced anti-aliasing; vector:
    // "#" or "*" when MorphIndex is not 0 (blDivide picks "#"), then "$" for blLineOption. A
    // dynamic text with blFlashType shows "*$".
    switch (eTypeEx()) {
    case SymbolType::Text:
        if (p->blDynamic())
            signs = QStringLiteral("*");
        else if (p->FitShapeSymbol())
            signs = QStringLiteral("~");
        if (p->blFlashType())
            signs += u'$';
        break;
    case SymbolType::Vector:
        if (p->MorphIndex() != 0)
            signs = p->blDivide() ? QStringLiteral("#") : QStringLiteral("*");
        if (p->blLineOption())
            signs += u'$';
        break;
    default:
        break;
    }
    return signs;
}

void clsSymbolData::InitDefineID() {
    // Clears all three define IDs and the slot number; a button also loses its AutoHitTestSymbol
    // link.
    DefineIDs_ = {};
    DefineNum_ = 0;
    if (eType_ == SymbolType::Button && PropertyData_)
        PropertyData_->AutoHitTestSymbol(nullptr);
}

std::shared_ptr<clsSymbolData> clsSymbolData::Copy() const {
    auto copy = std::make_shared<clsSymbolData>();
    // eType goes first because it creates the copy's property object that CopyTo fills; ObjectName
    // and the export flags are not copied, and the ID is whatever eType or the default leaves.
    copy->eType(eType_);
    copy->FilePathName(FilePathName_);
    // If either side lacks a property object, only kind and path carry over.
    if (PropertyData_ && copy->PropertyData_)
        PropertyData_->CopyTo(*copy->PropertyData_);
    return copy;
}

void clsSymbolData::Load(clsCSV& inCSV, const QString& strPath) {
    ID_ = vb::CLng(inCSV.ValueView());
    inCSV.Right();

    // Every "/" is a separator of a path written on this system; drive letters, shares and
    // rooted paths stand as they are, anything else lies below the project folder.
    const QString cell = StoredPath::FromNative(inCSV.Value());
    // An empty cell clears the path, an absolute one is kept, and a relative one is appended to
    // strPath by plain concatenation before canonicalizing, so strPath needs a trailing separator.
    if (cell.isEmpty())
        FilePathName_.clear();
    else if (StoredPath::IsAbsolute(cell))
        FilePathName_ = cell;
    else
        FilePathName_ = MdlFileOperation::CanonicalizePath(strPath + cell);
    inCSV.Right();

    // Setting the kind builds the fresh property object read below and, for kinds without one,
    // replaces the ID just read with the fixed one.
    eType(SymbolType::CodeOfTypeText(inCSV.ValueView()));
    inCSV.Right();

    if (eType_ == 0) {
        // Nothing of the row is known beyond this point.
        inCSV.CrLf();
        return;
    }
    ObjectName_ = inCSV.Value();
    inCSV.Right();
    const QStringView flag = inCSV.ValueView();
    // "Export" and "ExportTop" set blExport; blExportTop is true for any cell other than "Export",
    // an empty one included.
    blExport_ = flag == QLatin1String("Export") || flag == QLatin1String("ExportTop");
    blExportTop_ = flag != QLatin1String("Export");
    inCSV.Right();
    if (PropertyData_)
        PropertyData_->Load(inCSV);
    // The cursor moves to the next row whether or not a property object read cells.
    inCSV.CrLf();
}

void clsSymbolData::Save(clsCSV& inCSV, const QString& strPath) const {
    inCSV.Value(vb::CStr(ID_));
    inCSV.Right();
    // An empty path leaves its cell empty; any other is stored relative to strPath.
    if (!FilePathName_.isEmpty()) {
        const QString stored = MdlFileOperation::GetRelativePath(strPath, FilePathName_);
        // A character the file cannot hold would be written as "?" and the file lost.
        if (!vb::cp932::CanEncode(stored))
            throw vb::VbError(52, QStringLiteral("clsSymbolData"),
                              QStringLiteral("ファイル名または番号が不正です。\n") +
                                  StoredPath::ToDisplay(FilePathName_));
        inCSV.Value(stored);
    }
    inCSV.Right();
    // Load turns this text back into the kind code.
    inCSV.Value(TypeText());
    inCSV.Right();
    inCSV.Value(ObjectName_);
    inCSV.Right();
    // An unexported symbol leaves the cell empty, which Load reads as blExport false and
    // blExportTop true, so blExportTop is not kept for it.
    if (blExport_)
        inCSV.Value(blExportTop_ ? QStringLiteral("ExportTop") : QStringLiteral("Export"));
    inCSV.Right();
    if (PropertyData_)
        PropertyData_->Save(inCSV);
    inCSV.CrLf();
}

QString clsSymbolData::FileTitle() const {
    QString folder;
    QString name;
    // Only the name part of the split path is returned; the folder part is discarded.
    mdlMain::SplitPath(folder, name, FilePathName_);
    return name;
}
