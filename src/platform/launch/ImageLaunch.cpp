#include "platform/launch/ImageLaunch.h"

#include "common/Error.h"
#include "common/Text.h"
#include "pages/PageAddress.h"
#include "platform/launch/LaunchCache.h"

#include <QMetaObject>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>

namespace fs = std::filesystem;

namespace quendra {

namespace {

// How long work runs before its progress shows.
constexpr int kProgressDelayMs = 500;
constexpr int kProgressSteps = 1000;

struct Outcome {
    bool placed = false;
    ImageLaunch::Ready ready;
    std::string failure;
};

// Everything a launch needs of the image, on the worker's thread: libcdio's
// handle is not shared between threads, so it reads through its own.
Outcome readyFromImage(const fs::path& imagePath, const std::string& path, CopyProgress& progress) {
    Outcome outcome;
    try {
        const auto image = DiscImage::open(imagePath);
        const auto entry = image->find(path);
        if (!entry) {
            outcome.failure = "not found";
            return outcome;
        }
        std::string head;
        if (!entry->folder && !isWindowsProgramName(entry->name))
            head = image->readFile(entry->path).substr(0, 4);
        const std::string digest = imageDigest(*image);
        LaunchCopyOrder order;
        order.unit = launchUnit(*entry, head);
        order.discFolder = discCacheFolder(launchCacheBase(), image->volumeIdentifier(), digest);
        order.imageDigest = digest;
        order.imageBytes = image->imageSize();
        outcome.placed = readyLaunchCopy(*image, order, progress, outcome.failure);
        outcome.ready = {unitDiscRoot(order.discFolder, order.unit), entry->path};
    } catch (const Error& e) {
        outcome.failure = e.message();
    }
    return outcome;
}

QString progressText(const std::string& path, bool checking) {
    const std::string name = utf8From1252(path);
    return QString::fromStdString(checking ? "Checking the copy of " + name + "..."
                                           : "Copying " + name + " from the disc image...");
}

} // namespace

ImageLaunch::ImageLaunch(const DiscImage& image, std::string rootText, QWidget* window)
    : imagePath_(image.imagePath()), rootText_(std::move(rootText)), window_(window),
      showTimer_(new QTimer(this)), pollTimer_(new QTimer(this)) {
    showTimer_->setSingleShot(true);
    showTimer_->setInterval(kProgressDelayMs);
    connect(showTimer_, &QTimer::timeout, this, [this] { showProgress(); });
    pollTimer_->setInterval(50);
    connect(pollTimer_, &QTimer::timeout, this, [this] {
        if (!dialog_ || !progress_ || progress_->cancelled)
            return;
        if (progress_->checking != dialogChecking_) {
            dialogChecking_ = progress_->checking;
            dialog_->setLabelText(progressText(queue_.front().path, dialogChecking_));
        }
        if (const uint64_t total = progress_->total; total > 0)
            dialog_->setValue(int(progress_->done * kProgressSteps / total));
    });
}

ImageLaunch::~ImageLaunch() {
    if (progress_)
        progress_->cancelled = true;
    if (worker_.joinable())
        worker_.join();
    delete dialog_;
}

void ImageLaunch::open(const std::string& name, Started started, Failed failed) {
    const auto below = discPagePath(name, rootText_);
    if (!below) {
        failed("not found");
        return;
    }
    queue_.push_back({*below, std::move(started), std::move(failed)});
    if (!worker_.joinable())
        startNext();
}

void ImageLaunch::startNext() {
    if (queue_.empty())
        return;
    progress_ = std::make_unique<CopyProgress>();
    worker_ = std::thread(
        [this, path = queue_.front().path, progress = progress_.get(), imagePath = imagePath_] {
            Outcome outcome = readyFromImage(imagePath, path, *progress);
            const bool cancelled = progress->cancelled;
            QMetaObject::invokeMethod(
                this,
                [this, outcome = std::move(outcome), cancelled] {
                    finished(outcome.placed, outcome.ready, outcome.failure, cancelled);
                },
                Qt::QueuedConnection);
        });
    showTimer_->start();
    pollTimer_->start();
}

void ImageLaunch::showProgress() {
    if (!progress_ || dialog_)
        return;
    dialogChecking_ = progress_->checking;
    dialog_ = new QProgressDialog(progressText(queue_.front().path, dialogChecking_),
                                  QStringLiteral("Cancel"), 0, kProgressSteps, window_);
    dialog_->setWindowTitle(QStringLiteral("Quendra CDROM"));
    dialog_->setMinimumDuration(0);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    connect(dialog_, &QProgressDialog::canceled, this, [this] {
        if (progress_)
            progress_->cancelled = true;
    });
    dialog_->show();
}

void ImageLaunch::finished(bool placed, const Ready& ready, const std::string& failure,
                           bool cancelled) {
    if (worker_.joinable())
        worker_.join();
    showTimer_->stop();
    pollTimer_->stop();
    progress_.reset();
    if (dialog_) {
        dialog_->hide();
        dialog_->deleteLater();
    }
    Request request = std::move(queue_.front());
    queue_.pop_front();
    if (placed)
        request.started(ready);
    else if (!cancelled)
        request.failed(failure);
    startNext();
}

} // namespace quendra
