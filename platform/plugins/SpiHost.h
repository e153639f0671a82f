#pragma once

#include "platform/plugins/SpiProtocol.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>

// The program's side of the plug-in host (host/spihost.cpp): one host process beside the
// program, started on the first call and again on the first call after it died. Plug-ins run
// only there. Every call gives nothing when the host died during it or answered out of the
// rules; the host is then stopped, and the modules it had loaded are gone (ModuleHandle gives 0
// for them, so callers load them again). Module handles are never reused. A call that passes
// its deadline is taken for a hung plug-in: the host is killed and the call gives nothing, as
// for a host that died.
namespace spi {

// How long a call may wait for its reply. Loading, freeing, the plug-in's information and
// IsSupported take `quick`; picture information, pictures and archives take `work`, which
// starts again at each progress report of GetPicture, GetPreview and GetFile, but never past
// `progressing` from the call's start (a plug-in whose count rises for ever is hung all the
// same); the configuration dialog, which waits for the user, takes `dialog`.
struct Deadlines {
    std::chrono::milliseconds quick{5000};
    std::chrono::milliseconds work{60000};
    std::chrono::milliseconds dialog{600000};
    std::chrono::milliseconds progressing{120000};
};
// Tests shorten them; the defaults hold until then.
void SetDeadlines(const Deadlines& deadlines);

// The host executable; by default "quillo_spihost" beside the running program.
void SetHostProgram(const QString& path);
QString HostProgram();

// Stops the host (tests; shut-down).
void StopHost();

// Why the last call gave nothing. `Fault`: the plug-in had the request and the host died, hung
// or broke the rules during the call. `NotCalled`: the request never reached a plug-in (no host
// could be started, the host had gone before the call, or the request is too large to send).
enum class Failure { None, Fault, NotCalled };
Failure LastFailure();

// The process id of the running host, 0 when none runs.
std::int64_t HostProcessId();

// Loads the shared object: its module handle (0 when it cannot be loaded) and the mask of the
// entry points it exports.
std::optional<LoadReply> LoadLibrary(const QString& path);

// A module handle of the path loaded in the running host, 0 when none.
std::uint64_t ModuleHandle(const QString& path);

// The entry mask of a module handle of the running host, 0 when unknown.
std::uint32_t Entries(std::uint64_t module);

// Frees one module handle; the result is 1 when it was freed.
std::optional<std::int32_t> FreeLibrary(std::uint64_t module);

// `buffer` is the buffer as handed to the plug-in; the reply holds it as the plug-in left it.
std::optional<PluginInfoReply> GetPluginInfo(std::uint64_t module, std::int32_t infono,
                                             const QByteArray& buffer);

// For a file, `data` is its path (the host passes the file's first 2048 bytes); for memory, the
// image's bytes.
std::optional<std::int32_t> IsSupported(std::uint64_t module, const QByteArray& name, bool memory,
                                        const QByteArray& data);

// A source of a picture or archive call: a path with an offset, or a memory image with its size.
struct Source {
    bool memory = false;
    QByteArray data; // path bytes or the image
    std::int64_t length = 0;
    std::uint32_t flag = 0;
};

std::optional<PictureInfoReply> GetPictureInfo(std::uint64_t module, const Source& src);
std::optional<BlocksReply> GetPicture(std::uint64_t module, bool preview, const Source& src);
std::optional<BlockReply> GetArchiveInfo(std::uint64_t module, const Source& src);
std::optional<BlockReply> GetFileInfo(std::uint64_t module, const Source& src,
                                      const QByteArray& name);
// `dest` is the output folder; with SPI_OUTPUT_MEMORY in the flag the member comes back.
std::optional<BlockReply> GetFile(std::uint64_t module, const Source& src, const QByteArray& dest);
std::optional<std::int32_t> ConfigurationDlg(std::uint64_t module, std::uint64_t parent,
                                             std::int32_t fnc);

} // namespace spi
