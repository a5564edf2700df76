/*
 * Opens one media file and records, per stream, which renderer it feeds and with which media type;
 * at run time each connection becomes a StreamPipeline. Open must come first: it sizes
 * connections_ to the file's streams, and every other method indexes that vector. Connect and
 * Disconnect change only connections_, which StartStreaming reads when it builds the pipelines.
 * RequestStop and JoinStreams end the pipelines, and the destructor calls both before
 * disconnecting.
 */
#include "FfmpegSourceFilter.h"

#include "BaseRenderer.h"
#include "OfferedMediaTypes.h"

FfmpegSourceFilter::FfmpegSourceFilter(std::string path) : MediaFilter("FfmpegSourceFilter"), path_(std::move(path)) {}

FfmpegSourceFilter::~FfmpegSourceFilter() {
  // Every pipeline is asked to stop before any is joined, so they wind down together; the
  // renderers are disconnected only once no stream thread can still deliver to them.
  RequestStop();
  JoinStreams();
  DisconnectAll();
}

HRESULT FfmpegSourceFilter::Open(std::shared_ptr<const FileTimeline> timeline) {
  const HRESULT result = file_.Open(path_);
  if (Failed(result)) return result;
  file_.Adopt(timeline);
  // The timeline is kept only when the file holds one after Adopt, so the pipelines get none when
  // the file did not take it.
  if (file_.Timeline()) timeline_ = std::move(timeline);
  connections_.assign(file_.Streams().size(), Connection());
  return result;
}

bool FfmpegSourceFilter::CanDeliver(size_t stream) {
  Connection& connection = connections_[stream];
  // The decoder is opened only on the first call for a stream; the yes or no then stays in
  // deliverable for every later call.
  if (connection.deliverable < 0) {
    const bool decodable = OpenDecoder(file_.Parameters(stream), file_.TimeBase(stream)) != nullptr;
    connection.deliverable = decodable && !OfferedMediaTypes(file_, stream).empty() ? 1 : 0;
  }
  return connection.deliverable == 1;
}

HRESULT FfmpegSourceFilter::Connect(size_t stream, BaseRenderer* renderer) {
  if (stream >= connections_.size()) return MG_E_NO_STREAM;
  // A stream that is already connected is refused, even to the same renderer.
  if (connections_[stream].renderer || !CanDeliver(stream)) return MG_E_CANNOT_CONNECT;
  for (const MediaType& type : OfferedMediaTypes(file_, stream)) {
    if (renderer->CheckMediaType(type) == S_OK) {
      connections_[stream].renderer = renderer;
      connections_[stream].type = type;
      renderer->SetConnection(type);
      return S_OK;
    }
  }
  return MG_E_CANNOT_CONNECT;
}

HRESULT FfmpegSourceFilter::ConnectFirstSuitable(BaseRenderer* renderer) {
  for (size_t stream = 0; stream < connections_.size(); ++stream)
    if (!connections_[stream].renderer && Succeeded(Connect(stream, renderer))) return S_OK;
  return MG_E_CANNOT_CONNECT;
}

void FfmpegSourceFilter::Disconnect(BaseRenderer* renderer) {
  for (Connection& connection : connections_) {
    if (connection.renderer == renderer) {
      renderer->Disconnect();
      connection.renderer = nullptr;
      connection.type = MediaType();
    }
  }
}

void FfmpegSourceFilter::DisconnectAll() {
  for (Connection& connection : connections_)
    if (connection.renderer) Disconnect(connection.renderer);
}

std::vector<BaseRenderer*> FfmpegSourceFilter::ConnectedRenderers() const {
  std::vector<BaseRenderer*> renderers;
  for (const Connection& connection : connections_)
    if (connection.renderer) renderers.push_back(connection.renderer);
  return renderers;
}

bool FfmpegSourceFilter::StartStreaming(const StreamRunSettings& run, std::atomic<int64_t>* latestEnd) {
  for (size_t stream = 0; stream < connections_.size(); ++stream) {
    const Connection& connection = connections_[stream];
    if (!connection.renderer) continue;
    StreamRunSettings settings = run;
    settings.path = path_;
    settings.containerIndex = file_.Streams()[stream].index;
    settings.kind = file_.Streams()[stream].kind;
    settings.type = connection.type;
    settings.timeline = timeline_;
    pipelines_.push_back(std::make_unique<StreamPipeline>(std::move(settings), connection.renderer, latestEnd));
  }
  bool started = true;
  // Start is called on every pipeline even after one fails, because the call comes before the &&,
  // so the other pipelines still run.
  for (auto& pipeline : pipelines_) started = pipeline->Start() && started;
  return started;
}

void FfmpegSourceFilter::RequestStop() {
  for (auto& pipeline : pipelines_) pipeline->RequestStop();
}

void FfmpegSourceFilter::JoinStreams() {
  for (auto& pipeline : pipelines_) pipeline->Join();
  // Clearing destroys the pipelines, so the next StartStreaming builds fresh ones.
  pipelines_.clear();
}
