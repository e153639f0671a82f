/*
 * Holds the image plug-ins in an ordered collection, loads them from a folder after checking each
 * file, and finds the plug-in that accepts a given file or memory block. A leftover call-log
 * section in the settings file, naming a plug-in path and function, is turned into a recorded
 * fault and deleted, both at construction and before each folder scan. Each new plug-in is
 * inserted before the first one with as many faults or more, so plug-ins with fewer faults are
 * asked first. A lookup tries the last plug-in that succeeded, then those whose patterns match,
 * then every plug-in when m_ScanAllSPI is set.
 */
#include "import/plugins/CollectionSusie.h"

#include "core/vb/VbError.h"
#include "import/plugins/mdlSusie.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/plugins/FileTrust.h"
#include "platform/plugins/FileType.h"
#include "platform/plugins/SpiHost.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString kCallLog = QStringLiteral("SPI_CALLLOG");
const QString kDateTime = QStringLiteral("SPI_DATETIME");
// Buffer length passed to each settings read.
constexpr std::int32_t kTextBuffer = 256;
// Past this many plug-ins each is loaded only for the length of a call.
constexpr std::int32_t kResidentPlugins = 50;

// The stored form of a date-time: "yyyy/M/d H:mm:ss", seconds the finest unit; the default
// "100/1/1" is midnight of 1 January 100. Nothing for text of another form.
std::optional<QDateTime> readDateTime(const QString& text) {
    // The time part is optional and means midnight when absent; a date or time out of range, such
    // as month 13, fails the validity check below.
    static const QRegularExpression form(
        QStringLiteral(R"(^\s*(\d{1,4})/(\d{1,2})/(\d{1,2})(?:\s+(\d{1,2}):(\d{2}):(\d{2}))?\s*$)"));
    const auto m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time = m.captured(4).isEmpty()
                           ? QTime(0, 0)
                           : QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

QString writeDateTime(const QDateTime& t) {
    return t.toString(QStringLiteral("yyyy/M/d H:mm:ss"));
}

// The text after the last dot, upper-cased, between "." and ";": "a.jpeg" gives ".JPEG;" and a
// name without a dot gives ".;". Pattern lists are searched for it case-sensitively.
QString extensionTag(const QString& file) {
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    return QLatin1Char('.') + (dot < 0 ? QString() : file.mid(dot + 1)).toUpper() + QLatin1Char(';');
}

// Format codes from spi::GetFileInformation; any other code gives an empty tag, which SetFile then
// ignores.
QString typeTag(std::int32_t type) {
    switch (type) {
    case 0: return QStringLiteral(".BMP;");
    case 1: return QStringLiteral(".PNG;");
    case 2: return QStringLiteral(".JPG;");
    case 3: return QStringLiteral(".GIF;");
    case 16: return QStringLiteral(".LZH;");
    case 17: return QStringLiteral(".ZIP;");
    }
    return {};
}

// The added ";" lets the last pattern match a tag ending in ";": "*.PNG;*.JPG" becomes
// "*.PNG;*.JPG;", which contains ".JPG;".
QString patternList(const clsSusie& s) { return s.FileFilterString() + QLatin1Char(';'); }

QString refusalText(spi::Trust trust) {
    switch (trust) {
    case spi::Trust::Trusted: break;
    case spi::Trust::Missing: return QStringLiteral("読込しません：ファイルがありません");
    case spi::Trust::FileOwner: return QStringLiteral("読込しません：他のユーザーのファイルです");
    case spi::Trust::FileWritable:
        return QStringLiteral("読込しません：他のユーザーも書き込めるファイルです");
    case spi::Trust::FolderOwner:
        return QStringLiteral("読込しません：他のユーザーのフォルダにあります");
    case spi::Trust::FolderWritable:
        return QStringLiteral("読込しません：他のユーザーも書き込めるフォルダにあります");
    }
    return {};
}

} // namespace

CollectionSusie::CollectionSusie() { RecoverCallLog(); }

bool CollectionSusie::RecoverCallLog() {
    const QString file = mdlSusie::SettingsFile();
    const QString dll = ini::GetPrivateProfileString(kCallLog, QStringLiteral("SPI"), QString(),
                                                     kTextBuffer, file);
    if (dll.isEmpty())
        return false;
    const QString function = ini::GetPrivateProfileString(kCallLog, QStringLiteral("Function"),
                                                          QString(), kTextBuffer, file);
    // Only the file name is kept; a path with no "/" is used whole.
    const QString name = dll.mid(dll.lastIndexOf(QLatin1Char('/')) + 1);
    mdlSusie::AddFault(name, function);
    // The section is deleted once the fault is recorded, so the same entry is not counted again.
    ini::DeleteSection(kCallLog, file);
    return true;
}

