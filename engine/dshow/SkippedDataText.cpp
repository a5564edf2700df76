#include "SkippedDataText.h"

#include <cmath>
#include <cstdio>

#include "MediaFile.h"

namespace {

/// Past this many places, the rest are only counted: a file damaged all
/// over needs no list.
constexpr size_t kPlacesNamed = 3;

std::string Seconds(int64_t units) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", static_cast<double>(units) / kUnitsPerSecond);
  return text;
}

std::string Amount(int64_t bytes) {
  // A demuxer that says it skipped data may not say where the reading went on.
  if (bytes <= 0) return "data";
  const double kib = static_cast<double>(bytes) / 1024.0;
  char text[32];
  if (kib < 1024.0) std::snprintf(text, sizeof text, "%.0f KiB", std::ceil(kib));
  else std::snprintf(text, sizeof text, "%.1f MiB", kib / 1024.0);
  return text;
}

}  // namespace

std::string SkippedDataText(const std::vector<SkippedStretch>& stretches) {
  if (stretches.empty()) return std::string();
  std::string places;
  const size_t named = stretches.size() > kPlacesNamed ? kPlacesNamed : stretches.size();
  for (size_t i = 0; i < named; ++i) {
    if (i > 0) places += i + 1 == named && named == stretches.size() ? " and " : ", ";
    places += Seconds(stretches[i].at);
  }
  if (named < stretches.size()) places += " and " + std::to_string(stretches.size() - named) + " more places";
  int64_t bytes = 0;
  for (const SkippedStretch& stretch : stretches) bytes += stretch.bytes;
  const std::string amount = Amount(bytes) + (stretches.size() > 1 && bytes > 0 ? " in all" : "");
  return "the source's data are damaged at " + places + ": " + amount + " that could not be read were skipped";
}
