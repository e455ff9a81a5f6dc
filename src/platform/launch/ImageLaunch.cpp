#include "platform/launch/ImageLaunch.h"

#include "common/Error.h"
#include "common/Text.h"
#include "pages/PageAddress.h"
#include "platform/launch/DiscDrive.h"
#include "platform/launch/WholeDiscCopy.h"

#include <QMetaObject>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>

namespace fs = std::filesystem;

namespace quendra {

namespace {

// How long a copy runs before its progress shows.
constexpr int kProgressDelayMs = 500;
constexpr int kProgressSteps = 1000;

} // namespace

ImageLaunch::ImageLaunch(const DiscImage& image, std::string rootText, QWidget* window)
    : image_(image), rootText_(std::move(rootText)), window_(window),
      cacheRoot_(launchCacheRoot(image.volumeIdentifier(), image.imageSize())),
      showTimer_(new QTimer(this)), pollTimer_(new QTimer(this)) {
    showTimer_->setSingleShot(true);
    showTimer_->setInterval(kProgressDelayMs);
    connect(showTimer_, &QTimer::timeout, this, [this] { showProgress(); });
    pollTimer_->setInterval(50);
    connect(pollTimer_, &QTimer::timeout, this, [this] {
        if (dialog_ && progress_ && !progress_->cancelled && progress_->total > 0)
            dialog_->setValue(int(progress_->done * kProgressSteps / progress_->total));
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
    const auto entry = below ? image_.find(*below) : std::nullopt;
    if (!entry) {
        failed("not found");
        return;
    }
    std::string head;
    if (!entry->folder && !isWindowsProgramName(entry->name)) {
        try {
            head = image_.readFile(entry->path).substr(0, 4);
        } catch (const Error& e) {
            failed(e.message());
            return;
        }
    }
    Request request{launchUnit(*entry, head), Ready{cacheRoot_, entry->path}, std::move(started),
                    std::move(failed), std::nullopt};
    std::error_code ec;
    if (fs::exists(placeOf(request), ec)) {
        request.started(request.ready);
        return;
    }
    queue_.push_back(std::move(request));
    if (!worker_.joinable())
        startNext();
}

void ImageLaunch::openWholeDisc(const DiscLabel& label, Started started, Failed failed) {
    Request request{"", Ready{imageDiscDrive(image_), ""}, std::move(started), std::move(failed),
                    label};
    std::error_code ec;
    if (fs::exists(placeOf(request), ec)) {
        request.started(request.ready);
        return;
    }
    queue_.push_back(std::move(request));
    if (!worker_.joinable())
        startNext();
}

fs::path ImageLaunch::placeOf(const Request& request) const {
    return request.whole ? request.ready.root : cacheRoot_ / request.unit;
}

void ImageLaunch::startNext() {
    if (queue_.empty())
        return;
    const Request& request = queue_.front();
    std::error_code ec;
    // An earlier copy may have brought this one's files along.
    if (fs::exists(placeOf(request), ec)) {
        copyFinished(true, {}, false);
        return;
    }
    progress_ = std::make_unique<CopyProgress>();
    progress_->total = request.whole ? wholeDiscSize(image_) : launchUnitSize(image_, request.unit);
    worker_ = std::thread([this, unit = request.unit, progress = progress_.get(),
                           imagePath = image_.imagePath(), root = cacheRoot_, whole = request.whole,
                           drive = request.ready.root] {
        std::string failure;
        bool placed = false;
        try {
            // libcdio's handle is not shared between threads: the worker
            // reads through its own.
            const auto image = DiscImage::open(imagePath);
            placed = whole ? copyWholeDisc(*image, *whole, drive, *progress, failure)
                           : copyLaunchUnit(*image, unit, root, *progress, failure);
        } catch (const Error& e) {
            failure = e.message();
        }
        const bool cancelled = progress->cancelled;
        QMetaObject::invokeMethod(
            this, [this, placed, failure, cancelled] { copyFinished(placed, failure, cancelled); },
            Qt::QueuedConnection);
    });
    showTimer_->start();
    pollTimer_->start();
}

void ImageLaunch::showProgress() {
    if (!progress_ || dialog_)
        return;
    const Request& request = queue_.front();
    const std::string what = request.whole ? "the disc" : utf8From1252(request.ready.file);
    dialog_ =
        new QProgressDialog(QString::fromStdString("Copying " + what + " from the disc image..."),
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

void ImageLaunch::copyFinished(bool placed, const std::string& failure, bool cancelled) {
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
        request.started(request.ready);
    else if (!cancelled)
        request.failed(failure);
    startNext();
}

} // namespace quendra
