// The archive side of clsSusie: member names and records, and extraction.
#include "import/plugins/clsSusie.h"
#include "import/plugins/clsSusieCall.h"
#include "core/modMemory.h"

#include "core/ProgramFolder.h"
#include "core/vb/VbError.h"
#include "core/vb/cp932.h"
#include "platform/plugins/SpiHost.h"
#include "platform/plugins/SpiPlugin.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QtEndian>

#include <cstring>

namespace {

using vb::VbError;
using vb::vbObjectError;
using namespace susie;





// Surrounding whitespace is accepted, so " 3 " gives 3. On a non-number, `value` is still
// overwritten with toLongLong's 0, and an empty key is not a number.
bool isNumber(const QString& key, std::int64_t& value) {
    bool ok = false;
    value = key.trimmed().toLongLong(&ok);
    return ok;
}

// A member's path or name that would lead out of the output folder: a ".." part, a leading
// separator or a drive letter.
bool leavesFolder(const QString& part) {
    // The separator and drive checks look at the raw text, so "\x", "/x" and "C:x" are refused
    // before any splitting.
    if (part.startsWith(QLatin1Char('\\')) || part.startsWith(QLatin1Char('/')) ||
        (part.size() >= 2 && part[1] == QLatin1Char(':')))
        return true;
    // Backslashes become slashes, so "a\..\b" splits into a, .. and b and is caught. An empty part
    // gives false.
    QString native = part;
    native.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return native.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}


} // namespace

// The checks run in this order and the first that fails raises. With no plug-in set the answer is
// 16 even when no file is registered either.
void clsSusie::requireArchive() const {
    if (m_path.isEmpty())
        fail(16);
    if (m_FileMode == 0 && m_FileName.isEmpty())
        fail(32);
    if (m_FileMode == 1 && !m_hMemory)
        fail(64);
    if (m_DllStyle != 1)
        fail(48);
}

// A record of any other size, such as the empty slice past the listing's end, gives a Member with
// empty texts, zero position and size, and no record.
clsSusie::Member clsSusie::parseMember(const QByteArray& record) {
    Member m;
    if (record.size() != spi::kFileInfoSize)
        return m;
    m.record = record;
    // Path and name are fixed 200-byte fields at offsets 24 and 224, cut at the first NUL and
    // decoded from cp932.
    m.path = fieldText(record, 24, 200);
    m.name = fieldText(record, 224, 200);
    // Reads four bytes little-endian, taking the high byte first into the shift: bytes 10 00 00 00
    // at offset 8 give position 16.
    auto number = [&record](qsizetype at) {
        std::uint32_t v = 0;
        for (qsizetype i = 3; i >= 0; --i)
            v = (v << 8) | std::uint8_t(record.at(at + i));
        return v;
    };
    m.position = number(8);
    m.compressedSize = number(12);
    return m;
}

clsSusie::Member clsSusie::member(std::int32_t index) const {
    // Indexes start at 1: index 3 takes the slice that begins at 2 × kFileInfoSize.
    return parseMember(m_listing.mid(qsizetype(index - 1) * spi::kFileInfoSize, spi::kFileInfoSize));
}

QString clsSusie::Files(std::int32_t index) {
    try {
        requireArchive();
        // Without a listing, or outside 1..FileNumber, the answer is an empty string and no error
        // is stored.
        if (!m_hasListing || index < 1 || index > m_FileNumber)
            return {};
        const Member m = member(index);
        QString path = m.path;
        // The separator is added only when missing: path "sub" and name "a.bmp" give "sub\a.bmp",
        // and an empty path gives "\a.bmp".
        if (!path.endsWith(QLatin1Char('\\')))
            path += QLatin1Char('\\');
        return path + m.name;
    } catch (const std::exception& e) {
        storeError(e);
        m_ErrorFunction = QStringLiteral("Property Get Files(%1)").arg(index);
        return {};
    }
}

