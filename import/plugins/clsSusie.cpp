/*
 * Wraps one Susie-style picture or archive plug-in run through a separate host. It loads the
 * module, reads the plug-in's name and file patterns, registers a file or memory block, and
 * decodes pictures. Loading runs LoadSPI, then GetSPIEntryPoints, then ReadFilterAndName; later,
 * most calls get a live module from hDll, which loads it again if the host dropped it. SetFile or
 * SetMemoryHandle must succeed before Width, height, ColorDepth, FileNumber, DecodePicture or
 * ShowPicture, which check m_FileMode, m_FileName and m_hMemory. Public methods catch exceptions
 * and leave the text in m_ErrorString and usually the call in m_ErrorFunction; with m_AutoUnload
 * set, most of them free the module afterwards.
 */
#include "import/plugins/clsSusie.h"
#include "import/plugins/clsSusieCall.h"

#include "core/modMemory.h"
#include "core/vb/VbError.h"
#include "core/vb/cp932.h"
#include "import/plugins/mdlSusie.h"
#include "platform/image/BmpWriter.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/plugins/SpiHost.h"
#include "platform/plugins/SpiPlugin.h"

#include "core/DibDevice.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace {

using vb::VbError;
using vb::vbObjectError;
using namespace susie;

// Put before the description of any error outside the class's own numbers, or of any error when
// storeError is asked for the prefix.
const QString kUnexpected = QStringLiteral("予期されていないエラーが発生しました");
// Settings-file section that holds the load or free call in progress, so a call that never returns
// leaves a record behind.
const QString kCallLog = QStringLiteral("SPI_CALLLOG");

// Pattern entries read at most from a plug-in: one that answers every number must not hold us.
constexpr std::int32_t kMaxPatternEntries = 64;
// Size of the zero- or space-filled buffer handed to GetPluginInfo for each entry.
constexpr std::int32_t kNameBuffer = 255;



// Raised when no module could be had or it has neither entry set. Its number gives n = -1 in
// storeError, so the stored text always carries kUnexpected.
[[noreturn]] void failInvalidPlugin() {
    throw VbError(vbObjectError - 1, kSource,
                  QStringLiteral("登録されようとしたSPIファイルは有効な形式ではありません"));
}




// Copies the whole block behind a local-memory handle, so the lock is held only during the copy.
// Returns empty when locking yields 0 or -1.
QByteArray handleBytes(LocalMemory::Handle h) {
    const std::intptr_t p = modMemory::LockLocal(h);
    if (p == -1 || p == 0)
        return {};
    QByteArray bytes(reinterpret_cast<const char*>(p), qsizetype(LocalMemory::Size(h)));
    modMemory::UnlockLocal(h);
    return bytes;
}


} // namespace

// Width, height and colour depth start at -1, meaning not yet read.
clsSusie::clsSusie() { ClearPictureInfo(); }

// Frees the module and clears the state unless a logged FreeLibrary fault bars freeing.
clsSusie::~clsSusie() { UnloadPlugin(); }

// Numbers vbObjectError+1 to +255 keep their bare description unless prefixed is set. For example,
// vbObjectError+34 stores just the description, but with prefixed set it stores kUnexpected + ':'
// + description. Other numbers and non-VbError exceptions always get the prefix.
void clsSusie::storeError(const std::exception& e, bool prefixed) {
    if (const auto* v = dynamic_cast<const VbError*>(&e)) {
        // Computed in 64 bits because subtracting the large negative vbObjectError from an int32
        // number could overflow.
        const std::int64_t n = std::int64_t(v->number()) - vbObjectError;
        m_ErrorString = !prefixed && n >= 1 && n <= 255
                            ? v->description()
                            : kUnexpected + QLatin1Char(':') + v->description();
    } else {
        m_ErrorString = kUnexpected + QLatin1Char(':') + QString::fromLocal8Bit(e.what());
    }
}

// Turning the flag on frees the module at once only when no file or memory block is registered; a
// registered source keeps its module until released.
void clsSusie::AutoUnload(bool value) {
    m_AutoUnload = value;
    if (value && m_FileName.isEmpty() && m_hMemory == 0)
        UnloadDLL();
}

