/*
 * Builds, runs and stops the graph, with those steps serialised by controlMutex_; stateMutex_
 * guards only the run state that renderers report into and that waiters read. Run collects the
 * renderers connected at that moment, resets the shared lead limit and problem record, and starts
 * each source's pipelines. Renderers then report through OnRendererComplete, which counts them
 * down and wakes WaitForCompletion. StopLocked clears running_ first, then stops the renderers,
 * stops and joins the stream threads, and ends the renderers. Filters the graph creates, sources
 * and RenderFile's null renderers, are owned through Entry::owned; the others stay the caller's.
 */
#include "FilterGraph.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "BaseRenderer.h"
#include "FfmpegSourceFilter.h"
#include "NullRenderer.h"
#include "platform/keManualResetEvent.h"

FilterGraph::FilterGraph() = default;

FilterGraph::~FilterGraph() {
  std::lock_guard<std::mutex> lock(controlMutex_);
  StopLocked();
  // Sources first: they hold the connections to the renderers.
  for (Entry& entry : filters_)
    if (auto* source = dynamic_cast<FfmpegSourceFilter*>(entry.filter)) source->DisconnectAll();
  // Filters the caller owns outlive the graph, so their back pointer is cleared before the
  // entries, and with them the owned filters, are destroyed.
  for (Entry& entry : filters_) entry.filter->graph_ = nullptr;
  filters_.clear();
}

HRESULT FilterGraph::AddSourceFilter(const std::string& path, const char* name, FfmpegSourceFilter** source) {
  std::lock_guard<std::mutex> lock(controlMutex_);
  return AddSourceLocked(path, name, source);
}

HRESULT FilterGraph::AddSourceLocked(const std::string& path, const char* name, FfmpegSourceFilter** source) {
  // The out pointer is nulled first, so a failed open leaves it null.
  if (source) *source = nullptr;
  std::unique_ptr<FfmpegSourceFilter> filter(new FfmpegSourceFilter(path));
  const auto known = timelines_.find(path);
  // Only a timeline preset under exactly this path string is passed on; a different spelling of
  // the same file finds none.
  const HRESULT result = filter->Open(known == timelines_.end() ? nullptr : known->second);
  if (Failed(result)) {
    // Only a failed open records a reason; a successful one leaves the previous reason in place.
    failureReason_ = filter->FailureReason();
    return result;
  }
  if (name) filter->name_ = name;
  filter->graph_ = this;
  if (source) *source = filter.get();
  Entry entry;
  entry.filter = filter.get();
  entry.owned = std::move(filter);
  filters_.push_back(std::move(entry));
  return S_OK;
}

HRESULT FilterGraph::AddFilter(MediaFilter* filter, const char* name) {
  if (!filter) return E_POINTER;
  std::lock_guard<std::mutex> lock(controlMutex_);
  // A filter that is already in a graph, this one included, is refused.
  if (filter->graph_) return MG_E_WRONG_STATE;
  if (name) filter->name_ = name;
  filter->graph_ = this;
  Entry entry;
  entry.filter = filter;
  // Entry::owned stays empty, so removing this filter never destroys it.
  filters_.push_back(std::move(entry));
  return S_OK;
}

HRESULT FilterGraph::RemoveFilter(MediaFilter* filter) {
  std::lock_guard<std::mutex> lock(controlMutex_);
  auto found =
      std::find_if(filters_.begin(), filters_.end(), [filter](const Entry& entry) { return entry.filter == filter; });
  if (found == filters_.end()) return MG_E_NOT_IN_GRAPH;
  // The whole graph is stopped, not just this filter's streams, so no stream thread is delivering
  // while the connection is taken apart.
  StopLocked();
  if (auto* source = dynamic_cast<FfmpegSourceFilter*>(filter)) {
    source->DisconnectAll();
  } else if (auto* renderer = dynamic_cast<BaseRenderer*>(filter)) {
    // A renderer is disconnected through the source that holds it, which also clears that source's
    // connection record.
    if (FfmpegSourceFilter* source = SourceConnectedTo(renderer)) source->Disconnect(renderer);
  }
  filter->graph_ = nullptr;
  // Erasing the entry destroys a filter that the graph owns.
  filters_.erase(found);
  return S_OK;
}

std::vector<MediaFilter*> FilterGraph::EnumFilters() const {
  std::lock_guard<std::mutex> lock(controlMutex_);
  std::vector<MediaFilter*> filters;
  for (const Entry& entry : filters_) filters.push_back(entry.filter);
  return filters;
}

HRESULT FilterGraph::RenderStream(FfmpegSourceFilter* source, BaseRenderer* renderer) {
  if (!source || !renderer) return E_POINTER;
  std::lock_guard<std::mutex> lock(controlMutex_);
  if (source->graph_ != this || renderer->graph_ != this) return MG_E_NOT_IN_GRAPH;
  // Connections are refused while running, because the pipelines were already built from the
  // connections as they stood at Run.
  if (IsRunning()) return MG_E_WRONG_STATE;
  if (renderer->IsConnected()) return MG_E_ALREADY_CONNECTED;
  return source->ConnectFirstSuitable(renderer);
}

