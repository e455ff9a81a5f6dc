#include "tools/demo_disc/DemoDisc.h"

#include "discdata/DiscData.h"
#include "formats/Picture.h"
#include "tools/demo_disc/Background.h"
#include "tools/demo_disc/BannerGifs.h"
#include "tools/demo_disc/BmpBytes.h"
#include "tools/demo_disc/DiscDataText.h"
#include "tools/demo_disc/ImageLists.h"
#include "tools/demo_disc/Installers.h"
#include "tools/demo_disc/Pages.h"
#include "tools/demo_disc/Readmes.h"

#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace quendra::demodisc {

namespace {

void writeFile(const fs::path& root, const std::string& relative, const std::string& bytes,
               bool executable = false) {
    const fs::path file = root / relative;
    fs::create_directories(file.parent_path());
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush())
            throw std::runtime_error("cannot write " + file.string());
    }
    using fs::perms;
    perms mode = perms::owner_read | perms::owner_write | perms::group_read | perms::others_read;
    if (executable)
        mode |= perms::owner_exec | perms::group_exec | perms::others_exec;
    fs::permissions(file, mode);
}

} // namespace

void makeDemoDisc(const fs::path& root) {
    const Catalog& catalog = demoCatalog();
    writeFile(root, "engine/data/discdata.qdx", joinDiscDataLines(discDataLines(catalog)));
    writeFile(root, "engine/images/mainbg.bmp", bmp24(background()));
    for (const ImageListFile& list : imageLists(catalog))
        writeFile(root, list.path, writePictureCollection(list.items));
    for (const BannerGif& gif : bannerGifs())
        writeFile(root, "engine/images/banners/" + gif.fileName, encodeGif(gif.animation));
    for (const DiscPage& page : discPages(catalog))
        writeFile(root, page.path, page.html);
    for (const DemoTitle& title : catalog.titles)
        writeFile(root, discRelativePath(title.readmeFile), readmeRtf(title, catalog));
    for (const DiscScript& script : discScripts(catalog))
        writeFile(root, script.path, script.text, true);
    for (const DiscBinary& binary : discBinaries(catalog))
        writeFile(root, binary.path, binary.bytes);
    writeFile(root, "engine/README.txt", discReadmeText(catalog));
}

} // namespace quendra::demodisc
