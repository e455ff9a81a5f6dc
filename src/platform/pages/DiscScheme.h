#pragma once

#include "common/DiscFileAccess.h"

#include <QWebEngineUrlSchemeHandler>

namespace quendra {

// Makes the disc page scheme (see kDiscScheme) known to WebEngine; runs
// before the application object exists. Its addresses have a host, so a
// disc's pages share one origin: relative links, pictures, frames, scripts
// and a script's requests to the disc's own files work as on a web site,
// while pages of the web cannot reach them.
void registerDiscScheme();

// Serves the page view's requests for disc page addresses from the disc's
// files, whether the disc is a folder or an image, with the content type
// their names give. A request for anything that is no file of the disc
// fails as a missing page.
class DiscSchemeHandler : public QWebEngineUrlSchemeHandler {
  public:
    DiscSchemeHandler(const DiscFileAccess& disc, QObject* parent);

    void requestStarted(QWebEngineUrlRequestJob* job) override;

  private:
    const DiscFileAccess& disc_;
};

} // namespace quendra
