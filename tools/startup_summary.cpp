#include <cstdint>

#include "frame/entry.h"
#include "tools/startup_summary.h"

namespace tools {

namespace {

uint8_t Flag(const host::Plugin &plugin, const char *name) {
    auto *flag = static_cast<const uint8_t *>(plugin.symbol(name));
    return flag ? *flag : 0;
}

// The worker count start-up chose.
int WorkerThreads(const host::Plugin &plugin) {
    auto threads = reinterpret_cast<int (*)()>(plugin.symbol("HalideQKWorkerThreads"));
    return threads ? threads() : -1;
}

}  // namespace

bool StartupSummary(const host::Plugin &plugin, host::HostRecord &record, std::FILE *out) {
    int16_t result = 1;
    std::fprintf(out, "plug-in: %s\n", plugin.path().c_str());
    plugin.pluginMain(kSelectorStartup, record.record(), &result);
    std::fprintf(out, "start-up result: %d\n", result);
    if (result != kResultOK) return false;

    const char *names[] = {"SSE2", "SSE3", "SSSE3", "SSE41", "AVX", "AVX2", "FMA"};
    std::fprintf(out, "features:");
    for (const char *n : names) {
        const std::string symbol = std::string("gHalide") + n + "Support";
        std::fprintf(out, " %s=%d", n, Flag(plugin, symbol.c_str()));
    }
    const bool avx2 = Flag(plugin, "gHalideAVX2Support") && Flag(plugin, "gHalideFMASupport");
    const bool sse41 = Flag(plugin, "gHalideSSE41Support");
    std::fprintf(out, "\nroutine set: %s\n", avx2 ? "AVX2+FMA" : sse41 ? "SSE4.1" : "none");
    std::fprintf(out, "worker threads: %d\n", WorkerThreads(plugin));

    std::fprintf(out, "slots patched:");
    for (const halideqk::SuiteInfo &info : halideqk::kSuites) {
        int changed = 0;
        for (int i = 0; i < info.copyLength; ++i)
            changed += record.table(info.suite)[i] != record.pristine(info.suite)[i];
        std::fprintf(out, " %s=%d", info.word, changed);
    }
    std::fprintf(out, "\n");
    return true;
}

}  // namespace tools