HRESULT FilterGraph::RenderFile(const std::string& path) {
  std::lock_guard<std::mutex> lock(controlMutex_);
  if (IsRunning()) return MG_E_WRONG_STATE;
  FfmpegSourceFilter* source = nullptr;
  // The path also serves as the filter's name.
  const HRESULT opened = AddSourceLocked(path, path.c_str(), &source);
  if (Failed(opened)) return opened;

  bool audioFailed = false, videoFailed = false, anyRendered = false;
  for (size_t stream = 0; stream < source->StreamCount(); ++stream) {
    // Each stream gets a fresh null renderer; when the connection fails, that renderer is
    // destroyed at the end of the iteration.
    auto renderer = std::make_unique<NullRenderer>();
    if (Succeeded(source->Connect(stream, renderer.get()))) {
      anyRendered = true;
      renderer->graph_ = this;
      Entry entry;
      entry.filter = renderer.get();
      entry.owned = std::move(renderer);
      filters_.push_back(std::move(entry));
    } else if (source->StreamKindAt(stream) == StreamKind::Audio) {
      audioFailed = true;
    } else {
      videoFailed = true;
    }
  }
  if (!anyRendered) return MG_E_CANNOT_RENDER;
  if (audioFailed && videoFailed) return VFW_S_PARTIAL_RENDER;
  if (audioFailed) return VFW_S_AUDIO_NOT_RENDERED;
  if (videoFailed) return VFW_S_VIDEO_NOT_RENDERED;
  return S_OK;
}

void FilterGraph::SetReferenceClock(bool enabled) {
  std::lock_guard<std::mutex> lock(controlMutex_);
  clock_ = enabled;
}

void FilterGraph::SetStreamLead(int64_t lead) {
  std::lock_guard<std::mutex> lock(controlMutex_);
  streamLead_ = lead;
}

void FilterGraph::SetVideoFrameRate(double framesPerSecond) {
  std::lock_guard<std::mutex> lock(controlMutex_);
  // Zero, negative, NaN and infinite rates all become 0, so the frames keep their own times.
  videoFrameRate_ = framesPerSecond > 0.0 && std::isfinite(framesPerSecond) ? framesPerSecond : 0.0;
}

bool FilterGraph::HasReferenceClock() const {
  std::lock_guard<std::mutex> lock(controlMutex_);
  return clock_;
}

void FilterGraph::PresetTimeline(const std::string& path, std::shared_ptr<const FileTimeline> timeline) {
  std::lock_guard<std::mutex> lock(controlMutex_);
  timelines_[path] = std::move(timeline);
}

HRESULT FilterGraph::SetPositions(int64_t start, int64_t stop) {
  std::lock_guard<std::mutex> lock(controlMutex_);
  // A negative start is clamped to 0, and every negative stop becomes -1, meaning the end of the
  // file.
  start_ = std::max<int64_t>(0, start);
  stop_ = stop < 0 ? -1 : stop;
  return S_OK;
}

HRESULT FilterGraph::GetCurrentPosition(int64_t* position) const {
  if (!position) return E_POINTER;
  // Only atomics are read and no mutex is taken, so this can be called during a run; a latestEnd_
  // of -1 before any delivery counts as 0.
  const int64_t latest = latestEnd_.load();
  int64_t reached = start_.load() + std::max<int64_t>(0, latest);
  const int64_t stop = stop_.load();
  // Example: start 10 s, stop 12 s and latest end 5 s give 12 s; a stop below the start caps the
  // result at the start.
  if (stop >= 0) reached = std::min(reached, std::max(stop, start_.load()));
  *position = reached;
  return S_OK;
}

HRESULT FilterGraph::Run() {
  std::lock_guard<std::mutex> lock(controlMutex_);
  // A Run while already running changes nothing and returns S_OK.
  if (IsRunning()) return S_OK;
  std::vector<BaseRenderer*> renderers;
  const std::vector<FfmpegSourceFilter*> sources = Sources();
  for (FfmpegSourceFilter* source : sources)
    for (BaseRenderer* renderer : source->ConnectedRenderers()) renderers.push_back(renderer);
  {
    std::lock_guard<std::mutex> state(stateMutex_);
    running_ = true;
    // With no connected renderers the run is complete at once, so WaitForCompletion settles
    // immediately.
    completed_ = renderers.empty();
    pendingRenderers_ = static_cast<int>(renderers.size());
    runRenderers_ = renderers;
  }
  // Reset before any stream starts, so the previous run's end and problems are not reported for
  // this one.
  latestEnd_ = -1;
  problems_.Clear();
  // One stream per connected renderer; each takes its slot as it is made.
  lead_.Reset(streamLead_, renderers.size());
  // Renderers are told before any stream thread exists, so none gets a sample before its
  // BeginStreaming.
  for (BaseRenderer* renderer : renderers) renderer->BeginStreaming(this);
  StreamRunSettings run;
  run.start = start_;
  run.stop = stop_;
  run.paced = clock_;
  run.runStart = std::chrono::steady_clock::now();
  run.frameRate = videoFrameRate_;
  run.lead = &lead_;
  run.problems = &problems_;
  bool started = true;
  // StartStreaming is called on every source even after one fails, because the call comes before
  // the &&.
  for (FfmpegSourceFilter* source : sources) started = source->StartStreaming(run, &latestEnd_) && started;
  stateChanged_.notify_all();
  return started ? S_OK : E_FAIL;
}

