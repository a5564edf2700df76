/*
 * Feeds a source's 16-bit PCM blocks through a sync policy and a resampler into libvorbis and
 * hands each finished packet to the Ogg wrapper. The listener callbacks run on the source's
 * streaming thread and only forward to BeginStream, QueueSample and EndStream, while Setup,
 * EncodeStep and Drain run wherever the base class calls them. libvorbis is set up either early,
 * by SetUpBeforeStreaming, or by Setup; StartEncoding returns at once when already analysing, and
 * headersWritten_ keeps the headers from being written twice. Each block goes policy (silence
 * first, then data), resampler, analysis buffer, then block-out and bitrate flush into PacketOut.
 */
#include "keVorbisEncoder.h"

#include <cstdio>

#include <vorbis/vorbisenc.h>

#include "keAudioPassThroughPolicy.h"
#include "keAudioSample.h"

keVorbisEncoder::keVorbisEncoder(keEngineContext* context, const char* suffix)
    : keThreadedEncoder(context, std::string("Vorbis") + (suffix ? suffix : ""), 0, "Vorbis Encoder"),
      log_(keCreateLog("Vorbis")) {}

keVorbisEncoder::~keVorbisEncoder() { StopThread(); }

// A target of 0 is taken from the source: with a source of 2 channels at 44100 Hz and a target of
// 0 channels at 48000 Hz, the resampler converts 2 × 44100 to 2 × 48000. The resampler is made
// afresh on every call, with the current gain.
void keVorbisEncoder::OnFormat(int32_t channels, int32_t sampleRate) {
  if (!policy_) policy_ = std::make_unique<keAudioPassThroughPolicy>();
  policy_->SetChannels(channels);
  policy_->SetSampleRate(sampleRate);
  sourceChannels_ = channels;
  sourceSampleRate_ = sampleRate;
  if (channels_ == 0) channels_ = channels;
  if (sampleRate_ == 0) sampleRate_ = sampleRate;
  resampler_ = std::make_unique<keAudioResampler>(sourceChannels_, sourceSampleRate_, channels_, sampleRate_);
  resampler_->SetGain(gain_);
}

void keVorbisEncoder::OnStart() {
  if (policy_) policy_->Reset();
  BeginStream();
}

void keVorbisEncoder::OnSample(keAudioSample* sample) { QueueSample(sample); }

void keVorbisEncoder::OnEndOfStream() {
  EndStream();
  // Told only once the thread is done with the policy: it is not locked.
  if (policy_) policy_->OnEndOfStream();
}

// The info is only a probe and is cleared whatever the answer. The reason gives the nominal rate
// in whole kbit/s, so 128000 reads as 128.
bool keVorbisEncoder::AcceptsSettings(int32_t channels, int32_t sampleRate, int32_t maxBitrate, int32_t nominalBitrate,
                                      int32_t minBitrate, std::string* reason) {
  vorbis_info info;
  vorbis_info_init(&info);
  const int rc = vorbis_encode_init(&info, channels, sampleRate, maxBitrate, nominalBitrate, minBitrate);
  vorbis_info_clear(&info);
  if (rc == 0) return true;
  if (reason) {
    char text[200];
    std::snprintf(text, sizeof text, "the Vorbis encoder refuses %d channel(s) at %d Hz with %d kbit/s", channels,
                  sampleRate, nominalBitrate / 1000);
    *reason = text;
  }
  return false;
}

bool keVorbisEncoder::SetUpBeforeStreaming() {
  // A channel count or rate still to come from the source is left to Setup, so true here does not
  // mean libvorbis was set up.
  if (channels_ <= 0 || sampleRate_ <= 0) return true;
  if (!vorbis_.StartEncoding(channels_, sampleRate_, maxBitrate_, nominalBitrate_, minBitrate_))
    return !vorbis_.LackedMemory();
  // The header packets too: libvorbis allocates them unchecked as well.
  WriteHeaders();
  return true;
}

void keVorbisEncoder::WriteHeaders() {
  if (headersWritten_) return;
  headersWritten_ = true;
  char value[32];
  std::snprintf(value, sizeof value, "%d", channels_);
  vorbis_comment_add_tag(vorbis_.Comment(), "Channels", value);
  std::snprintf(value, sizeof value, "%d Hz", sampleRate_);
  vorbis_comment_add_tag(vorbis_.Comment(), "Sample Rate", value);
  // This tag divides by 1024, so the default 200000 bit/s reads "195 Kb/s".
  std::snprintf(value, sizeof value, "%d Kb/s", nominalBitrate_ / 1024);
  vorbis_comment_add_tag(vorbis_.Comment(), "Audio bitrate", value);

  ogg_packet identification, comment, codebooks;
  vorbis_analysis_headerout(vorbis_.Dsp(), vorbis_.Comment(), &identification, &comment, &codebooks);
  wrapper_.HeaderPacketIn(&identification);
  wrapper_.HeaderPacketIn(&comment);
  wrapper_.HeaderPacketIn(&codebooks);
}