// An empty name reads the "Total" key. A plug-in or key with no entry counts 0.
std::int32_t clsSusie::ErrorCount(const QString& functionName) const {
    const QString key = functionName.isEmpty() ? QStringLiteral("Total") : functionName;
    return ini::GetPrivateProfileInt(mdlSusie::ErrorLogSection(m_DllName), key, 0,
                                     mdlSusie::SettingsFile());
}

void clsSusie::SpiSEHError(const QString& functionName) {
    mdlSusie::AddFault(m_DllName, functionName);
}

// The writes stop at the first failure, and the section is then deleted, so a half-written record
// is never counted at the next start.
void clsSusie::WriteCallLog(const QString& logName) {
    const QString file = mdlSusie::SettingsFile();
    if (!ini::WritePrivateProfileString(kCallLog, QStringLiteral("Function"), logName, file) ||
        !ini::WritePrivateProfileString(kCallLog, QStringLiteral("SPI"), m_DllName, file) ||
        !ini::WritePrivateProfileString(kCallLog, QStringLiteral("File"), m_FileName, file))
        ini::DeleteSection(kCallLog, file);
}

void clsSusie::ClearCallLog() { ini::DeleteSection(kCallLog, mdlSusie::SettingsFile()); }

// Loading and freeing drop their record whatever happens. A host that died in the call is
// counted now, as the record would be at the next start; a call that never reached the host
// counts nothing.
std::uint64_t clsSusie::CallLoadLibrary(const QString& path) {
    // Written before the call, so a host that dies inside it leaves the record for RecoverCallLog.
    WriteCallLog(QStringLiteral("LoadLibrary"));
    const auto reply = spi::LoadLibrary(path);
    if (!reply && !notCalled(false))
        SpiSEHError(QStringLiteral("LoadLibrary"));
    ClearCallLog();
    // 0 tells callers that no module was loaded.
    return reply ? reply->module : 0;
}

void clsSusie::CallFreeLibrary(std::uint64_t module) {
    WriteCallLog(QStringLiteral("FreeLibrary"));
    if (!spi::FreeLibrary(module) && !notCalled(false))
        SpiSEHError(QStringLiteral("FreeLibrary"));
    ClearCallLog();
}

// Replaces the current plug-in. An empty path raises 52. Any failure ends with the object reset
// and m_path empty, so IsLoaded is false and hDll later fails with 17.
void clsSusie::DllName(const QString& path) {
    UnloadPlugin();
    try {
        if (path.isEmpty())
            fail(52);
        LoadSPI(path);
        // A plug-in with any logged FreeLibrary fault is never freed again by UnloadDLL.
        m_unloadBarred = ErrorCount(QStringLiteral("FreeLibrary")) > 0;
        if (m_AutoUnload)
            UnloadDLL();
    } catch (const std::exception& e) {
        storeError(e);
        m_ErrorFunction = QStringLiteral("Property Let DllName(") + path + QLatin1Char(')');
        UnloadPlugin();
        ResetPlugin();
    }
}

// Reuses a module the host already holds, otherwise loads one. On failure it frees h, whichever
// way h was obtained, resets the object and rethrows.
void clsSusie::LoadSPI(const QString& path) {
    m_path = path;
    // The name after the last '/': "/a/b/x.spi" gives "x.spi", and a path with no slash gives the
    // whole path, since lastIndexOf returns -1.
    m_DllName = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    std::uint64_t h = spi::ModuleHandle(path);
    if (!h) {
        h = CallLoadLibrary(path);
    }
    try {
        if (!h)
            failInvalidPlugin();
        m_module = h;
        // 0 is a picture plug-in, 1 an archive plug-in, and 255 neither.
        const std::int32_t style = GetSPIEntryPoints(spi::Entries(h));
        if (style == 255)
            failInvalidPlugin();
        m_DllStyle = style;
        m_SupportConfigurationDialog = hasEntry(spi::eConfigurationDlg);
        ReadFilterAndName();
    } catch (...) {
        if (h)
            CallFreeLibrary(h);
        ResetPlugin();
        throw;
    }
}

