/*
 * Runs the mixer with a file in place of a sound device and measures what it wrote. The driver and
 * its output file are chosen through environment variables, which have to be set before the audio
 * is opened. After that the file's length serves as the clock: a reading notes the present length,
 * skips a stretch that may be out of date and waits until enough newer bytes have arrived.
 */
#include "support/disk_audio.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <system_error>
#include <thread>

#include "platform/audio/audio.h"
#include "platform/io/resources.h"
#include "platform/io/shipped_files.h"
#include "support/shipped_folder.h"

namespace bloc::test {
namespace {

// Writes the low byte first, as WAV requires, whatever the machine's own byte order: 0x1234 goes
// out as 34 12.
void put16(std::ofstream& out, std::uint16_t v) {
  const char bytes[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
  out.write(bytes, 2);
}

void put32(std::ofstream& out, std::uint32_t v) {
  put16(out, static_cast<std::uint16_t>(v & 0xffff));
  put16(out, static_cast<std::uint16_t>(v >> 16));
}

std::size_t frameAligned(double seconds) {
  // Rounds down to a whole frame, so 1003 bytes become 1000. A reading that began inside a frame
  // would swap the channels or split a sample.
  const auto bytes = static_cast<std::size_t>(seconds * Audio::bytesPerSecond());
  return bytes - bytes % 4;  // a stereo 16-bit frame
}

}  // namespace

void writeTone(const std::filesystem::path& file, double seconds, double amplitude, double hertz) {
  constexpr std::uint32_t rate = 44100;
  const auto count = static_cast<std::uint32_t>(seconds * rate);
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 36 of header plus the samples. One second is
  // 44100 samples or 88200 bytes, giving 88236.
  put32(out, 36 + count * 2);
  out.write("WAVEfmt ", 8);
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, rate);
  put32(out, rate * 2);
  put16(out, 2);
  put16(out, 16);
  out.write("data", 4);
  put32(out, count * 2);
  for (std::uint32_t i = 0; i < count; ++i) {
    const double v = amplitude * std::sin(2.0 * std::numbers::pi * hertz * i / rate);
    // An amplitude above 1 would not fit in 16 bits and would wrap around.
    put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767.0))));
  }
}

bool waitUntil(const std::function<bool()>& done) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

void DiskAudioTest::SetUp() {
  output_ = dir_ / "mixed.raw";
  resources_ = dir_ / "assets" / "resources";
  std::filesystem::create_directories(resources_);
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
  ship();
  Resources::clearCache();
  ASSERT_TRUE(Audio::open());
}

void DiskAudioTest::TearDown() {
  // The mixer is stopped before the cached sounds it may be playing are dropped.
  Audio::close();
  Resources::clearCache();
  ShippedFiles::reset();
  ::unsetenv("SDL_DISKAUDIOFILE");
  ::unsetenv("SDL_AUDIODRIVER");
}

void DiskAudioTest::ship() { shipFolder(dir_ / "assets"); }

std::uintmax_t DiskAudioTest::outputSize() const {
  std::error_code ec;
  const auto size = std::filesystem::file_size(output_, ec);
  // The file may not exist until the mixer first writes, which counts as no output yet.
  return ec ? 0 : size;
}

std::vector<std::int16_t> DiskAudioTest::nextOutput(double seconds, double settle) {
  const std::uintmax_t from = outputSize() + frameAligned(settle);
  const std::size_t length = frameAligned(seconds);
  EXPECT_TRUE(waitUntil([&] { return outputSize() >= from + length; })) << "the mixer wrote nothing";
  std::vector<std::int16_t> samples(length / 2);
  std::ifstream in(output_, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(from));
  in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(length));
  return samples;
}

double DiskAudioTest::peak(const std::vector<std::int16_t>& samples) {
  int largest = 0;
  // Widened to int first, because -32768 has no positive 16-bit counterpart. Dividing by 32768
  // makes that sample exactly 1.0.
  for (std::int16_t s : samples) largest = std::max(largest, std::abs(static_cast<int>(s)));
  return largest / 32768.0;
}

}  // namespace bloc::test