bool keVorbisEncoder::Setup() {
  char text[160];
  if (!resampler_ || !resampler_->IsReady()) {
    std::snprintf(text, sizeof text, "The audio cannot be converted from %d channels at %d Hz to %d channels at %d Hz",
                  sourceChannels_, sourceSampleRate_, channels_, sampleRate_);
    Fail(text);
    return false;
  }
  // A refusal with memory to spare falls through to the IsAnalysing check below, which reports it
  // with the settings.
  if (!vorbis_.StartEncoding(channels_, sampleRate_, maxBitrate_, nominalBitrate_, minBitrate_) &&
      vorbis_.LackedMemory()) {
    Fail("there is not enough memory to set up the Vorbis encoder");
    return false;
  }
  if (!vorbis_.IsAnalysing()) {
    std::snprintf(text, sizeof text,
                  "The Vorbis encoder refused %d channels at %d Hz with bitrates of %d, %d and "
                  "%d bit/s (maximum, nominal, minimum)",
                  channels_, sampleRate_, maxBitrate_, nominalBitrate_, minBitrate_);
    Fail(text);
    return false;
  }
  WriteHeaders();
  return true;
}

bool keVorbisEncoder::EncodeStep(keAudioSample* sample) {
  // Setup succeeds only after OnFormat made the resampler, and OnFormat makes the policy too, so
  // both exist here.
  policy_->Process(sample);
  int32_t silenceBytes = 0;
  const uint8_t* silence = policy_->GetSilence(&silenceBytes);
  if (silenceBytes > 0) Encode(silence, silenceBytes);
  int32_t dataBytes = 0;
  const uint8_t* data = policy_->GetData(&dataBytes);
  if (dataBytes > 0) Encode(data, dataBytes);
  const bool last = sample->last;
  // The block is in libvorbis's own buffer now (in pass-through it was read
  // straight from the sample above): the source may load the next block
  // while the analysis runs.
  sample->Release();
  PassPackets();
  if (last) Drain();
  return !last;
}

// The resampler's remainder goes in first; writing 0 samples then tells libvorbis the input ended,
// so its last packets come out with end-of-stream set.
void keVorbisEncoder::Drain() {
  if (!resampler_->Flush()) FailResampling();
  WriteResampled();
  vorbis_analysis_wrote(vorbis_.Dsp(), 0);
  PassPackets();
}

void keVorbisEncoder::Encode(const uint8_t* data, int32_t bytes) {
  // A failed resample still hands on whatever output the resampler has, so the stream goes on and
  // fails at its end.
  if (!resampler_->Resample(data, bytes)) FailResampling();
  WriteResampled();
}

void keVorbisEncoder::FailResampling() {
  // A stream short of a block would end early without a word.
  FailWithoutThrowing(resampler_->LackedMemory() ? "there is not enough memory to resample its audio"
                                                 : "its audio could not be resampled",
                      "");
}

void keVorbisEncoder::WriteResampled() {
  const int32_t samples = resampler_->GetOutSamples();
  if (samples <= 0) return;
  // libvorbis returns one float array per channel, each with room for `samples` values, and
  // ToFloat fills them.
  float** buffer = vorbis_analysis_buffer(vorbis_.Dsp(), samples);
  resampler_->ToFloat(buffer);
  vorbis_analysis_wrote(vorbis_.Dsp(), samples);
}

void keVorbisEncoder::PassPackets() {
  ogg_packet packet;
  while (vorbis_analysis_blockout(vorbis_.Dsp(), vorbis_.Block()) == 1) {
    vorbis_analysis(vorbis_.Block(), nullptr);
    vorbis_bitrate_addblock(vorbis_.Block());
    while (vorbis_bitrate_flushpacket(vorbis_.Dsp(), &packet) == 1) {
      // Half the block size stands for the samples a packet completes: the
      // stream manager's clock and the seek times run on this count. Every
      // Vorbis packet is a seek point.
      const int32_t units = static_cast<int32_t>(vorbis_packet_blocksize(vorbis_.Info(), &packet) / 2);
      PacketOut(&packet, units, true);
    }
  }
}