// Both styles need GetPluginInfo and IsSupported. GetPicture decides style 0 even when archive
// entries are also present. Style 1 needs all three of GetArchiveInfo, GetFile and GetFileInfo.
// For 255 the entry mask is cleared.
std::int32_t clsSusie::GetSPIEntryPoints(std::uint32_t entries) {
    m_entries = entries;
    if (hasEntry(spi::eGetPluginInfo) && hasEntry(spi::eIsSupported)) {
        if (hasEntry(spi::eGetPicture))
            return 0;
        if (hasEntry(spi::eGetArchiveInfo) && hasEntry(spi::eGetFile) && hasEntry(spi::eGetFileInfo))
            return 1;
    }
    ClearEntryPoints();
    return 255;
}

void clsSusie::ReadFilterAndName() {
    // Not logged and not counted: a fault only leaves its text.
    bool faulted = false; // the host died: nothing more to read
    // Returns -1 when the call never reached the host, 255 with faulted set when the host died,
    // and 255 with the text kept when the plug-in answered 255. It returns 21 when the plug-in
    // answered -1, and otherwise the plug-in's result, which is used as the text length.
    auto info = [this, &faulted](std::int32_t infono, const QByteArray& buffer,
                                 QByteArray& out) -> std::int32_t {
        auto reply = spi::GetPluginInfo(m_module, infono, buffer);
        if (notCalled(reply.has_value())) {
            m_ErrorString = kCallFailedText;
            m_ErrorFunction = QStringLiteral("GetPlugInInfo");
            faulted = true;
            return -1;
        }
        if (!reply) {
            m_ErrorString = kFaultText;
            faulted = true;
            return 255;
        }
        if (reply->result == 255) {
            m_ErrorString = kFaultText;
            out = reply->text;
            return 255;
        }
        if (reply->result == -1) {
            m_ErrorString = kMissingText;
            return 21;
        }
        out = reply->text;
        return reply->result;
    };
    // Ends the text at its first NUL, else after length bytes. "*.bmp\0..." gives "*.bmp";
    // "abcdef" with length 3 gives "abc".
    auto cut = [](QByteArray text, std::int32_t length) {
        const qsizetype nul = text.indexOf('\0');
        text.truncate(nul >= 0 ? nul : std::min<qsizetype>(length, text.size()));
        return text;
    };

    QString filter;
    for (std::int32_t i = 0; i < kMaxPatternEntries; ++i) {
        QByteArray buffer;
        // Only even entries from 2 on are read here (2, 4, 6, …), up to kMaxPatternEntries of
        // them.
        const std::int32_t r = info(2 + 2 * i, QByteArray(kNameBuffer, '\0'), buffer);
        // A result of 0 ends the list; a dead host ends it too, because later replies are
        // meaningless.
        if (r == 0 || faulted)
            break;
        // Results of -1 and of 255 skip just this entry, unless faulted already stopped the loop.
        if (r < 1 || r > 254)
            continue;
        // A first pattern that starts with NUL is read as "*.*".
        QString text = i == 0 && buffer.startsWith('\0') ? QStringLiteral("*.*")
                                                        : vb::cp932::Decode(cut(buffer, r));
        if (text.endsWith(QLatin1Char(';')))
            text.chop(1);
        // Removes ASCII spaces and U+3000 ideographic spaces.
        text.remove(QLatin1Char(' ')).remove(QChar(0x3000));
        // Each pattern is added with a leading ';', which mid(1) then drops. For example, replies
        // "*.jpg; *.jpeg;" and "*.png" give "*.JPG;*.JPEG;*.PNG".
        filter += QLatin1Char(';') + text.toUpper();
    }
    m_FileFilterString = filter.mid(1);

    QByteArray name;
    // Entry 1 holds the product name. A result of 0 or below leaves the name empty.
    const std::int32_t r = info(1, QByteArray(kNameBuffer, ' '), name);
    m_ProductName = r <= 0 ? QString() : vb::cp932::Decode(cut(name, r));
}

