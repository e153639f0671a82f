#pragma once

#include <QByteArray>
#include <QStringList>

namespace webplayer {

// A browser's request to the preview server, read from the bytes received so far. Only the
// request line counts; header fields are skipped and a body is never read.
struct HttpRequest {
    enum class Status {
        Incomplete, // the head has not ended yet
        Complete,
        Malformed, // unreadable, or a head longer than kMaxRequestHead
    };
    Status status = Status::Incomplete;
    QByteArray method;
    // The target's path as decoded segments, query and fragment dropped: "/a/b%20c?x" gives
    // {"a", "b c"}. A complete request never holds a segment "." or "..", nor one with "/", "\"
    // or NUL, whatever the percent-encoding.
    QStringList segments;
};

// Bytes of a request head (request line and header fields, up to the blank line).
inline constexpr qsizetype kMaxRequestHead = 8192;

HttpRequest ParseRequest(const QByteArray& received);

} // namespace webplayer
