#pragma once

#include <QString>

class QUrl;

class QWebEngineProfile;

// The web player's own URL scheme and the browser profile that serves it. Every web player page
// lives at "quillo-player://p<N>/": the page, the player's files ("/ruffle/<name>"), its fonts
// ("/fonts/<name>", PlayerFonts.h) and the movie with the files beside it that it may read
// ("/movie/<relative path>"), read anew on every request. Nothing else is served, and requests to
// any other scheme are refused, so a movie's script reaches nothing beyond what it may load from
// its own folder.
namespace webplayer {

inline constexpr char kScheme[] = "quillo-player";

// Registers the scheme, shares OpenGL contexts between windows and, when the process runs as
// root (the browser's sandbox cannot), turns the sandbox off. Call before the application
// object is made.
void PrepareApplication();

// Why the web player cannot run here (no browser process, no player files beside the program,
// the scheme not registered), or empty when it can.
QString Unavailable();

// The folder of the player's files beside the program ("ruffle"); tests replace it. An empty
// path restores the default.
QString PlayerFolder();
void SetPlayerFolder(const QString& folder);

// The off-the-record profile of every web player, made at the first call (needs the application
// object).
QWebEngineProfile* Profile();

// Player `id` is open: its page's requests are answered. Once it is closed (its player gone, or
// going), whatever its page still asks is dropped unanswered (failed as aborted) and nothing is
// read for it, its movie folder and movie included. The scheme says what it answers and drops
// under the logging category "quillo.webplayer.scheme" (debug).
void SetPlayerOpen(int id, bool open);

// Player `id`'s movie folder: the one folder whose files its page may read. Empty: none.
void SetMovieFolder(int id, const QString& folder);

// The file of player `id`'s movie itself, served with the frame bridge (MovieBridge.h) when it
// can take it. Empty: none.
void SetBridgedMovie(int id, const QString& file);

// The file a request for `url` reads: a player file, a player font, or the movie of the player
// the address names or a file beside it that the movie may read (MovieFileBelow), by its
// canonical path; empty for anything else (the page itself included, which is no file).
QString ServedFile(const QUrl& url);

// The canonical path of `relative` below `folder`, or empty when it names no file there (".."
// and links leading out included).
QString FileBelow(const QString& folder, const QString& relative);

// The canonical path of a file that `relative` names below a movie's `folder` and that a movie
// there may read: a kind movies load (movies, pictures, sounds, video, text and XML data; never a
// project file), no hidden name (a segment starting with ".") as named nor as found with links
// followed, nothing beyond the folder. `own` (a canonical path, or empty) is the file the folder
// is served for, the page or the movie itself: it is served whatever its kind when `relative`
// names it directly. Empty for anything else.
QString MovieFileBelow(const QString& folder, const QString& relative, const QString& own);

// The content type a served file is sent with, by its suffix.
QByteArray ContentType(const QString& path);

// The page's markup (the player's script, the bridge to the program).
QByteArray PageMarkup();

} // namespace webplayer