// Loads the module again if the host no longer holds it. The entry mask is read anew only when
// GetPluginInfo is missing from it, as after ClearEntryPoints in UnloadDLL. Errors are stored with
// the prefix, and the method returns 0.
std::uint64_t clsSusie::hDll() {
    try {
        if (m_path.isEmpty())
            fail(17);
        std::uint64_t h = spi::ModuleHandle(m_path);
        if (!h)
            h = CallLoadLibrary(m_path);
        if (h) {
            m_module = h;
            if (!hasEntry(spi::eGetPluginInfo))
                m_entries = spi::Entries(h);
        }
        return h;
    } catch (const std::exception& e) {
        storeError(e, true);
        m_ErrorFunction = QStringLiteral("Property Get hDll");
        return 0;
    }
}

// Asks the host rather than trusting m_module, which may be stale.
bool clsSusie::IsLoaded() const { return !m_path.isEmpty() && spi::ModuleHandle(m_path) != 0; }

// Keeps m_path, so hDll can reload later. Returns true when nothing was loaded or the module is
// gone. Returns false when freeing is barred or the host still holds the module.
bool clsSusie::UnloadDLL() {
    if (m_path.isEmpty())
        return true;
    if (m_unloadBarred)
        return false;
    if (const std::uint64_t h = spi::ModuleHandle(m_path)) {
        // The registered source is dropped first, because its listing and picture info belong to
        // the module being freed.
        ReleaseFile();
        CallFreeLibrary(h);
        if (spi::ModuleHandle(m_path))
            return false;
    }
    ClearEntryPoints();
    return true;
}

// Unlike UnloadDLL, this forgets the path too. Returns false only when no plug-in was set.
bool clsSusie::UnloadPlugin() {
    if (m_path.isEmpty())
        return false;
    UnloadDLL();
    ResetPlugin();
    return true;
}

// Style 255 makes HasSupportedExt false and makes SetFile and SetMemoryHandle fail with 49.
void clsSusie::ResetPlugin() {
    ClearEntryPoints();
    m_module = 0;
    m_DllStyle = 255;
    m_ProductName.clear();
    m_path.clear();
    m_DllName.clear();
    m_FileName.clear();
    m_FileFilterString.clear();
    m_SupportConfigurationDialog = false;
}

std::int32_t clsSusie::ShowConfigurationDialog(std::uint64_t hWnd) {
    // Stays -1 when the plug-in has no configuration entry or an error occurs before the call.
    std::int32_t result = -1;
    try {
        const std::uint64_t h = hDll();
        if (!h)
            fail(16);
        if (m_SupportConfigurationDialog) {
            std::int32_t reply = 0;
            result = guarded(QStringLiteral("ConfigurationDlg"), QStringLiteral("ConfigurationDlg"),
                             reply, [&] { return spi::ConfigurationDlg(h, hWnd, 1); });
        }
    } catch (const std::exception& e) {
        storeError(e, true);
    }
    if (m_AutoUnload)
        UnloadDLL();
    return result;
}

// ---- Registering and decoding pictures ----

void clsSusie::ClearPictureInfo() {
    // -1 marks unknown values; pictureValue returns the stored values without re-checking them.
    m_width = m_height = -1;
    m_colorDepth = -1;
}

// Resets every per-source field, and m_FileMode returns to 0, file mode.
void clsSusie::ReleaseFile() {
    ClearPictureInfo();
    m_pictureInfoRead = false;
    m_listing.clear();
    m_hasListing = false;
    m_FileNumber = 0;
    m_hMemory = 0;
    m_FileName.clear();
    m_FileMode = 0;
}

QByteArray clsSusie::sourceName() const { return QFile::encodeName(m_FileName); }

// Counts whole fixed-size records; trailing partial bytes are ignored by the integer division.
void clsSusie::registerListing(const QByteArray& listing) {
    m_listing = listing;
    m_hasListing = true;
    m_FileNumber = std::int32_t(listing.size() / spi::kFileInfoSize);
    // When the byte at offset 224 of the last record is zero, that record is not counted; three
    // records would then give m_FileNumber 2.
    if (m_FileNumber > 0 && listing[(m_FileNumber - 1) * spi::kFileInfoSize + 224] == '\0')
        --m_FileNumber;
}

