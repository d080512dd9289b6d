// The reference host's report: one self-contained HTML file (styles and
// charts inline, nothing fetched) with the start-up summary, the
// conformance table, the speed table and two charts drawn from its rows.
#pragma once

#include <string>
#include <vector>

#include "conformance/verify.h"
#include "perf/speed_table.h"
#include "perf/peers/peer_table.h"
#include "report/svg_chart.h"

namespace report {

struct ReportContent {
    std::string pluginPath;
    std::string startup;                   // the start-up summary as printed
    const conformance::VerifyReport *verify = nullptr;  // null when verify did not run
    const perf::SpeedReport *speed = nullptr;    // null when the speed table did not run
    const perf::PeerReport *peers = nullptr;     // null when the peer table did not run
    std::string demoImage;                 // the demo sheet beside the report; empty: no section
    std::vector<std::string> demoCaption;  // what the sheet's tiles are, a line per group
};

// AVX2 speed-up over the host per routine at the largest size timed, on a
// log axis with a guide at 1x.
BarChart SpeedupChart(const perf::SpeedReport &speed);
// AVX2 bandwidth as a fraction of memcpy per routine at the largest size,
// with the 100% roofline and a guide at the memory goal.
BarChart BandwidthChart(const perf::SpeedReport &speed);
// AVX-512 speed-up over AVX2 per routine at the largest size, a guide at 1x.
BarChart Avx512Chart(const perf::SpeedReport &speed);

std::string RenderReport(const ReportContent &content);

// Writes RenderReport(content) to `directory`/report.html, creating the
// directory if needed.  Answers the file's path, or empty on failure.
std::string WriteReport(const std::string &directory, const ReportContent &content);

}  // namespace report
