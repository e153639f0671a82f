// The settings-file reader and writer on arbitrary file bytes. A crash, a read outside the data
// (the sanitizers), a value that does not read back as written, a write that changes another
// key's value, or a read longer than its buffer is a finding. Seed it with tests/fuzz/seeds/ini.
#include "core/vb/cp932.h"
#include "platform/ini/PrivateProfile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

struct Name {
    QString section;
    QString key;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // ASCII names, and names whose code page 932 bytes hold "[", "]" and letters as trail bytes.
    static const Name names[] = {{QStringLiteral("Setting"), QStringLiteral("GridWidth")},
                                 {QStringLiteral("html"), QStringLiteral("ALIGN")},
                                 {QStringLiteral("ゾーン"), QStringLiteral("ア")},
                                 // A short-cut section: a menu caption with its suffix.
                                 {QStringLiteral("プロパティ(&P)_L"), QStringLiteral("VKey")}};
    for (const Name& n : names) {
        const QByteArray written = ini::SetValue(text, n.section, n.key, QStringLiteral("16"));
        if (ini::FindValue(written, n.section, n.key) != QByteArray("16"))
            std::abort();
        for (const Name& other : names)
            if (&other != &n && ini::FindValue(written, other.section, other.key) !=
                                    ini::FindValue(text, other.section, other.key))
                std::abort();
        (void)ini::SetValue(text, n.section, n.key, std::nullopt);
    }

    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("app.ini"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(text.data(), text.size());
    }
    (void)ini::GetPrivateProfileInt(names[0].section, names[0].key, 10, path);
    for (std::int32_t bufferSize : {9, 16, 260})
        if (vb::cp932::Encode(
                ini::GetPrivateProfileString(names[2].section, names[2].key, u"", bufferSize, path))
                .size() >= bufferSize)
            std::abort();
    return 0;
}