// The same name in file mode returns true at once. Otherwise the old source is released and errors
// 129, 16, 49 or 34 stop the call with false.
bool clsSusie::SetFile(const QString& file) {
    // Names compare exactly: letter case tells files apart here.
    if (m_FileMode == 0 && !file.isEmpty() && file == m_FileName)
        return true;
    ReleaseFile();
    try {
        if (file.isEmpty())
            fail(129);
        if (!hDll())
            fail(16);
        if (m_DllStyle == 255)
            fail(49);
        if (!FileSupported(file))
            fail(34);
        if (m_DllStyle == 1) {
            const std::uint64_t h = hDll();
            if (!h)
                fail(34);
            spi::BlockReply reply;
            const QByteArray path = QFile::encodeName(file);
            // The listing is asked for at offset 0, then again at 128. The loop stops at the first
            // block returned or at 255.
            for (std::int64_t offset : {0, 128}) {
                reply = {};
                // hDll is called again on each try, so a module reloaded after the host died is
                // the one used.
                const std::uint64_t module = hDll();
                const std::int32_t r =
                    guarded(QStringLiteral("GetArchiveInfo"), QStringLiteral("GetArchiveInfo"),
                            reply, [&] { return spi::GetArchiveInfo(module, {false, path, offset, 0}); });
                if (reply.block || r == 255)
                    break;
            }
            if (!reply.block)
                fail(34);
            registerListing(*reply.block);
        }
        // For picture plug-ins only the name is kept; the picture info is read later, on demand.
        m_FileName = file;
        m_FileMode = 0;
        return true;
    } catch (const std::exception& e) {
        storeError(e);
        m_ErrorFunction = QStringLiteral("SetFile(") + file + QLatin1Char(')');
        // ReleaseFile already emptied these, but a failed attempt may have registered a listing
        // since.
        m_listing.clear();
        m_hasListing = false;
        m_FileNumber = 0;
        if (m_AutoUnload)
            UnloadDLL();
        return false;
    }
}

// There is no fast path here; the old source is always released. Unlike SetFile, a nonzero result
// fails with 34 even when a block came back.
bool clsSusie::SetMemoryHandle(LocalMemory::Handle handle, const QString& fileName) {
    ReleaseFile();
    try {
        const std::uint64_t h = hDll();
        if (!h)
            fail(16);
        if (m_DllStyle == 255)
            fail(49);
        if (!MemorySupported(handle, fileName))
            fail(34);
        if (m_DllStyle == 1) {
            const QByteArray image = handleBytes(handle);
            spi::BlockReply reply;
            const std::int32_t r = guarded(
                QStringLiteral("GetArchiveInfo"), QStringLiteral("GetArchiveInfo"), reply, [&] {
                    return spi::GetArchiveInfo(h, {true, image, image.size(), 1});
                });
            if (r != 0 || !reply.block)
                fail(34);
            registerListing(*reply.block);
        }
        m_hMemory = handle;
        m_FileName = fileName;
        m_FileMode = 1;
        return true;
    } catch (const std::exception& e) {
        storeError(e);
        // The handle is shown as its number.
        m_ErrorFunction = QStringLiteral("SetMemory(") + QString::number(handle) +
                          QStringLiteral(", ") + fileName + QLatin1Char(')');
        if (m_AutoUnload)
            UnloadDLL();
        return false;
    }
}

// Compares ".EXT;" with the filter plus a trailing ';'. With "*.JPG;*.JPEG", "a.jpeg" matches
// ".JPEG;", while "a.jp" and a filter of "*.*" both fail.
bool clsSusie::HasSupportedExt(const QString& file) const {
    if (m_DllStyle == 255 || file.isEmpty())
        return false;
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot < 0 ? QString() : file.mid(dot + 1);
    return (m_FileFilterString + QLatin1Char(';'))
        .contains(QLatin1Char('.') + ext.toUpper() + QLatin1Char(';'));
}

