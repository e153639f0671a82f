/*
 * Collects the name, version text and credit of each outside library for the About box, Qt first.
 * Qt, zlib, libavcodec, WildMIDI, libpng and fontconfig report at run time; libmpg123,
 * libjpeg-turbo, giflib and FreeType give the values of their headers.
 */
#include "ui/dialogs/LibraryVersions.h"

#include <QtGlobal>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gif_lib.h>
#include <jpeglib.h>
#include <mpg123.h>
#include <png.h>
#include <wildmidi_lib.h>
#include <zlib.h>

#include <cstdio>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace {

// Two levels, so LIBJPEG_TURBO_VERSION is expanded first and its value, not its name, becomes the
// text.
#define QUILLO_TEXT_OF(x) #x
#define QUILLO_TEXT(x) QUILLO_TEXT_OF(x)

QString dotted(unsigned long major, unsigned long minor, unsigned long micro) {
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(micro);
}

// A version the library gives as a C string; zlib's ends at its zero, 16 bytes at most.
QString text(const char* version) {
    // A null pointer gives an empty string.
    return version ? QString::fromLatin1(version, int(qstrnlen(version, 16))) : QString();
}

} // namespace

std::vector<LibraryVersion> LibraryVersions() {
    // One packed number, split by the AV_VERSION_ macros.
    const unsigned av = avcodec_version();
    // Packed one byte each, as the shifts below read it: 0x000403 gives 0.4.3.
    const auto midi = static_cast<unsigned long>(WildMidi_GetVersion());
    const auto fc = static_cast<unsigned long>(FcGetVersion());
    // Packed in decimal, two digits each for minor and micro: 10637 gives 1.6.37; fontconfig's
    // 21300 gives 2.13.0 the same way.
    const unsigned long png = png_access_version_number();
    return {
        {QStringLiteral("Qt"), text(qVersion()), QStringLiteral("The Qt Company")},
        {QStringLiteral("zlib"), text(zlibVersion()),
         QStringLiteral("Jean-loup Gailly, Mark Adler")},
        {QStringLiteral("libavcodec"),
         dotted(AV_VERSION_MAJOR(av), AV_VERSION_MINOR(av), AV_VERSION_MICRO(av)),
         QStringLiteral("FFmpeg developers")},
        {QStringLiteral("libmpg123"), QStringLiteral("API ") + QString::number(MPG123_API_VERSION),
         QStringLiteral("mpg123 project")},
        {QStringLiteral("WildMIDI"), dotted(midi >> 16 & 0xFF, midi >> 8 & 0xFF, midi & 0xFF),
         QStringLiteral("Chris Ison, Bret Curtis")},
        {QStringLiteral("libjpeg-turbo"), QStringLiteral(QUILLO_TEXT(LIBJPEG_TURBO_VERSION)),
         QStringLiteral("libjpeg-turbo project, IJG")},
        {QStringLiteral("libpng"), dotted(png / 10000, png / 100 % 100, png % 100),
         QStringLiteral("PNG Development Group")},
        {QStringLiteral("giflib"), dotted(GIFLIB_MAJOR, GIFLIB_MINOR, GIFLIB_RELEASE),
         QStringLiteral("Eric S. Raymond")},
        {QStringLiteral("FreeType"), dotted(FREETYPE_MAJOR, FREETYPE_MINOR, FREETYPE_PATCH),
         QStringLiteral("The FreeType Project")},
        {QStringLiteral("fontconfig"), dotted(fc / 10000, fc / 100 % 100, fc % 100),
         QStringLiteral("Keith Packard")},
    };
}
