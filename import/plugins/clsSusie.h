#pragma once

#include "core/LocalMemory.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class DibDevice;

// One image or archive plug-in (platform/plugins): loading and classifying it, its file
// patterns, the guarded call of each of its functions with the call record and fault counters
// in app.ini, registering a file and decoding pictures. No member raises: failures leave
// ErrorString and ErrorFunction and give the member's failure value. Paths are native paths.
class clsSusie {
public:
    clsSusie();
    ~clsSusie();
    clsSusie(const clsSusie&) = delete;
    clsSusie& operator=(const clsSusie&) = delete;

    QString Tag() const { return m_Tag; }
    void Tag(const QString& value) { m_Tag = value; }
    void AutoUnload(bool value);
    bool AutoUnload() const { return m_AutoUnload; }
    void CheckMode(bool value) { m_CheckMode = value; }
    bool CheckMode() const { return m_CheckMode; }
    bool UnloadDLL();
    // The plug-in's fault count of the function, or its Total for an empty name; 0 when absent.
    std::int32_t ErrorCount(const QString& functionName) const;
    // Counts one fault of the function and one of the Total, each stopping at 2147483647.
    void SpiSEHError(const QString& functionName);
    QString ErrorString() const { return m_ErrorString; }
    QString ErrorFunction() const { return m_ErrorFunction; }
    bool FileSupported(const QString& file);
    bool MemorySupported(LocalMemory::Handle handle, const QString& fileName);
    bool SupportConfigurationDialog() const { return m_SupportConfigurationDialog; }
    // `hWnd` is the parent's native window id.
    std::int32_t ShowConfigurationDialog(std::uint64_t hWnd);
    QString ProductName() const { return m_ProductName; }
    std::int32_t DllStyle() const { return m_DllStyle; }
    void DllName(const QString& path);
    QString DllName() const { return m_DllName; }
    // The plug-in's shared object is loaded in the host now.
    bool IsLoaded() const;

    std::int32_t FileMode() const { return m_FileMode; }
    void ReleaseFile();
    bool SetFile(const QString& file);
    bool SetMemoryHandle(LocalMemory::Handle handle, const QString& fileName);
    QString GetFile() const { return m_FileMode == 0 ? m_FileName : QString(); }
    LocalMemory::Handle GetMemoryHandle() const { return m_FileMode == 1 ? m_hMemory : 0; }
    QString FileFilterString() const { return m_FileFilterString; }
    std::int16_t Width();
    std::int16_t height();
    std::int16_t ColorDepth();
    // Output type 1 gives the two handles (owned by the caller) through `infoHandle` and
    // `bitsHandle`, which must both be given; type 0 writes a BMP file to `outputFile`. Bit 0 of
    // the flags asks for the preview. 0 on success (bit 31 set for a preview), else the failure's
    // number less 0x80040000.
    std::int32_t DecodePicture(std::int32_t outputType, std::int32_t flags, std::int64_t callback,
                               const QString& outputFile,
                               LocalMemory::Handle* infoHandle = nullptr,
                               LocalMemory::Handle* bitsHandle = nullptr);
    std::int32_t FileNumber();
    // Decodes the picture (bit 0 of the flags: the preview) and draws it into a box of the size
    // in pixels: at its own size with ShowType 0, else fitted keeping its proportions, centred.
    // 0 on success, else the failure's full number.
    std::int32_t ShowPicture(DibDevice& box, std::int32_t boxWidth, std::int32_t boxHeight,
                             const QString& boxName, std::int32_t flags, std::int64_t callback);
    // Display mode of ShowPicture: 0 own size, otherwise fitted.
    std::int32_t ShowType() const { return m_ShowType; }
    void ShowType(std::int32_t value) { m_ShowType = value; }

    // Archive members.
    std::int32_t GetExpandFileList(QStringList& list);
    QString Files(std::int32_t index);
    // Extracts a member (kind 0 to a file in `folder`, kind 1 into a handle given as result).
    std::int64_t DecodeArchive(const QString& key, std::int32_t mode, std::int32_t kind,
                               std::int64_t callback, bool useMemberPath, const QString& folder);

private:
    struct Member {
        QByteArray record;
        QString name;
        QString path;
        std::uint32_t position = 0;
        std::uint32_t compressedSize = 0;
    };

    std::uint64_t hDll();
    // Width (0), height (1) or colour depth (2) of the registered picture.
    std::int16_t pictureValue(std::int32_t which, const char* errorFunction);
    std::int16_t GetEachFileInfo(const QString& key, Member& out);
    // Raises the archive members' common errors: no plug-in (16), nothing registered (32, 64),
    // not an archive plug-in (48).
    void requireArchive() const;
    Member member(std::int32_t index) const;
    static Member parseMember(const QByteArray& record);
    void LoadSPI(const QString& path);
    bool UnloadPlugin();
    std::int32_t GetSPIEntryPoints(std::uint32_t entries);
    void ClearPictureInfo();
    bool ReadPictureInfo();
    bool HasSupportedExt(const QString& file) const;
    void ClearEntryPoints() { m_entries = 0; }
    void WriteCallLog(const QString& logName);
    void ClearCallLog();
    // The module handle of the loaded path, 0 when it did not load.
    std::uint64_t CallLoadLibrary(const QString& path);
    void CallFreeLibrary(std::uint64_t module);
    void ResetPlugin();
    void ReadFilterAndName();
    void storeError(const std::exception& e, bool prefixed = false);
    bool hasEntry(std::uint32_t entry) const { return (m_entries >> entry) & 1; }
    QByteArray sourceName() const;
    void registerListing(const QByteArray& listing);

    // One guarded call: the call record around it, a host that died counted as this function's
    // fault. The result is the mapped result: 255 fault, 21 missing entry, 20 a call that never
    // reached the plug-in (its record is left for the next start), else the plug-in's.
    template <typename Reply, typename Call>
    std::int32_t guarded(const QString& logName, const QString& errorFunction, Reply& reply,
                         Call&& call);
    // An IsSupported query: its answer, or false with the error stored; the plug-in is unloaded
    // afterwards when it unloads after each use.
    template <typename Query>
    bool supportedQuery(Query&& query);

    std::uint32_t m_entries = 0; // entry mask of the plug-in's exports (platform/plugins)
    std::uint64_t m_module = 0;
    QString m_path;
    QString m_DllName;
    std::int32_t m_DllStyle = 255;
    QString m_FileName;
    LocalMemory::Handle m_hMemory = 0;
    QString m_FileFilterString;
    std::int32_t m_FileMode = 0;
    std::int32_t m_ShowType = 0;
    std::int32_t m_width = -1, m_height = -1;
    std::int16_t m_colorDepth = -1;
    QByteArray m_listing; // the registered archive's member records, whole records only
    bool m_hasListing = false;
    QString m_ErrorString;
    QString m_ErrorFunction;
    QString m_ProductName;
    std::int32_t m_FileNumber = 0;
    bool m_unloadBarred = false;
    bool m_AutoUnload = false;
    bool m_SupportConfigurationDialog = false;
    bool m_pictureInfoRead = false;
    QString m_Tag;
    bool m_CheckMode = false;
};