// m_AutoUnload is applied on success and on failure alike. Errors leave their text in
// m_ErrorString but do not set m_ErrorFunction.
template <typename Query>
bool clsSusie::supportedQuery(Query&& query) {
    try {
        const bool supported = query();
        if (m_AutoUnload)
            UnloadDLL();
        return supported;
    } catch (const std::exception& e) {
        storeError(e);
        if (m_AutoUnload)
            UnloadDLL();
        return false;
    }
}

bool clsSusie::FileSupported(const QString& file) {
    return supportedQuery([&] {
        if (file.isEmpty())
            fail(129);
        const std::uint64_t h = hDll();
        if (!h)
            fail(16);
        std::int32_t result = 0;
        // With m_CheckMode set, a file whose extension is not in the filter is refused without
        // calling the plug-in.
        if (!m_CheckMode || HasSupportedExt(file)) {
            std::int32_t reply = 0;
            const QByteArray path = QFile::encodeName(file);
            result = guarded(QStringLiteral("IsSupported"), QStringLiteral("IsSupported"), reply,
                             [&] { return spi::IsSupported(h, path, false, path); });
        }
        return result == 1;
    });
}

bool clsSusie::MemorySupported(LocalMemory::Handle handle, const QString& fileName) {
    return supportedQuery([&] {
        const std::uint64_t h = hDll();
        if (!h)
            fail(16);
        std::int32_t result = 0;
        // A handle that is not a local block gives false without calling the plug-in.
        if (modMemory::IsLocalHandle(handle)) {
            const QByteArray image = handleBytes(handle);
            std::int32_t reply = 0;
            result = guarded(
                QStringLiteral("IsSupported"), QStringLiteral("IsSupported"), reply,
                [&] { return spi::IsSupported(h, vb::cp932::Encode(fileName), true, image); });
        }
        return result == 1;
    });
}

// The values are stored only when the result is 0 and all three are positive; otherwise they fall
// back to -1. The return value depends on the result alone.
bool clsSusie::ReadPictureInfo() {
    const std::uint64_t h = hDll();
    if (!h)
        return false;
    spi::PictureInfoReply reply;
    std::int32_t r = 0;
    if (m_FileMode == 0) {
        for (std::int64_t offset : {0, 128}) {
            const std::uint64_t module = hDll();
            r = guarded(QStringLiteral("GetPictureInfo"), QStringLiteral("GetPictureInfo"), reply,
                        [&] { return spi::GetPictureInfo(module, {false, sourceName(), offset, 0}); });
            // Offset 128 is tried only after a reply other than 0 or 255 at offset 0.
            if (r == 0 || r == 255) // a plug-in that faulted is not asked again
                break;
        }
    } else {
        const QByteArray image = handleBytes(m_hMemory);
        r = guarded(QStringLiteral("GetPictureInfo"), QStringLiteral("GetPictureInfo"), reply,
                    [&] { return spi::GetPictureInfo(h, {true, image, image.size(), 1}); });
    }
    if (r == 0 && reply.colorDepth > 0 && reply.width > 0 && reply.height > 0) {
        m_width = reply.width;
        m_height = reply.height;
        m_colorDepth = reply.colorDepth;
    } else {
        ClearPictureInfo();
    }
    return r == 0;
}

// The info is read once per registered source. After a failed read the first call fails with 49,
// and later calls return the stored -1 values without an error. Archive plug-ins always fail with
// 49.
std::int16_t clsSusie::pictureValue(std::int32_t which, const char* errorFunction) {
    try {
        if (m_path.isEmpty())
            fail(16);
        if (m_FileMode == 1 && !m_hMemory)
            fail(64);
        if (m_FileMode == 0 && m_FileName.isEmpty())
            fail(32);
        if (m_DllStyle == 0) {
            bool ok = true;
            if (!m_pictureInfoRead) {
                ok = ReadPictureInfo();
                m_pictureInfoRead = true;
            }
            // For example, a width of 70000 comes back as 4464.
            if (ok) // the low 16 bits, signed
                return std::int16_t(which == 0 ? m_width : which == 1 ? m_height : m_colorDepth);
        }
        fail(49);
    } catch (const std::exception& e) {
        storeError(e);
        m_ErrorFunction = QString::fromLatin1(errorFunction);
        return -1;
    }
}

