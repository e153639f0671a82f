/*
 * Writes a small HTML page that sends the browser on to a given address, and returns that page's
 * path. The page lives in a temporary file that is made on the first successful call and kept in a
 * function-static, so every later call rewrites the same file. QTemporaryFile removes its file
 * when destroyed, which for the static happens at normal exit. Every failure returns an empty
 * path.
 */
#include "app/BrowserHandOver.h"

#include "app/HandOver.h"

#include <QDir>
#include <QTemporaryFile>

#include <memory>

namespace mdlMain {

QString ForwardingPage(const QString& address) {
    static std::unique_ptr<QTemporaryFile> page;
    if (!page) {
        const QString folder = PrivateRuntimeFolder();
        if (folder.isEmpty())
            return {};
        // Made without access for others from the start.
        auto made = std::make_unique<QTemporaryFile>(
            QDir(folder).filePath(QStringLiteral("quillo-preview-XXXXXX.html")));
        // On a failed open the static stays empty, so the next call tries again to make the file.
        if (!made->open())
            return {};
        page = std::move(made);
    }
    // The address goes into two attribute values and the body text; escaping keeps a quote or
    // angle bracket in it from ending the attribute or adding markup.
    const QString escaped = address.toHtmlEscaped();
    const QByteArray markup =
        QStringLiteral("<!doctype html>\n<html><head><meta charset=\"utf-8\">\n"
                       "<meta name=\"referrer\" content=\"no-referrer\">\n"
                       "<meta http-equiv=\"refresh\" content=\"0; url=%1\">\n"
                       "</head><body><a href=\"%1\">%1</a></body></html>\n")
            .arg(escaped)
            .toUtf8();
    // Truncating before writing keeps a shorter address from leaving the tail of the previous page
    // behind it.
    if (!page->resize(0) || !page->seek(0) || page->write(markup) != markup.size() ||
        !page->flush())
        return {};
    return page->fileName();
}

} // namespace mdlMain