std::int32_t clsSusie::GetExpandFileList(QStringList& list) {
    try {
        requireArchive();
        const std::int32_t n = m_FileNumber;
        // A count of 0 or less is returned as it is and leaves `list` untouched; otherwise the
        // list is replaced.
        if (n <= 0)
            return n;
        list.clear();
        for (std::int32_t i = 1; i <= n; ++i)
            list.append(Files(i));
        return n;
    } catch (const VbError& e) {
        m_ErrorString = e.description();
        m_ErrorFunction = QStringLiteral("GetExpandFileList");
        return -1;
    }
}

std::int16_t clsSusie::GetEachFileInfo(const QString& key, Member& out) {
    try {
        requireArchive();
        std::int64_t index = 0;
        // A numeric key is served from the stored listing with no plug-in call. The range is
        // checked before the listing, so an out-of-range index gives 38 even when no listing was
        // read.
        if (isNumber(key, index)) {
            if (index < 1 || index > m_FileNumber)
                fail(38);
            if (!m_hasListing)
                fail(64);
            out = member(std::int32_t(index));
            return 0;
        }
        // Reached only for a non-numeric key. An empty key fails with -1 and leaves ErrorFunction
        // as it was.
        if (key.isEmpty()) {
            m_ErrorString = QStringLiteral(
                "ERROR(GetEachFileInfo):ファイルのインデックスまたはアーカイバ内のファイル名が指定されていません。");
            return -1;
        }
        const std::uint64_t h = hDll();
        if (!h)
            fail(16);
        spi::BlockReply reply;
        // A name key asks the plug-in itself, with the registered file's name as the source and
        // case ignored in matching.
        const std::int32_t r = guarded(
            QStringLiteral("GetFileInfo"), QStringLiteral("GetFileInfo"), reply, [&] {
                return spi::GetFileInfo(h, {false, QFile::encodeName(m_FileName), 0, SPI_IGNORE_CASE},
                                        vb::cp932::Encode(key));
            });
        if (r != 0 || !reply.block) {
            m_ErrorString = QStringLiteral("ERROR(GetEachFileInfo):SPI関数 GetFileInfo Return ") +
                            QString::number(r);
            // The mapped result of guarded is passed on, for example 21 when the plug-in lacks
            // GetFileInfo.
            return std::int16_t(r);
        }
        out = parseMember(*reply.block);
        return 0;
    } catch (const VbError& e) {
        storeError(e);
        m_ErrorFunction = QStringLiteral("GetEachFileInfo(%1, FileInfoRet, %2, %3)")
                              .arg(key, out.name, out.path);
        // Class failures come back as their own numbers: fail(38) gives 38.
        return std::int16_t(std::int64_t(e.number()) - vbObjectError);
    }
}

