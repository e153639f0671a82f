/*
 * Parses the request line of a received HTTP head into a method and decoded path segments,
 * ignoring header fields. ParseRequest waits for the blank line that ends the head, checks the
 * line's three parts, drops the query and fragment, and passes each path segment to decodeSegment.
 * Any failure after the head is found leaves the request Malformed.
 */
#include "platform/webplayer/HttpRequest.h"

#include <QStringDecoder>

#include <algorithm>
#include <cctype>

namespace webplayer {
namespace {

// One path segment with its percent-escapes decoded as UTF-8; false for a broken escape,
// invalid UTF-8 or a segment that could name another folder.
bool decodeSegment(const QByteArray& raw, QString& segment) {
    // A '%' must be followed by two hex digits, so a broken escape fails before it can be decoded.
    for (qsizetype at = raw.indexOf('%'); at >= 0; at = raw.indexOf('%', at + 1))
        if (at + 2 >= raw.size() || !std::isxdigit(static_cast<unsigned char>(raw[at + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(raw[at + 2])))
            return false;
    const QByteArray bytes = QByteArray::fromPercentEncoding(raw);
    // These checks run on decoded bytes, so "%2E%2E" and "%2F" are refused just as ".." and "/"
    // are.
    if (bytes == "." || bytes == ".." || bytes.contains('/') || bytes.contains('\\') ||
        bytes.contains('\0'))
        return false;
    // Stateless, so an invalid or unfinished UTF-8 sequence shows up in hasError after this single
    // call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    segment = utf8(bytes);
    return !utf8.hasError();
}

bool isMethodChar(char c) {
    return c >= 'A' && c <= 'Z';
}

bool isTargetChar(char c) {
    return c > 0x20 && c < 0x7F;
}

} // namespace

HttpRequest ParseRequest(const QByteArray& received) {
    HttpRequest request;
    qsizetype end = received.indexOf("\r\n\r\n");
    if (end < 0)
        end = received.indexOf("\n\n");
    // With no end yet and no more than kMaxRequestHead bytes, the request stays Incomplete until
    // more bytes arrive.
    if (end < 0 || end > kMaxRequestHead) {
        if (end >= 0 || received.size() > kMaxRequestHead)
            request.status = HttpRequest::Status::Malformed;
        return request;
    }
    // From here, each early return leaves the request Malformed.
    request.status = HttpRequest::Status::Malformed;
    qsizetype lineEnd = received.indexOf('\n');
    if (lineEnd > 0 && received[lineEnd - 1] == '\r')
        --lineEnd;
    const QList<QByteArray> parts = received.left(lineEnd).split(' ');
    if (parts.size() != 3 || (parts[2] != "HTTP/1.1" && parts[2] != "HTTP/1.0"))
        return request;
    const QByteArray& method = parts[0];
    if (method.isEmpty() || method.size() > 16 ||
        !std::all_of(method.begin(), method.end(), isMethodChar))
        return request;
    QByteArray target = parts[1];
    if (!target.startsWith('/') || !std::all_of(target.begin(), target.end(), isTargetChar))
        return request;
    const qsizetype query = target.indexOf('?');
    const qsizetype fragment = target.indexOf('#');
    qsizetype pathEnd = target.size();
    if (query >= 0)
        pathEnd = query;
    // The path ends at whichever of '?' or '#' comes first: "/a#x?y" ends at the '#'.
    if (fragment >= 0 && fragment < pathEnd)
        pathEnd = fragment;
    target.truncate(pathEnd);
    QStringList segments;
    // mid(1) drops the leading '/', so "/" gives one empty segment and "/a/" gives {"a", ""}.
    for (const QByteArray& raw : target.mid(1).split('/')) {
        QString segment;
        if (!decodeSegment(raw, segment))
            return request;
        segments << segment;
    }
    request.method = method;
    request.segments = segments;
    request.status = HttpRequest::Status::Complete;
    return request;
}

} // namespace webplayer
