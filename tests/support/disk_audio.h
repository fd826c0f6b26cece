#pragma once
// The real mixer on SDL's "disk" audio driver, which writes what it mixes, in real time, to a
// file the test reads back. A fixture per test: a fresh folder, output file and shipped files.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "support/temp_dir.h"

namespace bloc::test {

// A 16-bit mono WAV file of a sine tone at `amplitude` (0..1 of full scale).
void writeTone(const std::filesystem::path& file, double seconds, double amplitude, double hertz = 440.0);

// Waits, in real time, until `done` holds; false after a generous limit. Only for things that
// the audio thread brings about, never to measure how long they take.
bool waitUntil(const std::function<bool()>& done);

class DiskAudioTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The shipped files' resources folder: write into it, then ship() before loading.
  const std::filesystem::path& resources() const { return resources_; }
  void ship();

  // Samples mixed after everything that was asked of the mixer before this call: the first
  // `settle` seconds of output, which may still have been mixed before, are skipped, and the
  // next `seconds` of output (stereo, 16-bit) are returned.
  std::vector<std::int16_t> nextOutput(double seconds = 0.2, double settle = 0.2);
  // Largest sample in `samples`, as a fraction of full scale.
  static double peak(const std::vector<std::int16_t>& samples);

 private:
  std::uintmax_t outputSize() const;

  TempDir dir_;
  std::filesystem::path output_;
  std::filesystem::path resources_;
};

}  // namespace bloc::test
