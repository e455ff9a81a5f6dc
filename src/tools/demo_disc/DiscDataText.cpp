#include "tools/demo_disc/DiscDataText.h"

#include "common/Text.h"
#include "discdata/DiscData.h"

namespace quendra::demodisc {

namespace {

// Markers spelled the way a disc editor once typed them by hand.
std::string beginOf(long long n) {
    return n == 4 ? "*Begin4" : beginMarker(n);
}
std::string endOf(long long n) {
    return n == 7 ? "*end7" : endMarker(n);
}

void addTitleBlock(std::vector<std::string>& lines, long long n, const DemoTitle& t) {
    lines.push_back(beginOf(n));
    for (const std::string& text :
         {t.gameTitle, t.rollout[0], t.rollout[1], t.rollout[2], t.exePath, t.layoutTitle1,
          t.layoutTitle2, t.readmeFile, t.techSupport})
        lines.push_back(ansiFromUtf8(text));
    for (const std::string& req : t.sysReq)
        lines.push_back(ansiFromUtf8(req));
    lines.push_back(endOf(n));
}

void addPairs(std::vector<std::string>& lines, const std::string& begin, const std::string& end,
              const std::vector<ProgramEntry>& entries) {
    lines.push_back(begin);
    for (const ProgramEntry& e : entries) {
        lines.push_back(ansiFromUtf8(e.name));
        lines.push_back(ansiFromUtf8(e.program));
    }
    lines.push_back(end);
}

void addTargets(std::vector<std::string>& lines, std::string_view word,
                const std::vector<TargetEntry>& entries) {
    for (size_t k = 0; k < entries.size(); ++k) {
        lines.push_back(numberedMarker(word, static_cast<long long>(k + 1)));
        lines.push_back(ansiFromUtf8(entries[k].caption));
        lines.push_back(ansiFromUtf8(entries[k].target));
    }
}

} // namespace

std::vector<std::string> discDataLines(const Catalog& catalog) {
    std::vector<std::string> lines;
    lines.push_back("*Spritecount");
    lines.push_back(std::to_string(catalog.titles.size() + 1));
    lines.push_back("*techsupport");
    lines.push_back("Tech Support:");
    lines.push_back("*systemrequirements");
    lines.push_back("System Requirements:");

    const FeatureBlock& f = catalog.feature;
    lines.push_back(beginMarker(0));
    for (const std::string& text :
         {f.layoutTitle1, f.layoutTitle2, f.rollout[0], f.rollout[1], f.rollout[2]})
        lines.push_back(ansiFromUtf8(text));
    lines.push_back(endMarker(0));

    for (size_t i = 0; i < catalog.titles.size(); ++i)
        addTitleBlock(lines, static_cast<long long>(i + 1), catalog.titles[i]);

    addPairs(lines, "*BEGINUTILITIES", "*ENDUTILITIES", catalog.utilities);
    addPairs(lines, "*BeginAddOns", "*endaddons", catalog.addOns);
    addTargets(lines, "*SUPPORT", catalog.support);
    addTargets(lines, "*Saffron", catalog.saffron);
    for (size_t k = 0; k < catalog.bannerCommands.size(); ++k) {
        lines.push_back(numberedMarker("*BANNER", static_cast<long long>(k)));
        lines.push_back(ansiFromUtf8(catalog.bannerCommands[k]));
    }
    return lines;
}

} // namespace quendra::demodisc