// Returns null for an empty collection; otherwise the lookup is left to m_items.
std::shared_ptr<clsSusie> CollectionSusie::Item(std::int32_t index) const {
    return m_items.Count() == 0 ? nullptr : m_items.Item(index);
}

std::shared_ptr<clsSusie> CollectionSusie::Item(const QString& key) const {
    return m_items.Count() == 0 ? nullptr : m_items.Item(key);
}

bool CollectionSusie::Add(const QString& path, const QString& tag, bool pictureOnly) {
    // A file that fails the trust check is listed in m_refused with its name and the reason, and
    // is never loaded.
    if (const spi::Trust trust = spi::CheckTrust(path); trust != spi::Trust::Trusted) {
        m_refused.push_back({QFileInfo(path).fileName(), refusalText(trust)});
        return false;
    }
    auto plugin = std::make_shared<clsSusie>();
    plugin->Tag(tag);
    plugin->AutoUnload(m_AutoUnload);
    plugin->DllName(path);
    // Plug-ins whose DllStyle is 255, or 1 when only picture plug-ins are wanted, are dropped.
    if (plugin->DllStyle() == 255 || (plugin->DllStyle() == 1 && pictureOnly))
        return false;

    // A new or replaced plug-in file starts with no faults.
    const QString settings = mdlSusie::SettingsFile();
    const QString name = plugin->DllName();
    // A missing entry reads as "100/1/1"; text that does not parse throws, and AddSPI catches that
    // to skip this plug-in.
    const auto stored = readDateTime(ini::GetPrivateProfileString(
        kDateTime, name, QStringLiteral("100/1/1"), kTextBuffer, settings));
    if (!stored)
        throw vb::VbError::standard(vb::err::TypeMismatch, QStringLiteral("CollectionSusie"));
    QDateTime modified = QFileInfo(path).lastModified();
    // Milliseconds are dropped so the comparison matches the seconds-precision stored form.
    modified = QDateTime(modified.date(), QTime(modified.time().hour(), modified.time().minute(),
                                                modified.time().second()));
    if (*stored != modified) {
        ini::WritePrivateProfileString(kDateTime, name, writeDateTime(modified), settings);
        ini::DeleteSection(mdlSusie::ErrorLogSection(name), settings);
    }

    // The new plug-in goes before the first one with as many recorded faults or more, or last, so
    // items stay in ascending order of faults when all of them come through here.
    const std::int32_t total = plugin->ErrorCount(QString());
    for (std::int32_t i = 1; i <= m_items.Count(); ++i)
        if (m_items.Item(i)->ErrorCount(QString()) >= total) {
            m_items.Add(plugin, name, i);
            return true;
        }
    m_items.Add(plugin, name);
    return true;
}

std::int32_t CollectionSusie::AddSPI(const QString& folder, bool pictureOnly, const QString& tag) {
    RecoverCallLog();
    std::int32_t running = Count();
    QString path = folder;
    // The trailing slash lets path + name form the file's full path.
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    const QFileInfo info(path);
    if (!info.exists() || !info.isDir())
        return Count();
    const QDir dir(path);
    // Hidden and system files count too; the listing order decides only the order among plug-ins
    // with equal faults.
    const QStringList names =
        dir.entryList({QStringLiteral("*.spi")},
                      QDir::Files | QDir::Hidden | QDir::System,
                      QDir::Unsorted);
    for (const QString& name : names) {
        try {
            if (!Add(path + name, tag, pictureOnly))
                continue;
        } catch (const vb::VbError&) {
            continue;
        }
        // running counts the plug-ins already held plus those added. The first time it passes
        // kResidentPlugins, every held plug-in is switched to auto-unload, and m_AutoUnload passes
        // that setting to the ones Add makes later.
        if (++running > kResidentPlugins && !m_AutoUnload) {
            m_AutoUnload = true;
            m_items.ForEach([](const std::shared_ptr<clsSusie>& s) { s->AutoUnload(true); });
        }
    }
    return Count();
}

bool CollectionSusie::FileExists(const QString& file) {
    // Names with wildcards are refused before any existence check.
    if (file.contains(QLatin1Char('?')) || file.contains(QLatin1Char('*')))
        return false;
    return !file.isEmpty() && QFileInfo::exists(file);
}

