// The reference host: loads the plug-in as the editor does, runs start-up,
// then checks and times every routine it installed.  `all` and `bench` also
// write a self-contained HTML report of what they found.
//
//   halideqk_host [summary|verify|bench|all] [--quick] [--plugin PATH] [--report DIR]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/commands.h"
#include "host/report_html.h"

int main(int argc, char **argv) {
    std::string command = "all", path = host::DefaultPluginPath(), reportDir = "halideqk-report";
    bool quick = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) {
            quick = true;
        } else if (std::strcmp(argv[i], "--plugin") == 0 && i + 1 < argc) {
            path = argv[++i];
        } else if (std::strcmp(argv[i], "--report") == 0 && i + 1 < argc) {
            reportDir = argv[++i];
        } else {
            command = argv[i];
        }
    }
    if (command != "all" && command != "summary" && command != "verify" && command != "bench") {
        std::fprintf(stderr, "usage: %s [summary|verify|bench|all] [--quick] [--plugin PATH] [--report DIR]\n",
                     argv[0]);
        return 2;
    }

    host::Plugin plugin(path);
    host::HostRecord record;
    std::printf("== start-up (%s)\n", path.c_str());

    // The summary goes to the report as well, so it is written to memory first.
    char *summaryText = nullptr;
    size_t summaryLength = 0;
    std::FILE *summary = open_memstream(&summaryText, &summaryLength);
    if (summary == nullptr) return 1;
    const bool started = host::StartupSummary(plugin, record, summary);
    std::fclose(summary);
    const std::string startup(summaryText, summaryLength);
    std::free(summaryText);
    std::fputs(startup.c_str(), stdout);
    if (!started) return 1;
    record.announceNoise();

    host::VerifyReport verify;
    host::SpeedReport speed;
    int failures = 0;
    if (command == "all" || command == "verify") {
        std::printf("\n== verify\n");
        verify = host::VerifyRoutines(plugin, record, stdout, host::BuiltRoutines());
        failures = verify.failures;
    }
    if (command == "all" || command == "bench") {
        std::printf("\n== speed\n");
        std::fflush(stdout);
        host::SpeedOptions options;
        options.quick = quick;
        speed = host::MeasureSpeed(plugin, stdout, options);

        host::ReportContent content;
        content.pluginPath = path;
        content.startup = startup;
        content.verify = command == "all" ? &verify : nullptr;
        content.speed = &speed;
        const std::string written = host::WriteReport(reportDir, content);
        if (written.empty()) {
            std::fprintf(stderr, "could not write the report into %s\n", reportDir.c_str());
            return 1;
        }
        std::printf("\nreport: %s\n", written.substr(0, written.size() - std::strlen("/report.html")).c_str());
    }
    return failures == 0 ? 0 : 1;
}
