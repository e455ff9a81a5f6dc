#include "platform/pages/DiscScheme.h"

#include "common/Error.h"
#include "pages/DiscPageFiles.h"
#include "pages/PageAddress.h"

#include <QBuffer>
#include <QMimeDatabase>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include <iostream>

namespace quendra {

namespace {

QByteArray schemeName() {
    return QByteArray(kDiscScheme.data(), qsizetype(kDiscScheme.size()));
}

} // namespace

void registerDiscScheme() {
    QWebEngineUrlScheme scheme(schemeName());
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Secure, so that pages of it may use what browsers keep for secure
    // origins; CORS-enabled, so that a page's scripts may request its own
    // disc's files.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

DiscSchemeHandler::DiscSchemeHandler(const DiscFileAccess& disc, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), disc_(disc) {}

void DiscSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
    const QUrl url = job->requestUrl();
    const QString origin =
        QString::fromLatin1(kDiscPageOrigin.data(), qsizetype(kDiscPageOrigin.size()));
    if (url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toString() !=
        origin) {
        job->fail(QWebEngineUrlRequestJob::UrlInvalid);
        return;
    }
    const DiscPageFile file = readDiscPageFile(disc_, url.path(QUrl::FullyEncoded).toStdString());
    if (file.kind == DiscPageFile::Kind::Refused)
        std::cerr << "quendra: "
                  << messages::outsideDisc("a page asked for " + url.toString().toStdString())
                  << "\n";
    if (file.kind != DiscPageFile::Kind::Served) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    auto* body = new QBuffer(job);
    body->setData(QByteArray(file.bytes.data(), qsizetype(file.bytes.size())));
    body->open(QIODevice::ReadOnly);
    const QString type =
        QMimeDatabase().mimeTypeForFile(url.fileName(), QMimeDatabase::MatchExtension).name();
    job->reply(type.toUtf8(), body);
}

} // namespace quendra