std::int16_t clsSusie::Width() { return pictureValue(0, "Property Get Width"); }
std::int16_t clsSusie::height() { return pictureValue(1, "Property Get Height"); }
std::int16_t clsSusie::ColorDepth() { return pictureValue(2, "Property Get ColorDepth"); }

// outputType 1 hands the two handles to the caller, and 0 writes a BMP file to outputFile. Bit 0
// of flags tries the preview first, falling back to the full picture. The result is 0x80000000 for
// a preview and 0 for a full picture. On failure it is the class's error number, such as 35, or 0
// for other exceptions.
std::int32_t clsSusie::DecodePicture(std::int32_t outputType, std::int32_t flags,
                                     std::int64_t callback, const QString& outputFile,
                                     LocalMemory::Handle* infoHandle,
                                     LocalMemory::Handle* bitsHandle) {
    LocalMemory::Handle hInfo = 0, hBits = 0;
    try {
        if (m_FileMode == 1 && !m_hMemory)
            fail(64);
        if (m_FileMode == 0 && m_FileName.isEmpty())
            fail(32);
        if (m_DllStyle != 0)
            fail(48);
        // Raises 52 when the chosen output has nowhere to go.
        if ((outputType == 1 && (!infoHandle || !bitsHandle)) ||
            (outputType == 0 && outputFile.isEmpty()))
            fail(52);
        if (!hDll())
            fail(16);
        const bool wantPreview = flags & 1;
        bool preview = false;
        spi::BlocksReply reply;
        std::int32_t r = -1;
        auto decode = [&](bool fromPreview, const spi::Source& src) {
            reply = {};
            const QString name = fromPreview ? QStringLiteral("GetPreview") : QStringLiteral("GetPicture");
            const std::uint64_t module = hDll(); // loaded again after a host that died
            return guarded(name, name, reply, [&] { return spi::GetPicture(module, fromPreview, src); });
        };
        if (m_FileMode == 1) {
            if (!modMemory::IsLocalHandle(m_hMemory))
                fail(64);
            const QByteArray image = handleBytes(m_hMemory);
            const spi::Source src{true, image, image.size(), 1};
            if (wantPreview) {
                r = decode(true, src);
                // A preview that failed leaves r nonzero, so the full picture is decoded next.
                preview = r == 0;
            }
            if (r != 0)
                r = decode(false, src);
        } else {
            const QByteArray path = sourceName();
            if (wantPreview) {
                for (std::int64_t offset : {0, 128})
                    if ((r = decode(true, {false, path, offset, 0})) == 0 || r == 255)
                        break;
                preview = r == 0;
            }
            if (r != 0)
                for (std::int64_t offset : {0, 128})
                    if ((r = decode(false, {false, path, offset, 0})) == 0 || r == 255)
                        break;
        }
        if (r != 0)
            fail(35);
        // Both handles are made before branching. For file output they are freed right after the
        // write, and a failed write raises 37.
        hInfo = toHandle(reply.info);
        hBits = toHandle(reply.bits);
        if (outputType == 1) {
            *infoHandle = hInfo;
            *bitsHandle = hBits;
        } else {
            const bool written = reply.info && reply.bits &&
                                 image::SaveToBITMAPFile(*reply.info, *reply.bits, outputFile);
            modMemory::FreeLocal(hInfo);
            modMemory::FreeLocal(hBits);
            if (!written)
                fail(37);
        }
        // As an int32 this is -2147483648, the sign bit alone.
        return preview ? std::int32_t(0x80000000u) : 0;
    } catch (const std::exception& e) {
        storeError(e);
        m_ErrorFunction = QStringLiteral("DecodePicture(%1, %2, %3, %4, %5, %6)")
                              .arg(outputType)
                              .arg(flags)
                              .arg(callback)
                              .arg(outputFile)
                              .arg(infoHandle ? QString::number(*infoHandle) : QString())
                              .arg(bitsHandle ? QString::number(*bitsHandle) : QString());
        modMemory::FreeLocal(hInfo);
        modMemory::FreeLocal(hBits);
        const auto* v = dynamic_cast<const VbError*>(&e);
        // For example, vbObjectError+35 returns 35.
        return v ? std::int32_t(std::int64_t(v->number()) - vbObjectError) : 0;
    }
}

