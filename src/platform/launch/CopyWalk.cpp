#include "platform/launch/CopyWalk.h"

#include "common/Error.h"
#include "common/Text.h"

#include <algorithm>
#include <unordered_set>

namespace quendra {

namespace {

// A name the copy can write as one entry of its folder, and nowhere else.
bool copyableName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

// Whether every name of a disc path ('/' between names; "" for the root) is.
bool copyablePath(std::string_view path) {
    for (size_t from = 0; !path.empty();) {
        const size_t slash = std::min(path.find('/', from), path.size());
        if (!copyableName(path.substr(from, slash - from)))
            return false;
        if (slash == path.size())
            return true;
        from = slash + 1;
    }
    return true;
}

// A disc's name in a message, its control characters as '?'.
std::string nameInMessage(std::string_view name) {
    std::string text = utf8From1252(name);
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    return "\"" + text + "\"";
}

std::string shown(std::string_view path) {
    return path.empty() ? "the disc root" : nameInMessage(path);
}

class Walk {
  public:
    Walk(const DiscFileAccess& disc, const WalkLimits& limits, const std::atomic<bool>& cancelled)
        : disc_(disc), limits_(limits), cancelled_(cancelled) {}

    std::vector<CopyEntry> run(const std::string& unit) {
        const auto top = disc_.find(unit);
        if (!top)
            throw Error(messages::cannotOpenFile(unit));
        unit_ = unit;
        if (!copyablePath(top->path))
            throw Error("the disc image's entry " + shown(top->path) + " cannot be copied");
        if (!top->folder) {
            add({top->path, false, top->size});
            return std::move(entries_);
        }
        if (!top->path.empty())
            add({top->path, true, 0});
        // Depth-first with a stack of its own, so no disc can exhaust ours.
        struct Pending {
            std::string path;
            size_t depth;
        };
        std::vector<Pending> stack{{top->path, 0}};
        while (!stack.empty() && !cancelled_) {
            Pending folder = std::move(stack.back());
            stack.pop_back();
            if (folder.depth >= limits_.depth)
                throw Error("the disc image's folders below " + shown(unit_) + " nest more than " +
                            std::to_string(limits_.depth) +
                            " levels deep (a folder that holds itself?): it is damaged");
            const std::vector<DiscEntry> children = disc_.listFolder(folder.path);
            // Children are pushed in reverse so they come off in sorted order.
            const size_t firstChild = stack.size();
            for (const DiscEntry& child : children) {
                if (!copyableName(child.name))
                    throw Error("the disc image holds an entry named " + nameInMessage(child.name) +
                                " in " + shown(folder.path) + ", which cannot be copied");
                const std::string path =
                    folder.path.empty() ? child.name : folder.path + "/" + child.name;
                if (!visited_.insert(path).second)
                    continue;
                add({path, child.folder, child.folder ? 0 : child.size});
                if (child.folder)
                    stack.push_back({path, folder.depth + 1});
            }
            std::reverse(stack.begin() + std::ptrdiff_t(firstChild), stack.end());
        }
        return std::move(entries_);
    }

  private:
    void add(CopyEntry entry) {
        if (entries_.size() >= limits_.entries)
            throw Error("the disc image lists more than " + std::to_string(limits_.entries) +
                        " entries below " + shown(unit_) + ": it is damaged");
        if (entry.size > limits_.bytes - bytes_)
            throw Error("the files below " + shown(unit_) + " claim more than the " +
                        std::to_string(limits_.bytes) +
                        " bytes the whole image holds: it is damaged");
        bytes_ += entry.size;
        entries_.push_back(std::move(entry));
    }

    const DiscFileAccess& disc_;
    const WalkLimits& limits_;
    const std::atomic<bool>& cancelled_;
    std::string unit_;
    std::vector<CopyEntry> entries_;
    std::unordered_set<std::string> visited_;
    uint64_t bytes_ = 0;
};

} // namespace

std::vector<CopyEntry> collectCopyEntries(const DiscFileAccess& disc, const std::string& unit,
                                          const WalkLimits& limits,
                                          const std::atomic<bool>& cancelled) {
    return Walk(disc, limits, cancelled).run(unit);
}

} // namespace quendra
