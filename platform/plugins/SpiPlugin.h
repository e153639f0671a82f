/* The plug-in interface: image and archive plug-ins are shared objects named "*.spi" that export
 * these C entry points. Numbers are little-endian; texts are code page 932 and NUL-terminated,
 * except file paths, which are the file system's bytes. Addresses and handles are pointer-sized.
 * Blocks handed back to the caller are allocated with the Local* functions below, which the
 * loading process exports. */
#ifndef QUILLO_SPI_PLUGIN_H
#define QUILLO_SPI_PLUGIN_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uintptr_t HLOCAL;

/* Progress callback: return 0 to go on. */
typedef int (*SpiProgressCallback)(int num, int denom, intptr_t userData);

/* Input kinds in the low bits of a flag word: 0 the source is a file path and the length an
 * offset into it; 1 the source is an address in memory and the length its size. Bit 7 (0x80) of
 * GetFileInfo's flags asks for a case-insensitive name match. GetFile's flags: bit 0 as above
 * for the source, bits 8-10 the destination: 0 a folder (dest is its path), 1 memory (dest is an
 * HLOCAL* receiving the block). */
enum {
    SPI_INPUT_FILE = 0,
    SPI_INPUT_MEMORY = 1,
    SPI_IGNORE_CASE = 0x80,
    SPI_OUTPUT_MEMORY = 0x100
};

/* Picture information: widths as in the classic record, the text handle at the next pointer
 * boundary. */
typedef struct SpiPictureInfo {
    int32_t left, top;
    int32_t width, height;
    uint16_t x_density, y_density;
    int16_t colorDepth;
    HLOCAL hInfo; /* text information; neither read nor freed by the caller */
} SpiPictureInfo;

#pragma pack(push, 1)
/* One archive member: exactly 428 bytes. */
typedef struct SpiFileInfo {
    char method[8];
    uint32_t position;     /* offset of the member's data in the archive */
    uint32_t compsize;
    uint32_t filesize;
    uint32_t timestamp;
    char path[200];        /* NUL-terminated */
    char filename[200];    /* NUL-terminated; empty ends a listing */
    uint32_t crc;
} SpiFileInfo;
#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(SpiFileInfo) == 428, "member record size");
#endif

/* Entry points of a plug-in. GetPluginInfo: 0 = interface version ("00IN" image, "00AM"
 * archive), 1 = name, then pairs of pattern ("*.abc;*.abd") and format name. For a file,
 * IsSupported's `dw` is the address of the file's first 2048 bytes (zero-padded); for memory it
 * is the image's address. Results: 0 success, -1 not implemented, other codes are failures;
 * IsSupported gives 1 for "taken". */
typedef int (*SpiGetPluginInfo)(int infono, char* buf, int buflen);
typedef int (*SpiIsSupported)(const char* filename, void* dw);
typedef int (*SpiGetPictureInfo)(const char* buf, intptr_t len, unsigned flag,
                                 SpiPictureInfo* info);
typedef int (*SpiGetPicture)(const char* buf, intptr_t len, unsigned flag, HLOCAL* pHBInfo,
                             HLOCAL* pHBm, SpiProgressCallback progress, intptr_t userData);
typedef SpiGetPicture SpiGetPreview;
typedef int (*SpiGetArchiveInfo)(const char* buf, intptr_t len, unsigned flag, HLOCAL* lphInf);
typedef int (*SpiGetFileInfo)(const char* buf, intptr_t len, const char* filename, unsigned flag,
                              SpiFileInfo* info);
typedef int (*SpiGetFile)(const char* src, intptr_t len, char* dest, unsigned flag,
                          SpiProgressCallback progress, intptr_t userData);
/* `parent` is the native window id of the parent window; fnc 1 = settings dialog. */
typedef int (*SpiConfigurationDlg)(uintptr_t parent, int fnc);

/* Exported by the loading process: movable blocks of its local heap. */
HLOCAL LocalAlloc(unsigned flags, size_t bytes);
void* LocalLock(HLOCAL h);
int LocalUnlock(HLOCAL h);
HLOCAL LocalFree(HLOCAL h);
size_t LocalSize(HLOCAL h);

#ifdef __cplusplus
}
#endif

#endif
