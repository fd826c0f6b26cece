// The video module's one exported function, found by name when the first clip plays.

#include <cstdarg>
#include <string>

extern "C" {
#include <libavutil/log.h>
}

#include "platform/video/clip_reader.h"
#include "platform/video/ffmpeg/ffmpeg_clip_reader.h"

namespace bloc {
namespace {

void (*libraryLog)(const char* text) = nullptr;

// The library's own errors go to the game's log as details under the line the player writes;
// its chatter (warnings, stream information) is left out.
void forwardLibraryLog(void* context, int level, const char* format, va_list args) {
  if (level > AV_LOG_ERROR || libraryLog == nullptr) return;
  char line[512] = {};
  int printPrefix = 1;
  av_log_format_line2(context, level, format, args, line, sizeof line, &printPrefix);
  std::string text(line);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (!text.empty()) libraryLog(text.c_str());
}

void setLibraryLog(void (*line)(const char* text)) {
  libraryLog = line;
  av_log_set_callback(forwardLibraryLog);
}

const VideoModuleApi kApi{kVideoModuleVersion, setLibraryLog, FfmpegClipReader::open};

}  // namespace
}  // namespace bloc

extern "C" __attribute__((visibility("default"))) const bloc::VideoModuleApi* blocVideoModule() {
  return &bloc::kApi;
}
