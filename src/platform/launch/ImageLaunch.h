#pragma once

#include "discimage/DiscImage.h"
#include "launch/DiscLabel.h"
#include "platform/launch/LaunchCache.h"

#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

class QProgressDialog;
class QTimer;
class QWidget;

namespace quendra {

// Readies the files of a disc image for the shell: what a name needs is
// copied to the image's launch cache (see LaunchCache.h) by a worker thread
// reading through an image handle of its own, while the frame loop runs on.
// A copy that lasts longer than half a second shows a progress dialog with
// the file's name and a Cancel button. Names are handled one after another.
class ImageLaunch : public QObject {
  public:
    // `rootText` is the current directory text the disc's names may start
    // with; the dialog belongs to `window`.
    ImageLaunch(const DiscImage& image, std::string rootText, QWidget* window);
    ~ImageLaunch() override;

    // Where the copy of the name's file lies (the cache root and the file's
    // path below it), or why it cannot be opened.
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

    // Readies the whole disc with its label files (see copyWholeDisc), for a
    // runner whose programs look for their other files on their CD; `started`
    // is given the copy's folder.
    void openWholeDisc(const DiscLabel& label, Started started, Failed failed);

    const std::filesystem::path& cacheRoot() const { return cacheRoot_; }

  private:
    struct Request {
        std::string unit;
        Ready ready;
        Started started;
        Failed failed;
        // Set for a copy of the whole disc, which lands in ready.root.
        std::optional<DiscLabel> whole;
    };
    std::filesystem::path placeOf(const Request& request) const;
    void startNext();
    void copyFinished(bool placed, const std::string& failure, bool cancelled);
    void showProgress();

    const DiscImage& image_;
    std::string rootText_;
    QPointer<QWidget> window_;
    std::filesystem::path cacheRoot_;
    std::deque<Request> queue_;
    std::unique_ptr<CopyProgress> progress_;
    std::thread worker_;
    QPointer<QProgressDialog> dialog_;
    QTimer* showTimer_;
    QTimer* pollTimer_;
};

} // namespace quendra
