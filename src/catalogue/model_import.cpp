/*
 * Runs .vox imports through one process-wide Worker. A request moves from the waiting queue to
 * current and then to outcomes, each move under the mutex, while reading and fitting run unlocked.
 * The main thread polls progress, peeks at the oldest outcome and takes it once dealt with. A
 * request starts the thread, which ends itself when the queue runs dry, so a later request first
 * joins the finished one.
 */
#include "catalogue/model_import.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <iterator>
#include <mutex>
#include <system_error>
#include <thread>

#include "authoring/vox_level.h"
#include "catalogue/my_models.h"
#include "platform/core/log.h"

namespace bloc {
namespace {

namespace fs = std::filesystem;

// The worker runs while there are requests and ends when there are none; the next request
// starts another. It is told to stop and waited for when the process ends.
struct Worker {
  std::mutex mutex;
  std::condition_variable idle;
  std::thread thread;
  // Changed only under the mutex. The worker clears it in the same locked step that finds the
  // queue empty, so a request is either seen by the running worker or starts a new one.
  bool running = false;
  std::deque<ModelImportRequest> requests;
  std::optional<ModelImportRequest> current;
  std::deque<ModelImportOutcome> outcomes;
  std::atomic<float> fraction{0.0f};
  std::atomic<bool> cancel{false};

  ~Worker() { stop(); }

