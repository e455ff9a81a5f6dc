#pragma once

#include "discimage/DiscImage.h"
#include "platform/launch/LaunchCopy.h"

#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <thread>

class QProgressDialog;
class QTimer;
class QWidget;

namespace quendra {

// Readies the files of a disc image for the shell: what a name needs is
// copied to the image's launch cache (see LaunchCache.h and LaunchCopy.h), or
// a copy made before is checked, by a worker thread reading through an image
// handle of its own, while the frame loop runs on: nothing but the name's
// text is handled on the caller's thread. Work that lasts longer than half a
// second shows a progress dialog with the name and a Cancel button. Names are
// handled one after another.
class ImageLaunch : public QObject {
  public:
    // `rootText` is the current directory text the disc's names may start
    // with; the dialog belongs to `window`.
    ImageLaunch(const DiscImage& image, std::string rootText, QWidget* window);
    ~ImageLaunch() override;

    // Where the copy of the name's file lies (the folder standing for the
    // disc root, and the file's path below it).
    struct Ready {
        std::filesystem::path root;
        std::string file;
    };
    using Started = std::function<void(const Ready&)>;
    using Failed = std::function<void(const std::string& why)>;

    // Readies the disc file a name (joined to the current directory text, or
    // relative to the disc root) stands for, then calls `started`; when it is
    // no file of the disc, cannot be copied, or the user cancels: `failed`
    // (not for a cancel).
    void open(const std::string& name, Started started, Failed failed);

  private:
    struct Request {
        std::string path;
        Started started;
        Failed failed;
    };
    void startNext();
    void finished(bool placed, const Ready& ready, const std::string& failure, bool cancelled);
    void showProgress();

    std::filesystem::path imagePath_;
    std::string rootText_;
    QPointer<QWidget> window_;
    std::deque<Request> queue_;
    std::unique_ptr<CopyProgress> progress_;
    std::thread worker_;
    QPointer<QProgressDialog> dialog_;
    bool dialogChecking_ = false;
    QTimer* showTimer_;
    QTimer* pollTimer_;
};

} // namespace quendra