// Returns the plug-in that accepted the file, or null. A firstPosition past the count gives null
// and values below 1 count as 1; the last plug-in that succeeded is tried first, even when it lies
// before firstPosition.
std::shared_ptr<clsSusie> CollectionSusie::SetFile(const QString& file, std::int32_t firstPosition) {
    if (!FileExists(file) || Count() == 0 || firstPosition > Count())
        return nullptr;
    const std::int32_t first = std::max(firstPosition, 1);
    if (m_LastPluginNumber >= 1 && m_LastPluginNumber <= Count()) {
        auto last = m_items.Item(m_LastPluginNumber);
        if (last->SetFile(file))
            return last;
    }
    // A plug-in is asked when its patterns hold the file's extension tag or the format tag that
    // spi::GetFileInformation reports.
    const QString type = typeTag(spi::GetFileInformation(file));
    const QString ext = extensionTag(file);
    for (std::int32_t i = first; i <= Count(); ++i) {
        auto s = m_items.Item(i);
        const QString list = patternList(*s);
        if ((list.contains(ext) || (!type.isEmpty() && list.contains(type))) && s->SetFile(file)) {
            m_LastPluginNumber = i;
            return s;
        }
    }
    // With m_ScanAllSPI set, every plug-in from first on is asked regardless of its patterns,
    // including those already tried above.
    if (m_ScanAllSPI)
        for (std::int32_t i = first; i <= Count(); ++i)
            if (auto s = m_items.Item(i); s->SetFile(file)) {
                m_LastPluginNumber = i;
                return s;
            }
    return nullptr;
}

std::shared_ptr<clsSusie> CollectionSusie::SetMemoryHandle(LocalMemory::Handle handle,
                                                           const QString& fileName,
                                                           std::int32_t firstPosition) {
    // Only a non-zero handle whose LocalMemory::Flags is below 0x1000 is tried; matching then uses
    // the extension of fileName alone.
    if (!(LocalMemory::Flags(handle) < 0x1000 && handle != 0) || Count() == 0)
        return nullptr;
    if (m_LastPluginNumber >= 1 && m_LastPluginNumber <= Count()) {
        auto last = m_items.Item(m_LastPluginNumber);
        if (last->SetMemoryHandle(handle, fileName))
            return last;
    }
    const QString ext = extensionTag(fileName);
    const std::int32_t first = std::max(firstPosition, 1);
    for (std::int32_t i = first; i <= Count(); ++i)
        if (auto s = m_items.Item(i);
            patternList(*s).contains(ext) && s->SetMemoryHandle(handle, fileName)) {
            m_LastPluginNumber = i;
            return s;
        }
    if (m_ScanAllSPI)
        for (std::int32_t i = first; i <= Count(); ++i)
            if (auto s = m_items.Item(i); s->SetMemoryHandle(handle, fileName)) {
                m_LastPluginNumber = i;
                return s;
            }
    return nullptr;
}

std::int32_t CollectionSusie::Compact() {
    const std::int32_t before = Count();
    // Removes from the end so a removal never shifts an index still to be visited; the count
    // before removal is returned.
    for (std::int32_t i = before; i >= 1; --i)
        if (m_items.Item(i)->DllName().isEmpty())
            m_items.Remove(i);
    return before;
}

std::int32_t CollectionSusie::GetInMemorySPICount() const {
    std::int32_t n = 0;
    m_items.ForEach([&n](const std::shared_ptr<clsSusie>& s) {
        // Counts the plug-ins that have a file name and are loaded.
        if (!s->DllName().isEmpty() && s->IsLoaded())
            ++n;
    });
    return n;
}

std::int32_t CollectionSusie::UnloadFile() {
    // Every plug-in releases its file; the result is always 0.
    m_items.ForEach([](const std::shared_ptr<clsSusie>& s) { s->ReleaseFile(); });
    return 0;
}

QString CollectionSusie::GetCommonDialogString() const {
    QStringList parts;
    m_items.ForEach([&parts](const std::shared_ptr<clsSusie>& s) {
        // Plug-ins with no patterns are skipped, so the join never adds an empty entry.
        if (!s->FileFilterString().isEmpty())
            parts.append(s->FileFilterString());
    });
    return parts.join(QLatin1Char(';'));
}

bool CollectionSusie::IsSupportedExt(const QString& file) const {
    const QString ext = extensionTag(file);
    bool found = false;
    m_items.ForEach([&](const std::shared_ptr<clsSusie>& s) {
        // Once a match is found, the short-circuit skips further pattern lookups.
        found = found || patternList(*s).contains(ext);
    });
    return found;
}