  // The join happens outside the lock because the worker needs the mutex to finish; holding it
  // here would deadlock. Afterwards cancel is lowered again, otherwise the next worker would end
  // before its first file.
  void stop() {
    std::thread ending;
    {
      std::lock_guard lock(mutex);
      cancel = true;
      requests.clear();
      ending = std::move(thread);
    }
    if (ending.joinable()) ending.join();
    std::lock_guard lock(mutex);
    cancel = false;
  }
};

Worker& worker() {
  static Worker w;
  return w;
}

std::string fileNameOf(const fs::path& file) { return file.filename().string(); }

Result<std::vector<std::uint8_t>> readBytes(const fs::path& file, std::uintmax_t limit) {
  std::error_code error;
  if (!fs::is_regular_file(file, error)) return failure("it is not a file that can be read");
  const std::uintmax_t size = fs::file_size(file, error);
  if (error) return failure("it cannot be read: " + error.message());
  if (size == 0) return failure("it is empty");
  // Refused before reading, so a huge file costs nothing.
  if (size > limit) {
    return failure("it is too large (" + std::to_string(size >> 20) + " MB; at most " +
                   std::to_string(limit >> 20) + " MB)");
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad() || !in) {
    if (!in.eof()) return failure("it cannot be read");
  }
  return bytes;
}

// voxToLevel's messages start with the file's name; the toast names the file itself.
std::string reasonOnly(const std::string& message, const std::string& fileName) {
  if (message.starts_with(fileName + ": ")) return message.substr(fileName.size() + 2);
  return message;
}

// Failures come back inside the outcome, in level, with the request and file name already filled
// in so the main thread can say which file was refused. The bytes are moved out last, since the
// hash and the fitting both read them.
ModelImportOutcome importOne(const ModelImportRequest& request, Worker& w) {
  ModelImportOutcome outcome;
  outcome.request = request;
  outcome.fileName = fileNameOf(request.file);
  outcome.modelName = request.file.stem().string();
  const PlayFitOptions options;
  Result<std::vector<std::uint8_t>> bytes = readBytes(request.file, options.maxFileBytes);
  if (!bytes) {
    outcome.level = failure(bytes.error());
    return outcome;
  }
  outcome.hash = MyModels::hashOf(*bytes);
  Result<VoxLevel> level = voxToLevel(
      *bytes, outcome.fileName, options, [&w](float f) { w.fraction = std::clamp(f, 0.0f, 1.0f); },
      &w.cancel);
  if (!level) {
    outcome.level = failure(reasonOnly(level.error(), outcome.fileName));
    return outcome;
  }
  outcome.report = describeFit(level->fit);
  outcome.level = std::move(level->levelText);
  outcome.bytes = std::move(*bytes);
  return outcome;
}

void work(Worker& w) {
  for (;;) {
    ModelImportRequest request;
    {
      std::lock_guard lock(w.mutex);
      if (w.requests.empty() || w.cancel) {
        w.current.reset();
        w.running = false;
        w.idle.notify_all();
        return;
      }
      request = std::move(w.requests.front());
      w.requests.pop_front();
      w.current = request;
      w.fraction = 0.0f;
    }
    ModelImportOutcome outcome = importOne(request, w);
    std::lock_guard lock(w.mutex);
    // Storing the outcome and clearing current share one lock, so pending and request never find
    // the file in neither place. After a cancel the result is dropped.
    if (!w.cancel) w.outcomes.push_back(std::move(outcome));
    w.current.reset();
  }
}

// Compares spelling only, without the disk: "a/./b.vox" equals "a/b.vox", but a relative and an
// absolute path to one file differ.
bool sameFile(const fs::path& a, const fs::path& b) { return a.lexically_normal() == b.lexically_normal(); }

}  // namespace

void ModelImport::request(ModelImportRequest request) {
  Worker& w = worker();
  std::thread finished;
  {
    std::lock_guard lock(w.mutex);
    const auto same = [&](const ModelImportRequest& r) { return sameFile(r.file, request.file); };
    if ((w.current && same(*w.current)) || std::ranges::any_of(w.requests, same)) return;
    if (std::ranges::any_of(w.outcomes, [&](const ModelImportOutcome& o) { return same(o.request); })) return;
    Log::info("My Models: importing " + request.file.string());
    w.requests.push_back(std::move(request));
    if (w.running) return;
    finished = std::move(w.thread);
    w.running = true;
  }
  // Assigning over a joinable std::thread terminates the process, so the old one is joined first.
  // It has already cleared running, so the wait is short.
  if (finished.joinable()) finished.join();
  std::lock_guard lock(w.mutex);
  w.thread = std::thread([&w] { work(w); });
}

ModelImport::Progress ModelImport::progress() {
  Worker& w = worker();
  std::lock_guard lock(w.mutex);
  Progress p;
  p.busy = w.running || !w.outcomes.empty();
  p.waiting = static_cast<int32_t>(w.requests.size());
  p.ready = static_cast<int32_t>(w.outcomes.size());
  if (w.current) {
    p.fileName = fileNameOf(w.current->file);
    p.fraction = w.fraction;
  } else if (!w.requests.empty()) {
    // The worker is starting, or between two files: the first waiting is the one it takes next.
    p.fileName = fileNameOf(w.requests.front().file);
    // With three requests queued and none in hand, the first is named and two are left waiting.
    --p.waiting;
  }
  return p;
}

// Null when there is none. A deque's push_back keeps references to its elements valid, so the
// worker may add outcomes while the caller holds the pointer; take and stop end its life.
const ModelImportOutcome* ModelImport::peek() {
  Worker& w = worker();
  std::lock_guard lock(w.mutex);
  // Outcomes are only ever taken on this thread, so the front stays put until then.
  return w.outcomes.empty() ? nullptr : &w.outcomes.front();
}

void ModelImport::take() {
  Worker& w = worker();
  std::lock_guard lock(w.mutex);
  if (!w.outcomes.empty()) w.outcomes.pop_front();
}

bool ModelImport::pending(const fs::path& file) {
  Worker& w = worker();
  std::lock_guard lock(w.mutex);
  const auto same = [&](const ModelImportRequest& r) { return sameFile(r.file, file); };
  return (w.current && same(*w.current)) || std::ranges::any_of(w.requests, same) ||
         std::ranges::any_of(w.outcomes, [&](const ModelImportOutcome& o) { return same(o.request); });
}

void ModelImport::stop() {
  Worker& w = worker();
  w.stop();
  std::lock_guard lock(w.mutex);
  // Cleared after the worker has ended, so no late outcome can slip in.
  w.outcomes.clear();
}

void ModelImport::waitIdle() {
  Worker& w = worker();
  std::unique_lock lock(w.mutex);
  // The request call sets running before it returns, so a wait right after it cannot slip past the
  // new worker.
  w.idle.wait(lock, [&w] { return !w.running; });
}

}  // namespace bloc
