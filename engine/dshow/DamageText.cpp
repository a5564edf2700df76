#include "DamageText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "MediaFile.h"

namespace {

/// Past this many places, the rest are only counted: a file damaged all
/// over needs no list.
constexpr size_t kPlacesNamed = 3;

/// Places this close (100-ns units) are told as one: a dropout of a second
/// is seen where each stream lost its data, and a large picture that it cut
/// is shown up to half a second before.
constexpr int64_t kSamePlace = 15000000;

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

std::string Listed(const std::vector<std::string>& items) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
    text += items[i];
  }
  return text;
}

}  // namespace

std::vector<DamagePlace> MergeDamagePlaces(std::vector<DamagePlace> places) {
  std::stable_sort(places.begin(), places.end(),
                   [](const DamagePlace& a, const DamagePlace& b) { return a.at < b.at; });
  std::vector<DamagePlace> merged;
  for (const DamagePlace& place : places) {
    auto same = std::find_if(merged.rbegin(), merged.rend(), [&](const DamagePlace& earlier) {
      return earlier.kind == place.kind && place.at - earlier.at <= kSamePlace;
    });
    if (same == merged.rend()) {
      merged.push_back(place);
      continue;
    }
    same->certain = same->certain || place.certain;
    if (place.kind == DamageKind::LostData) {
      same->bytes = std::max(same->bytes, place.bytes);
    } else {
      same->bytes += place.bytes;
      same->count += place.count;
    }
  }
  return merged;
}

std::string DamageText(const std::vector<DamagePlace>& places) {
  if (places.empty()) return std::string();
  // Where: the places of every kind, one name for those that lie together.
  std::vector<int64_t> times;
  for (const DamagePlace& place : places) times.push_back(place.at);
  std::sort(times.begin(), times.end());
  std::vector<std::string> named;
  int64_t last = 0;
  size_t count = 0;
  for (const int64_t at : times) {
    if (count > 0 && at - last <= kSamePlace) continue;
    ++count;
    last = at;
    if (named.size() < kPlacesNamed) named.push_back(Seconds(at));
  }
  std::string where;
  if (count > named.size()) {
    for (const std::string& name : named) where += name + ", ";
    where.resize(where.size() - 2);
    const size_t more = count - named.size();
    where += " and " + std::to_string(more) + (more == 1 ? " more place" : " more places");
  } else {
    where = Listed(named);
  }

  // What was done there.
  int64_t lostBytes = 0, lostPlaces = 0, timesIgnored = 0, packets = 0;
  for (const DamagePlace& place : places) {
    if (place.kind == DamageKind::LostData) {
      lostBytes += place.bytes;
      ++lostPlaces;
    } else if (place.kind == DamageKind::DamagedTime) {
      timesIgnored += place.count;
    } else {
      packets += place.count;
    }
  }
  std::vector<std::string> done;
  if (lostPlaces > 0)
    done.push_back(Amount(lostBytes) + (lostPlaces > 1 && lostBytes > 0 ? " in all" : "") +
                   " that could not be read were skipped");
  if (timesIgnored == 1) done.push_back("a time that contradicts the data around it was ignored");
  else if (timesIgnored > 1)
    done.push_back(std::to_string(timesIgnored) + " times that contradict the data around them were ignored");
  if (packets > 0) done.push_back(std::to_string(packets) + " damaged packet(s) were skipped");
  return "the source's data are damaged at " + where + ": " + Listed(done);
}