std::int64_t clsSusie::DecodeArchive(const QString& key, std::int32_t mode, std::int32_t kind,
                                     std::int64_t callback, bool useMemberPath,
                                     const QString& folder) {
    std::int64_t result = 0;
    try {
        // These are requireArchive's conditions, but the plug-in is tested last through hDll, so a
        // missing file is reported before a missing plug-in.
        if (m_FileMode == 0 && m_FileName.isEmpty())
            fail(32);
        if (m_FileMode == 1 && !m_hMemory)
            fail(64);
        if (m_DllStyle != 1)
            fail(48);
        const std::uint64_t h = hDll();
        if (!h)
            fail(16);
        std::int64_t number = 0;
        // Mode 0 takes a member's full name as Files gives it, ignoring case, and re-enters as
        // mode 1 with the first matching index. No match returns 0 with no error.
        if (mode == 0) {
            for (std::int32_t i = 1; i <= m_FileNumber; ++i)
                if (Files(i).compare(key, Qt::CaseInsensitive) == 0)
                    return DecodeArchive(QString::number(i), 1, kind, callback, false, folder);
            return 0;
        }
        // Mode 2 extracts the first member whose record holds the given position; a non-numeric
        // key searches for position 0. Both lookups re-enter without the member path.
        if (mode == 2) {
            isNumber(key, number);
            for (std::int32_t i = 1; i <= m_FileNumber; ++i) {
                Member m;
                if (GetEachFileInfo(QString::number(i), m) == 0 && m.position == number)
                    return DecodeArchive(QString::number(i), 1, kind, callback, false, folder);
            }
            return 0;
        }
        // Only mode 1 with a numeric key goes on; anything else is failure 52.
        if (mode != 1 || !isNumber(key, number))
            fail(52);

        Member m;
        // The code from GetEachFileInfo becomes an exception again, so the catch records it under
        // DecodeArchive with the text already stored.
        if (const std::int16_t e = GetEachFileInfo(key, m); e != 0)
            throw VbError(vbObjectError + e, kSource, m_ErrorString);
        if (m.name.isEmpty())
            throw VbError(vbObjectError, kSource, QString());
        // Every target lies inside the output folder.
        if (leavesFolder(m.name) || (useMemberPath && leavesFolder(m.path)))
            fail(37);
        // Example: folder "/out", path "sub\x" and name "a.bmp", using the member path, give
        // "/out/sub/x/a.bmp". The slash is added again because the member path need not end in
        // one.
        QString dir = folder.isEmpty() ? mdlMain::ProgramFolder() : folder;
        if (!dir.endsWith(QLatin1Char('/')))
            dir += QLatin1Char('/');
        if (useMemberPath)
            dir += QString(m.path).replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (!QDir().mkpath(dir))
            fail(37);
        if (!dir.endsWith(QLatin1Char('/')))
            dir += QLatin1Char('/');
        const QString target = dir + m.name;

        spi::Source src;
        QString logName;
        // File mode names the archive and the member's position. Memory mode copies the compressed
        // bytes out of the handle after checking their bounds, so the handle is unlocked before
        // the call.
        if (m_FileMode == 0) {
            src = {false, QFile::encodeName(m_FileName), m.position, SPI_OUTPUT_MEMORY};
            logName = QStringLiteral("GetFileSM");
        } else {
            const std::intptr_t p = modMemory::LockLocal(m_hMemory);
            const std::int64_t size = modMemory::GetLocalSize(m_hMemory);
            if (p == -1 || p == 0 || std::int64_t(m.position) + m.compressedSize > size)
                fail(64);
            src = {true,
                   QByteArray(reinterpret_cast<const char*>(p) + m.position,
                              qsizetype(m.compressedSize)),
                   m.compressedSize, SPI_INPUT_MEMORY | SPI_OUTPUT_MEMORY};
            modMemory::UnlockLocal(m_hMemory);
            logName = QStringLiteral("GetFileMM");
        }
        spi::BlockReply reply;
        guarded(logName, QStringLiteral("GetFile"), reply, [&] { return spi::GetFile(h, src, {}); });
        // The first call asks for the member as a block in memory. Kind 1 turns that block into a
        // new handle; any other kind writes it through QSaveFile, which replaces the target only
        // after every byte is written and committed.
        if (reply.block) {
            if (kind == 1)
                return result = std::int64_t(toHandle(reply.block));
            QSaveFile out(target);
            if (!out.open(QIODevice::WriteOnly) || out.write(*reply.block) != reply.block->size() ||
                !out.commit())
                fail(37);
            return result = 0;
        }
        // With no block returned, the same source is asked again with output to the folder, and
        // the plug-in writes the file itself.
        src.flag &= ~std::uint32_t(SPI_OUTPUT_MEMORY);
        logName = m_FileMode == 0 ? QStringLiteral("GetFileSS") : QStringLiteral("GetFileMS");
        const std::uint64_t module = hDll();
        const std::int32_t r = guarded(logName, QStringLiteral("GetFile"), reply,
                                       [&] { return spi::GetFile(module, src, QFile::encodeName(dir)); });
        // A non-zero mapped result is returned unchanged; kind 0 ends here with 0 on success.
        if (r != 0 || kind == 0)
            return result = r;
        // Kind 1 reads back the file at the target path into a new handle; an unreadable file is
        // failure 37.
        QFile written(target);
        if (!written.open(QIODevice::ReadOnly))
            fail(37);
        return result = std::int64_t(toHandle(written.readAll()));
    } catch (const VbError& e) {
        storeError(e);
        m_ErrorFunction = QStringLiteral("DecodeArchive(%1, %2, %3, %4, %5)")
                              .arg(key)
                              .arg(mode)
                              .arg(kind)
                              .arg(callback)
                              .arg(folder);
        // Every assignment to `result` sits in a return, so a caught failure returns 0.
        return result;
    }
}