// Returns 1 for a picture plug-in, the listing's record count for an archive plug-in, and 0
// otherwise.
std::int32_t clsSusie::FileNumber() {
    try {
        if (m_path.isEmpty())
            fail(16);
        if (m_FileMode == 1 && !m_hMemory)
            fail(64);
        if (m_FileMode == 0 && m_FileName.isEmpty())
            fail(32);
        return m_DllStyle == 0 ? 1 : m_DllStyle == 1 ? m_FileNumber : 0;
    } catch (const std::exception& e) {
        storeError(e);
        m_ErrorFunction = QStringLiteral("Prpperty Get FileNumber");
        return 0;
    }
}

// Only bit 0 of flags is passed on, so a preview may be drawn. The handles are freed when the
// method ends. The result is 0, or the full VbError number, not reduced by vbObjectError as in
// DecodePicture.
std::int32_t clsSusie::ShowPicture(DibDevice& box, std::int32_t boxWidth, std::int32_t boxHeight,
                                   const QString& boxName, std::int32_t flags,
                                   std::int64_t callback) {
    LocalMemory::Handle hInfo = 0, hBits = 0;
    std::int32_t result = 0;
    try {
        // The return value is not used; the handle checks below decide whether there is a picture.
        DecodePicture(1, flags & 1, callback, QString(), &hInfo, &hBits);
        if (!modMemory::IsLocalHandle(hInfo) || !modMemory::IsLocalHandle(hBits) ||
            LocalMemory::Size(hInfo) < 40)
            fail(64);
        const QByteArray info = handleBytes(hInfo);
        const QByteArray bits = handleBytes(hBits);
        const auto* header = static_cast<const char*>(LocalMemory::Lock(hInfo));
        if (!header || bits.isEmpty())
            fail(64);
        // At least 40 bytes (checked above); little-endian, as the host.
        const auto width = qFromLittleEndian<std::int32_t>(header + 4);
        const auto height = qFromLittleEndian<std::int32_t>(header + 8);
        LocalMemory::Unlock(hInfo);
        box.SetStretchBltMode(DibDevice::COLORONCOLOR);
        std::int32_t x = 0, y = 0, w = width, h = height;
        // A nonzero m_ShowType fits the picture into the box, keeping its ratio and centring it.
        // For example, 400×200 in a 300×300 box gives rx 0.75 and ry 1.5, so h = 150 and y = 75.
        if (m_ShowType != 0) {
            const float rx = float(boxWidth) / float(width);
            const float ry = float(boxHeight) / float(height);
            w = boxWidth;
            h = boxHeight;
            if (rx > ry) {
                w = std::int32_t(std::nearbyint(ry * float(width)));
                x = std::int32_t(std::nearbyint(float(boxWidth) - ry * float(width))) / 2;
            } else if (rx < ry) {
                h = std::int32_t(std::nearbyint(rx * float(height)));
                y = std::int32_t(std::nearbyint(float(boxHeight) - rx * float(height))) / 2;
            }
        }
        box.StretchDIBits(x, y, w, h, width, height, info, bits);
        // The device draws every row of the picture.
        const std::int32_t lines = height < 0 ? -height : height;
        // Set even on success, as a status text; a zero height below replaces it through
        // storeError.
        m_ErrorString = QStringLiteral("ShowPicture Return:") + QString::number(lines) +
                        QLatin1Char(' ') +
                        (m_ShowType != 0 ? QStringLiteral("PreView ShowFixControl")
                                         : QStringLiteral("PreView ShowDefault"));
        // A picture with no rows raises 130, so the caller gets a nonzero result.
        if (lines == 0)
            fail(130);
    } catch (const VbError& e) {
        storeError(e);
        m_ErrorFunction = QStringLiteral("ShowPicture( %1, %2, %3)").arg(boxName).arg(flags).arg(callback);
        result = e.number();
    }
    // Runs after both success and a caught VbError, so the decoded blocks never outlive the call.
    modMemory::FreeLocal(hInfo);
    modMemory::FreeLocal(hBits);
    return result;
}
