// The Ogg wrapper over real libogg, fed with made-up packets: header pages
// kept apart, units per page, and where the key flag lands.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "MemoryOutputStream.h"
#include "ogg/OggStreamStateWrapper.h"
#include "OggTestStreams.h"
#include "ogg/keOggPage.h"

namespace {

// A made-up data packet: its size in bytes, the units it adds to the granule, whether PacketIn is
// told it is a key, and whether it ends the stream.
struct Packet {
  size_t bytes;
  int32_t units;
  bool key;
  bool eos;
};

// What one queued page must report. The key position counts the units of all data packets before
// the key, and the cases expect 0 on unmarked pages.
struct ExpectedPage {
  int32_t units;
  bool key;
  int64_t keyPosition;
  bool eos;
};

struct WrapperCase {
  const char* name;
  std::vector<Packet> packets;
  std::vector<ExpectedPage> pages;
};

// Identification, comment and set-up headers of made-up sizes.
const std::vector<size_t> kHeaderSizes = {30, 200, 3000};

// Builds the three headers, numbered 0 to 2 while data packets continue from 3, all with granule
// 0. Only the first gets true as its last argument, which the parse below reads back as the
// beginning-of-stream flag.
std::vector<FakeOggPacket> HeaderPackets() {
  std::vector<FakeOggPacket> headers;
  for (size_t i = 0; i < kHeaderSizes.size(); ++i)
    headers.emplace_back(kHeaderSizes[i], static_cast<uint8_t>(100 + i), static_cast<int64_t>(i), 0, i == 0);
  return headers;
}

// Each header packet must become a page of its own, with no units and no key mark. These pages
// stay outside the data page queue and are reachable only by index 0 to 2.
TEST(OggStreamStateWrapper, HeaderPagesAreKeptApartInTheOrderFlushed) {
  OggStreamStateWrapper wrapper("Vorbis", 5);
  std::vector<FakeOggPacket> headers = HeaderPackets();
  for (FakeOggPacket& header : headers) wrapper.HeaderPacketIn(header.Get());

  ASSERT_EQ(wrapper.GetHeaderPageCount(), 3);
  EXPECT_EQ(wrapper.GetQueuedPageCount(), 0u) << "header packets never reach the page queue";
  EXPECT_EQ(wrapper.GetHeaderPage(3), nullptr);
  EXPECT_EQ(wrapper.GetHeaderPage(-1), nullptr);
  MemoryOutputStream out;
  for (int32_t i = 0; i < 3; ++i) {
    keOggPage* page = wrapper.GetHeaderPage(i);
    EXPECT_EQ(page->GetSerial(), 5);
    EXPECT_EQ(page->GetUnitCount(), 0);
    EXPECT_FALSE(page->IsKey());
    EXPECT_EQ(page->GetBody(), headers[static_cast<size_t>(i)].Bytes()) << "one page per header packet";
    page->WriteTo(&out);
  }
  bool complete = false;
  std::vector<ParsedOggPage> parsed = ParseOggPages(out.bytes, &complete);
  EXPECT_TRUE(complete);
  ASSERT_EQ(parsed.size(), 3u);
  EXPECT_TRUE(parsed[0].bos);
  EXPECT_FALSE(parsed[1].bos);
}

TEST(OggStreamStateWrapper, PagesCarryTheirUnitsAndTheFirstPageAfterAKeyIsMarked) {
  // In the third case, four 1100-byte packets fill the first page with 400 units. The sixth packet
  // is the key, after 500 units, and it lands on a second page of 100 + 100 + 50 = 250 units. In
  // the fourth case the fifth packet is the key: adding it pushes out a page of the four before
  // it, which is marked with position 400, while the key's own 100 units go to the next page.
  const std::vector<WrapperCase> cases = {
      {"three packets complete one page, the second is key",
       {{100, 1024, false, false}, {100, 1024, true, false}, {100, 512, false, true}},
       {{2560, true, 1024, true}}},
      {"a second key while one is pending changes nothing",
       {{100, 1024, true, false}, {100, 1024, true, false}, {100, 512, false, true}},
       {{2560, true, 0, true}}},
      {"the units of earlier pages count in the key position",
       {{1100, 100, false, false},
        {1100, 100, false, false},
        {1100, 100, false, false},
        {1100, 100, false, false},
        {1100, 100, false, false},
        {1100, 100, true, false},
        {10, 50, false, true}},
       {{400, false, 0, false}, {250, true, 500, true}}},
      {"a key packet that pushes out a page marks that page",
       {{1100, 100, false, false},
        {1100, 100, false, false},
        {1100, 100, false, false},
        {1100, 100, false, false},
        {1100, 100, true, false},
        {10, 50, false, true}},
       {{400, true, 400, false}, {150, false, 0, true}}},
      {"a packet's units go to the page it completes on; the key to the page it starts on",
       {{70000, 100, true, false}, {10, 50, false, true}},
       {{0, true, 0, false}, {150, false, 0, true}}},
  };
  for (const WrapperCase& c : cases) {
    SCOPED_TRACE(c.name);
    OggStreamStateWrapper wrapper("Theora", 1);
    std::vector<FakeOggPacket> headers = HeaderPackets();
    for (FakeOggPacket& header : headers) wrapper.HeaderPacketIn(header.Get());

    std::vector<FakeOggPacket> packets;
    // The granule is the running sum of units, so each packet carries the total up to and
    // including itself.
    int64_t granule = 0;
    for (size_t i = 0; i < c.packets.size(); ++i) {
      const Packet& p = c.packets[i];
      granule += p.units;
      packets.emplace_back(p.bytes, static_cast<uint8_t>(i), static_cast<int64_t>(3 + i), granule, false, p.eos);
      wrapper.PacketIn(packets.back().Get(), p.units, p.key);
    }
    // The last packet carries end of stream, so every page, the final partial one included, must
    // already be queued before any is taken.
    ASSERT_EQ(wrapper.GetQueuedPageCount(), c.pages.size());

    MemoryOutputStream out;
    for (int32_t i = 0; i < wrapper.GetHeaderPageCount(); ++i) wrapper.GetHeaderPage(i)->WriteTo(&out);
    for (size_t i = 0; i < c.pages.size(); ++i) {
      // PeekPage must point at the same page that TakePage then hands over. The caller owns the
      // taken page, hence the unique_ptr.
      keOggPage* peeked = wrapper.PeekPage();
      std::unique_ptr<keOggPage> page(wrapper.TakePage());
      ASSERT_EQ(page.get(), peeked);
      const ExpectedPage& want = c.pages[i];
      EXPECT_EQ(page->GetUnitCount(), want.units) << "page " << i;
      EXPECT_EQ(page->IsKey(), want.key) << "page " << i;
      EXPECT_EQ(page->GetKeyPosition(), want.keyPosition) << "page " << i;
      EXPECT_EQ(page->IsEndOfStream(), want.eos) << "page " << i;
      EXPECT_EQ(page->GetSerial(), 1);
      page->WriteTo(&out);
    }

    // Nothing lost or reordered on the way through libogg.
    std::vector<std::vector<uint8_t>> sent;
    for (const FakeOggPacket& p : headers) sent.push_back(p.Bytes());
    for (const FakeOggPacket& p : packets) sent.push_back(p.Bytes());
    // Header and data pages are written in order and then reparsed. The packets read back under 1,
    // the serial given to the wrapper, must equal every packet sent, byte for byte.
    EXPECT_EQ(ExtractOggPackets(out.bytes)[1], sent);
  }
}

// Every packet is a key here, so every page taken must be marked. Units alternate between 1024 and
// 128 so that pages carry uneven counts.
TEST(OggStreamStateWrapper, EncoderAndManagerThreadsShareIt) {
  // The encoder thread puts packets in while the manager thread takes pages
  // out; every unit put in must come out on exactly one page.
  constexpr int kPackets = 400;
  OggStreamStateWrapper wrapper("Vorbis", 0);
  std::vector<FakeOggPacket> headers = HeaderPackets();
  for (FakeOggPacket& header : headers) wrapper.HeaderPacketIn(header.Get());

  // unitsIn is written only by the encoder thread and read after the join, so it needs no atomic.
  int64_t unitsIn = 0;
  std::thread encoder([&] {
    int64_t granule = 0;
    for (int i = 0; i < kPackets; ++i) {
      const int32_t units = i % 3 == 0 ? 1024 : 128;
      granule += units;
      FakeOggPacket packet(100 + static_cast<size_t>(i % 11) * 50, static_cast<uint8_t>(i), 3 + i, granule, false,
                           i == kPackets - 1);
      wrapper.PacketIn(packet.Get(), units, true);
      unitsIn += units;
    }
  });
  int64_t unitsOut = 0;
  int pages = 0;
  for (;;) {
    // Each TakePage result is used unchecked, so the loop depends on it waiting for a page while
    // packets are still coming. The end-of-stream page from the last packet ends the loop.
    std::unique_ptr<keOggPage> page(wrapper.TakePage());
    unitsOut += page->GetUnitCount();
    ++pages;
    EXPECT_TRUE(page->IsKey()) << "every packet is a key: every page is marked";
    if (page->IsEndOfStream()) break;
  }
  encoder.join();
  EXPECT_GT(pages, 1);
  EXPECT_EQ(unitsOut, unitsIn);
  // Once the end-of-stream page is taken nothing may remain queued, so no page was left behind.
  EXPECT_EQ(wrapper.GetQueuedPageCount(), 0u);
}

// libogg refuses a packet only when it cannot grow its buffers for it: the
// stream fails for want of memory, and says so (it once read "refused a
// packet (Ogg framing failed)", as if the encoder had made a bad one). A
// packet too large for any buffer stands in for a shortage: libogg asks for
// its room before it reads a byte of it.
TEST(OggStreamStateWrapper, APacketLibOggHasNoMemoryForFailsTheStreamSayingSo) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers' allocators end the process on a request this large";
#endif
  // The header path and the data path must give the same reason, and it names the stream by the
  // first constructor argument.
  for (const bool header : {true, false}) {
    SCOPED_TRACE(header ? "a header packet" : "a data packet");
    OggStreamStateWrapper wrapper("Theora", 1);
    unsigned char byte = 0;
    ogg_packet packet{};
    packet.packet = &byte;
    // The size is half the largest long, far beyond any allocation, while the pointer refers to a
    // single byte.
    packet.bytes = std::numeric_limits<long>::max() / 2;
    if (header) wrapper.HeaderPacketIn(&packet);
    else wrapper.PacketIn(&packet, 1, true);
    EXPECT_TRUE(wrapper.HasFailed());
    EXPECT_EQ(wrapper.GetFailureReason(), "there is not enough memory to make the pages of its Theora stream");
  }
}

}  // namespace
