/*
 * Turns lifecycle callbacks into lines of a journal that the test owns, so that several recorders
 * sharing one journal show the order of steps between objects. Methods called by name are logged
 * apart from that, in the instance's own `calls`. The journal is held by pointer, so it must
 * outlive the recorder, up to and including its onDestroy step.
 */
#pragma once
// A component that writes down every step the engine gives it, for tests of the frame.

#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace bloc::test {

class Recorder : public Component {
 public:
  explicit Recorder(std::vector<std::string>* journal = nullptr, std::string label = "")
      : journal_(journal), label_(std::move(label)) {}

  int updates = 0;
  int lateUpdates = 0;
  std::vector<std::string> calls;  // methods called by name, with their argument
  Ref<SceneObject> linked;         // follows template copies

  const MethodTable& methods() const override {
    // Built on the first call and shared by all recorders; a further method needs its own add()
    // here to be in the table.
    static const MethodTable table = MethodTable::of<Recorder>()
                                         .add("ping", &Recorder::ping)
                                         .add("count", &Recorder::count)
                                         .add("named", &Recorder::named);
    return table;
  }
  void ping() { calls.push_back("ping"); }
  void count(int n) { calls.push_back("count " + std::to_string(n)); }
  void named(std::string s) { calls.push_back("named " + s); }

 protected:
  void awake() override { note("awake"); }
  void start() override { note("start"); }
  void update() override {
    ++updates;
    note("update");
  }
  void lateUpdate() override {
    ++lateUpdates;
    note("lateUpdate");
  }
  void onEnable() override { note("onEnable"); }
  void onDisable() override { note("onDisable"); }
  void onDestroy() override { note("onDestroy"); }

 private:
  // With the label "a" an update is written as "a.update", without one as "update". With no
  // journal nothing is written, but the two counters still run.
  void note(const std::string& step) {
    if (journal_) journal_->push_back(label_.empty() ? step : label_ + "." + step);
  }
  std::vector<std::string>* journal_;
  std::string label_;
};

}  // namespace bloc::test
