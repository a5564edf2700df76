#include "keTheoraState.h"

#include <cstdlib>
#include <mutex>
#include <new>

#include "keCodecSetUpLock.h"
#include "platform/keMemoryRoom.h"

namespace {

/// The blocks of theora_encode_init and the header packets that come from
/// the heap rather than mappings of their own (those under 128 KiB):
/// measured at 25 to 590 KiB whatever the picture size, the last of them the
/// bit packer's buffer that libtheora does not check.
constexpr size_t kSetUpHeapRoom = 2u << 20;

/// Measured: about 32 bytes a pixel (the reference pictures with their
/// borders, the tokens of a frame) and 200 KiB besides; asked with a quarter
/// more.
constexpr size_t kSetUpBytesPerPixel = 40;
constexpr size_t kSetUpFixedBytes = 1u << 20;

/// libtheora refuses a side this long or longer before it allocates for the
/// picture: no room is asked for it, so that the refusal is told as such.
constexpr uint32_t kLongestSideRefused = 1u << 20;

}  // namespace

size_t TheoraSetUpBytes(uint32_t width, uint32_t height) {
  return static_cast<size_t>(width) * height * kSetUpBytesPerPixel + kSetUpFixedBytes;
}

keTheoraState::keTheoraState() : state_() {
  theora_info_init(&info_);
  theora_comment_init(&comment_);
}

keTheoraState::~keTheoraState() {
  if (encoding_) theora_clear(&state_);
  theora_comment_clear(&comment_);
  theora_info_clear(&info_);
}

keTheoraState::Start keTheoraState::StartEncoding() {
  if (encoding_) return Start::kStarted;
  Start started;
  {
    // No other encoder's set-up takes the room found before libtheora has it.
    std::lock_guard<std::mutex> lock(CodecSetUpMutex());
    started = Begin();
  }
  if (started != Start::kStarted) ClearComment();
  return started;
}

keTheoraState::Start keTheoraState::Begin() {
  const bool refusedAnyway = info_.width >= kLongestSideRefused || info_.height >= kLongestSideRefused;
  const size_t needed = refusedAnyway ? kSetUpFixedBytes : TheoraSetUpBytes(info_.width, info_.height);
  // The small blocks first: they stay in the heap, and the mappings of the
  // large ones are then asked beside them.
  if (!kePlatform::HeapHasRoom(kSetUpHeapRoom) || kePlatform::MemoryRunsShort(needed)) return Start::kLackedMemory;
  const int rc = theora_encode_init(&state_, &info_);
  if (rc != 0) {
    // Its own record failed (OC_FAULT), or the encoder's allocation
    // (told as OC_EINVAL, as settings it refuses are): the memory decides.
    if (rc == OC_FAULT || kePlatform::MemoryRunsShort(needed)) return Start::kLackedMemory;
    return Start::kRefused;
  }
  encoding_ = true;
  startedWith_ = info_;
  // The settings were accepted: a header that cannot be made lacked memory.
  if (!KeepHeaderPackets()) {
    StopEncoding();
    return Start::kLackedMemory;
  }
  return Start::kStarted;
}

bool keTheoraState::KeepHeaderPackets() {
  ogg_packet packet;
  if (theora_encode_header(&state_, &packet) != 0 || !Keep(0, packet)) return false;
  if (theora_encode_comment(&comment_, &packet) != 0) return false;
  // The comment packet is copied into memory of its caller's.
  const bool kept = Keep(1, packet);
  std::free(packet.packet);
  if (!kept) return false;
  return theora_encode_tables(&state_, &packet) == 0 && Keep(2, packet);
}

bool keTheoraState::Keep(int index, const ogg_packet& packet) {
  if (packet.packet == nullptr && packet.bytes != 0) return false;
  KeptPacket& kept = headers_[static_cast<size_t>(index)];
  try {
    kept.bytes.assign(packet.packet, packet.packet + packet.bytes);
  } catch (const std::bad_alloc&) {
    return false;
  }
  kept.packet = packet;
  return true;
}

bool keTheoraState::StartedWithInfo() const {
  const theora_info& a = info_;
  const theora_info& b = startedWith_;
  return encoding_ && a.width == b.width && a.height == b.height && a.frame_width == b.frame_width &&
         a.frame_height == b.frame_height && a.offset_x == b.offset_x && a.offset_y == b.offset_y &&
         a.fps_numerator == b.fps_numerator && a.fps_denominator == b.fps_denominator &&
         a.target_bitrate == b.target_bitrate && a.keyframe_data_target_bitrate == b.keyframe_data_target_bitrate;
}

void keTheoraState::StopEncoding() {
  if (encoding_) theora_clear(&state_);
  state_ = theora_state();
  encoding_ = false;
  for (KeptPacket& kept : headers_) {
    std::vector<unsigned char>().swap(kept.bytes);
    kept.packet = ogg_packet();
  }
  ClearComment();
}

ogg_packet* keTheoraState::HeaderPacket(int index) {
  KeptPacket& kept = headers_[static_cast<size_t>(index)];
  kept.packet.packet = kept.bytes.data();
  return &kept.packet;
}

void keTheoraState::ClearComment() {
  theora_comment_clear(&comment_);
  theora_comment_init(&comment_);
}