HRESULT FilterGraph::Stop() {
  std::lock_guard<std::mutex> lock(controlMutex_);
  return StopLocked();
}

HRESULT FilterGraph::StopLocked() {
  std::vector<BaseRenderer*> renderers;
  {
    std::lock_guard<std::mutex> state(stateMutex_);
    // Only the call that clears running_ goes on, so a second Stop returns at once.
    if (!running_) return S_OK;
    running_ = false;
    // Once running_ is false, OnRendererComplete calls from threads still finishing return without
    // counting.
    renderers.swap(runRenderers_);
  }
  // Waiters wake, see running_ false, and return MG_E_WRONG_STATE.
  stateChanged_.notify_all();
  // Renderers are told first, so one blocked in a wait gives up and its stream thread can return
  // before the join below.
  for (BaseRenderer* renderer : renderers) renderer->RequestStopStreaming();
  const std::vector<FfmpegSourceFilter*> sources = Sources();
  for (FfmpegSourceFilter* source : sources) source->RequestStop();
  for (FfmpegSourceFilter* source : sources) source->JoinStreams();
  // EndStreaming comes only after every stream thread is joined, so no sample arrives after it.
  for (BaseRenderer* renderer : renderers) renderer->EndStreaming();
  return S_OK;
}

int64_t FilterGraph::CompletedEnd() const {
  std::lock_guard<std::mutex> state(stateMutex_);
  // completed_ is left alone by Stop and reset only by the next Run, so a completed run's end can
  // still be read after stopping.
  return completed_ ? latestEnd_.load() : -1;
}

bool FilterGraph::IsRunning() const {
  std::lock_guard<std::mutex> state(stateMutex_);
  return running_;
}

HRESULT FilterGraph::WaitForCompletion(uint32_t milliseconds, int32_t* eventCode) {
  if (eventCode) *eventCode = 0;
  std::unique_lock<std::mutex> state(stateMutex_);
  // A stop also settles the wait; running_ then tells it apart from completion.
  auto settled = [this] { return !running_ || pendingRenderers_ == 0; };
  if (milliseconds == kePlatform::kInfinite) {
    stateChanged_.wait(state, settled);
  } else if (!stateChanged_.wait_for(state, std::chrono::milliseconds(milliseconds), settled)) {
    return E_ABORT;
  }
  // When the run completed and was also stopped, the stop wins.
  if (!running_) return MG_E_WRONG_STATE;
  if (eventCode) *eventCode = EC_COMPLETE;
  return S_OK;
}

std::string FilterGraph::LastFailureReason() const {
  std::lock_guard<std::mutex> lock(controlMutex_);
  return failureReason_;
}

void FilterGraph::OnRendererComplete(BaseRenderer* renderer) {
  {
    std::lock_guard<std::mutex> state(stateMutex_);
    if (!running_) return;
    // Only renderers that the current run started are counted; any other is ignored.
    if (std::find(runRenderers_.begin(), runRenderers_.end(), renderer) == runRenderers_.end()) return;
    // The count never goes below zero, and reaching zero marks the run complete.
    if (pendingRenderers_ > 0) --pendingRenderers_;
    if (pendingRenderers_ == 0) completed_ = true;
  }
  stateChanged_.notify_all();
}

// Searches every source's connections; it is only called with controlMutex_ held.
FfmpegSourceFilter* FilterGraph::SourceConnectedTo(BaseRenderer* renderer) const {
  for (FfmpegSourceFilter* source : Sources())
    for (BaseRenderer* connected : source->ConnectedRenderers())
      if (connected == renderer) return source;
  return nullptr;
}

// Finds the sources by dynamic_cast over all filters, in the order they were added.
std::vector<FfmpegSourceFilter*> FilterGraph::Sources() const {
  std::vector<FfmpegSourceFilter*> sources;
  for (const Entry& entry : filters_)
    if (auto* source = dynamic_cast<FfmpegSourceFilter*>(entry.filter)) sources.push_back(source);
  return sources;
}
